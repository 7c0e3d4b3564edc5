// A device page's save against the simulator, for every device page: an entry (or, on a page of
// one entry, a value) another client changed on the device after the page's read keeps that
// change, the value the page changed is written as the page shows it, a save with no change
// leaves everything else as the device has it, and the read the save makes first, refused, sends
// nothing. The document's merge of a page's edits is checked on its own too.
#include "DevicePageFixture.h"

#include "CSimHeldCommand.h"
#include "CSimSession.h"
#include "device/UserInfoBox.h"
#include "devicecfg/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "devicecfg/DeviceAlarmOutputConfigDlg.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "devicecfg/DeviceDDNSConfigDlg.h"
#include "devicecfg/DeviceEmailConfigDlg.h"
#include "devicecfg/DeviceExceptionAlarmConfigDlg.h"
#include "devicecfg/DeviceModifyNetworkConfigDlg.h"
#include "devicecfg/DeviceModifyTimeConfigDlg.h"
#include "devicecfg/DeviceUserManageDlg.h"
#include "devicexml/CXmlParse.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include <QDomDocument>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

class DevicePageSavesTest;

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
    // The other client's save (sections it sends, or one value changed in a section).
    std::function<void(DevicePageSavesTest&)> elsewhere;
    // The operator's edit on the open page.
    std::function<void(DeviceBaseDlg&)> edit;
    // The page's own entry on the device after the save, as the page shows it.
    std::function<void(CXmlParse&)> written;
};

class DevicePageSavesTest : public DevicePageFixture
{
public:
    // Another client's save of these sections.
    static std::function<void(DevicePageSavesTest&)> Sends(const char* sections)
    {
        return [sections](DevicePageSavesTest& test) { test.SetOnDevice(QString::fromLatin1(sections)); };
    }
    // Another client's save of a whole section (the devices keep one below the root whole),
    // with the text or attribute ("name@attribute") of one element of it changed.
    static std::function<void(DevicePageSavesTest&)> Changes(const char* section, const char* element,
                                                               const char* value)
    {
        return [=](DevicePageSavesTest& test) {
            QDomDocument doc;
            ASSERT_TRUE(doc.setContent(QString::fromStdString(test.m_pSim->ConfigCommands().Document().Text())));
            QDomElement part = doc.documentElement().firstChildElement(QLatin1String(section));
            const QStringList named = QString::fromLatin1(element).split(QLatin1Char('@'));
            QDomElement target = named[0].isEmpty() ? part : part.firstChildElement(named[0]);
            ASSERT_FALSE(target.isNull()) << element;
            if (named.size() > 1) {
                target.setAttribute(named[1], QLatin1String(value));
            } else {
                while (target.hasChildNodes())
                    target.removeChild(target.firstChild());
                target.appendChild(doc.createTextNode(QLatin1String(value)));
            }
            QString text;
            QTextStream out(&text);
            part.save(out, 0);
            test.SetOnDevice(text);
        };
    }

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
         DevicePageSavesTest::Sends("<sensors><sensor index=\"3\"><buzzer>on</buzzer></sensor></sensors>"),
         [](DeviceBaseDlg& page) { Child<QluCheckBox>(&page, "enable")->setChecked(true); },
         [](CXmlParse& doc) {
             _SENSOR_INFO_ info;
             ASSERT_TRUE(doc.GetSensorInfoBySensorNum(0, info));
             EXPECT_TRUE(info.switch_on);
             EXPECT_EQ(QStringLiteral("off"), info.buzzer);
         }},
        {"alarm outputs", [] { return new DeviceAlarmOutputConfigDlg(nullptr); }, 0x102033,
         "CMDID_DEVICE_ALARM_OUT_CONFIG", "output", {"alarmouts", "buzzer"}, "alarmouts/alarmout[0]",
         DevicePageSavesTest::Sends("<alarmouts><alarmout index=\"2\"><name>R2F0ZQ==</name></alarmout></alarmouts>"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "name")->setText(QStringLiteral("Siren")); },
         [](CXmlParse& doc) {
             _ALARM_OUT_INFO_ info;
             ASSERT_TRUE(doc.GetAlarmOutInfo(0, info));
             EXPECT_EQ(QStringLiteral("Siren"), info.name);
         }},
        {"exception alarms", [] { return new DeviceExceptionAlarmConfigDlg(nullptr); }, 0x102034,
         "CMDID_DEVICE_OTHER_ALARM_CONFIG", "kind",
         {"ip_conflict", "net_disconnect", "disk_lost", "illegal_access", "disk_io_error", "disk_alarm_size"},
         nullptr, DevicePageSavesTest::Sends("<ip_conflict buzzer=\"on\" email=\"off\" alarmout_mask=\"0\"/>"),
         [](DeviceBaseDlg& page) { Child<QluCheckBox>(&page, "buzzer")->setChecked(true); },
         [](CXmlParse& doc) {
             _OTHER_ALARM_INFO_ info;
             ASSERT_TRUE(doc.GetAbnormalItemInfo(QStringLiteral("disk_full"), info));
             EXPECT_EQ(QStringLiteral("on"), info.buzzer);
         }},
        {"device users", [] { return new DeviceUserManageDlg(nullptr); }, 0x102035, "CMDID_DEVICE_USERS_MANAGE",
         "users", {"users"}, nullptr,
         DevicePageSavesTest::Sends("<users><addusers><user id=\"1\"><name>cG9ydGVy</name><password>cHc=</password><level>2</level>"
               "<mac bind=\"no\">00:00:00:00:00:00</mac><right/></user></addusers></users>"),
         [test](DeviceBaseDlg& page) { EXPECT_TRUE(test->AddUser(page, QStringLiteral("guard"))); },
         [](CXmlParse& doc) { EXPECT_EQ((QStringList{"0:admin", "1:porter", "2:guard"}), Accounts(doc)); }},
        // The pages of one entry: another value of it saved elsewhere after the read stays.
        {"basic settings", [] { return new DeviceBaseConfigDlg(nullptr); }, 0x10202D, "CMDID_DEVICE_BASIC_CONFIG",
         "nameEdit", {"name", "id", "authorization", "rec_recycle", "video_format", "vga_resolution", "max_client_num"},
         "name", DevicePageSavesTest::Sends("<rec_recycle>off</rec_recycle>"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "nameEdit")->setText(QStringLiteral("Lobby")); },
         [](CXmlParse& doc) {
             QString name;
             doc.GetDeviceName(name);
             EXPECT_EQ(QStringLiteral("Lobby"), name);
         }},
        {"network", [] { return new DeviceModifyNetworkConfigDlg(nullptr); }, 0x10202F, "CMDID_DEVICE_NETWORK_CONFIG",
         "httpPortEdit", {"network"}, "network/http_port", DevicePageSavesTest::Changes("network", "dns2", "10.0.0.53"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "httpPortEdit")->setText(QStringLiteral("8080")); },
         [](CXmlParse& doc) {
             _NETWORK_INFO_ info;
             ASSERT_TRUE(doc.GetNetWorkInfo(info));
             EXPECT_EQ(8080, info.http_port);
         }},
        {"time", [] { return new DeviceModifyTimeConfigDlg(nullptr); }, 0x10202E, "CMDID_DEVICE_TIME_CONFIG",
         "serverEdit", {"time_zone", "time_server", "date_format", "hour_format", "daylight_saving_time"},
         "time_server", DevicePageSavesTest::Changes("time_zone", "", "30"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "serverEdit")->setText(QStringLiteral("ntp.example.net")); },
         [](CXmlParse& doc) {
             _TIME_SERVER_INFO_ info;
             ASSERT_TRUE(doc.GetTimeServerInfo(info));
             EXPECT_EQ(QStringLiteral("ntp.example.net"), info.server);
         }},
        {"DDNS", [] { return new DeviceDDNSConfigDlg(nullptr); }, 0x102037, "CMDID_DEVICE_DDNS_CONFIG", "protocolCombo",
         {"ddns"}, "ddns/domain", DevicePageSavesTest::Changes("ddns", "server_port", "8246"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "domainEdit")->setText(QStringLiteral("hall.example.net")); },
         [](CXmlParse& doc) {
             _DDNS_INFO_ info;
             ASSERT_TRUE(doc.GetDDNSInfo(info));
             EXPECT_EQ(QStringLiteral("hall.example.net"), info.domain);
         }},
        {"e-mail", [] { return new DeviceEmailConfigDlg(nullptr); }, 0x102036, "CMDID_DEVICE_EMAIL_CONFIG", "portEdit",
         {"email_info"}, "email_info/smtp_port", DevicePageSavesTest::Changes("email_info", "from_email", "desk@example.org"),
         [](DeviceBaseDlg& page) { Child<QluLineEdit>(&page, "portEdit")->setText(QStringLiteral("2525")); },
         [](CXmlParse& doc) {
             _EMAIL_INFO_ info;
             ASSERT_TRUE(doc.GetEmailInfo(info));
             EXPECT_EQ(2525, info.smtp_port);
         }},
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
        ASSERT_NO_FATAL_FAILURE(c.elsewhere(*this));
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

// The document model's part: each value the page holds differently from what it counts its edits
// against goes into the fresh document at its place, and nothing else; an edited entry the fresh
// document lacks is named and not put in.
TEST(ValueEditsMerge, AFreshDocumentTakesTheValuesThatDifferFromTheBaseAndKeepsTheRest)
{
    struct Case {
        const char* name;
        const char* base;   // what the page counts its edits against
        const char* edited; // the page's document at the save
        const char* fresh;  // the device's document at the save
        const char* sent;   // the fresh document with the edits put in
        std::vector<QString> gone;
    };
    const Case cases[] = {
        {"nothing edited: the device's document as it is",
         "<a>1</a><s><e index=\"0\"><v>0:0:00</v></e></s>", "<a>1</a><s><e index=\"0\"><v>0:0:00</v></e></s>",
         "<a>2</a><s><e index=\"0\"><v>00:00:00</v></e></s>", "<a>2</a><s><e index=\"0\"><v>00:00:00</v></e></s>", {}},
        {"one value of an entry edited: another client's other value of it stays",
         "<s><e index=\"0\"><on>no</on><buzz>off</buzz></e></s>", "<s><e index=\"0\"><on>yes</on><buzz>off</buzz></e></s>",
         "<s><e index=\"0\"><on>no</on><buzz>on</buzz></e></s>", "<s><e index=\"0\"><on>yes</on><buzz>on</buzz></e></s>", {}},
        {"entries by their index: another's edit of entry 1 and its new entry 2 stay",
         "<s count=\"2\"><e index=\"0\"><v>a</v></e><e index=\"1\"><v>b</v></e></s>",
         "<s count=\"2\"><e index=\"0\"><v>A</v></e><e index=\"1\"><v>b</v></e></s>",
         "<s count=\"3\"><e index=\"1\"><v>B</v></e><e index=\"0\"><v>a</v></e><e index=\"2\"><v>c</v></e></s>",
         "<s count=\"3\"><e index=\"1\"><v>B</v></e><e index=\"0\"><v>A</v></e><e index=\"2\"><v>c</v></e></s>", {}},
        {"attributes: one changed, one dropped, one added, the root's url; the others as the device has them",
         "<m x=\"1\" y=\"2\" z=\"3\"/>", "<m x=\"5\" z=\"3\" w=\"6\"/>", "<m x=\"1\" y=\"2\" z=\"4\"/>",
         "<m x=\"5\" z=\"4\" w=\"6\"/>", {}},
        {"a run told apart by position only goes whole once it differs at all",
         "<week><mon><item s=\"0\" e=\"24\"/></mon><tue><item s=\"0\" e=\"24\"/></tue></week>",
         "<week><mon><item s=\"1\" e=\"2\"/><item s=\"3\" e=\"4\"/></mon><tue><item s=\"0\" e=\"24\"/></tue></week>",
         "<week><mon><item s=\"0\" e=\"12\"/></mon><tue><item s=\"5\" e=\"6\"/></tue></week>",
         "<week><mon><item s=\"1\" e=\"2\"/><item s=\"3\" e=\"4\"/></mon><tue><item s=\"5\" e=\"6\"/></tue></week>", {}},
        {"a list's one item without a key goes whole too",
         "<mon><item s=\"0\" e=\"24\"/></mon>", "<mon><item s=\"1\" e=\"24\"/></mon>",
         "<mon><item s=\"0\" e=\"12\"/></mon>", "<mon><item s=\"1\" e=\"24\"/></mon>", {}},
        {"entries the page added go after the others as it holds them, one it dropped is dropped",
         "<users><item id=\"0\">a</item><item id=\"1\">b</item></users>",
         "<users><item id=\"0\">a</item><item id=\"5\">n</item><item id=\"6\">m</item></users>",
         "<users><item id=\"0\">a</item><item id=\"1\">b</item><item id=\"2\">o</item></users>",
         "<users><item id=\"0\">a</item><item id=\"2\">o</item><item id=\"5\">n</item><item id=\"6\">m</item></users>",
         {}},
        // Fixed: the first, taking the place of the run's last entry, left the second out.
        {"two entries the page added, the first one's key given to the device's last entry meanwhile",
         "<s><e index=\"0\">a</e></s>", "<s><e index=\"0\">a</e><e index=\"5\">n</e><e index=\"6\">m</e></s>",
         "<s><e index=\"0\">a</e><e index=\"5\">o</e></s>",
         "<s><e index=\"0\">a</e><e index=\"5\">n</e><e index=\"6\">m</e></s>", {}},
        {"siblings that share an index are a run told apart by position",
         "<cruises><cruise index=\"0\" name=\"R\"/></cruises>",
         "<cruises><cruise index=\"0\" name=\"R\"/><cruise index=\"0\" name=\"W\"/></cruises>",
         "<cruises><cruise index=\"0\" name=\"R\"/></cruises>",
         "<cruises><cruise index=\"0\" name=\"R\"/><cruise index=\"0\" name=\"W\"/></cruises>", {}},
        {"an edited entry the device no longer has is named and not put back",
         "<s><e index=\"0\"><v>a</v></e><e index=\"1\"><v>b</v></e></s>",
         "<s><e index=\"0\"><v>a</v></e><e index=\"1\"><v>B</v></e></s>", "<s><e index=\"0\"><v>a</v></e></s>",
         "<s><e index=\"0\"><v>a</v></e></s>", {QStringLiteral("s/e[index=1]")}},
        {"an entry the device no longer has, not edited, is no fault",
         "<s><e index=\"0\"><v>a</v></e><e index=\"1\"><v>b</v></e></s>",
         "<s><e index=\"0\"><v>A</v></e><e index=\"1\"><v>b</v></e></s>", "<s><e index=\"0\"><v>a</v></e></s>",
         "<s><e index=\"0\"><v>A</v></e></s>", {}},
        {"a section the device's document lacks, edited, is added",
         "<a>1</a><n>x</n>", "<a>1</a><n>y</n>", "<a>1</a>", "<a>1</a><n>y</n>", {}},
    };
    auto load = [](CXmlParse& doc, const char* body, const QString& root) {
        return doc.LoadXml("<device_config_info " + root + ">" + QString::fromUtf8(body) + "</device_config_info>");
    };
    auto leaves = [](const QString& text) {
        QDomDocument doc;
        doc.setContent(text);
        std::vector<std::string> sections;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (std::find(sections.begin(), sections.end(), e.tagName().toStdString()) == sections.end())
                sections.push_back(e.tagName().toStdString());
        std::vector<std::string> lines = devsim::CSimConfigDocument::SectionLeaves(text.toStdString(), sections);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlParse base, edited, fresh, sent;
        ASSERT_TRUE(load(base, c.base, QStringLiteral("dev_type=\"dvr\"")));
        ASSERT_TRUE(load(edited, c.edited, QStringLiteral("dev_type=\"dvr\" url=\"editThing\"")));
        ASSERT_TRUE(load(fresh, c.fresh, QStringLiteral("dev_type=\"dvr\" sn=\"B\"")));
        ASSERT_TRUE(load(sent, c.sent, QString()));
        EXPECT_EQ(c.gone, fresh.TakeValueEdits(edited, base));
        EXPECT_EQ(leaves(sent.GetXml()), leaves(fresh.GetXml()));
        const QDomElement root = fresh.GetRootEment();
        EXPECT_EQ(QStringLiteral("dvr|B|editThing"), root.attribute(QStringLiteral("dev_type")) + "|" +
                                                         root.attribute(QStringLiteral("sn")) + "|" +
                                                         root.attribute(QStringLiteral("url")));
    }
}
