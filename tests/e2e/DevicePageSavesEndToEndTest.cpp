// Device page saves on the program as quillview/app builds it, against a simulated DVR, network
// video recorder and IP camera, the device's document read back after each: a save changes only
// the values the user changed. A save with no edit leaves every value of every sensor as it was;
// a sensor, an alarm output or an account that another client changed on the device between the
// page's read and its save keeps that change, an entry the page only showed included, and so do
// two clients' changes of different values of one sensor; the value the page changed is written
// as the page shows it. Device accounts: a retry after a save the device took unanswered adds
// the account once, and a number another client gave a new account is not the page's old one (a
// change of it is said, sent nowhere and recorded as no success). The video loss page shows the
// SMS and pop-up switches as the device holds them and, saved unchanged, leaves them so.
#include "SaveRecords.h"
#include "ShellTestSupport.h"
#include "SimulatedDevices.h"
#include "StoppedOnSave.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "device/DeleteBox.h"
#include "device/UserInfoBox.h"
#include "devicecfg/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "devicecfg/DeviceAlarmOutputConfigDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossDlg.h"
#include "devicecfg/DeviceUserManageDlg.h"
#include "devicexml/CXmlParse.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "Lexa.h"
#include "shell/CHelperBase.h"

#include <QDomDocument>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace device_saves_e2e {

using e2e::DeviceKind;

const uint32_t kDeviceSave = 0x904;

e2e::DeviceKind WithAlarms(e2e::DeviceKind kind)
{
    kind.sensors = 4;
    kind.outputs = 3;
    return kind;
}

// The three kinds, each with four sensors and three alarm outputs, started and added to a client.
class Devices
{
public:
    Devices() : kinds{WithAlarms(e2e::kDvr), WithAlarms(e2e::kRecorder), WithAlarms(e2e::kCamera)}
    {
        for (const DeviceKind& k : kinds) {
            devsim::CSimDeviceConfig config;
            config.headKind = k.kind;
            config.channels = k.channels;
            config.streams = k.streams;
            config.sensors = k.sensors;
            config.alarmOutputs = k.outputs;
            config.clipH264 = E2E_CLIP;
            config.clipWidth = 320;
            config.clipHeight = 240;
            config.hevcStreamTypes.clear();
            sims.emplace_back(new devsim::CSimDevice(config));
            started = sims.back()->Start() && started;
        }
    }

    std::vector<DeviceKind> kinds;
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    std::vector<std::vector<unsigned int>> channels;
    std::vector<unsigned int> devices;
    bool started = true;
};

// Changes the simulated device's document as another client's save of these sections would.
void SavedElsewhere(devsim::CSimDevice& sim, const std::string& sections)
{
    const std::string text = "<device_config_info>" + sections + "</device_config_info>";
    std::vector<unsigned char> body(text.begin(), text.end());
    body.push_back(0);
    std::vector<int> streams;
    ASSERT_TRUE(sim.ConfigCommands().Document().Merge(body, streams));
}

std::unique_ptr<XML_DEVICE_INFO::CXmlParse> OnDevice(devsim::CSimDevice& sim)
{
    std::unique_ptr<XML_DEVICE_INFO::CXmlParse> doc(new XML_DEVICE_INFO::CXmlParse);
    EXPECT_TRUE(doc->LoadXml(QString::fromStdString(sim.ConfigCommands().Document().Text())));
    return doc;
}

// The leaves of a section of the device's document but those whose path begins with own.
std::vector<std::string> Others(devsim::CSimDevice& sim, const char* section, const char* own)
{
    std::vector<std::string> lines;
    for (const std::string& line :
         devsim::CSimConfigDocument::SectionLeaves(sim.ConfigCommands().Document().Text(), {section}))
        if (line.compare(0, std::strlen(own), own) != 0)
            lines.push_back(line);
    return lines;
}

// The page of that class opened for the node as its link does, once it shows the reply.
template <class Page> Page* OpenPage(MainWindow* window, unsigned int cmd, unsigned int node, const char* loaded)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmd, node, _tagFunc_Page_Jump_Param());
    Page* page = window->findChild<Page*>();
    if (!page)
        return nullptr;
    QWidget* shown = page->template findChild<QWidget*>(QLatin1String(loaded));
    const bool ready = shown && waitFor([&] {
        return page->isVisible() && shown->isVisible() && (!page->GetWaitWnd() || !page->GetWaitWnd()->isVisible());
    });
    return ready ? page : nullptr;
}

// OK, and the page leaves once the device took the save.
void SaveAndWait(QWidget* page, devsim::CSimDevice& sim)
{
    const size_t saves = sim.GetRequests(kDeviceSave).size();
    auto* ok = page->findChild<QluPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(nullptr, ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sim.GetRequests(kDeviceSave).size() > saves && !page->isVisible(); }))
        << "the save was not answered";
    EXPECT_EQ(saves + 1, sim.GetRequests(kDeviceSave).size());
}

template <class T> T* Find(QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

// Another client's save of the channel's video loss section with its SMS on.
void SmsOnElsewhere(devsim::CSimDevice& sim, int channel)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QString::fromStdString(sim.ConfigCommands().Document().Text())));
    QDomElement loss;
    const QDomNodeList all = doc.elementsByTagName(QStringLiteral("channel"));
    for (int i = 0; i < all.count() && loss.isNull(); ++i)
        if (all.item(i).toElement().attribute(QStringLiteral("index")) == QString::number(channel))
            loss = all.item(i).firstChildElement(QStringLiteral("video_loss"));
    QDomElement sms = loss.firstChildElement(QStringLiteral("sms"));
    ASSERT_FALSE(sms.isNull());
    while (sms.hasChildNodes())
        sms.removeChild(sms.firstChild());
    sms.appendChild(doc.createTextNode(QStringLiteral("yes")));
    QString section;
    QTextStream out(&section);
    loss.save(out, 0);
    SavedElsewhere(sim, "<channels><channel index=\"" + std::to_string(channel) + "\">" + section.toStdString() +
                            "</channel></channels>");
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

// The leaves of the device's sections.
std::vector<std::string> Leaves(devsim::CSimDevice& sim, const std::vector<std::string>& sections)
{
    return devsim::CSimConfigDocument::SectionLeaves(sim.ConfigCommands().Document().Text(), sections);
}

// The device's accounts as "number:name".
QStringList Accounts(devsim::CSimDevice& sim)
{
    XML_DEVICE_INFO::_USER_INFO_ users;
    EXPECT_TRUE(OnDevice(sim)->GetUserInfo(users));
    QStringList names;
    for (const auto& user : users.users)
        names << QString::number(user.first) + ":" + user.second.name;
    return names;
}

// Another client's new account of that number and name, or its delete of the account.
void AddedElsewhere(devsim::CSimDevice& sim, int number, const char* name)
{
    SavedElsewhere(sim, "<users><addusers><user id=\"" + std::to_string(number) + "\"><name>" +
                            devsim::CSimConfigDocument::Base64(name) +
                            "</name><password>cHc=</password><level>2</level><mac bind=\"no\">00:00:00:00:00:00</mac>"
                            "<right/></user></addusers></users>");
}

void DeletedElsewhere(devsim::CSimDevice& sim, int number)
{
    SavedElsewhere(sim, "<users><deleteusers><user id=\"" + std::to_string(number) + "\"/></deleteusers></users>");
}

// The users page's row of that name made current.
bool ChooseAccount(QWidget* page, const QString& name)
{
    auto* list = page->findChild<QTreeWidget*>(QStringLiteral("users"));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    return false;
}

// A message box's texts once it showed, answered with its default button. Shared with the answer,
// which may run after the step that waits for it has given up.
struct AnsweredBox {
    bool shown = false;
    QStringList texts;
};

std::shared_ptr<AnsweredBox> AnswerNextBox()
{
    auto answered = std::make_shared<AnsweredBox>();
    whenMessageBoxShown([answered](QWidget* box) {
        answered->texts = LabelTexts(box);
        answered->shown = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    return answered;
}

// The account box of the users page's button, filled and confirmed; false when it did not show.
bool AnswerAccountBox(QWidget* page, const char* button, const QString& name, int level)
{
    auto asked = std::make_shared<bool>(false);
    whenDialogShown("DEVICE::UserInfoBox", [asked, name, level](QWidget* box) {
        *asked = true;
        if (!name.isEmpty()) {
            Find<QluLineEdit>(box, "nameEdit")->setText(name);
            Find<QluLineEdit>(box, "passwordEdit")->setText(QStringLiteral("pw-") + name);
            Find<QluLineEdit>(box, "confirmEdit")->setText(QStringLiteral("pw-") + name);
        }
        Find<QluComboBox>(box, "levelBox")->setCurrentIndex(level);
        QTest::mouseClick(Find<QluPushButton>(box, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QluPushButton>(page, button), Qt::LeftButton);
    return *asked;
}

// OK on a page whose save is refused before anything is sent: the message shown, the page kept.
QStringList RefusedSave(QWidget* page, devsim::CSimDevice& sim)
{
    const size_t saves = sim.GetRequests(kDeviceSave).size();
    const std::shared_ptr<AnsweredBox> box = AnswerNextBox();
    QTest::mouseClick(Find<QluPushButton>(page, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return box->shown; })) << "no message";
    QApplication::processEvents();
    EXPECT_TRUE(page->isVisible()) << "the page left";
    EXPECT_EQ(saves, sim.GetRequests(kDeviceSave).size()) << "a save was sent";
    return box->texts;
}

// The client started with the three kinds added, as each test of the suite begins.
class DevicePageSavesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d.started);
        m_pClient.reset(new StartedClient);
        window = m_pClient->window();
        ASSERT_NE(nullptr, window);
        ASSERT_NO_FATAL_FAILURE(e2e::AddDevices(d.kinds, e2e::Raw(d.sims), d.channels, &d.devices));
    }

    void TearDown() override { m_pClient.reset(); }

    Devices d;
    MainWindow* window = nullptr;

private:
    // After the devices: the client goes first.
    std::unique_ptr<StartedClient> m_pClient;
};

// Fixed: the page sent back every sensor as it had read it, so a save of Sensor 1 put Sensor 2
// back as it was before another client's save (the DVR's buzzer, the others' enable).
TEST_F(DevicePageSavesEndToEnd, AnotherSensorChangedAfterThePagesReadKeepsItsChange)
{
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        const bool dvr = d.kinds[i].kind == 0;
        auto* page = OpenPage<DeviceAlarmInTriggerAndScheduleConfigDlg>(
            window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_IN_CONFIG, d.devices[i], "sensor");
        ASSERT_NE(nullptr, page) << "the page shows no reply";
        ASSERT_EQ(0, Find<QluComboBox>(page, "sensor")->currentIndex());
        // Sensor 2 as another client saves it after the page's read.
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(sim, dvr ? "<sensors><sensor index=\"1\"><buzzer>on</buzzer></sensor></sensors>"
                                                        : "<sensors><sensor index=\"1\"><switch>on</switch></sensor></sensors>"));
        const std::vector<std::string> others = Others(sim, "sensors", "sensors/sensor[0]");
        if (dvr) {
            Find<QluCheckBox>(page, "enable")->setChecked(true);
        } else {
            QluComboBox* type = Find<QluComboBox>(page, "type");
            ASSERT_EQ(2, type->count());
            type->setCurrentIndex(1);
        }
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
        EXPECT_EQ(std::vector<std::string>(), Lost(others, Others(sim, "sensors", "sensors/sensor[0]")));
        XML_DEVICE_INFO::_SENSOR_INFO_ first, second;
        std::unique_ptr<XML_DEVICE_INFO::CXmlParse> now = OnDevice(sim);
        ASSERT_TRUE(now->GetSensorInfoBySensorNum(0, first));
        ASSERT_TRUE(now->GetSensorInfoBySensorNum(1, second));
        EXPECT_EQ(dvr, first.switch_on);
        EXPECT_EQ(dvr ? 0 : 1, first.type);
        EXPECT_EQ(QStringLiteral("off"), first.buzzer);
        EXPECT_EQ(dvr ? QStringLiteral("on") : QStringLiteral("off"), second.buzzer);
        EXPECT_EQ(!dvr, second.switch_on);
    }
}

// The same for an alarm output: another output's name saved elsewhere stays, the hold time the
// page chose for its own is written.
TEST_F(DevicePageSavesEndToEnd, AnotherAlarmOutputChangedAfterThePagesReadKeepsItsChange)
{
    const std::string gate = devsim::CSimConfigDocument::Base64("Gate");
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        auto* page = OpenPage<DeviceAlarmOutputConfigDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_OUT_CONFIG,
                                                          d.devices[i], "output");
        ASSERT_NE(nullptr, page) << "the page shows no reply";
        ASSERT_NO_FATAL_FAILURE(
            SavedElsewhere(sim, "<alarmouts><alarmout index=\"2\"><name>" + gate + "</name></alarmout></alarmouts>"));
        const std::vector<std::string> others = Others(sim, "alarmouts", "alarmouts/alarmout[0]");
        QluComboBox* hold = Find<QluComboBox>(page, "holdTime");
        const int chosen = hold->findData(60);
        ASSERT_GE(chosen, 0);
        hold->setCurrentIndex(chosen);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
        EXPECT_EQ(std::vector<std::string>(), Lost(others, Others(sim, "alarmouts", "alarmouts/alarmout[0]")));
        XML_DEVICE_INFO::_ALARM_OUT_INFO_ first, third;
        std::unique_ptr<XML_DEVICE_INFO::CXmlParse> now = OnDevice(sim);
        ASSERT_TRUE(now->GetAlarmOutInfo(0, first));
        ASSERT_TRUE(now->GetAlarmOutInfo(2, third));
        EXPECT_EQ(60, first.hold_time_sel);
        EXPECT_EQ(QStringLiteral("Gate"), third.name);
    }
}

// And for the device's accounts: one added elsewhere after the page's read stays, and the one
// the page adds takes a number of its own instead of being dropped as a duplicate.
TEST_F(DevicePageSavesEndToEnd, AnAccountAddedElsewhereAfterThePagesReadStaysBesideThePagesOwn)
{
    const std::string porter = devsim::CSimConfigDocument::Base64("porter");
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        auto* page = OpenPage<DeviceUserManageDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_USERS_MANAGE,
                                                   d.devices[i], "users");
        ASSERT_NE(nullptr, page) << "the page shows no reply";
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(
            sim, "<users><addusers><user id=\"1\"><name>" + porter +
                     "</name><password>cHc=</password><level>2</level><mac bind=\"no\">00:00:00:00:00:00</mac>"
                     "<right/></user></addusers></users>"));
        bool asked = false;
        whenDialogShown("DEVICE::UserInfoBox", [&](QWidget* box) {
            asked = true;
            Find<QluLineEdit>(box, "nameEdit")->setText(QStringLiteral("guard"));
            Find<QluComboBox>(box, "levelBox")->setCurrentIndex(2);
            Find<QluLineEdit>(box, "passwordEdit")->setText(QStringLiteral("pw-guard"));
            Find<QluLineEdit>(box, "confirmEdit")->setText(QStringLiteral("pw-guard"));
            QTest::mouseClick(Find<QluPushButton>(box, "okButton"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<QluPushButton>(page, "add"), Qt::LeftButton);
        ASSERT_TRUE(asked) << "no account box";
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
        XML_DEVICE_INFO::_USER_INFO_ users;
        ASSERT_TRUE(OnDevice(sim)->GetUserInfo(users));
        QStringList names;
        for (const auto& user : users.users)
            names << QString::number(user.first) + ":" + user.second.name;
        EXPECT_EQ((QStringList{"0:admin", "1:porter", "2:guard"}), names);
    }
}

// Fixed: the simulator kept the SMS and pop-up switches as "on"/"off", so the page showed a
// channel's SMS unticked and a save with no change wrote "no" over them. Both are the device's
// "yes"/"no" now: shown as the device holds them, and left so by a save with no change.
TEST_F(DevicePageSavesEndToEnd, TheVideoLossPageShowsTheSmsAndPopUpSwitchesAndASaveWithNoChangeKeepsThem)
{
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        // CH2's SMS is on, CH1 keeps the device's defaults.
        ASSERT_NO_FATAL_FAILURE(SmsOnElsewhere(sim, 1));
        for (int channel : {0, 1}) {
            SCOPED_TRACE(channel);
            const std::string section = "channels/channel[" + std::to_string(channel) + "]";
            auto flags = [&] {
                std::vector<std::string> lines;
                for (const std::string& line :
                     devsim::CSimConfigDocument::SectionLeaves(sim.ConfigCommands().Document().Text(), {"channels"}))
                    if (line.compare(0, section.size(), section) == 0 &&
                        (line.find("/sms[") != std::string::npos || line.find("/popMsgSwitch[") != std::string::npos))
                        lines.push_back(line.substr(line.rfind('/') + 1));
                return lines;
            };
            const std::vector<std::string> before = flags();
            ASSERT_EQ(2u, before.size());
            auto* page = OpenPage<DeviceMonitorSpotVideoLossDlg>(window, FUNC_PAGE_CMD_ID::CMDID_MONITOR_SPOT_VIDEO_LOSS,
                                                                 d.channels[i][channel], "smsBox");
            ASSERT_NE(nullptr, page) << "the page shows no reply";
            EXPECT_EQ(channel == 1, Find<QluCheckBox>(page, "smsBox")->isChecked());
            EXPECT_FALSE(Find<QluCheckBox>(page, "popMsgBox")->isChecked());
            ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
            EXPECT_EQ(before, flags());
        }
    }
}

// Fixed: OK with no edit wrote back the sensors the page had shown: the e-mail subject and content
// emptied (the page has no field for them on a DVR) and every schedule time in the page's own form,
// 00:00:00-23:59:59 becoming 0:0:00-24:0:00. Saved unchanged, after one sensor browsed, the device
// holds every value of every sensor as it did.
TEST_F(DevicePageSavesEndToEnd, ASaveWithNoEditChangesNoValueOfAnySensor)
{
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        const std::vector<std::string> before = Leaves(sim, {"sensors"});
        // The device's own forms: a subject, a content and the end of the day as it writes them.
        const std::string title = "/title[0]=" + devsim::CSimConfigDocument::Base64("Alarm");
        for (const std::string& own : {std::string("@end_time=23:59:59"), title})
            ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                                    [&](const std::string& line) { return line.find(own) != std::string::npos; }))
                << own;
        auto* page = OpenPage<DeviceAlarmInTriggerAndScheduleConfigDlg>(
            window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_IN_CONFIG, d.devices[i], "sensor");
        ASSERT_NE(nullptr, page) << "the page shows no reply";
        Find<QluComboBox>(page, "sensor")->setCurrentIndex(2);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
        EXPECT_EQ(std::vector<std::string>(), Lost(before, Leaves(sim, {"sensors"})));
        EXPECT_EQ(before, Leaves(sim, {"sensors"}));
    }
}

// Fixed: the entry a page showed was written back as it had read it, edited or not, so another
// client's change to it after the page's read was undone by a save of another entry: Sensor 1
// enabled elsewhere was off again after a save of Sensor 2's, output 1's new name was put back by
// a save of output 2's hold time.
TEST_F(DevicePageSavesEndToEnd, AnEntryThePageOnlyShowedKeepsAnotherClientsLaterChange)
{
    const std::string gate = devsim::CSimConfigDocument::Base64("Gate");
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        auto* inputs = OpenPage<DeviceAlarmInTriggerAndScheduleConfigDlg>(
            window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_IN_CONFIG, d.devices[i], "sensor");
        ASSERT_NE(nullptr, inputs) << "the page shows no reply";
        ASSERT_FALSE(Find<QluCheckBox>(inputs, "enable")->isChecked());
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(sim, "<sensors><sensor index=\"0\"><switch>on</switch></sensor></sensors>"));
        Find<QluComboBox>(inputs, "sensor")->setCurrentIndex(1);
        Find<QluCheckBox>(inputs, "enable")->setChecked(true);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(inputs, sim));
        XML_DEVICE_INFO::_SENSOR_INFO_ first, second;
        ASSERT_TRUE(OnDevice(sim)->GetSensorInfoBySensorNum(0, first));
        ASSERT_TRUE(OnDevice(sim)->GetSensorInfoBySensorNum(1, second));
        EXPECT_TRUE(first.switch_on) << "the other client's change";
        EXPECT_TRUE(second.switch_on) << "the page's";

        auto* outputs = OpenPage<DeviceAlarmOutputConfigDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_OUT_CONFIG,
                                                             d.devices[i], "output");
        ASSERT_NE(nullptr, outputs) << "the page shows no reply";
        ASSERT_NO_FATAL_FAILURE(
            SavedElsewhere(sim, "<alarmouts><alarmout index=\"0\"><name>" + gate + "</name></alarmout></alarmouts>"));
        Find<QluComboBox>(outputs, "output")->setCurrentIndex(1);
        QluComboBox* hold = Find<QluComboBox>(outputs, "holdTime");
        ASSERT_GE(hold->findData(60), 0);
        hold->setCurrentIndex(hold->findData(60));
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(outputs, sim));
        XML_DEVICE_INFO::_ALARM_OUT_INFO_ one, two;
        ASSERT_TRUE(OnDevice(sim)->GetAlarmOutInfo(0, one));
        ASSERT_TRUE(OnDevice(sim)->GetAlarmOutInfo(1, two));
        EXPECT_EQ(QStringLiteral("Gate"), one.name);
        EXPECT_EQ(60, two.hold_time_sel);
    }
}

// Two operators changing different values of one sensor: the other client's buzzer and this
// page's enable are both kept, and the value the page changed is written as it shows it.
TEST_F(DevicePageSavesEndToEnd, TwoClientsChangingDifferentValuesOfOneSensorKeepBoth)
{
    for (size_t i = 0; i < d.sims.size(); ++i) {
        SCOPED_TRACE(d.kinds[i].name);
        devsim::CSimDevice& sim = *d.sims[i];
        auto* page = OpenPage<DeviceAlarmInTriggerAndScheduleConfigDlg>(
            window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_ALARM_IN_CONFIG, d.devices[i], "sensor");
        ASSERT_NE(nullptr, page) << "the page shows no reply";
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(sim, "<sensors><sensor index=\"0\"><buzzer>on</buzzer></sensor></sensors>"));
        Find<QluCheckBox>(page, "enable")->setChecked(true);
        ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
        XML_DEVICE_INFO::_SENSOR_INFO_ first;
        ASSERT_TRUE(OnDevice(sim)->GetSensorInfoBySensorNum(0, first));
        EXPECT_TRUE(first.switch_on);
        EXPECT_EQ(QStringLiteral("on"), first.buzzer);
    }
}

// Fixed: a save of a new account that the device took but whose answer was lost ("not known"),
// saved again, added the account a second time. The retry finds it on the device as the page
// gives it and sends nothing for it: the device lists it once.
TEST_F(DevicePageSavesEndToEnd, ARetryAfterASaveTheDeviceTookUnansweredAddsTheAccountOnce)
{
    devsim::CSimDevice& sim = *d.sims[0];
    const unsigned int device = d.devices[0];
    auto* page = OpenPage<DeviceUserManageDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_USERS_MANAGE, device, "users");
    ASSERT_NE(nullptr, page) << "the page shows no reply";
    ASSERT_TRUE(AnswerAccountBox(page, "add", QStringLiteral("k3"), 2)) << "no account box";
    {
        // The device stops as it reads the save, before it answers, and stores it as it goes on.
        e2e::StoppedOnSave stopOnSave(sim);
        const int logins = sim.GetStats().loginsAccepted;
        const std::shared_ptr<AnsweredBox> box = AnswerNextBox();
        QTest::mouseClick(Find<QluPushButton>(page, "okButton"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return sim.IsSuspended(); })) << "the save did not reach the device";
        e2e::StoppedOnSave::ShortSilence();
        ASSERT_TRUE(waitFor([&] { return box->shown && !page->IsSaving(); }));
        e2e::StoppedOnSave::NormalSilence();
        EXPECT_TRUE(box->texts.contains(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")))
            << box->texts.join(QLatin1Char('|')).toStdString();
        sim.Continue();
        ASSERT_TRUE(waitFor([&] { return Accounts(sim).contains(QStringLiteral("1:k3")); })) << "the device did not store it";
        ASSERT_TRUE(waitFor([&] { return sim.GetStats().loginsAccepted > logins && COURIER_GetConnectState(device) != 0; }))
            << "the client did not log in again";
    }
    ASSERT_TRUE(page->isVisible()) << "the page keeps its edits";
    ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
    EXPECT_EQ((QStringList{"0:admin", "1:k3"}), Accounts(sim));
}

// Fixed: accounts were told apart by number alone. Another client deleted the page's account 1 and
// gave its number to a new account: the page's delete of its old account 1 deleted the new one, a
// change of it overwrote the new one with the old name. An account is the page's only while its
// number and name both match: the delete is done already, and the change is said and sent nowhere.
TEST_F(DevicePageSavesEndToEnd, ANumberAnotherClientGaveANewAccountIsNotThePagesOldAccount)
{
    devsim::CSimDevice& sim = *d.sims[0];
    const unsigned int device = d.devices[0];
    const unsigned int sessionStart = static_cast<unsigned int>(std::time(nullptr));
    ASSERT_NO_FATAL_FAILURE(AddedElsewhere(sim, 1, "op1"));
    ASSERT_NO_FATAL_FAILURE(AddedElsewhere(sim, 2, "op2"));
    auto* page = OpenPage<DeviceUserManageDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_USERS_MANAGE, device, "users");
    ASSERT_NE(nullptr, page) << "the page shows no reply";
    ASSERT_NO_FATAL_FAILURE(DeletedElsewhere(sim, 1));
    ASSERT_NO_FATAL_FAILURE(DeletedElsewhere(sim, 2));
    ASSERT_NO_FATAL_FAILURE(AddedElsewhere(sim, 1, "clerk"));
    ASSERT_EQ((QStringList{"0:admin", "1:clerk"}), Accounts(sim));

    // A change of op2, which another client deleted: said, nothing sent, no success recorded.
    ASSERT_TRUE(ChooseAccount(page, QStringLiteral("op2")));
    ASSERT_TRUE(AnswerAccountBox(page, "modify", QString(), 1)) << "no account box";
    EXPECT_TRUE(RefusedSave(page, sim).contains(
        LANGUAGE_SRC_GetResourceString("IDCS_DEVC_USER_GONE_S").arg(QStringLiteral("op2"))));
    const std::vector<ULMO_LOG_DEF::_alarm_log_info> records = e2e::DeviceSaveRecords(device, sessionStart);
    ASSERT_FALSE(records.empty()) << "the refused save left no record";
    for (const auto& record : records)
        EXPECT_NE(static_cast<int>(CHelperBase::LOG_SUCCEEDED), static_cast<int>(record.bySuccess));
    EXPECT_EQ((QStringList{"0:admin", "1:clerk"}), Accounts(sim));

    // A change of op1, whose number clerk has now: the same.
    ASSERT_TRUE(ChooseAccount(page, QStringLiteral("op1")));
    ASSERT_TRUE(AnswerAccountBox(page, "modify", QString(), 1)) << "no account box";
    EXPECT_TRUE(RefusedSave(page, sim).contains(
        LANGUAGE_SRC_GetResourceString("IDCS_DEVC_USER_GONE_S").arg(QStringLiteral("op1"))));
    EXPECT_EQ((QStringList{"0:admin", "1:clerk"}), Accounts(sim));

    // Reopened, then another client's delete and new account again: the page's delete of op1
    // leaves clerk.
    ASSERT_NO_FATAL_FAILURE(DeletedElsewhere(sim, 1));
    ASSERT_NO_FATAL_FAILURE(AddedElsewhere(sim, 1, "op1"));
    page = OpenPage<DeviceUserManageDlg>(window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_USERS_MANAGE, device, "users");
    ASSERT_NE(nullptr, page) << "the page shows no reply";
    ASSERT_NO_FATAL_FAILURE(DeletedElsewhere(sim, 1));
    ASSERT_NO_FATAL_FAILURE(AddedElsewhere(sim, 1, "clerk"));
    ASSERT_TRUE(ChooseAccount(page, QStringLiteral("op1")));
    whenDialogShown("DEVICE::DeleteBox", [](QWidget* box) { QTest::mouseClick(Find<QluPushButton>(box, "yesButton"), Qt::LeftButton); });
    QTest::mouseClick(Find<QluPushButton>(page, "delete"), Qt::LeftButton);
    ASSERT_FALSE(ChooseAccount(page, QStringLiteral("op1"))) << "not deleted on the page";
    ASSERT_NO_FATAL_FAILURE(SaveAndWait(page, sim));
    EXPECT_EQ((QStringList{"0:admin", "1:clerk"}), Accounts(sim));
}

} // namespace device_saves_e2e
