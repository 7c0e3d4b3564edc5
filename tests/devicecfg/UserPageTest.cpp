// The device users page against a simulated recorder: accounts added, changed and deleted in
// one save that names only what changed, new ids after the largest, the account limit counted
// on the list, protected accounts, and rights per channel kept as ticked; and the rights rules
// the page applies as tables.
#include "DevicePageFixture.h"

#include "device/DeleteBox.h"
#include "device/UserInfoBox.h"
#include "devicecfg/CDeviceUserRights.h"
#include "devicecfg/DeviceUserManageDlg.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "CSimHeldCommand.h"

#include <QDomDocument>

#include <algorithm>

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

const unsigned int kUsersCmd = 0x102035;

TEST(DeviceUserRights, ATreeStateIsShownAndStoredWithoutLosingTicks)
{
    typedef CDeviceUserRights::TreeState State;
    const struct {
        const char* name;
        bool granted;
        quint64 mask;
        bool perChannel;
        int channels;
        Qt::CheckState shown;
        QVector<bool> shownChannels;
    } cases[] = {
        {"per channel, all", true, 15, true, 4, Qt::Checked, {true, true, true, true}},
        {"per channel, some", true, 5, true, 4, Qt::PartiallyChecked, {true, false, true, false}},
        {"per channel, not granted", false, 5, true, 4, Qt::Unchecked, {false, false, false, false}},
        {"per channel, no channels", true, 0, true, 0, Qt::Checked, {}},
        {"device-wide", true, 0, false, 4, Qt::Checked, {}},
        {"device-wide, not granted", false, 0, false, 4, Qt::Unchecked, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _USER_ITEM_RIGHT_ entry;
        entry.right = c.granted;
        entry.chmask = c.mask;
        const State state = CDeviceUserRights::Show(&entry, c.perChannel, c.channels);
        EXPECT_EQ(c.shown, state.right);
        EXPECT_EQ(c.shownChannels, state.channels);
        // What is shown is what is stored again.
        const _USER_ITEM_RIGHT_ stored = CDeviceUserRights::Store(entry, c.perChannel, state);
        EXPECT_EQ(c.granted && (c.mask != 0 || !c.perChannel || c.channels == 0), stored.right);
    }
    EXPECT_EQ(Qt::Unchecked, CDeviceUserRights::Show(nullptr, true, 4).right);

    // Some channels ticked: granted with those channels (the bits above the channels stay).
    _USER_ITEM_RIGHT_ entry;
    entry.chmask = quint64(1) << 40;
    State state;
    state.right = Qt::PartiallyChecked;
    state.channels = {false, true, false, true};
    const _USER_ITEM_RIGHT_ stored = CDeviceUserRights::Store(entry, true, state);
    EXPECT_TRUE(stored.right);
    EXPECT_EQ((quint64(1) << 40) | 10u, stored.chmask);
    state.channels = {false, false, false, false};
    state.right = Qt::Unchecked;
    EXPECT_FALSE(CDeviceUserRights::Store(stored, true, state).right);
}

TEST(DeviceUserRights, DefaultsOfALevel)
{
    std::list<_RIGHT_ITEM_> rights(3);
    auto right = rights.begin();
    right->id = 1;
    right->ch_right = true;
    right->channels = {{0, true}, {2, false}};
    (++right)->id = 2;
    right->channels = {{0, true}, {2, true}};
    (++right)->id = 3; // no default for any level
    const struct {
        int level;
        int channels;
        std::map<qint64, std::pair<bool, quint64>> expected;
    } cases[] = {
        {0, 4, {{1, {true, 15}}, {2, {true, 0}}}},
        {0, 0, {{1, {true, 0}}, {2, {true, 0}}}},
        {0, 300, {{1, {true, ~quint64(0)}}, {2, {true, 0}}}},
        {2, 4, {{1, {false, 0}}, {2, {true, 0}}}},
        {5, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.channels);
        _USER_ITEM_INFO_ user;
        CDeviceUserRights::SetDefaults(user, rights, c.level, c.channels);
        std::map<qint64, std::pair<bool, quint64>> got;
        for (const auto& entry : user.ChRightMap)
            got[entry.first] = {entry.second.right, entry.second.chmask};
        EXPECT_EQ(c.expected, got);
    }
}

class UserPageTest : public DevicePageFixture
{
protected:
    bool Open(unsigned int device)
    {
        if (!m_pPage)
            m_pPage.reset(new DeviceUserManageDlg(nullptr));
        return DevicePageFixture::Open(kUsersCmd, "CMDID_DEVICE_USERS_MANAGE", device, "users");
    }

    DeviceUserManageDlg& Page() { return static_cast<DeviceUserManageDlg&>(*m_pPage); }
    VistaTreeWidget* List() { return Find<VistaTreeWidget>("users"); }

    QStringList Rows()
    {
        QStringList names;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            names << List()->topLevelItem(i)->text(0);
        return names;
    }

    void Select(const QString& name)
    {
        const QList<QTreeWidgetItem*> found = List()->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(1, found.size()) << name.toStdString();
        List()->setCurrentItem(found[0]);
    }

    // Add, with the box filled in; false when no box came up.
    bool AddUser(const QString& name, int levelEntry = 2)
    {
        return RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("add"), [&](DEVICE::UserInfoBox* box) {
            Child<QluLineEdit>(box, "nameEdit")->setText(name);
            Child<QluComboBox>(box, "levelBox")->setCurrentIndex(levelEntry);
            Child<QluLineEdit>(box, "passwordEdit")->setText(QStringLiteral("pw-") + name);
            Child<QluLineEdit>(box, "confirmEdit")->setText(QStringLiteral("pw-") + name);
            QTest::mouseClick(Child<QluPushButton>(box, "okButton"), Qt::LeftButton);
        });
    }

    bool Delete()
    {
        return RunBox<DEVICE::DeleteBox>(Find<QluPushButton>("delete"),
                                        [](DEVICE::DeleteBox* box) { box->slot_yes(); });
    }

    // The right item of that position under the tree's top.
    QTreeWidgetItem* Right(int index) { return Find<CheckBoxTreeWidget>("rights")->topLevelItem(0)->child(index); }

    // The ids under one change block of the last save.
    QStringList Block(const char* name)
    {
        const std::vector<devsim::CSimRequest> saves = m_pSim->GetRequests(0x904);
        EXPECT_FALSE(saves.empty());
        QDomDocument doc;
        doc.setContent(QByteArray(reinterpret_cast<const char*>(saves.back().payload.data()),
                                  static_cast<int>(saves.back().payload.size())).split('\0').first());
        QStringList ids;
        const QDomElement block = doc.documentElement().firstChildElement("users").firstChildElement(name);
        for (QDomElement u = block.firstChildElement("user"); !u.isNull(); u = u.nextSiblingElement("user")) {
            const QString who = u.firstChildElement("name").text();
            ids << u.attribute("id") + (who.isEmpty() ? QString() : ":" + CXmlParse::Base64CoderToQString(who));
        }
        return ids;
    }

    _USER_INFO_ OnDeviceUsers()
    {
        _USER_INFO_ info;
        EXPECT_TRUE(OnDevice()->GetUserInfo(info));
        return info;
    }
};

} // namespace

TEST_F(UserPageTest, AnAddedUserIsSavedWithTheChannelsTickedAndReadBack)
{
    const unsigned int device = AddDevice();
    ASSERT_TRUE(Open(device));
    EXPECT_EQ((QStringList{"admin"}), Rows());
    EXPECT_EQ(QStringLiteral("00:00:00:00:00:00"), List()->topLevelItem(0)->text(2));
    ASSERT_TRUE(AddUser(QStringLiteral("guard")));
    EXPECT_EQ((QStringList{"admin", "guard"}), Rows());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_NORMAL_USER"), List()->topLevelItem(1)->text(1));
    EXPECT_EQ(QStringLiteral("guard"), List()->currentItem()->text(0));
    EXPECT_TRUE(Find<QluPushButton>("delete")->isEnabled());

    // Playback (per channel) on channels 1 and 3, setup (device-wide).
    ASSERT_EQ(4, Right(1)->childCount());
    Right(1)->child(0)->setCheckState(0, Qt::Checked);
    Right(1)->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Qt::PartiallyChecked, Right(1)->checkState(0));
    Right(3)->setCheckState(0, Qt::Checked);
    // Another row and back: the ticks were kept for guard.
    Select(QStringLiteral("admin"));
    Select(QStringLiteral("guard"));
    EXPECT_EQ(Qt::Checked, Right(1)->child(2)->checkState(0));
    Save();
    EXPECT_TRUE(Page().Users().users.empty()) << "left with the accounts still held";

    const _USER_INFO_ users = OnDeviceUsers();
    ASSERT_EQ(2u, users.users.size());
    const _USER_ITEM_INFO_& guard = users.users.at(1);
    EXPECT_EQ(QStringLiteral("guard"), guard.name);
    EXPECT_EQ(QStringLiteral("pw-guard"), guard.password);
    EXPECT_TRUE(guard.ChRightMap.at(1).right);
    EXPECT_EQ(5u, guard.ChRightMap.at(1).chmask);
    EXPECT_TRUE(guard.ChRightMap.at(3).right);
    EXPECT_FALSE(guard.ChRightMap.at(2).right);
    EXPECT_EQ((QStringList{"1:guard"}), Block("addusers"));
    EXPECT_TRUE(Block("modifyusers").isEmpty());
    EXPECT_TRUE(Block("deleteusers").isEmpty());

    ASSERT_TRUE(Open(device));
    Select(QStringLiteral("guard"));
    EXPECT_EQ(Qt::PartiallyChecked, Right(1)->checkState(0));
    EXPECT_EQ(Qt::Checked, Right(1)->child(0)->checkState(0));
    EXPECT_EQ(Qt::Unchecked, Right(1)->child(1)->checkState(0));
    EXPECT_EQ(Qt::Checked, Right(3)->checkState(0));
    EXPECT_GT(Shot(m_pPage.get(), "device_users_page"), 16);
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
    EXPECT_TRUE(Page().Users().users.empty());
}

// Fixed: on a recorder whose level list starts with "admin" (id 0, as the simulator's does), Add
// opened the box with name and level locked as for the administrator, since an added user's
// empty record has level 0, and OK always said the name was empty. The box is filled in here as
// a user does, keys into the fields; modifying the administrator still keeps both locked.
TEST_F(UserPageTest, AUserAddedToARecorderIsTypedInAndSavedToTheDevice)
{
    const unsigned int device = AddDevice();
    ASSERT_TRUE(Open(device));
    ASSERT_EQ(XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR, OnDevice()->GetDeviceType());
    ASSERT_TRUE(RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("add"), [&](DEVICE::UserInfoBox* box) {
        auto* name = Child<QluLineEdit>(box, "nameEdit");
        auto* level = Child<QluComboBox>(box, "levelBox");
        EXPECT_TRUE(name->isEnabled());
        EXPECT_TRUE(level->isEnabled());
        QTest::keyClicks(name, QStringLiteral("guard"));
        QTest::keyClick(level, Qt::Key_End); // the last level: normal
        QTest::keyClicks(Child<QluLineEdit>(box, "passwordEdit"), QStringLiteral("pw-guard"));
        QTest::keyClicks(Child<QluLineEdit>(box, "confirmEdit"), QStringLiteral("pw-guard"));
        QTest::mouseClick(Child<QluPushButton>(box, "okButton"), Qt::LeftButton);
        if (box->isVisible()) {
            ADD_FAILURE() << "the box refused what was typed";
            box->slot_cancel();
        }
    }));
    EXPECT_EQ((QStringList{"admin", "guard"}), Rows());

    // Modify: the administrator keeps name and level, the added user can change both.
    const struct {
        const char* user;
        bool editable;
    } modified[] = {{"admin", false}, {"guard", true}};
    for (const auto& m : modified) {
        SCOPED_TRACE(m.user);
        Select(QString::fromLatin1(m.user));
        ASSERT_TRUE(RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("modify"), [&](DEVICE::UserInfoBox* box) {
            EXPECT_EQ(QString::fromLatin1(m.user), Child<QluLineEdit>(box, "nameEdit")->text());
            EXPECT_EQ(m.editable, Child<QluLineEdit>(box, "nameEdit")->isEnabled());
            EXPECT_EQ(m.editable, Child<QluComboBox>(box, "levelBox")->isEnabled());
            box->slot_cancel();
        }));
    }

    Save();
    const _USER_INFO_ users = OnDeviceUsers();
    ASSERT_EQ(2u, users.users.size());
    const _USER_ITEM_INFO_& guard = users.users.at(1);
    EXPECT_EQ(QStringLiteral("guard"), guard.name);
    EXPECT_EQ(2, guard.level);
    EXPECT_EQ(QStringLiteral("pw-guard"), guard.password);
    EXPECT_EQ(QStringLiteral("admin"), users.users.at(0).name);
    EXPECT_EQ(0, users.users.at(0).level);
}

// Fixed: Add opened the level on "admin", the level whose id (0 on recorders and the simulator)
// the empty record holds, so a user added without choosing a level was stored on the device as
// an administrator, whose name and level the box then locked. An added user starts at the least
// privileged level; the level stays the user's choice.
TEST_F(UserPageTest, AnAddedUserStartsAtTheLeastPrivilegedLevel)
{
    const unsigned int device = AddDevice();
    ASSERT_TRUE(Open(device));
    ASSERT_EQ(XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR, OnDevice()->GetDeviceType());
    const struct {
        const char* name;
        bool chooseAdmin; // Home: the first level, "admin"
        int level;        // stored on the device
    } added[] = {{"guard", false, 2}, {"deputy", true, 0}};
    for (const auto& a : added) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("add"), [&](DEVICE::UserInfoBox* box) {
            auto* level = Child<QluComboBox>(box, "levelBox");
            EXPECT_EQ(2, level->currentData().toInt());
            EXPECT_EQ(UiText::Text("IDCS_DEVC_NORMAL_USER"), level->currentText());
            if (!a.chooseAdmin) {
                EXPECT_GT(Shot(box, "device_user_added"), 16);
            }
            QTest::keyClicks(Child<QluLineEdit>(box, "nameEdit"), QString::fromLatin1(a.name));
            if (a.chooseAdmin)
                QTest::keyClick(level, Qt::Key_Home);
            QTest::keyClicks(Child<QluLineEdit>(box, "passwordEdit"), QStringLiteral("pw"));
            QTest::keyClicks(Child<QluLineEdit>(box, "confirmEdit"), QStringLiteral("pw"));
            QTest::mouseClick(Child<QluPushButton>(box, "okButton"), Qt::LeftButton);
            if (box->isVisible()) {
                ADD_FAILURE() << "the box refused what was typed";
                box->slot_cancel();
            }
        }));
    }
    EXPECT_EQ((QStringList{"admin", "guard", "deputy"}), Rows());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_NORMAL_USER"), List()->topLevelItem(1)->text(1));
    // The user added without a choice can still be changed, level and all.
    Select(QStringLiteral("guard"));
    ASSERT_TRUE(RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("modify"), [&](DEVICE::UserInfoBox* box) {
        EXPECT_TRUE(Child<QluLineEdit>(box, "nameEdit")->isEnabled());
        EXPECT_TRUE(Child<QluComboBox>(box, "levelBox")->isEnabled());
        EXPECT_EQ(2, Child<QluComboBox>(box, "levelBox")->currentData().toInt());
        box->slot_cancel();
    }));
    // Modify opens on the user's own level, not the least privileged: the administrator added
    // stays one, locked as a recorder's administrator is.
    Select(QStringLiteral("deputy"));
    ASSERT_TRUE(RunBox<DEVICE::UserInfoBox>(Find<QluPushButton>("modify"), [&](DEVICE::UserInfoBox* box) {
        EXPECT_EQ(0, Child<QluComboBox>(box, "levelBox")->currentData().toInt());
        EXPECT_FALSE(Child<QluComboBox>(box, "levelBox")->isEnabled());
        box->slot_cancel();
    }));

    Save();
    const _USER_INFO_ users = OnDeviceUsers();
    ASSERT_EQ(3u, users.users.size());
    for (const auto& a : added) {
        SCOPED_TRACE(a.name);
        const auto stored = std::find_if(users.users.begin(), users.users.end(), [&](const auto& u) {
            return u.second.name == QLatin1String(a.name);
        });
        ASSERT_NE(users.users.end(), stored);
        EXPECT_EQ(a.level, stored->second.level);
    }
}

TEST_F(UserPageTest, ASaveNamesOnlyWhatChanged)
{
    const unsigned int device = AddDevice();
    SetOnDevice(QStringLiteral("<users><addusers>"
                               "<user id=\"4\"><name>Z3VhcmQ=</name><password></password><level>2</level>"
                               "<mac bind=\"yes\">00:11:22:33:44:55</mac><right/></user>"
                               "<user id=\"5\"><name>bmlnaHQ=</name><password></password><level>2</level>"
                               "<mac bind=\"no\">00:11:22:33:44:66</mac><right/></user>"
                               "</addusers></users>"));
    ASSERT_TRUE(Open(device));
    EXPECT_EQ((QStringList{"admin", "guard", "night"}), Rows());
    EXPECT_EQ(QStringLiteral("00:11:22:33:44:55"), List()->topLevelItem(1)->text(2));
    EXPECT_EQ(QStringLiteral("00:00:00:00:00:00"), List()->topLevelItem(2)->text(2));

    ASSERT_TRUE(AddUser(QStringLiteral("a")));
    ASSERT_TRUE(AddUser(QStringLiteral("temp")));
    ASSERT_TRUE(Delete()); // temp: added and deleted again
    Select(QStringLiteral("night"));
    ASSERT_TRUE(Delete());
    ASSERT_TRUE(AddUser(QStringLiteral("b")));
    // A name taken exactly is refused; another case is another name.
    CBoxesSince boxes(m_Rig.Boxes());
    ASSERT_TRUE(AddUser(QStringLiteral("guard")));
    EXPECT_EQ((QStringList{UiText::Text("IDCS_DEVC_PROMPT_USER_EXIST")}), boxes.texts());
    ASSERT_TRUE(AddUser(QStringLiteral("Guard")));
    Select(QStringLiteral("guard")); // shown and left as it was: not changed
    Save();

    EXPECT_EQ((QStringList{"6:a", "7:b", "8:Guard"}), Block("addusers"));
    EXPECT_EQ((QStringList{"5"}), Block("deleteusers"));
    EXPECT_TRUE(Block("modifyusers").isEmpty());
    const _USER_INFO_ users = OnDeviceUsers();
    EXPECT_EQ(1u, users.users.count(4));
    EXPECT_EQ(0u, users.users.count(5));
}

TEST_F(UserPageTest, ProtectedRowsAndTheLimitOfRows)
{
    const unsigned int device = AddDevice(0, 4, 4, 1, 3);
    // The device's name in the client is "Recorder".
    SetOnDevice(QStringLiteral("<users><addusers><user id=\"1\"><name>UmVjb3JkZXI=</name><password></password>"
                               "<level>1</level><mac bind=\"no\">00:00:00:00:00:00</mac><right/></user>"
                               "</addusers></users>"));
    ASSERT_TRUE(Open(device));
    for (const char* name : {"admin", "Recorder"}) {
        SCOPED_TRACE(name);
        Select(QString::fromLatin1(name));
        EXPECT_TRUE(Find<QluPushButton>("modify")->isEnabled());
        EXPECT_FALSE(Find<QluPushButton>("delete")->isEnabled());
        EXPECT_FALSE(Right(0)->flags() & Qt::ItemIsUserCheckable);
    }
    ASSERT_TRUE(AddUser(QStringLiteral("third")));
    EXPECT_TRUE(Right(0)->flags() & Qt::ItemIsUserCheckable);
    // Three rows: the fourth is refused before any box.
    CBoxesSince boxes(m_Rig.Boxes());
    EXPECT_FALSE(AddUser(QStringLiteral("fourth")));
    EXPECT_EQ((QStringList{UiText::Text("IDCS_DEVC_PROMPT_USER_MAX_NUM")}), boxes.texts());
    Select(QStringLiteral("third"));
    ASSERT_TRUE(Delete());
    EXPECT_TRUE(AddUser(QStringLiteral("fourth")));
    EXPECT_EQ((QStringList{"admin", "Recorder", "fourth"}), Rows());
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(0u, Saves());
}

// A second OK before the first has been answered sends nothing more, whether it comes before
// any answer or while the device holds the save: the edits go once, no account is deleted and
// none is added twice.
TEST_F(UserPageTest, AnOkWhileTheFirstIsOutSendsNothingMoreAndDeletesNoAccount)
{
    const unsigned int device = AddDevice();
    ASSERT_TRUE(Open(device));
    ASSERT_TRUE(AddUser(QStringLiteral("guard")));
    const size_t saves = Saves();
    // Two OKs before any answer can come back (no events are processed in between).
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pPage.get(), "slot_Enter", Qt::DirectConnection));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pPage.get(), "slot_Enter", Qt::DirectConnection));
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->isVisible(); }));
    EXPECT_EQ(saves + 1, Saves());
    EXPECT_EQ((QStringList{"1:guard"}), Block("addusers"));
    EXPECT_TRUE(Block("deleteusers").isEmpty());

    // The second OK while the device holds the save.
    ASSERT_TRUE(Open(device));
    ASSERT_TRUE(AddUser(QStringLiteral("porter")));
    devsim::CSimHeldCommand held(*m_pSim, 0x904);
    QTest::mouseClick(Find<QluPushButton>("okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitLong([&] { return held.Asked(); }));
    const size_t reads = m_pSim->GetRequests(0x903).size();
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pPage.get(), "slot_Enter", Qt::DirectConnection));
    held.LetGo();
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->isVisible(); }));
    EXPECT_EQ(saves + 2, Saves());
    EXPECT_EQ(reads, m_pSim->GetRequests(0x903).size()) << "the second OK read the device again";
    QStringList names;
    for (const auto& user : OnDeviceUsers().users)
        names << QString::number(user.first) + ":" + user.second.name;
    EXPECT_EQ((QStringList{"0:admin", "1:guard", "2:porter"}), names);
}
