// The channel PTZ pages against simulated devices: presets listed, added, renamed, called up and
// deleted, on a recorder by one save and on a Corvale recorder by one document each; cruises
// added, changed, deleted and previewed; the preview's course through a cruise; the live view's
// PTZ panel listing what the pages keep; the track's start and stop; the PTZ protocol's read,
// checks and save; a rename or a cruise create the device leaves unanswered leaves the page as
// any other save does.
#include "ChannelPageRig.h"

#include "CMyEvent.h"
#include "CSimConfigDocument.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Courier.h"
#include "device/MonitorSpotPTZAddPresetBox.h"
#include "device/CErrorCodeString.h"
#include "devicecfg/CruiseThread.h"
#include "funcpage/WaitingDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZTrackSetupDlg.h"
#include "live/CPTZCellSource.h"
#include "live/MonitorSpotPTZCruiseAddDlg.h"
#include "live/PTZCtrlDlg.h"
#include "live/PTZPresetList.h"
#include "widgets/QluPushButton.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <mutex>

using namespace device_test;
using namespace devicecfg_test;

namespace {

const unsigned int kPresetCmd = 0x102050;
const unsigned int kCruiseCmd = 0x102051;
const unsigned int kTrackCmd = 0x102052;
const unsigned int kProtocolCmd = 0x10204F;

std::string B64(const std::string& text)
{
    return devsim::CSimConfigDocument::Base64(text);
}

// A channel's presets (index, name) and one cruise through the given presets.
std::string PtzSection(int channel, const std::vector<std::pair<int, std::string>>& presets, int maxCount,
                       const std::vector<int>& cruisePresets, bool fixed = false)
{
    std::string doc = "<device_config_info><channels><channel index=\"" + std::to_string(channel) +
                      "\"><ptz><presets char_encode=\"UTF-8\" name_max_len=\"32\" max_count=\"" +
                      std::to_string(maxCount) + "\" fixed_count=\"" + (fixed ? "yes" : "no") +
                      "\" namereadonly=\"no\">";
    for (const auto& p : presets)
        doc += "<preset index=\"" + std::to_string(p.first) + "\" switch=\"on\">" + B64(p.second) + "</preset>";
    doc += "</presets><cruises char_encode=\"UTF-8\" name_max_len=\"24\" cruise_max_count=\"8\" "
           "cruise_point_max_count=\"16\" fixed_count=\"no\" namereadonly=\"no\"><cruise index=\"0\" name=\"" +
           B64("Round") + "\">";
    for (int p : cruisePresets)
        doc += "<cruise_point preset_index=\"" + std::to_string(p) + "\" dwell_speed=\"5\" dwell_time_list_sec=\"10\"/>";
    doc += "</cruise></cruises></ptz></channel></channels></device_config_info>";
    return doc;
}

QStringList Rows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringLiteral("%1 %2 [%3]")
                    .arg(item->text(list->columnCount() - 2), item->text(list->columnCount() - 1))
                    .arg(item->data(0, Qt::UserRole).toInt());
    }
    return rows;
}

QStringList CruiseRows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
    return rows;
}

// Clicks the row as the operator does.
void ClickRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(nullptr, item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

QTreeWidgetItem* RowOfPreset(QTreeWidget* list, int preset)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == preset)
            return list->topLevelItem(i);
    return nullptr;
}

// A channel's ptz element in a document's text, parsed into doc; null when there is none.
QDomElement ChannelPtz(QDomDocument& doc, const std::string& document, int channel)
{
    doc.setContent(QByteArray::fromStdString(document));
    for (QDomElement c = doc.documentElement().firstChildElement(QStringLiteral("channels")).firstChildElement();
         !c.isNull(); c = c.nextSiblingElement())
        if (c.attribute(QStringLiteral("index")).toInt() == channel)
            return c.firstChildElement(QStringLiteral("ptz"));
    return QDomElement();
}

// The channel's presets as "index name switch", the names decoded.
QStringList StoredPresets(const std::string& document, int channel)
{
    QStringList presets;
    QDomDocument doc;
    for (QDomElement p = ChannelPtz(doc, document, channel).firstChildElement(QStringLiteral("presets")).firstChildElement();
         !p.isNull(); p = p.nextSiblingElement())
        presets << QStringLiteral("%1 %2 %3")
                       .arg(p.attribute(QStringLiteral("index")), QString::fromUtf8(QByteArray::fromBase64(p.text().toLatin1())),
                            p.attribute(QStringLiteral("switch")));
    return presets;
}

// The channel's cruises as "index name: preset/speed/hold ...".
QStringList StoredCruises(const std::string& document, int channel)
{
    QStringList cruises;
    QDomDocument doc;
    for (QDomElement c = ChannelPtz(doc, document, channel).firstChildElement(QStringLiteral("cruises")).firstChildElement();
         !c.isNull(); c = c.nextSiblingElement()) {
        QString text = QStringLiteral("%1 %2:").arg(c.attribute(QStringLiteral("index")),
                                                   QString::fromUtf8(QByteArray::fromBase64(c.attribute(QStringLiteral("name")).toLatin1())));
        for (QDomElement p = c.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
            text += QStringLiteral(" %1/%2/%3").arg(p.attribute(QStringLiteral("preset_index")),
                                                    p.attribute(QStringLiteral("dwell_speed")),
                                                    p.attribute(QStringLiteral("dwell_time_list_sec")));
        cruises << text;
    }
    return cruises;
}

// The attributes a document's root holds, as "name=value" in name order.
QStringList RootAttributes(const std::string& document)
{
    QDomDocument doc;
    doc.setContent(QByteArray::fromStdString(document));
    const QDomNamedNodeMap attributes = doc.documentElement().attributes();
    QStringList named;
    for (int i = 0; i < attributes.count(); ++i)
        named << attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue();
    named.sort();
    return named;
}

// A save the device leaves unanswered ends soon: the transport's wait and the answer limit
// short, put back as the program has them when it goes. Only around that save: a save the
// device answers under them would run out on a slow machine.
struct UnansweredLimits {
    UnansweredLimits()
    {
        COURIER_SetCommandWaitLimit(500);
        CFuncPageWorkLayerWidget::SetAnswerLimit(500);
    }
    ~UnansweredLimits()
    {
        COURIER_SetCommandWaitLimit(60000);
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
    }
};

class PtzPagesTest : public ChannelPageTest
{
protected:
    // Answers the preset name box with the name.
    void NamePreset(QWidget* page, const char* button, const QString& name)
    {
        ModalAnswer<DEVICE::MonitorSpotPTZAddPresetBox> answer([&](DEVICE::MonitorSpotPTZAddPresetBox* box) {
            box->findChild<QLineEdit*>()->setText(name);
            box->slot_enter();
        });
        Click(page, button);
        EXPECT_EQ(1, answer.answered);
    }

    bool WaitPtz(size_t count)
    {
        return WaitLong([&] { return PtzCommands().size() >= count; });
    }

    // A Corvale recorder whose first channel has the fixed presets 4 "Four" and 7 "Seven", and
    // its preset page opened on them; the channel's node id.
    unsigned int OpenFixedPresets(DeviceMonitorSpotPTZPresetSetupDlg& page)
    {
        const unsigned int channel = Channels(AddDevice(3)).at(0);
        Merge(PtzSection(0, {{4, "Four"}, {7, "Seven"}}, 2, {}, true));
        Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &page);
        m_Rig.Open(kPresetCmd, channel);
        EXPECT_TRUE(WaitLong([&] { return Child<QTreeWidget>(&page, "fixedPresets") != nullptr; }));
        return channel;
    }

    // Types a name for each fixed row in turn, applying each as the operator does.
    void RenameRows(DeviceMonitorSpotPTZPresetSetupDlg& page, const QStringList& names)
    {
        auto* list = Child<QTreeWidget>(&page, "fixedPresets");
        auto* name = Child<QLineEdit>(&page, "presetNameEdit");
        for (int row = 0; row < names.size(); ++row) {
            list->setCurrentItem(list->topLevelItem(row));
            name->setText(names[row]);
            Click(&page, "applyName");
        }
    }
};

} // namespace

// --- Presets --------------------------------------------------------------------------------

TEST_F(PtzPagesTest, PresetsAreAddedCalledAndDeletedByTheirIndexAndSavedInOneDocument)
{
    const unsigned int device = AddDevice(0, 2, true);
    const unsigned int channel = Channels(device).at(0);
    Merge(PtzSection(0, {{1, "Preset 1"}, {2, "Preset 2"}}, 8, {2}));
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &page);
    m_Rig.Open(kPresetCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "variablePresets");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    EXPECT_EQ(DeviceMonitorSpotPTZPresetSetupDlg::LAYOUT_VARIABLE, page.LayoutMode());
    EXPECT_FALSE(Child<QWidget>(&page, "savePosition")->isVisible());

    const struct {
        const char* name;
        std::function<void()> act;
        QStringList rows;
        QString box;              // the message, if any
        std::vector<PtzCommand> ptz; // the commands it sends
    } steps[] = {
        {"add takes the lowest free index, stored at once",
         [&] { NamePreset(&page, "addPreset", QStringLiteral("Gate")); },
         {"1 Preset 1 [1]", "2 Preset 2 [2]", "3 Gate [0]"}, QString(), {{103, 0, channel}}},
        {"a row made current goes to its preset",
         [&] { list->setCurrentItem(RowOfPreset(list, 1)); },
         {"1 Preset 1 [1]", "2 Preset 2 [2]", "3 Gate [0]"}, QString(), {{101, 1, channel}}},
        {"delete renumbers the rows, each keeps its index",
         [&] { Click(&page, "deletePreset"); },
         {"1 Preset 2 [2]", "2 Gate [0]"}, QString(), {}},
        {"after the delete, go reaches the row's own preset",
         [&] { list->setCurrentItem(RowOfPreset(list, 0)); },
         {"1 Preset 2 [2]", "2 Gate [0]"}, QString(), {{101, 0, channel}}},
        {"the freed index is taken again",
         [&] { NamePreset(&page, "addPreset", QStringLiteral("Dock")); },
         {"1 Preset 2 [2]", "2 Gate [0]", "3 Dock [1]"}, QString(), {{103, 1, channel}}},
        {"a preset a cruise visits stays",
         [&] {
             list->setCurrentItem(RowOfPreset(list, 2));
             Click(&page, "deletePreset");
         },
         {"1 Preset 2 [2]", "2 Gate [0]", "3 Dock [1]"}, Text("IDCS_DEVC_PRESET_IS_USED"), {{101, 2, channel}}},
        {"rename changes the row only",
         [&] { NamePreset(&page, "renamePreset", QStringLiteral("  North gate  ")); },
         {"1 North gate [2]", "2 Gate [0]", "3 Dock [1]"}, QString(), {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        CBoxesSince boxes(m_Rig.Boxes());
        const size_t sent = PtzCommands().size();
        step.act();
        EXPECT_EQ(step.rows, Rows(list));
        ASSERT_TRUE(WaitPtz(sent + step.ptz.size()));
        const std::vector<PtzCommand> all = PtzCommands();
        EXPECT_EQ(step.ptz, std::vector<PtzCommand>(all.begin() + static_cast<long>(sent), all.end()));
        EXPECT_EQ(step.box.isEmpty() ? QStringList() : QStringList{step.box}, boxes.texts());
    }
    // Nothing was saved yet.
    EXPECT_TRUE(Saves().empty());
    // The page as the operator sees it, the live picture beside the presets (saved under
    // QV_SHOT_DIR when set); the picture may still be coming, which only the eye checks.
    WaitLong([&] {
        const int colours = ScreenShot(&page, page.GetCameraLabel(), "ptz_preset_page");
        return colours < 0 || colours > 40;
    });

    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    const std::string stored = Document();
    // By index, in the device's order; the presets the page added are written whole, the others
    // keep the device's switch.
    EXPECT_EQ((QStringList{"1 Dock on", "2 North gate on", "0 Gate off"}), StoredPresets(stored, 0));
    // The channel's protocol and cruises stay as they were.
    QDomDocument doc;
    EXPECT_EQ(QStringLiteral("1"), ChannelPtz(doc, stored, 0).firstChildElement(QStringLiteral("protocol")).attribute(QStringLiteral("sel")));
    EXPECT_EQ(QStringList{"0 Round: 2/5/10"}, StoredCruises(stored, 0));
}

TEST_F(PtzPagesTest, AFullPresetListRefusesAnAddAndASaveBeforeAnyReplySendsNothing)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(1);
    // A device name that is not UTF-8 is shown, and sent back, with replacement characters.
    Merge(PtzSection(1, {{1, "A"}, {2, std::string("\xff") + "B"}}, 2, {}));
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &page);
    CBoxesSince boxes(m_Rig.Boxes());
    Click(&page, "okButton");
    EXPECT_TRUE(Saves().empty());

    m_Rig.Open(kPresetCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "variablePresets");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    Click(&page, "addPreset");
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_IPC_MAX_PRESET_COUNT")}, boxes.texts());
    ASSERT_EQ(2, list->topLevelItemCount());
    EXPECT_EQ(QString(QChar::ReplacementCharacter) + QLatin1Char('B'), list->topLevelItem(1)->text(1));
    // Rename and delete are off without a row.
    Click(&page, "renamePreset");
    Click(&page, "deletePreset");
    EXPECT_EQ(1, boxes.boxes());
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    EXPECT_EQ((QStringList{"1 A on", QStringLiteral("2 %1B on").arg(QString(QChar::ReplacementCharacter))}),
              StoredPresets(Document(), 1));
}

TEST_F(PtzPagesTest, OnACorvaleRecorderEachPresetChangeIsItsOwnDocument)
{
    const unsigned int device = AddDevice(3);
    const unsigned int channel = Channels(device).at(0);
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &page);
    m_Rig.Open(kPresetCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "variablePresets");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    ASSERT_EQ((QStringList{"1 Preset 1 [1]", "2 Preset 2 [2]"}), Rows(list));

    NamePreset(&page, "addPreset", QStringLiteral("Gate"));
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 1 && StoredPresets(Document(), 0).size() == 3; }));
    EXPECT_EQ((QStringList{"1 Preset 1 on", "2 Preset 2 on", "0 Gate off"}), StoredPresets(Document(), 0));
    EXPECT_NE(std::string::npos, Saves()[0].find("url=\"createChlPreset\""));
    EXPECT_NE(std::string::npos, Saves()[0].find("addIndex=\"2\""));
    EXPECT_NE(std::string::npos, Saves()[0].find("id=\"0\""));
    // Stored by the device's document, not by a PTZ command.
    EXPECT_TRUE(PtzCommands().empty());

    list->setCurrentItem(RowOfPreset(list, 0));
    NamePreset(&page, "renamePreset", QStringLiteral("Gate 2"));
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 2; }));
    EXPECT_NE(std::string::npos, Saves()[1].find("url=\"editChlPreset\""));
    EXPECT_NE(std::string::npos, Saves()[1].find("index=\"0\""));
    ASSERT_TRUE(WaitLong([&] { return StoredPresets(Document(), 0).contains(QStringLiteral("0 Gate 2 off")); }));

    list->setCurrentItem(RowOfPreset(list, 0));
    Click(&page, "deletePreset");
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 3 && StoredPresets(Document(), 0).size() == 2; }));
    EXPECT_EQ((QStringList{"1 Preset 1 on", "2 Preset 2 on"}), StoredPresets(Document(), 0));
    EXPECT_NE(std::string::npos, Saves()[2].find("url=\"delChlPreset\""));
    EXPECT_NE(std::string::npos, Saves()[2].find("<item index=\"0\">Gate 2</item>"));
    EXPECT_TRUE(page.isVisible());

    // Everything went already: Save leaves without a document.
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    EXPECT_EQ(3u, Saves().size());
}

// Fixed: once a save was stored, the next one of the page lacked the root attributes that
// name its command where they equalled the stored one's: a second add went without its url and
// channel, a second rename of the same preset without its url and index.
TEST_F(PtzPagesTest, OnACorvaleRecorderEverySaveOfThePageNamesItsCommand)
{
    const unsigned int channel = Channels(AddDevice(3)).at(0);
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &page);
    m_Rig.Open(kPresetCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "variablePresets");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList named; // of the save's root attributes, those that name the command
        const char* stored;
    } steps[] = {
        {"an add", [&] { NamePreset(&page, "addPreset", QStringLiteral("Gate")); },
         {"addIndex=2", "id=0", "url=createChlPreset"}, "0 Gate off"},
        {"another add", [&] { NamePreset(&page, "addPreset", QStringLiteral("Dock")); },
         {"addIndex=3", "id=0", "url=createChlPreset"}, "3 Dock off"},
        {"a rename",
         [&] {
             list->setCurrentItem(RowOfPreset(list, 0));
             NamePreset(&page, "renamePreset", QStringLiteral("Gate 2"));
         },
         {"index=0", "url=editChlPreset"}, "0 Gate 2 off"},
        {"the same preset renamed again",
         [&] {
             list->setCurrentItem(RowOfPreset(list, 0));
             NamePreset(&page, "renamePreset", QStringLiteral("Gate 3"));
         },
         {"index=0", "url=editChlPreset"}, "0 Gate 3 off"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t saves = Saves().size();
        step.act();
        ASSERT_TRUE(WaitLong([&] { return Saves().size() == saves + 1; }));
        const QStringList root = RootAttributes(Saves().back());
        for (const QString& attribute : step.named)
            EXPECT_TRUE(root.contains(attribute)) << attribute.toStdString() << " in " << root.join(' ').toStdString();
        // The page has the device's answer once its wait box goes.
        ASSERT_TRUE(WaitLong([&] { return !page.GetWaitWnd() || !page.GetWaitWnd()->isVisible(); }));
        EXPECT_TRUE(StoredPresets(Document(), 0).contains(QLatin1String(step.stored)));
        EXPECT_TRUE(page.isVisible());
    }
}

TEST_F(PtzPagesTest, AFixedPresetSetKeepsItsCountAndOnACorvaleRecorderSendsEachRename)
{
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    const unsigned int channel = OpenFixedPresets(page);
    auto* list = Child<QTreeWidget>(&page, "fixedPresets");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(DeviceMonitorSpotPTZPresetSetupDlg::LAYOUT_FIXED, page.LayoutMode());
    EXPECT_FALSE(Child<QWidget>(&page, "addPreset")->isVisible());
    EXPECT_EQ(3, list->columnCount());

    // The header box follows the rows without echoing back.
    auto* all = Child<QAbstractButton>(&page, "enableAll");
    ASSERT_NE(nullptr, all);
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(all->isChecked());
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(all->isChecked());

    RenameRows(page, {QStringLiteral("North"), QStringLiteral("South")});
    // Save position stores the row's own preset.
    Click(&page, "savePosition");
    ASSERT_TRUE(WaitPtz(1));
    EXPECT_EQ((PtzCommand{103, 7, channel}), PtzCommands().back());

    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(2u, Saves().size());
    EXPECT_NE(std::string::npos, Saves()[0].find("url=\"editChlPreset\""));
    EXPECT_NE(std::string::npos, Saves()[0].find("index=\"4\""));
    EXPECT_NE(std::string::npos, Saves()[1].find("index=\"7\""));
    EXPECT_TRUE(RootAttributes(Saves()[1]).contains(QStringLiteral("url=editChlPreset")));
    EXPECT_TRUE(RootAttributes(Saves()[1]).contains(QStringLiteral("index=7")));
    EXPECT_EQ((QStringList{"4 North on", "7 South on"}), StoredPresets(Document(), 0));
}

// Fixed: a rename the device left unanswered was taken off the renames still to send, so the
// next OK sent the others and left with the name never stored.
TEST_F(PtzPagesTest, ARenameLeftUnansweredGoesAgainWithTheNextOK)
{
    DeviceMonitorSpotPTZPresetSetupDlg page(nullptr);
    OpenFixedPresets(page);
    ASSERT_NE(nullptr, Child<QTreeWidget>(&page, "fixedPresets"));
    RenameRows(page, {QStringLiteral("North"), QStringLiteral("South")});
    const devsim::CSimDevice::Handler save = Sim().GetHandler(0x904);
    Sim().SetHandler(0x904, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
    CBoxesSince boxes(m_Rig.Boxes());
    {
        UnansweredLimits limits;
        Click(&page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.IsSaving(); }));
    }
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")}, boxes.texts());
    EXPECT_TRUE(page.isVisible());
    ASSERT_EQ(1u, Saves().size());

    // The device answers again: OK sends both renames and leaves.
    Sim().SetHandler(0x904, save);
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(3u, Saves().size());
    EXPECT_NE(std::string::npos, Saves()[1].find("index=\"4\""));
    EXPECT_NE(std::string::npos, Saves()[2].find("index=\"7\""));
    EXPECT_EQ((QStringList{"4 North on", "7 South on"}), StoredPresets(Document(), 0));
    EXPECT_EQ(1, boxes.boxes());
}

// --- Cruise preview ---------------------------------------------------------------------------

namespace {

// Records the preview's moves and waits and ends it after a number of them.
class RecordingDriver : public CruiseThread::Driver
{
public:
    RecordingDriver(std::atomic<bool>& running, size_t stopAfter) : m_Running(running), m_StopAfter(stopAfter) {}
    void Go(unsigned int, int, int preset) override { Note("go " + std::to_string(preset)); }
    bool Wait(CMyEvent&, unsigned int ms) override
    {
        Note("wait " + std::to_string(ms));
        return false;
    }
    std::vector<std::string> events;

private:
    void Note(const std::string& event)
    {
        events.push_back(event);
        if (events.size() >= m_StopAfter)
            m_Running = false;
    }
    std::atomic<bool>& m_Running;
    size_t m_StopAfter;
};

std::vector<_CRUISE_PRESET_POINT_> Points(const std::vector<int>& holds)
{
    std::vector<_CRUISE_PRESET_POINT_> points;
    for (size_t i = 0; i < holds.size(); ++i) {
        _CRUISE_PRESET_POINT_ p;
        p.iPresetIndex = static_cast<int>(i) + 1;
        p.iSpeed = 4;
        p.iDwellTime = holds[i];
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST(CruisePreviewTest, GoesThroughThePointsHoldingEachAndStartsAgain)
{
    const struct {
        const char* name;
        std::vector<int> holds;
        size_t events;
        std::vector<std::string> expected;
    } cases[] = {
        {"holds 5, 0, 10", {5, 0, 10}, 7, {"go 1", "wait 5000", "go 2", "go 3", "wait 10000", "go 1", "wait 5000"}},
        {"all holds 0 still pause", {0, 0}, 6, {"go 1", "wait 1000", "go 2", "wait 1000", "go 1", "wait 1000"}},
        {"no points", {}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> running(true);
        CMyEvent stop(0, 0);
        RecordingDriver driver(running, c.events);
        CruiseThread thread(77, Points(c.holds), running, stop, driver);
        thread.start();
        thread.wait();
        EXPECT_EQ(c.expected, driver.events);
    }
}

TEST(CruisePreviewTest, TheStopEventEndsAHoldAtOnce)
{
    // Holds of an hour: only the event can end the wait before the test's time runs out.
    struct EventDriver : CruiseThread::Driver {
        void Go(unsigned int, int, int preset) override
        {
            std::lock_guard<std::mutex> guard(lock);
            gone.push_back(preset);
        }
        bool Wait(CMyEvent& event, unsigned int ms) override { return event.WaitEvent(ms) == 0; }
        size_t Gone()
        {
            std::lock_guard<std::mutex> guard(lock);
            return gone.size();
        }
        std::mutex lock;
        std::vector<int> gone;
    } driver;
    std::atomic<bool> running(true);
    CMyEvent stop(0, 0);
    CruiseThread thread(77, Points({3600, 3600}), running, stop, driver);
    thread.start();
    ASSERT_TRUE(WaitLong([&] { return driver.Gone() == 1; }));
    running = false;
    stop.SetEvent();
    thread.wait();
    EXPECT_EQ(std::vector<int>{1}, driver.gone);
}

// --- Cruises ------------------------------------------------------------------------------

namespace {

// Answers the cruise dialog with a name and points through presets 1 and 2.
void AnswerCruise(MonitorSpotPTZCruiseAddDlg* dialog, const QString& name, const std::vector<int>& holds)
{
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets;
    for (int i = 1; i <= 2; ++i) {
        XML_DEVICE_INFO::_PRESET_ITEM_ p;
        p.index = i;
        p.name = QStringLiteral("Preset %1").arg(i);
        presets.push_back(p);
    }
    const std::vector<_CRUISE_PRESET_POINT_> made = Points(holds);
    std::list<_CRUISE_PRESET_POINT_> points(made.begin(), made.end());
    dialog->InitialInfo(presets, points);
    dialog->findChild<QLineEdit*>()->setText(name);
    dialog->slot_Enter();
}

} // namespace

TEST_F(PtzPagesTest, CruisesAreAddedPreviewedAndSavedWithoutThePresets)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    DeviceMonitorSpotPTZCruiseSetupDlg page(nullptr);
    Register(kCruiseCmd, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", &page);
    m_Rig.Open(kCruiseCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "cruiseList");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    ASSERT_EQ(QStringList{"1 Round"}, CruiseRows(list));

    {
        ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
            [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Walk"), {1, 2}); });
        Click(&page, "addCruise");
        EXPECT_EQ(1, answer.answered);
    }
    ASSERT_EQ(2, list->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("Walk"), list->topLevelItem(1)->text(1));
    ScreenShot(&page, list, "ptz_cruise_page");

    // Preview the device's cruise: the camera goes to its first point's preset (no offset).
    ClickRow(list, 0);
    Click(&page, "previewCruise");
    EXPECT_TRUE(page.IsPreviewing());
    EXPECT_EQ(Text("IDCS_DEVC_STOP"), Child<QAbstractButton>(&page, "previewCruise")->text());
    ASSERT_TRUE(WaitPtz(1));
    EXPECT_EQ((PtzCommand{101, 1, channel}), PtzCommands().front());
    // Preview of another cruise stops the first and starts it.
    ClickRow(list, 1);
    EXPECT_EQ(Text("IDCS_DEVC_PREVIEW"), Child<QAbstractButton>(&page, "previewCruise")->text());
    Click(&page, "previewCruise");
    EXPECT_TRUE(page.IsPreviewing());
    // Save stops the preview and sends the list.
    Click(&page, "okButton");
    EXPECT_FALSE(page.IsPreviewing());
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(1u, Saves().size());
    // The channel's cruises without its presets; a cruise added here has index 0.
    QDomDocument saved;
    EXPECT_TRUE(ChannelPtz(saved, Saves()[0], 0).firstChildElement(QStringLiteral("presets")).isNull());
    EXPECT_EQ((QStringList{"0 Round: 1/5/10 2/5/10", "0 Walk: 1/4/1 2/4/2"}), StoredCruises(Saves()[0], 0));
    const std::string stored = Document();
    EXPECT_EQ((QStringList{"0 Round: 1/5/10 2/5/10", "0 Walk: 1/4/1 2/4/2"}), StoredCruises(stored, 0));
    // The presets the save left out are still the device's.
    EXPECT_EQ((QStringList{"1 Preset 1 on", "2 Preset 2 on"}), StoredPresets(stored, 0));
}

TEST_F(PtzPagesTest, OnACorvaleRecorderACruiseCreateIsAnsweredBeforeTheListIsReadAgain)
{
    const unsigned int device = AddDevice(3);
    const unsigned int channel = Channels(device).at(1);
    DeviceMonitorSpotPTZCruiseSetupDlg page(nullptr);
    Register(kCruiseCmd, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", &page);
    m_Rig.Open(kCruiseCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "cruiseList");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible(); }));
    const size_t queries = Sim().GetRequests(0x903).size();
    {
        ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
            [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Walk"), {3, 4}); });
        Click(&page, "addCruise");
    }
    // The list read after the create is the device's: the new cruise with the device's index.
    ASSERT_TRUE(WaitLong([&] {
        return Sim().GetRequests(0x903).size() == queries + 1 && !page.GetWaitWnd()->isVisible() &&
               list->topLevelItemCount() == 2;
    }));
    ASSERT_EQ(1u, Saves().size());
    EXPECT_NE(std::string::npos, Saves()[0].find("url=\"createChlCruise\""));
    EXPECT_NE(std::string::npos, Saves()[0].find("<holdTime>4</holdTime>"));
    // The create was answered before the query went out.
    const std::vector<devsim::CSimRequest> requests = Sim().GetRequests(0);
    size_t save = 0, query = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].command == 0x904)
            save = i;
        if (requests[i].command == 0x903)
            query = i;
    }
    EXPECT_LT(save, query);
    const std::vector<unsigned char> asked = Sim().GetRequests(0x903).back().payload;
    const std::string requery(asked.begin(), asked.end());
    EXPECT_EQ(std::string::npos, requery.find("requireField"));

    // Change and delete go at once too.
    ClickRow(list, 1);
    {
        ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
            [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Stroll"), {2}); });
        Click(&page, "modifyCruise");
    }
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 2; }));
    EXPECT_NE(std::string::npos, Saves()[1].find("url=\"editChlCruise\""));
    EXPECT_NE(std::string::npos, Saves()[1].find("<index>1</index>"));
    ClickRow(list, 0);
    Click(&page, "deleteCruise");
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 3; }));
    EXPECT_NE(std::string::npos, Saves()[2].find("url=\"delChlCruise\""));
    EXPECT_EQ(QStringList{"1 Stroll"}, CruiseRows(list));
    ASSERT_TRUE(WaitLong([&] { return StoredCruises(Document(), 1).size() == 1; }));
    EXPECT_EQ(QStringList{"1 Stroll: 1/4/2"}, StoredCruises(Document(), 1));
}

// --- The live view's PTZ panel -------------------------------------------------------------

namespace {

// A live view as the PTZ panel sees it: one selected cell showing the channel.
class OneCellView : public CPTZCellSource
{
public:
    explicit OneCellView(unsigned int channel)
    {
        m_Cell.bHasImage = true;
        m_Cell.dwChannelID = channel;
    }
    CObservable<MV_INTERACTION_DEF::event_notify_param>* GetCellGrid(unsigned int, bool) override { return &m_Grid; }
    bool GetSelectedCell(unsigned int, bool, PTZ_SELECTED_CELL& cell) override
    {
        cell = m_Cell;
        return true;
    }

private:
    CObservable<MV_INTERACTION_DEF::event_notify_param> m_Grid;
    PTZ_SELECTED_CELL m_Cell;
};

// A panel list's rows as "name [index]".
QStringList PanelRows(PTZCtrlDlg* panel, const char* name)
{
    QStringList rows;
    const auto* list = panel->findChild<QTreeWidget*>(QLatin1String(name));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        rows << QStringLiteral("%1 [%2]").arg(list->topLevelItem(i)->text(1)).arg(PTZPresetList::entryIndex(list->topLevelItem(i)));
    return rows;
}

} // namespace

TEST_F(PtzPagesTest, TheLivePTZPanelListsThePresetsAndCruisesTheChannelPagesKeep)
{
    const unsigned int device = AddDevice(3);
    const unsigned int channel = Channels(device).at(0);
    DeviceMonitorSpotPTZPresetSetupDlg presetPage(nullptr);
    Register(kPresetCmd, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", &presetPage);
    DeviceMonitorSpotPTZCruiseSetupDlg cruisePage(nullptr);
    Register(kCruiseCmd, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", &cruisePage);

    // A preset renamed and one added on the preset page.
    m_Rig.Open(kPresetCmd, channel);
    auto* presets = Child<QTreeWidget>(&presetPage, "variablePresets");
    ASSERT_TRUE(WaitLong([&] { return presets->isVisible(); }));
    presets->setCurrentItem(RowOfPreset(presets, 2));
    NamePreset(&presetPage, "renamePreset", QStringLiteral("Renamed"));
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 1; }));
    NamePreset(&presetPage, "addPreset", QStringLiteral("Gate"));
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 2 && StoredPresets(Document(), 0).size() == 3; }));

    // A cruise added on the cruise page.
    m_Rig.Open(kCruiseCmd, channel);
    auto* cruises = Child<QTreeWidget>(&cruisePage, "cruiseList");
    ASSERT_TRUE(WaitLong([&] { return cruises->isVisible(); }));
    {
        ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
            [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Walk"), {3}); });
        Click(&cruisePage, "addCruise");
    }
    ASSERT_TRUE(WaitLong([&] { return StoredCruises(Document(), 0).size() == 2; }));

    // The live view's panel on the channel asks the device for its lists.
    OneCellView view(channel);
    PTZCtrlDlg panel(false);
    panel.SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
    panel.SetCellSource(&view);
    panel.show();
    EXPECT_TRUE(WaitLong([&] {
        return PanelRows(&panel, "ptzPresetList") == QStringList{"Gate [0]", "Preset 1 [1]", "Renamed [2]"};
    })) << PanelRows(&panel, "ptzPresetList").join(", ").toStdString();
    EXPECT_TRUE(WaitLong([&] {
        return PanelRows(&panel, "ptzCruiseList") == QStringList{"Round [0]", "Walk [1]"};
    })) << PanelRows(&panel, "ptzCruiseList").join(", ").toStdString();
    EXPECT_TRUE(panel.findChild<PTZPresetList*>(QStringLiteral("ptzPresetList"))->message().isEmpty());
}

// Fixed: after a cruise create the device left unanswered the page still waited for it, so the
// next change the device stored read the whole list again.
TEST_F(PtzPagesTest, AfterACreateLeftUnansweredTheNextStoredChangeIsTakenAsAnyOther)
{
    const unsigned int device = AddDevice(3);
    const unsigned int channel = Channels(device).at(1);
    DeviceMonitorSpotPTZCruiseSetupDlg page(nullptr);
    Register(kCruiseCmd, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", &page);
    m_Rig.Open(kCruiseCmd, channel);
    auto* list = Child<QTreeWidget>(&page, "cruiseList");
    ASSERT_TRUE(WaitLong([&] { return list->isVisible() && !page.GetWaitWnd()->isVisible(); }));
    const devsim::CSimDevice::Handler save = Sim().GetHandler(0x904);
    Sim().SetHandler(0x904, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
    CBoxesSince boxes(m_Rig.Boxes());
    {
        UnansweredLimits limits;
        {
            ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
                [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Walk"), {3, 4}); });
            Click(&page, "addCruise");
        }
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.IsSaving(); }));
    }
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")}, boxes.texts());
    EXPECT_TRUE(page.isVisible());

    // A change the device stores: answered, and the page stays as it is, nothing read again.
    Sim().SetHandler(0x904, save);
    const size_t queries = Sim().GetRequests(0x903).size();
    ClickRow(list, 0);
    {
        ModalAnswer<MonitorSpotPTZCruiseAddDlg> answer(
            [](MonitorSpotPTZCruiseAddDlg* d) { AnswerCruise(d, QStringLiteral("Stroll"), {2}); });
        Click(&page, "modifyCruise");
    }
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 2 && !page.IsSaving(); }));
    EXPECT_FALSE(page.GetWaitWnd()->isVisible());
    EXPECT_EQ(queries, Sim().GetRequests(0x903).size());
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(1, boxes.boxes());
}

// --- Track ---------------------------------------------------------------------------------

TEST_F(PtzPagesTest, TheTrackButtonStartsAndStopsAndLeavingStopsARecording)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    DeviceMonitorSpotPTZTrackSetupDlg page(nullptr);
    Register(kTrackCmd, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", &page);
    m_Rig.Open(kTrackCmd, channel);
    ASSERT_TRUE(WaitLong([&] { return Child<QWidget>(&page, "ptzPad")->isVisible(); }));
    auto* ok = Child<QAbstractButton>(&page, "okButton");
    const struct {
        const char* caption;
        PtzCommand sent;
    } presses[] = {{"IDCS_DEVC_STOP_RECORD_TRACK", {105, 0, channel}}, {"IDCS_DEVC_START_RECORD_TRACK", {106, 0, channel}}};
    size_t n = 0;
    for (const auto& press : presses) {
        SCOPED_TRACE(press.caption);
        Click(&page, "okButton");
        ASSERT_TRUE(WaitPtz(++n));
        EXPECT_EQ(press.sent, PtzCommands().back());
        // The caption turns once the device has carried the command out.
        ASSERT_TRUE(WaitLong([&] { return ok->text() == Text(press.caption) && !page.IsSaving(); }));
    }
    // Leaving while recording sends the stop; the next opening is idle.
    Click(&page, "okButton");
    ASSERT_TRUE(WaitPtz(++n));
    ASSERT_TRUE(WaitLong([&] { return page.IsRecording() && !page.IsSaving(); }));
    Click(&page, "cancelButton");
    ASSERT_TRUE(WaitPtz(++n));
    EXPECT_EQ((PtzCommand{106, 0, channel}), PtzCommands().back());
    ASSERT_TRUE(WaitLong([&] { return !page.IsSaving(); }));
    m_Rig.Open(kTrackCmd, channel);
    EXPECT_EQ(Text("IDCS_DEVC_START_RECORD_TRACK"), ok->text());
    EXPECT_FALSE(page.IsRecording());

    // A start the device refuses leaves the button as it was.
    Sim().SetHandler(devsim::CMD_PTZ_CONTROL, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        session.ReplyError(packet, 0x20000017);
    });
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return ok->text() == Text("IDCS_DEVC_START_RECORD_TRACK"); }));
    EXPECT_FALSE(page.IsRecording());
}

// Fixed: the button said the track was recording as soon as the start was sent, whatever the
// device made of it, and a command the device refused went unsaid.
TEST_F(PtzPagesTest, TheTrackButtonFollowsTheDevicesAnswerAndSaysARefusal)
{
    const unsigned int channel = Channels(AddDevice(0)).at(0);
    DeviceMonitorSpotPTZTrackSetupDlg page(nullptr);
    Register(kTrackCmd, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", &page);
    m_Rig.Open(kTrackCmd, channel);
    ASSERT_TRUE(WaitLong([&] { return Child<QWidget>(&page, "ptzPad")->isVisible(); }));
    auto* ok = Child<QAbstractButton>(&page, "okButton");

    // The device answers the start only when the test says so.
    struct Held {
        std::mutex lock;
        devsim::CSimSession* session = nullptr;
        devsim::CSimPacket packet;
    } held;
    devsim::CSimScopedHandler hold(
        Sim(), devsim::CMD_PTZ_CONTROL, [&held](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            std::lock_guard<std::mutex> guard(held.lock);
            held.session = &session;
            held.packet = packet;
        });
    Click(&page, "okButton");
    ASSERT_TRUE(WaitPtz(1));
    QTest::qWait(100);
    EXPECT_EQ(Text("IDCS_DEVC_START_RECORD_TRACK"), ok->text()) << "not before the device has started";
    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(ok->isEnabled()) << "one command at a time";
    {
        std::lock_guard<std::mutex> guard(held.lock);
        ASSERT_NE(nullptr, held.session);
        held.session->Reply(held.packet, devsim::PACKET_SUCCESS, nullptr, 0);
    }
    ASSERT_TRUE(WaitLong([&] { return page.IsRecording() && ok->isEnabled(); }));
    EXPECT_EQ(Text("IDCS_DEVC_STOP_RECORD_TRACK"), ok->text());

    // Refused, the stop is said and the device is still taken to record; so is a refused start.
    Sim().SetHandler(devsim::CMD_PTZ_CONTROL, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        session.ReplyError(packet, 0x20000017);
    });
    const QString refused =
        Text("IDCS_PTZ_COMMAND_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(0x20000017));
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "stop" : "start");
        if (!recording) {
            // Idle again, as a new opening leaves it.
            m_Rig.Open(kTrackCmd, channel);
            ASSERT_TRUE(WaitLong([&] { return !page.IsSaving(); }));
        }
        ASSERT_EQ(recording, page.IsRecording());
        CBoxesSince boxes(m_Rig.Boxes());
        Click(&page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.IsSaving(); }));
        EXPECT_EQ(QStringList{refused}, boxes.texts());
        EXPECT_EQ(recording, page.IsRecording());
        EXPECT_EQ(Text(recording ? "IDCS_DEVC_STOP_RECORD_TRACK" : "IDCS_DEVC_START_RECORD_TRACK"), ok->text());
        EXPECT_TRUE(ok->isEnabled());
    }
}

// --- Protocol ------------------------------------------------------------------------------

TEST_F(PtzPagesTest, TheProtocolIsReadCheckedAndSaved)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(1);
    DeviceMonitorSpotPTZProtocolSetupDlg page(nullptr);
    Register(kProtocolCmd, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", &page);
    m_Rig.Open(kProtocolCmd, channel);
    auto* address = Child<QLineEdit>(&page, "address");
    ASSERT_TRUE(WaitLong([&] { return address->isVisible(); }));
    EXPECT_EQ(QStringLiteral("1"), address->text());
    EXPECT_EQ(QStringLiteral("PELCOD"), Child<QComboBox>(&page, "protocol")->currentText());
    EXPECT_EQ(QStringLiteral("9600"), Child<QComboBox>(&page, "baudRate")->currentText());
    EXPECT_TRUE(Child<QRadioButton>(&page, "ptzOn")->isChecked());
    ScreenShot(&page, address, "ptz_protocol_page");

    // Typing stops at 255; a reply's 300 is refused at Save.
    address->clear();
    QTest::keyClicks(address, QStringLiteral("300"));
    EXPECT_EQ(QStringLiteral("30"), address->text());
    address->setText(QStringLiteral("300"));
    CBoxesSince boxes(m_Rig.Boxes());
    Click(&page, "okButton");
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_PROMPT_NUM_IN_RANGE")}, boxes.texts());
    EXPECT_TRUE(Saves().empty());

    address->setText(QStringLiteral("255"));
    Child<QComboBox>(&page, "protocol")->setCurrentIndex(0);
    Child<QComboBox>(&page, "baudRate")->setCurrentIndex(0);
    Child<QRadioButton>(&page, "ptzOff")->setChecked(true);
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    const std::string stored = Document();
    const size_t ptz = stored.find("<ptz>", stored.find("<channel index=\"1\""));
    const std::string section = stored.substr(ptz, stored.find("</ptz>", ptz) - ptz);
    EXPECT_NE(std::string::npos, section.find("<switch>off</switch>"));
    EXPECT_NE(std::string::npos, section.find(">255</address>"));
    EXPECT_NE(std::string::npos, section.find("<protocol sel=\"0\">"));
    EXPECT_NE(std::string::npos, section.find("<baudrate sel=\"1\">"));
    // The presets of the channel are untouched by a protocol save.
    EXPECT_NE(std::string::npos, section.find("<presets"));
}

TEST_F(PtzPagesTest, OnACorvaleRecorderTheHiddenSwitchIsNotWritten)
{
    const unsigned int recorder = AddDevice(0);
    const unsigned int corvale = AddDevice(3);
    DeviceMonitorSpotPTZProtocolSetupDlg page(nullptr);
    Register(kProtocolCmd, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", &page);
    // The off button is left checked by the recorder's channel.
    m_Rig.Open(kProtocolCmd, Channels(recorder).at(0));
    ASSERT_TRUE(WaitLong([&] { return Child<QWidget>(&page, "ptzOff")->isVisible(); }));
    Child<QRadioButton>(&page, "ptzOff")->setChecked(true);
    page.hide();

    m_Rig.Open(kProtocolCmd, Channels(corvale).at(0));
    ASSERT_TRUE(WaitLong([&] { return Child<QWidget>(&page, "address")->isVisible(); }));
    EXPECT_FALSE(Child<QWidget>(&page, "ptzOn")->isVisible());
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 1; }));
    EXPECT_NE(std::string::npos, Saves()[0].find("url=\"editPtzProtocol\""));
    EXPECT_NE(std::string::npos, Saves()[0].find("<switch>on</switch>"));
}
