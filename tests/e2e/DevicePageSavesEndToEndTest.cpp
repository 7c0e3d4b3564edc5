// Device page saves on the program as quillview/app builds it, against a simulated DVR, network
// video recorder and IP camera, the device's document read back after each: a sensor, an alarm
// output or an account that another client changed on the device between the page's read and
// its save keeps that change, while the entry the page changed is written as the page shows it;
// and the video loss page shows the SMS and pop-up switches as the device holds them and, saved
// unchanged, leaves them so.
#include "ShellTestSupport.h"
#include "SimulatedDevices.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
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

#include <QDomDocument>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

} // namespace device_saves_e2e
