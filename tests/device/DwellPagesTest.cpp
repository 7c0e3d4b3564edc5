// The dwell scheme and channel-group pages driven as the operator works them: lists, create,
// rename, dwell time, members and delete. Every pack the pages hand to the local configuration
// is caught by an extra settings item and read block by block; "AppBasicCfg.ini" is read back
// with Python's configparser, and the live view's group and scheme panels must follow.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "CCfgItemFactory_MC.h"
#include "CConfigItemBase.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"
#include "config/CLocalConfigManager.h"
#include "live/Vyre_LiveChannelGroupUI.h"
#include "live/Vyre_LiveSchemeUI.h"
#include "scheme/AddChannelGroupDlg.h"
#include "scheme/AddSchemeDlg.h"
#include "scheme/ChangeChannelGroupDlg.h"
#include "scheme/ChangeChannelGroupDwellTimeDlg.h"
#include "scheme/ChangeChannelGroupMonitorSpotDlg.h"
#include "scheme/ChangeChannelGroupNameDlg.h"
#include "scheme/ChannelGroupBodyDlg.h"
#include "scheme/DeleteChannelGroupDlg.h"
#include "scheme/SchemeBodyDlg.h"
#include "scheme/SchemeChangeDlg.h"
#include "scheme/SchemeDeleteDlg.h"
#include "scheme/SchemeModifGroupDlg.h"
#include "scheme/SchemeModifyDwellTimeDlg.h"
#include "scheme/SchemeModifyNameDlg.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <list>
#include <memory>

using namespace device_test;

namespace {

// SetUp registers each page under one of these ids. The pages' own buttons jump by the same
// numbers, which is why a test can compare them with LastExecuted() after a click.
enum : unsigned int {
    kCreateGroup = 0x102057,
    kGroupList = 0x102058,
    kGroupMenu = 0x102059,
    kGroupRename = 0x10205A,
    kGroupDelete = 0x10205B,
    kGroupTime = 0x10205C,
    kGroupMembers = 0x10205D,
    kCreateScheme = 0x10205E,
    kSchemeList = 0x10205F,
    kSchemeMenu = 0x102060,
    kSchemeRename = 0x102061,
    kSchemeTime = 0x102062,
    kSchemeMembers = 0x102063,
    kSchemeDelete = 0x102064,
};

// Operator codes as they stand in a block's head. They are also the first value of each triple
// that Relations() returns.
const int kAdd = 2;
const int kDelete = 3;
const int kModify = 4;

// One block of a pack as it travels: its head and its payload.
struct Block
{
    // 0x20006 marks a block with an entry record (group or scheme), 0x20007 one with a relation
    // between an entry and a member. Check it before calling Info() or Relate().
    tuint64 item;
    int count;
    int op;
    // The size of one record, from the head's subLen, while length below is the head's len. The
    // tests expect one record per block, so the two are equal there, for example 88 and 88 for an
    // entry.
    tuint64 size;
    tuint64 length;
    tuint64 dest;
    int bytes; // head and payload
    QByteArray payload;

    // Reads the payload as an entry record. The length is not checked here, so the block must be a
    // 0x20006 one with a full record; callers first assert how many blocks they got. Copying the
    // bytes out avoids reading a struct through an unaligned pointer.
    _tagDWell_Item_Info Info() const
    {
        _tagDWell_Item_Info info;
        std::memcpy(&info, payload.constData(), sizeof(info));
        return info;
    }
    // The counterpart for 0x20007 blocks, under the same precondition: the payload must hold a
    // whole relation record.
    _tagDWell_Item_Relate Relate() const
    {
        _tagDWell_Item_Relate relate;
        std::memcpy(&relate, payload.constData(), sizeof(relate));
        return relate;
    }
};

// A settings item that keeps every pack the manager applies.
class CPackSpy : public CConfigItemBase
{
public:
    bool GetItemInfo(QDomDocument&) const override { return false; }
    // Writes nothing and reports success, so a failing save in a test never comes from the spy.
    bool SaveTo(QSettings&) override { return true; }
    // Called with the pack that Update() was given. The blocks are copied out in full because the
    // callers' packs are local objects that are gone by the time a test looks.
    bool UpdateData(const CConfigPack& pack) override
    {
        std::list<CConfigPack::_data_block_info> blocks;
        pack.GetConfigDataList(blocks);
        std::vector<Block> caught;
        for (const auto& b : blocks) {
            CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
            // Every block starts with its head, and the rest is payload. An entry block of 124
            // bytes has a 36-byte head and 88 bytes of payload; a relation block of 52 bytes has
            // the same head and 16 bytes.
            std::memcpy(&head, b.pData, sizeof(head));
            caught.push_back({head.itemID, head.num, head.operatorType, head.subLen, head.len,
                              head.destination, b.dataLen,
                              QByteArray(b.pData + sizeof(head), b.dataLen - int(sizeof(head)))});
        }
        packs.push_back(caught);
        return true;
    }
    // One element per applied pack, each with its blocks in pack order. It grows until TakePack(),
    // AddEntry() or DeleteEntry() empties it.
    std::vector<std::vector<Block>> packs;
};

// Creates the program's regular items and puts the spy beside them, so the real dwell item still
// stores and saves while the spy records.
class CSpyFactory : public CCfgItemFactory_MC
{
public:
    int CreateCfgItems(std::map<unsigned int, CConfigItemBase*>& items) override
    {
        CCfgItemFactory_MC::CreateCfgItems(items);
        spy = new CPackSpy;
        // The key must differ from those of the regular items, or the spy would take the place of
        // one. The spy member is only a way to reach the object and is set anew each time the
        // items are created.
        items[9999] = spy;
        return 1;
    }
    CPackSpy* spy = nullptr;
};

// Names of the entries of a tree in display order, "+" after a checked one.
QStringList TreeTexts(const QTreeWidget* tree)
{
    QStringList texts;
    // The iterator takes a non-const tree, but nothing is changed here. An entry without a check
    // state yields 0, which is Qt::Unchecked, so it gets no "+": an unchecked "Hall" stays "Hall",
    // a checked one becomes "Hall+".
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        texts << (*it)->text(0) +
                     ((*it)->data(0, Qt::CheckStateRole).toInt() == Qt::Checked ? "+" : "");
    return texts;
}

// Compares the whole text of column 0 and returns the first match in display order, or null when
// there is none.
QTreeWidgetItem* FindEntry(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

// Gives each test the same small world: area Hall with the three-channel device Rec, area Office
// inside Hall with the one-channel Cam, and the one-channel Loose in no area. Tests seed entries
// with AddEntry(), open a page through the rig, press OK with ClickOk() and read the result from
// TakePack(), Members() or Ini().
class DwellPagesTest : public ::testing::Test
{
protected:
    DwellPagesTest() : m_Rig(false) {}

    void SetUp() override
    {
        // The program's items again, with the spy among them.
        CLocalConfigManager::GetInstance()->Quit();
        // Spy() is null until this call has run the factory, so no entry may be added or pack
        // taken before it.
        CLocalConfigManager::GetInstance()->Initial(&m_Factory);
        m_Hall = m_Rig.AddArea("Hall");
        m_Office = m_Rig.AddArea("Office", m_Hall);
        DeviceSpec rec;
        rec.name = "Rec";
        rec.channels = 3;
        m_Rec = Channels(m_Rig.AddDevice(rec, m_Hall));
        DeviceSpec cam;
        cam.name = "Cam";
        cam.channels = 1;
        cam.address = "192.168.1.11";
        m_Cam = Channels(m_Rig.AddDevice(cam, m_Office))[0];
        DeviceSpec loose;
        loose.name = "Loose";
        loose.channels = 1;
        loose.address = "192.168.1.12";
        m_Loose = Channels(m_Rig.AddDevice(loose, 0))[0];
        // The tests index m_Rec up to 2, so a short list has to stop the test here.
        ASSERT_EQ(3u, m_Rec.size());

        // Each row creates its page and stores the typed pointer in the same expression. The page
        // column then holds that same object through its base class, which is all the loop below
        // needs.
        const struct
        {
            unsigned int id;
            const char* name;
            CFuncPageViewLayerWidget* page;
        } pages[] = {
            {kCreateGroup, "CMDID_CREATE_CAMERA_GROUP", m_CreateGroup = new AddChannelGroupDlg(nullptr)},
            {kGroupList, "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", m_GroupList = new ChannelGroupBodyDlg(nullptr)},
            {kGroupMenu, "CMDID_CHANGE_CAMERA_GROUP", m_GroupMenu = new ChangeChannelGroupDlg(nullptr)},
            {kGroupRename, "CMDID_CHANGE_CAMERA_GROUP_NAME", m_GroupRename = new ChangeChannelGroupNameDlg(nullptr)},
            {kGroupDelete, "CMDID_DELETE_CAMERA_GROUP", m_GroupDelete = new DeleteChannelGroupDlg(nullptr)},
            {kGroupTime, "CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME", m_GroupTime = new ChangeChannelGroupDwellTimeDlg(nullptr)},
            {kGroupMembers, "CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT", m_GroupMembers = new ChangeChannelGroupMonitorSpotDlg(nullptr)},
            {kCreateScheme, "CMDID_CREATE_CAMERA_SCHEME", m_CreateScheme = new AddSchemeDlg(nullptr)},
            {kSchemeList, "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", m_SchemeList = new SchemeBodyDlg(nullptr)},
            {kSchemeMenu, "CMDID_CHANGE_CAMERA_SCHEME", m_SchemeMenu = new SchemeChangeDlg(nullptr)},
            {kSchemeRename, "CMDID_CHANGE_CAMERA_SCHEME_NAME", m_SchemeRename = new SchemeModifyNameDlg(nullptr)},
            {kSchemeTime, "CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME", m_SchemeTime = new SchemeModifyDwellTimeDlg(nullptr)},
            {kSchemeMembers, "CMDID_CHNAGE_CAMERA_SCHEME_GROUP", m_SchemeMembers = new SchemeModifGroupDlg(nullptr)},
            {kSchemeDelete, "CMDID_DELETE_CAMERA_SCHEME", m_SchemeDelete = new SchemeDeleteDlg(nullptr)},
        };
        for (const auto& p : pages) {
            // The pages have no parent widget, so m_Pages is their only owner. The typed members
            // just point at them.
            m_Pages.emplace_back(p.page);
            p.page->resize(1100, 760);
            m_Rig.Register(p.id, p.name, p.page);
        }
        // Both panels exist before a test adds its first entry, so what they list later must have
        // reached them by a refresh and not by their first fill.
        m_pGroupPanel.reset(new Vyre_LiveChannelGroupUI(0, nullptr));
        m_pSchemePanel.reset(new Vyre_LiveSchemeUI(0, nullptr));
    }

    void TearDown() override
    {
        // The widgets go while the rig and the configuration manager are still alive, since those
        // are members and end after TearDown. The typed page pointers must not be used from here
        // on.
        m_pGroupPanel.reset();
        m_pSchemePanel.reset();
        m_Pages.clear();
    }

    // Keeps the iterator's order, so m_Rec[1] is the second channel the node tree returns for the
    // device.
    static std::vector<unsigned int> Channels(unsigned int device)
    {
        std::vector<unsigned int> ids;
        CDevCHIterator channels(device);
        while (channels.HasNext())
            ids.push_back(channels.GetNext()->GetNodeID());
        return ids;
    }

    // Adds an entry straight through the local configuration; its id.
    unsigned int AddEntry(int type, const char* name, int seconds, std::vector<unsigned int> members)
    {
        // Draws from the same counter as the pages, so a seeded entry cannot share its id with one
        // a page creates later.
        const unsigned int id = TESSEL_GetNodeIDValue();
        _tagDWell_Item_Info info;
        std::memset(&info, 0, sizeof(info));
        info.dwItemID = id;
        std::strncpy(info.szItemName, name, sizeof(info.szItemName) - 1);
        info.nDWellTime = seconds;
        info.byItemType = static_cast<tuint8>(type);
        CConfigPack pack;
        // The entry's block goes first and one block per member follows, the same layout the
        // create pages are expected to produce.
        pack.AddArrayItemInfo(&info, 1, 0x20006, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u, 1);
        for (unsigned int member : members) {
            // Members are not checked for existence. The tests use this to store ids such as
            // 111111 that belong to no channel, as if the channel had been deleted.
            _tagDWell_Item_Relate relate = {id, member};
            pack.AddArrayItemInfo(&relate, 1, 0x20007, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u, 1);
        }
        CLocalConfigManager::GetInstance()->Update(&pack);
        // Forgets the pack just applied, so TakePack() later reports only what a page handed over.
        Spy()->packs.clear();
        return id;
    }
    // Removes an entry behind an open page's back. Only the id is filled in and no relation blocks
    // are sent, so the pack is shorter than the one a delete page writes.
    void DeleteEntry(unsigned int id)
    {
        _tagDWell_Item_Info info;
        std::memset(&info, 0, sizeof(info));
        info.dwItemID = id;
        CConfigPack pack;
        pack.AddArrayItemInfo(&info, 1, 0x20006, CONFIGPACK_STRUCT::OPERATOR_DELETE, 0u, 1);
        CLocalConfigManager::GetInstance()->Update(&pack);
        Spy()->packs.clear();
    }
    // Looks up a group or a scheme by id. When there is none it returns false and leaves the
    // output untouched.
    static bool Entry(unsigned int id, CCfgItem_DWellSolution::CItemInfo& out)
    {
        CCfgItem_DWellSolution::CDWellIter it(id);
        if (!it.HasNext())
            return false;
        out = it.GetNext();
        return true;
    }
    // Members in stored order. An unknown id and an entry without members both give an empty list,
    // so a test that must tell them apart calls Entry() as well.
    static std::vector<unsigned int> Members(unsigned int id)
    {
        CCfgItem_DWellSolution::CItemInfo info;
        if (!Entry(id, info))
            return {};
        return std::vector<unsigned int>(info.m_ItemList.begin(), info.m_ItemList.end());
    }

    CPackSpy* Spy() const { return m_Factory.spy; }
    // The blocks of the only pack handed over since the last look; empty when none was.
    std::vector<Block> TakePack()
    {
        // Swapping empties the spy even when the check below fails, so the next call starts clean.
        // With more than one pack the test is marked failed and the first pack is returned.
        std::vector<std::vector<Block>> packs;
        packs.swap(Spy()->packs);
        EXPECT_LE(packs.size(), 1u);
        return packs.empty() ? std::vector<Block>() : packs.front();
    }

    // Clicks OK; the texts of the boxes that opened.
    QStringList ClickOk(QWidget* page)
    {
        // The watch has to start before the click to catch boxes that open during it. The event
        // pass afterwards lets posted updates finish before the caller looks at the page.
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton);
        QApplication::processEvents();
        return watch.texts();
    }
    void TypeName(QWidget* page, const QString& name)
    {
        QluLineEdit* edit = Child<QluLineEdit>(page, "nameEdit");
        // insert() adds at the cursor, so text already in the field, such as the current name on
        // the rename page, has to be cleared first.
        edit->clear();
        edit->insert(name);
    }
    // Every label text of the page in one line, wrapping undone.
    static QString Shown(QWidget* page) { return LabelTexts(page).join(QLatin1Char(' ')).simplified(); }
    // Returns 0 when nothing was executed. Opening a page through the rig counts as an execution,
    // so after Open() this is that page's id until something jumps elsewhere.
    unsigned int LastExecuted() const
    {
        const std::vector<unsigned int> ids = m_Rig.Executed();
        return ids.empty() ? 0 : ids.back();
    }

    // "AppBasicCfg.ini" as configparser reads it.
    QJsonObject Ini() const
    {
        // Reading the file in a separate process shows what was really saved, not what the manager
        // holds in memory. Keys have the form "section/key". If the script fails, the checks below
        // report it and the lookups yield empty strings.
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral(QV_INI_DUMP),
                      QDir(m_Rig.Dir()).filePath(QStringLiteral("AppBasicCfg.ini"))});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(0, python.exitCode()) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    // Builds the expected text of an id list in the ini: four bytes per id, lowest byte first, as
    // hex. For example, LE32({258}) gives "bytes:02010000", and further ids are appended without a
    // separator.
    static QString LE32(std::initializer_list<unsigned int> values)
    {
        QByteArray bytes;
        for (unsigned int v : values)
            for (int i = 0; i < 4; ++i)
                bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return QStringLiteral("bytes:") + QString::fromLatin1(bytes.toHex());
    }

    // Checks an entry block completely, head and record. The total of 124 bytes is the 36-byte
    // head plus the 88-byte record.
    static void ExpectInfoBlock(const Block& b, int op, unsigned int id, const char* name,
                                int seconds, int type)
    {
        EXPECT_EQ(0x20006u, b.item);
        EXPECT_EQ(1, b.count);
        EXPECT_EQ(op, b.op);
        EXPECT_EQ(88u, b.size);
        EXPECT_EQ(88u, b.length);
        EXPECT_EQ(0u, b.dest);
        EXPECT_EQ(124, b.bytes);
        const _tagDWell_Item_Info info = b.Info();
        EXPECT_EQ(id, info.dwItemID);
        EXPECT_STREQ(name, info.szItemName);
        EXPECT_EQ(seconds, info.nDWellTime);
        EXPECT_EQ(type, info.byItemType);
        // The record is zero after the name's terminator and in its reserved bytes.
        const QByteArray raw = b.payload;
        // The name field covers bytes 8 to 71. For "Lobby" the loop starts at byte 13, the
        // terminator, so leftover bytes of a longer earlier name would be found.
        for (int i = 8 + int(std::strlen(name)); i < 72; ++i)
            EXPECT_EQ(0, raw[i]) << "name byte " << i;
        for (int i = 81; i < 88; ++i)
            EXPECT_EQ(0, raw[i]) << "reserved byte " << i;
    }
    // Turns relation blocks into triples of operator, entry id and member id, checking each
    // block's shape on the way (36 bytes of head and 16 of record make 52). Any entry block must
    // be kept out: creating puts it first, so callers pass from = 1; deleting puts it last, so
    // they pass a copy without the last block.
    static std::vector<std::vector<unsigned long long>> Relations(const std::vector<Block>& blocks,
                                                                  size_t from = 0)
    {
        std::vector<std::vector<unsigned long long>> out;
        for (size_t i = from; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            EXPECT_EQ(0x20007u, b.item);
            EXPECT_EQ(1, b.count);
            EXPECT_EQ(16u, b.size);
            EXPECT_EQ(16u, b.length);
            EXPECT_EQ(0u, b.dest);
            EXPECT_EQ(52, b.bytes);
            out.push_back({static_cast<unsigned long long>(b.op), b.Relate().dwItemID,
                           b.Relate().dwSubItemID});
        }
        return out;
    }

    CSpyFactory m_Factory; // outlives the rig, which ends the manager with it
    CPageRig m_Rig;
    unsigned int m_Hall = 0;
    unsigned int m_Office = 0;
    std::vector<unsigned int> m_Rec;
    unsigned int m_Cam = 0;
    unsigned int m_Loose = 0;
    std::vector<std::unique_ptr<QWidget>> m_Pages;
    // These pointers own nothing; m_Pages does.
    AddChannelGroupDlg* m_CreateGroup = nullptr;
    ChannelGroupBodyDlg* m_GroupList = nullptr;
    ChangeChannelGroupDlg* m_GroupMenu = nullptr;
    ChangeChannelGroupNameDlg* m_GroupRename = nullptr;
    DeleteChannelGroupDlg* m_GroupDelete = nullptr;
    ChangeChannelGroupDwellTimeDlg* m_GroupTime = nullptr;
    ChangeChannelGroupMonitorSpotDlg* m_GroupMembers = nullptr;
    AddSchemeDlg* m_CreateScheme = nullptr;
    SchemeBodyDlg* m_SchemeList = nullptr;
    SchemeChangeDlg* m_SchemeMenu = nullptr;
    SchemeModifyNameDlg* m_SchemeRename = nullptr;
    SchemeModifyDwellTimeDlg* m_SchemeTime = nullptr;
    SchemeModifGroupDlg* m_SchemeMembers = nullptr;
    SchemeDeleteDlg* m_SchemeDelete = nullptr;
    std::unique_ptr<Vyre_LiveChannelGroupUI> m_pGroupPanel;
    std::unique_ptr<Vyre_LiveSchemeUI> m_pSchemePanel;
};

// Common to the texts of all of Rec's channels, not just the first one, so filtering by it counts
// them.
const QString kRec0 = QStringLiteral("Rec_");

} // namespace

// Follows a single OK through every place it must show: the id counter, the pack, the ini file and
// the live view's panel.
TEST_F(DwellPagesTest, CreatingAGroupWritesTheEntryThenTheCheckedChannelsInTreeOrder)
{
    m_Rig.Open(kCreateGroup, 0);
    CheckBoxTreeWidget* tree = Child<CheckBoxTreeWidget>(m_CreateGroup, "memberTree");
    // Each channel once, under its own area; the channel in no area is not offered.
    const QStringList texts = TreeTexts(tree);
    EXPECT_EQ(1, texts.count(QStringLiteral("Hall")));
    // Three channels of Rec and one of Cam.
    EXPECT_EQ(4, texts.filter(QRegularExpression("^(Rec|Cam)_")).size()) << texts.join(",").toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("Loose")).isEmpty());
    ASSERT_EQ(nullptr, m_CreateGroup->GetTreeItemByItemData(m_Loose));

    TypeName(m_CreateGroup, QStringLiteral("  Lobby  "));
    auto* box = Child<QluComboBox>(m_CreateGroup, "dwellBox");
    // findData() searches by the seconds stored with each choice, not by the visible text.
    box->setCurrentIndex(box->findData(300));
    // Checked out of tree order; written in tree order.
    for (unsigned int id : {m_Cam, m_Rec[2], m_Rec[0]})
        m_CreateGroup->GetTreeItemByItemData(id)->setData(0, Qt::CheckStateRole, Qt::Checked);
    std::vector<unsigned long long> treeOrder;
    // Collects the expected order from the tree itself. Only entries without children count,
    // because an area becomes checked with its channels: Office is checked here, as Cam is its
    // only one. The node id lies under Qt::UserRole + 2.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::CheckStateRole).toInt() == Qt::Checked && (*it)->childCount() == 0)
            treeOrder.push_back((*it)->data(0, Qt::UserRole + 2).toUInt());
    ASSERT_EQ(3u, treeOrder.size());

    // Reading the counter spends an id too. If this read gives 40, the page takes 41 and the next
    // read gives 42, hence before + 2 below.
    const unsigned int before = TESSEL_GetNodeIDValue();
    EXPECT_TRUE(ClickOk(m_CreateGroup).isEmpty());
    EXPECT_EQ(before + 2, TESSEL_GetNodeIDValue()); // one id for one OK
    const unsigned int id = before + 1;
    const std::vector<Block> blocks = TakePack();
    ASSERT_EQ(4u, blocks.size());
    // The blanks typed around the name are gone in the stored record.
    ExpectInfoBlock(blocks[0], kAdd, id, "Lobby", 300, DWELL_ITEM_TYPE_GROUP);
    const auto relations = Relations(blocks, 1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ((std::vector<unsigned long long>{kAdd, id, treeOrder[i]}), relations[i]);
    EXPECT_FALSE(m_CreateGroup->isVisible()); // back to the previous page

    const QJsonObject ini = Ini();
    // ItemNumber in the INFO section counts the groups, while in CH_GROUP_DWELL_0 it counts the
    // members of the first group.
    EXPECT_EQ("1", ini.value("CH_GROUP_DWELL_INFO/ItemNumber").toString());
    EXPECT_EQ(QString::number(id), ini.value("CH_GROUP_DWELL_0/ItemID").toString());
    EXPECT_EQ("Lobby", ini.value("CH_GROUP_DWELL_0/ItemName").toString());
    EXPECT_EQ("300", ini.value("CH_GROUP_DWELL_0/DWellTime").toString());
    EXPECT_EQ("3", ini.value("CH_GROUP_DWELL_0/ItemNumber").toString());
    EXPECT_EQ(LE32({unsigned(treeOrder[0]), unsigned(treeOrder[1]), unsigned(treeOrder[2])}),
              ini.value("CH_GROUP_DWELL_0/CHID").toString());

    // The live view's group panel refreshed from the dwell item's notice.
    EXPECT_EQ(QStringList{"Lobby"}, TreeTexts(m_pGroupPanel->EntryList()));
}

// Runs each typed name against two existing groups. A refused name must show its box, write
// nothing and leave the page open; an accepted one must give a single entry block.
TEST_F(DwellPagesTest, NamesAreTrimmedCutAndUniqueWithinTheirKind)
{
    const QString sixty = QString(30, QChar(0x00E9)); // 60 UTF-8 bytes
    AddEntry(DWELL_ITEM_TYPE_GROUP, "Lobby", 10, {});
    AddEntry(DWELL_ITEM_TYPE_GROUP, sixty.toUtf8().constData(), 10, {});
    const QString empty = Text("IDCS_PROMPT_NAME_EMPTY");
    const QString taken = Text("IDCS_PROMPT_NAME_EXIST");
    const struct
    {
        QWidget* page;
        unsigned int cmd;
        QString typed;
        QString box;     // empty: accepted
        // The name expected in the written record; null in the rows that are refused.
        const char* stored;
    } cases[] = {
        {m_CreateGroup, kCreateGroup, QStringLiteral("   "), empty, nullptr},
        {m_CreateGroup, kCreateGroup, QStringLiteral(" Lobby "), taken, nullptr},
        // Cut to the existing 60-byte name.
        {m_CreateGroup, kCreateGroup, sixty + QStringLiteral("x"), taken, nullptr},
        {m_CreateGroup, kCreateGroup, QStringLiteral("lobby"), QString(), "lobby"},
        // A scheme may bear a group's name.
        {m_CreateScheme, kCreateScheme, QStringLiteral("Lobby"), QString(), "Lobby"},
        {m_CreateScheme, kCreateScheme, QStringLiteral("\t"), empty, nullptr},
    };
    // The rows share one configuration, so an accepted name stays taken for the rows after it.
    for (const auto& c : cases) {
        m_Rig.Open(c.cmd, 0);
        TypeName(c.page, c.typed);
        const unsigned int before = TESSEL_GetNodeIDValue();
        const QStringList boxes = ClickOk(c.page);
        const std::vector<Block> blocks = TakePack();
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << c.typed.toStdString();
            // No member is checked, so the pack holds the entry's block and no relations.
            ASSERT_EQ(1u, blocks.size());
            EXPECT_STREQ(c.stored, blocks[0].Info().szItemName);
            EXPECT_EQ(before + 1, blocks[0].Info().dwItemID);
        } else {
            EXPECT_EQ(QStringList{c.box}, boxes) << c.typed.toStdString();
            EXPECT_TRUE(blocks.empty());
            EXPECT_TRUE(c.page->isVisible()); // the page keeps its input
            EXPECT_EQ(before + 1, TESSEL_GetNodeIDValue()); // no id spent
        }
    }
}

TEST_F(DwellPagesTest, TheLiveViewsChannelsArriveChecked)
{
    // 987654 is no channel of this tree; the page has to pass over it and still check the other
    // two.
    std::list<unsigned int> shown = {m_Rec[1], 987654, m_Cam};
    _tagFunc_Page_Jump_Param param;
    // The page receives the list's address as a number, so the list must stay alive while the page
    // opens.
    param.dwCallerValue = reinterpret_cast<tuint64>(&shown);
    m_Rig.Open(kCreateGroup, 0, param);
    CheckBoxTreeWidget* tree = Child<CheckBoxTreeWidget>(m_CreateGroup, "memberTree");
    // Channel entries only: an area whose channels are all checked is checked too.
    QStringList checked = TreeTexts(tree).filter(QRegularExpression(QStringLiteral("_.*\\+$")));
    // The pattern needs an underscore, which channel texts have and the area names lack. That
    // keeps out "Office+", which is checked because its only channel is.
    EXPECT_EQ(2, checked.size()) << checked.join(",").toStdString();
    EXPECT_EQ(Qt::Checked, m_CreateGroup->GetTreeItemByItemData(m_Rec[1])->checkState(0));
    EXPECT_EQ(Qt::Checked, m_CreateGroup->GetTreeItemByItemData(m_Cam)->checkState(0));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }

    // Opened again from the list: nothing checked, the name empty.
    TypeName(m_CreateGroup, QStringLiteral("draft"));
    m_Rig.Open(kCreateGroup, 0);
    EXPECT_TRUE(TreeTexts(tree).filter(QStringLiteral("+")).isEmpty());
    EXPECT_TRUE(Child<QluLineEdit>(m_CreateGroup, "nameEdit")->text().isEmpty());
}

// Checks that one click on the root entry takes in all groups, including B, which has no members.
TEST_F(DwellPagesTest, CreatingASchemeFromAllGroupsAndKeepingTheChosenDwellTime)
{
    const unsigned int a = AddEntry(DWELL_ITEM_TYPE_GROUP, "A", 10, {m_Rec[0]});
    const unsigned int b = AddEntry(DWELL_ITEM_TYPE_GROUP, "B", 10, {});
    m_Rig.Open(kCreateScheme, 0);
    auto* box = Child<QluComboBox>(m_CreateScheme, "dwellBox");
    box->setCurrentIndex(box->findData(600));
    TypeName(m_CreateScheme, QStringLiteral("Tour"));
    CheckBoxTreeWidget* tree = Child<CheckBoxTreeWidget>(m_CreateScheme, "memberTree");
    // The root entry stands for all groups; setting its state checks A and B below it, and both
    // then appear as relations.
    tree->topLevelItem(0)->setData(0, Qt::CheckStateRole, Qt::Checked);
    EXPECT_TRUE(ClickOk(m_CreateScheme).isEmpty());
    const std::vector<Block> blocks = TakePack();
    ASSERT_EQ(3u, blocks.size());
    const unsigned int id = static_cast<unsigned int>(blocks[0].Info().dwItemID);
    ExpectInfoBlock(blocks[0], kAdd, id, "Tour", 600, DWELL_ITEM_TYPE_SOLUTION);
    EXPECT_EQ((std::vector<std::vector<unsigned long long>>{{kAdd, id, a}, {kAdd, id, b}}),
              Relations(blocks, 1));
    EXPECT_EQ(QStringList{"Tour"}, TreeTexts(m_pSchemePanel->EntryList()));

    // The box keeps the last choice for the next scheme.
    m_Rig.Open(kCreateScheme, 0);
    EXPECT_EQ(600, box->currentData().toInt());
}

TEST_F(DwellPagesTest, ListsCountEveryMemberAndActOnlyOnASelectedEntry)
{
    // Two of the five ids belong to no channel and Loose lies in no area. The heading counts all
    // five, but only the three existing channels get a row, in stored order.
    const unsigned int g = AddEntry(DWELL_ITEM_TYPE_GROUP, "Doors", 10,
                                    {m_Rec[0], 111111, m_Loose, m_Cam, 222222});
    AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Night", 10, {g, 333333});
    m_Rig.Open(kGroupList, 0);
    auto* list = Child<VistaTreeWidget>(m_GroupList, "dwellList");
    ASSERT_EQ(1, list->topLevelItemCount());
    QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ("Doors (5)", row->text(0));
    EXPECT_EQ(g, row->data(0, Qt::UserRole).toUInt());
    // Deleted channels give no row; a channel in no area has an empty area column.
    ASSERT_EQ(3, row->childCount());
    EXPECT_EQ("Hall", row->child(0)->text(0));
    EXPECT_TRUE(row->child(0)->text(1).startsWith(kRec0));
    EXPECT_EQ("", row->child(1)->text(0));
    EXPECT_TRUE(row->child(1)->text(1).startsWith(QStringLiteral("Loose_")));
    EXPECT_EQ("Office", row->child(2)->text(0));

    auto* change = Child<CustomButton>(m_GroupList, "changeButton");
    auto* remove = Child<CustomButton>(m_GroupList, "deleteButton");
    EXPECT_FALSE(change->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // A member row is selected, not the group itself, so both buttons must stay disabled.
    list->setCurrentItem(row->child(1));
    EXPECT_FALSE(change->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton); // disabled: nothing opens
    // Still the list's own id from Open(), which shows that the click went nowhere.
    EXPECT_EQ(kGroupList, LastExecuted());
    list->setCurrentItem(row);
    EXPECT_TRUE(change->isEnabled() && remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(kGroupDelete, LastExecuted());
    // The delete page is opened with the group's id as its node, so it knows which entry to
    // remove.
    EXPECT_EQ(g, m_Rig.ExecutedNodes().back());

    m_Rig.Open(kSchemeList, 0);
    auto* schemes = Child<VistaTreeWidget>(m_SchemeList, "dwellList");
    ASSERT_EQ(1, schemes->topLevelItemCount());
    // The count includes 333333, which is no group and therefore has no row below.
    EXPECT_EQ("Night (2)", schemes->topLevelItem(0)->text(0));
    ASSERT_EQ(1, schemes->topLevelItem(0)->childCount());
    EXPECT_EQ("Doors", schemes->topLevelItem(0)->child(0)->text(0));
    EXPECT_EQ(QString::number(g), schemes->topLevelItem(0)->child(0)->text(1));
    schemes->setCurrentItem(schemes->topLevelItem(0));
    QTest::mouseClick(Child<CustomButton>(m_SchemeList, "changeButton"), Qt::LeftButton);
    EXPECT_EQ(kSchemeMenu, LastExecuted());
    QTest::mouseClick(Child<QAbstractButton>(m_SchemeMenu, "otherLink"), Qt::LeftButton);
    EXPECT_EQ(kSchemeList, LastExecuted());
    // The way back to the list carries node 0, meaning no particular entry.
    EXPECT_EQ(0u, m_Rig.ExecutedNodes().back());
    QTest::mouseClick(Child<CustomButton>(m_SchemeList, "createButton"), Qt::LeftButton);
    EXPECT_EQ(kCreateScheme, LastExecuted());
}

// The group is a member of two schemes. Its relations there must be deleted in the same pack, or
// the schemes would keep an id that no longer exists.
TEST_F(DwellPagesTest, DeletingAGroupTakesItOutOfEverySchemeFirst)
{
    const unsigned int g = AddEntry(DWELL_ITEM_TYPE_GROUP, "Doors", 20, {m_Rec[0], m_Cam});
    const unsigned int other = AddEntry(DWELL_ITEM_TYPE_GROUP, "Other", 10, {});
    const unsigned int s1 = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Day", 10, {g, other});
    const unsigned int s2 = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Night", 10, {g});
    // The list is opened first so that the delete page has a page to return to after OK.
    m_Rig.Open(kGroupList, 0);
    m_Rig.Open(kGroupDelete, g);
    EXPECT_TRUE(Shown(m_GroupDelete).contains(Text("IDCS_DELETE_MP_GROUP_S").arg("Doors").simplified()));
    EXPECT_TRUE(ClickOk(m_GroupDelete).isEmpty());
    const std::vector<Block> blocks = TakePack();
    // Two relations in schemes, two members of the group and the group's own record make five
    // blocks.
    ASSERT_EQ(5u, blocks.size());
    // The order matters: first out of the schemes Day and Night, then the group's own channels,
    // and the entry itself last.
    EXPECT_EQ((std::vector<std::vector<unsigned long long>>{
                  {kDelete, s1, g}, {kDelete, s2, g}, {kDelete, g, m_Rec[0]}, {kDelete, g, m_Cam}}),
              Relations(std::vector<Block>(blocks.begin(), blocks.end() - 1)));
    ExpectInfoBlock(blocks[4], kDelete, g, "Doors", 20, DWELL_ITEM_TYPE_GROUP);
    CCfgItem_DWellSolution::CItemInfo info;
    EXPECT_FALSE(Entry(g, info));
    EXPECT_EQ(std::vector<unsigned int>{other}, Members(s1));
    EXPECT_TRUE(Entry(s2, info)); // kept, now empty
    EXPECT_TRUE(Members(s2).empty());
    EXPECT_TRUE(m_GroupList->isVisible()); // back to the list, which shows the change
    auto* list = Child<VistaTreeWidget>(m_GroupList, "dwellList");
    ASSERT_EQ(1, list->topLevelItemCount());
    EXPECT_EQ("Other (0)", list->topLevelItem(0)->text(0));
    const QJsonObject ini = Ini();
    EXPECT_EQ("1", ini.value("CH_GROUP_DWELL_INFO/ItemNumber").toString());
    // SCHEME_DWELL_1 is Night, the second scheme. It lost its only group but keeps its section.
    EXPECT_EQ("0", ini.value("SCHEME_DWELL_1/ItemNumber").toString());

    // A group deleted elsewhere while its page is open: nothing written, the page stays.
    m_Rig.Open(kGroupDelete, other);
    DeleteEntry(other);
    EXPECT_TRUE(ClickOk(m_GroupDelete).isEmpty());
    EXPECT_TRUE(TakePack().empty());
    EXPECT_EQ(kGroupDelete, LastExecuted());
    EXPECT_TRUE(m_GroupDelete->isVisible());
}

// The relation to 444444 must be deleted as well, although no such group exists, so that nothing
// of the scheme stays behind.
TEST_F(DwellPagesTest, DeletingASchemeKeepsItsGroups)
{
    const unsigned int g = AddEntry(DWELL_ITEM_TYPE_GROUP, "Doors", 20, {m_Rec[0]});
    const unsigned int s = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Day", 30, {g, 444444});
    m_Rig.Open(kSchemeList, 0);
    m_Rig.Open(kSchemeDelete, s);
    ClickOk(m_SchemeDelete);
    const std::vector<Block> blocks = TakePack();
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ((std::vector<std::vector<unsigned long long>>{{kDelete, s, g}, {kDelete, s, 444444}}),
              Relations(std::vector<Block>(blocks.begin(), blocks.end() - 1)));
    ExpectInfoBlock(blocks[2], kDelete, s, "Day", 30, DWELL_ITEM_TYPE_SOLUTION);
    EXPECT_EQ(std::vector<unsigned int>{m_Rec[0]}, Members(g));
    EXPECT_EQ(0, m_pSchemePanel->EntryList()->topLevelItemCount());
    // The group panel still lists Doors: deleting the scheme did not touch the group.
    EXPECT_EQ(QStringList{"Doors"}, TreeTexts(m_pGroupPanel->EntryList()));
}

// Each row opens the rename page again, types a name and checks the box, the pack and whether the
// page closes. A refused name keeps the page open; an unchanged one closes it without writing.
TEST_F(DwellPagesTest, RenamingWritesOneModifyBlockOnlyForANewFreeName)
{
    const unsigned int g = AddEntry(DWELL_ITEM_TYPE_GROUP, "Doors", 20, {m_Rec[0]});
    AddEntry(DWELL_ITEM_TYPE_GROUP, "Gates", 20, {});
    AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Day", 20, {});
    // The menu page comes first because the rename page returns to it, and its label is checked
    // after each return.
    m_Rig.Open(kGroupMenu, g);
    const struct
    {
        QString typed;
        QString box;
        const char* written; // null: nothing written
        bool returns;
    } cases[] = {
        {QStringLiteral("  "), Text("IDCS_PROMPT_NAME_EMPTY"), nullptr, false},
        {QStringLiteral("Gates "), Text("IDCS_PROMPT_NAME_EXIST"), nullptr, false},
        {QStringLiteral(" Doors"), QString(), nullptr, true}, // unchanged
        {QStringLiteral("Day"), QString(), "Day", true},      // a scheme's name
        {QStringLiteral("day"), QString(), "day", true},      // case counts
    };
    // The rows build on each other. The group is called Doors until the row that writes "Day",
    // then "day", so the unchanged-name row has to come before these two.
    for (const auto& c : cases) {
        m_Rig.Open(kGroupRename, g);
        // The page opens with the whole name selected, so typing would replace it.
        EXPECT_EQ(Child<QluLineEdit>(m_GroupRename, "nameEdit")->selectedText(),
                  Child<QluLineEdit>(m_GroupRename, "nameEdit")->text());
        TypeName(m_GroupRename, c.typed);
        const QStringList boxes = ClickOk(m_GroupRename);
        EXPECT_EQ(c.box.isEmpty() ? QStringList() : QStringList{c.box}, boxes);
        const std::vector<Block> blocks = TakePack();
        if (c.written) {
            ASSERT_EQ(1u, blocks.size());
            // The block carries the full record, so the dwell time of 20 must come through a
            // rename unchanged.
            ExpectInfoBlock(blocks[0], kModify, g, c.written, 20, DWELL_ITEM_TYPE_GROUP);
        } else {
            EXPECT_TRUE(blocks.empty()) << c.typed.toStdString();
        }
        EXPECT_EQ(c.returns, !m_GroupRename->isVisible()) << c.typed.toStdString();
        if (c.returns) { // the menu page shows the current name again
            EXPECT_TRUE(LabelTexts(m_GroupMenu).contains(c.written ? c.written : "Doors"))
                << LabelTexts(m_GroupMenu).join("|").toStdString();
        }
    }
    EXPECT_EQ(std::vector<unsigned int>{m_Rec[0]}, Members(g));
    EXPECT_EQ("day", Ini().value("CH_GROUP_DWELL_0/ItemName").toString());

    // Deleted while the page was open: back without writing.
    m_Rig.Open(kGroupRename, g);
    TypeName(m_GroupRename, QStringLiteral("Fresh"));
    DeleteEntry(g);
    EXPECT_TRUE(ClickOk(m_GroupRename).isEmpty());
    EXPECT_TRUE(TakePack().empty());
    // Unlike the delete page, this page closes when its entry has vanished.
    EXPECT_FALSE(m_GroupRename->isVisible());
}

// 45 seconds is not among the standard choices. The page must offer it as an additional entry, or
// pressing OK without touching the box would change the stored time.
TEST_F(DwellPagesTest, DwellTimePagesShowTheStoredTimeAndKeepAnUnusualOne)
{
    const unsigned int odd = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Odd", 45, {});
    const unsigned int even = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Even", 120, {});
    auto* box = Child<QluComboBox>(m_SchemeTime, "dwellBox");
    const struct
    {
        unsigned int id;
        int shown;
        int choose; // 0: leave as shown
        int written;
        // Seven standard choices, and an eighth when the stored time is not one of them. Going
        // from odd to even must bring the box back to seven, so the additional entry may not
        // linger.
        int entries;
    } cases[] = {
        {odd, 45, 0, 45, 8},
        {even, 120, 0, 120, 7}, // unchanged, still written
        {even, 120, 600, 600, 7},
        {odd, 45, 10, 10, 8},
    };
    // The order counts: the last row still finds 45 because the first one wrote back the value it
    // was shown.
    for (const auto& c : cases) {
        m_Rig.Open(kSchemeMenu, c.id);
        m_Rig.Open(kSchemeTime, c.id);
        EXPECT_EQ(c.shown, box->currentData().toInt());
        EXPECT_EQ(c.entries, box->count());
        if (c.choose)
            box->setCurrentIndex(box->findData(c.choose));
        EXPECT_TRUE(ClickOk(m_SchemeTime).isEmpty());
        const std::vector<Block> blocks = TakePack();
        ASSERT_EQ(1u, blocks.size());
        ExpectInfoBlock(blocks[0], kModify, c.id, c.id == odd ? "Odd" : "Even", c.written,
                        DWELL_ITEM_TYPE_SOLUTION);
        if (c.id == odd && c.choose == 0) {
            EXPECT_EQ(QStringLiteral("45 ") + Text("IDCS_SECONDS"), box->currentText());
        }
    }
    // SCHEME_DWELL_0 is Odd, and 10 is what the last row chose for it.
    EXPECT_EQ("10", Ini().value("SCHEME_DWELL_0/DWellTime").toString());

    // Gone while open: nothing written, the page stays.
    m_Rig.Open(kGroupTime, even);  // not a group: the page keeps its fresh state
    // The scheme's 120 seconds must not show up on the group page.
    EXPECT_EQ(10, Child<QluComboBox>(m_GroupTime, "dwellBox")->currentData().toInt());
    ClickOk(m_GroupTime);
    EXPECT_TRUE(TakePack().empty());
    EXPECT_TRUE(m_GroupTime->isVisible());
}

// Works on a scheme that holds an id without a group. Such an id is not shown in either tree, yet
// saving must not lose it.
TEST_F(DwellPagesTest, SchemeMembersAreStoredInTheRightTreesOrderKeepingUnshownOnes)
{
    const unsigned int g1 = AddEntry(DWELL_ITEM_TYPE_GROUP, "G1", 10, {});
    const unsigned int g2 = AddEntry(DWELL_ITEM_TYPE_GROUP, "G2", 10, {});
    const unsigned int g3 = AddEntry(DWELL_ITEM_TYPE_GROUP, "G3", 10, {});
    const unsigned int gone = 555555;
    const unsigned int s = AddEntry(DWELL_ITEM_TYPE_SOLUTION, "Day", 10, {g2, gone, g1});
    m_Rig.Open(kSchemeMenu, s);
    m_Rig.Open(kSchemeMembers, s);
    auto* left = Child<CheckBoxTreeWidget>(m_SchemeMembers, "leftTree");
    auto* right = Child<CheckBoxTreeWidget>(m_SchemeMembers, "rightTree");
    // The trees list G1 before G2 although the scheme stores g2 first.
    EXPECT_EQ(QStringList({"Day", "G1", "G2"}), TreeTexts(right));
    EXPECT_EQ(QStringList({Text("IDCS_ALL_GROUP"), "G3"}), TreeTexts(left));

    // Without moves: the stored order becomes the right tree's, the unshown id stays.
    ClickOk(m_SchemeMembers);
    // Only the ids shown on the right are rewritten: both are deleted, then added in tree order.
    // The unshown id is never touched and so moves to the front: {g2, gone, g1} becomes {gone, g1,
    // g2}.
    EXPECT_EQ((std::vector<std::vector<unsigned long long>>{
                  {kDelete, s, g2}, {kDelete, s, g1}, {kAdd, s, g1}, {kAdd, s, g2}}),
              Relations(TakePack()));
    EXPECT_EQ((std::vector<unsigned int>{gone, g1, g2}), Members(s));
    EXPECT_EQ(LE32({gone, g1, g2}), Ini().value("SCHEME_DWELL_0/CHGROUPID").toString());

    // G3 in, G1 out, G2 out and back in: G3 then G2 after the kept ones.
    m_Rig.Open(kSchemeMembers, s);
    auto* toRight = Child<QluPushButton>(m_SchemeMembers, "moveRightButton");
    auto* toLeft = Child<QluPushButton>(m_SchemeMembers, "moveLeftButton");
    // Setting the state in code does not emit itemClicked, so the signal is sent by hand; the move
    // buttons are checked for their reaction to it.
    const auto check = [](CheckBoxTreeWidget* tree, const char* text) {
        QTreeWidgetItem* item = FindEntry(tree, QLatin1String(text));
        item->setData(0, Qt::CheckStateRole, Qt::Checked);
        emit tree->itemClicked(item, 0);
    };
    EXPECT_FALSE(toRight->isEnabled());
    check(left, "G3");
    EXPECT_TRUE(toRight->isEnabled());
    QTest::mouseClick(toRight, Qt::LeftButton);
    EXPECT_FALSE(toRight->isEnabled());
    check(right, "G1");
    check(right, "G2");
    QTest::mouseClick(toLeft, Qt::LeftButton);
    check(left, "G2");
    QTest::mouseClick(toRight, Qt::LeftButton);
    // G3 was moved first and G2 came back after it, so a returning entry goes to the end and not
    // to its old place.
    EXPECT_EQ(QStringList({"Day", "G3", "G2"}), TreeTexts(right));
    ClickOk(m_SchemeMembers);
    // Empties the spy, so the check for an empty pack at the end does not see this save.
    TakePack();
    EXPECT_EQ((std::vector<unsigned int>{gone, g3, g2}), Members(s));

    // Moves left unconfirmed are gone at the next opening.
    m_Rig.Open(kSchemeMembers, s);
    // The stored order is now g3, g2, but on opening the page lists G2 first again.
    EXPECT_EQ(QStringList({"Day", "G2", "G3"}), TreeTexts(right));

    // Deleted while open: nothing written, back to the menu.
    DeleteEntry(s);
    ClickOk(m_SchemeMembers);
    EXPECT_TRUE(TakePack().empty());
    EXPECT_FALSE(m_SchemeMembers->isVisible());
}

// Loose is a member of the group but lies in no area, so neither tree shows it. Emptying the right
// tree must still leave it in the group.
TEST_F(DwellPagesTest, GroupMembersOfferEachChannelOnceAndKeepChannelsInNoArea)
{
    const unsigned int g = AddEntry(DWELL_ITEM_TYPE_GROUP, "Doors", 10, {m_Cam, m_Loose, m_Rec[1]});
    m_Rig.Open(kGroupMembers, g);
    auto* left = Child<CheckBoxTreeWidget>(m_GroupMembers, "leftTree");
    auto* right = Child<CheckBoxTreeWidget>(m_GroupMembers, "rightTree");
    const QStringList rightTexts = TreeTexts(right);
    // The group's own entry plus Cam and the second channel of Rec.
    ASSERT_EQ(3, rightTexts.size()) << rightTexts.join(",").toStdString();
    EXPECT_EQ("Doors", rightTexts[0]);
    const QStringList leftTexts = TreeTexts(left);
    EXPECT_EQ(1, leftTexts.count("Hall"));
    // Office stays in the left tree although its only channel is on the right, so there is a place
    // for the channel to return to.
    EXPECT_EQ(1, leftTexts.count("Office"));
    // Rec has three channels and one of them is on the right.
    EXPECT_EQ(2, leftTexts.filter(kRec0).size()) << leftTexts.join(",").toStdString();
    EXPECT_TRUE(leftTexts.filter(QStringLiteral("Loose")).isEmpty());

    // Everything on the right moves back under its own area; OK keeps the unshown channel.
    right->topLevelItem(0)->setData(0, Qt::CheckStateRole, Qt::Checked); // checks all below
    emit right->itemClicked(right->topLevelItem(0), 0);
    QTest::mouseClick(Child<QluPushButton>(m_GroupMembers, "moveLeftButton"), Qt::LeftButton);
    EXPECT_EQ(QStringList{"Doors"}, TreeTexts(right));
    QTreeWidgetItem* office = FindEntry(left, "Office");
    ASSERT_EQ(1, office->childCount());
    EXPECT_EQ(m_Cam, office->child(0)->data(0, Qt::UserRole + 2).toUInt());
    ClickOk(m_GroupMembers);
    // Two deletes and no adds: only the members that were shown are taken out, and with the right
    // tree empty there is nothing to write back.
    EXPECT_EQ((std::vector<std::vector<unsigned long long>>{{kDelete, g, m_Cam}, {kDelete, g, m_Rec[1]}}),
              Relations(TakePack()));
    EXPECT_EQ(std::vector<unsigned int>{m_Loose}, Members(g));
}

// A directory under the ini's name makes every save fail until it is removed.
TEST_F(DwellPagesTest, AnIniThatCannotBeWrittenIsReported)
{
    const QString ini = QDir(m_Rig.Dir()).filePath(QStringLiteral("AppBasicCfg.ini"));
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    // SaveAllConfig() returns 0 when the file cannot be written and 1 when it can, as the second
    // call below shows.
    EXPECT_EQ(0, CLocalConfigManager::GetInstance()->SaveAllConfig());
    m_Rig.Open(kGroupList, 0);
    m_Rig.Open(kCreateGroup, 0);
    TypeName(m_CreateGroup, QStringLiteral("Lobby"));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, ClickOk(m_CreateGroup));
    EXPECT_EQ(1u, TakePack().size()); // applied in memory, written again at exit
    // Frees the path. The next save then writes the group from memory without any further action
    // on the page.
    QDir().rmdir(ini);
    EXPECT_EQ(1, CLocalConfigManager::GetInstance()->SaveAllConfig());
    EXPECT_EQ("Lobby", Ini().value("CH_GROUP_DWELL_0/ItemName").toString());
}
