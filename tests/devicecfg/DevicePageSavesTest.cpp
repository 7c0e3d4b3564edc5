// A device page's save against the simulator, for every device page whose document holds several
// entries (sensors, alarm outputs, exception kinds, accounts): an entry another client changed on
// the device after the page's read keeps that change, the entry the page changed is written as
// the page shows it, a save with no change leaves every entry the page never showed as the
// device has it, and the read the save makes first, refused, sends nothing. The document's merge
// of a page's section edits is checked on its own too.
#include "DevicePageFixture.h"

#include "CSimHeldCommand.h"
#include "CSimSession.h"
#include "device/UserInfoBox.h"
#include "devicecfg/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "devicecfg/DeviceAlarmOutputConfigDlg.h"
#include "devicecfg/DeviceExceptionAlarmConfigDlg.h"
#include "devicecfg/DeviceUserManageDlg.h"
#include "devicexml/CXmlParse.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

// One page of the table: how it is made and opened, what another client saves on another entry
// after the page's read, what the operator changes on the page, and what the device must hold
// afterwards.
struct PageCase {
    const char* name;
    std::function<DeviceBaseDlg*()> make;
    unsigned int cmd;
    const char* cmdName;
    const char* loaded;
    // Sections whose leaves are compared; the leaves of the page's own entry (those whose path
    // begins with own) are left out.
    std::vector<std::string> sections;
    const char* own;
    // The other client's save, as the sections it sends.
    const char* elsewhere;
    // The operator's edit on the open page.
    std::function<void(DeviceBaseDlg&)> edit;
    // The page's own entry on the device after the save, as the page shows it.
    std::function<void(CXmlParse&)> written;
};

class DevicePageSavesTest : public DevicePageFixture
{
public:
    // Add on the device users page, with the box filled in.
    bool AddUser(DeviceBaseDlg& page, const QString& name)
    {
        return RunBox<DEVICE::UserInfoBox>(Child<QluPushButton>(&page, "add"), [&](DEVICE::UserInfoBox* box) {
            Child<QluLineEdit>(box, "nameEdit")->setText(name);
            Child<QluComboBox>(box, "levelBox")->setCurrentIndex(2);
            Child<QluLineEdit>(box, "passwordEdit")->setText(QStringLiteral("pw-") + name);
            Child<QluLineEdit>(box, "confirmEdit")->setText(QStringLiteral("pw-") + name);
            QTest::mouseClick(Child<QluPushButton>(box, "okButton"), Qt::LeftButton);
        });
    }

protected:
    // Every leaf of the sections but those of the page's own entry.
    std::vector<std::string> Others(const PageCase& c)
    {
        std::vector<std::string> lines;
        const std::string text = m_pSim->ConfigCommands().Document().Text();
        for (const std::string& line : devsim::CSimConfigDocument::SectionLeaves(text, c.sections))
            if (!c.own || line.compare(0, std::strlen(c.own), c.own) != 0)
                lines.push_back(line);
        return lines;
    }

    // The page made and registered, then opened for the device; false when its reply did not show.
    bool OpenPage(const PageCase& c, unsigned int device)
    {
        m_Pages.emplace_back(c.make());
        DeviceBaseDlg* page = m_Pages.back().get();
        page->SetLogHooks(&m_Hooks);
        page->resize(1280, 900);
        m_Rig.Register(c.cmd, c.cmdName, page);
        m_Rig.Open(c.cmd, device);
        QWidget* shown = Child<QWidget>(page, c.loaded);
        return WaitLong([&] { return shown->isVisible() && (!page->GetWaitWnd() || !page->GetWaitWnd()->isVisible()); });
    }

    // OK, and the page leaves once the device took the save.
    void SaveAndWait(DeviceBaseDlg& page)
    {
        const size_t saves = Saves();
        QTest::mouseClick(Child<QluPushButton>(&page, "okButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); })) << "the page stayed";
        EXPECT_EQ(saves + 1, Saves());
    }

    // Kept alive until the fixture ends: the rig's registry names them.
    std::vector<std::unique_ptr<DeviceBaseDlg>> m_Pages;
};

QStringList Accounts(CXmlParse& doc)
{
    _USER_INFO_ users;
    doc.GetUserInfo(users);
    QStringList names;
    for (const auto& user : users.users)
        names << QString::number(user.first) + ":" + user.second.name;
    return names;
}

std::vector<PageCase> Cases(DevicePageSavesTest* test)
{
    return {
        {"alarm inputs", [] { return new DeviceAlarmInTriggerAndScheduleConfigDlg(nullptr); }, 0x102032,
         "CMDID_DEVICE_ALARM_IN_CONFIG", "sensor", {"sensors"}, "sensors/sensor[0]",
         "<sensors><sensor index=\"3\"><buzzer>on</buzzer></sensor></sensors>",
         [](DeviceBaseDlg& page) { Child<QluCheckBox>(&page, "enable")->setChecked(true); },
         [](CXmlParse& doc) {
             _SENSOR_INFO_ info;
             ASSERT_TRUE(doc.GetSensorInfoBySensorNum(0, info));
             EXPECT_TRUE(info.switch_on);
             EXPECT_EQ(QStringLiteral("off"), info.buzzer);
         }},
        {"alarm outputs", [] { return new DeviceAlarmOutputConfigDlg(nullptr); }, 0x102033,
         "CMDID_DEVICE_ALARM_OUT_CONFIG", "output", {"alarmouts", "buzzer"}, "alarmouts/alarmout[0]",
         "<alarmouts><alarmout index=\"2\"><name>R2F0ZQ==</name></alarmout></alarmouts>",
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "name")->setText(QStringLiteral("Siren")); },
         [](CXmlParse& doc) {
             _ALARM_OUT_INFO_ info;
             ASSERT_TRUE(doc.GetAlarmOutInfo(0, info));
             EXPECT_EQ(QStringLiteral("Siren"), info.name);
         }},
        {"exception alarms", [] { return new DeviceExceptionAlarmConfigDlg(nullptr); }, 0x102034,
         "CMDID_DEVICE_OTHER_ALARM_CONFIG", "kind",
         {"ip_conflict", "net_disconnect", "disk_lost", "illegal_access", "disk_io_error", "disk_alarm_size"},
         nullptr, "<ip_conflict buzzer=\"on\" email=\"off\" alarmout_mask=\"0\"/>",
         [](DeviceBaseDlg& page) { Child<QluCheckBox>(&page, "buzzer")->setChecked(true); },
         [](CXmlParse& doc) {
             _OTHER_ALARM_INFO_ info;
             ASSERT_TRUE(doc.GetAbnormalItemInfo(QStringLiteral("disk_full"), info));
             EXPECT_EQ(QStringLiteral("on"), info.buzzer);
         }},
        {"device users", [] { return new DeviceUserManageDlg(nullptr); }, 0x102035, "CMDID_DEVICE_USERS_MANAGE",
         "users", {"users"}, nullptr,
         "<users><addusers><user id=\"1\"><name>cG9ydGVy</name><password>cHc=</password><level>2</level>"
         "<mac bind=\"no\">00:00:00:00:00:00</mac><right/></user></addusers></users>",
         [test](DeviceBaseDlg& page) { EXPECT_TRUE(test->AddUser(page, QStringLiteral("guard"))); },
         [](CXmlParse& doc) { EXPECT_EQ((QStringList{"0:admin", "1:porter", "2:guard"}), Accounts(doc)); }},
    };
}

// The lines of before that after lacks.
std::vector<std::string> Lost(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::vector<std::string> lost;
    for (const std::string& line : before)
        if (std::find(after.begin(), after.end(), line) == after.end())
            lost.push_back(line);
    return lost;
}

} // namespace

// Fixed: each page sent back the whole document it had read, every entry as it was then, so a
// save undid what another client had saved on another sensor, output or exception kind
// meanwhile, and an account added by the page took the number of one added meanwhile.
TEST_F(DevicePageSavesTest, AnEntryChangedOnTheDeviceAfterThePagesReadKeepsItsChange)
{
    const unsigned int device = AddDevice(0, 4, 4, 3);
    for (const PageCase& c : Cases(this)) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenPage(c, device));
        DeviceBaseDlg& page = *m_Pages.back();
        ASSERT_NO_FATAL_FAILURE(SetOnDevice(QString::fromLatin1(c.elsewhere)));
        const std::vector<std::string> others = Others(c);
        c.edit(page);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page));
        EXPECT_EQ(std::vector<std::string>(), Lost(others, Others(c)));
        std::unique_ptr<CXmlParse> now = OnDevice();
        c.written(*now);
    }
}

// What must stay: saved unchanged, every entry the page never showed is as the device has it.
TEST_F(DevicePageSavesTest, ASaveWithNoChangeLeavesTheEntriesNeverShownAsTheDeviceHasThem)
{
    const unsigned int device = AddDevice(0, 4, 4, 3);
    for (const PageCase& c : Cases(this)) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenPage(c, device));
        const std::vector<std::string> others = Others(c);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(*m_Pages.back()));
        EXPECT_EQ(others, Others(c));
    }
}

// The read a save makes first is a request like any other: the page's thread runs on while the
// device answers, behind the wait box; a read the device refuses is a save that failed, said
// with nothing sent, and the page stays with what was typed; OK again sends it.
TEST_F(DevicePageSavesTest, TheReadBeforeASaveRunsBehindTheWaitBoxAndItsFailureSendsNothing)
{
    const unsigned int device = AddDevice(0, 4, 4, 3);
    const PageCase c = Cases(this).front();
    ASSERT_TRUE(OpenPage(c, device));
    DeviceBaseDlg& page = *m_Pages.back();
    auto* enable = Child<QluCheckBox>(&page, "enable");
    enable->setChecked(true);

    devsim::CSimHeldCommand held(*m_pSim, 0x903, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        session.ReplyError(packet, 0x20000016);
    });
    CBoxesSince boxes(m_Rig.Boxes());
    QTest::mouseClick(Child<QluPushButton>(&page, "okButton"), Qt::LeftButton);
    bool ticked = false;
    QTimer::singleShot(0, &page, [&] { ticked = true; });
    ASSERT_TRUE(WaitLong([&] { return held.Asked() && ticked && page.GetWaitWnd()->isVisible(); }))
        << "the page's thread waited for the device";
    held.LetGo();
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.GetWaitWnd()->isVisible(); }));
    EXPECT_EQ((QStringList{UiText::Text("IDCS_DEVC_SAVE_DATA_FAIL")}), boxes.texts());
    EXPECT_EQ(0u, Saves());
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(enable->isChecked());
    held.Restore();

    ASSERT_NO_FATAL_FAILURE(SaveAndWait(page));
    std::unique_ptr<CXmlParse> now = OnDevice();
    c.written(*now);
}

// The document model's part: a section the same in edited and read keeps the fresh document's,
// one that differs is taken whole, and a list of entries takes only the entries (and its own
// attributes and other children) that differ; then the root's edits.
TEST(SectionEditsMerge, AFreshDocumentTakesTheSectionsAndEntriesThatDifferFromTheRead)
{
    const QString read = QStringLiteral(
        "<device_config_info dev_type=\"dvr\"><name>A</name><flag on=\"no\"/>"
        "<sensors count=\"3\"><sensor index=\"0\"><s>off</s></sensor><sensor index=\"1\"><s>off</s></sensor>"
        "<sensor index=\"2\"><s>off</s></sensor><extra>1</extra></sensors><tail>t</tail></device_config_info>");
    CXmlParse before, edited, fresh;
    ASSERT_TRUE(before.LoadXml(read));
    // The page: sensor 0 switched on, sensor 2 written as it was, the list's extra and the flag
    // changed, an edit command's url.
    ASSERT_TRUE(edited.LoadXml(QString(read)
                                   .replace(QStringLiteral("<sensor index=\"0\"><s>off</s>"),
                                            QStringLiteral("<sensor index=\"0\"><s>on</s>"))
                                   .replace(QStringLiteral("<extra>1</extra>"), QStringLiteral("<extra>2</extra>"))
                                   .replace(QStringLiteral("<flag on=\"no\"/>"), QStringLiteral("<flag on=\"yes\"/>"))));
    edited.SetUrl(QStringLiteral("editThing"));
    // The device meanwhile: sensor 0's other value, sensor 1, the name, the list's count and the
    // tail changed by another client.
    const QString now = QStringLiteral(
        "<device_config_info dev_type=\"dvr\"><name>B</name><flag on=\"no\"/>"
        "<sensors count=\"4\"><sensor index=\"0\"><s>off</s><t>x</t></sensor><sensor index=\"1\"><s>on</s></sensor>"
        "<sensor index=\"2\"><s>off</s></sensor><extra>1</extra></sensors><tail>u</tail></device_config_info>");
    ASSERT_TRUE(fresh.LoadXml(now));
    const std::vector<CXmlParse::EntryList> lists{{QStringLiteral("sensors"), QStringLiteral("sensor"), QStringLiteral("index")}};
    fresh.TakeSectionEdits(edited, before, lists);

    const std::vector<std::string> sections{"name", "flag", "sensors", "tail"};
    auto leaves = [&](const QString& text) {
        return devsim::CSimConfigDocument::SectionLeaves(text.toStdString(), sections);
    };
    EXPECT_EQ(leaves(QStringLiteral(
                  "<device_config_info><name>B</name><flag on=\"yes\"/>"
                  "<sensors count=\"4\"><sensor index=\"0\"><s>on</s></sensor><sensor index=\"1\"><s>on</s></sensor>"
                  "<sensor index=\"2\"><s>off</s></sensor><extra>2</extra></sensors><tail>u</tail></device_config_info>")),
              leaves(fresh.GetXml()));
    EXPECT_EQ(QStringLiteral("dvr|editThing"), fresh.GetRootEment().attribute(QStringLiteral("dev_type")) + "|" +
                                                   fresh.GetRootEment().attribute(QStringLiteral("url")));

    // Without the list named, a section that differs goes whole: sensor 1 back as read.
    CXmlParse whole;
    ASSERT_TRUE(whole.LoadXml(now));
    whole.TakeSectionEdits(edited, before, {});
    const std::vector<std::string> all = leaves(whole.GetXml());
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "sensors/sensor[1]/s[0]=off"));
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "name=B"));

    // An entry or a section the fresh document lacks is appended as the page holds it; one the
    // page did not change stays missing.
    CXmlParse lacking;
    ASSERT_TRUE(lacking.LoadXml(QStringLiteral("<device_config_info><sensors><sensor index=\"1\"><s>on</s></sensor>"
                                               "</sensors></device_config_info>")));
    lacking.TakeSectionEdits(edited, before, lists);
    EXPECT_EQ((std::vector<std::string>{"name <missing>", "flag@on=yes", "flag=", "sensors/sensor[0]@index=1",
                                        "sensors/sensor[0]/s[0]=on", "sensors/sensor[1]@index=0",
                                        "sensors/sensor[1]/s[0]=on", "sensors/extra[2]=2", "tail <missing>"}),
              leaves(lacking.GetXml()));
}
