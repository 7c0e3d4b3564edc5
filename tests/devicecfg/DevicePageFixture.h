// A device page of the alarm family opened against a simulated device through the program's
// stores: the device's document is set and read through the configuration model.
#pragma once

#include "BoxGuard.h"
#include "../device/DevicePageRig.h"

#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/DeviceBaseDlg.h"
#include "scheme/SelectScheduleBox.h"
#include "shell/CHelperBase.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace device_test {

class DevicePageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCtrl = CAppConfigCtrl::GetInstance();
        m_pCtrl->Ready();
        m_dwArea = m_Rig.AddArea("Hall");
    }

    void TearDown() override
    {
        m_pPage.reset();
        m_pCtrl->Stop();
        m_pCtrl->UnReady();
        CAppConfigCtrl::ReleaseInstance();
        if (m_pSim)
            m_pSim->Stop();
    }

    // A simulated device of that head kind (0 recorder, 2 IP camera, 3 Corvale recorder) in the tree, logged in.
    unsigned int AddDevice(int kind = 0, int channels = 4, int sensors = 4, int outputs = 1, int userLimit = 16)
    {
        if (m_pSim)
            m_pSim->Stop();
        devsim::CSimDeviceConfig config;
        config.headKind = kind;
        config.channels = channels;
        config.sensors = sensors;
        config.alarmOutputs = outputs;
        config.userLimit = userLimit;
        m_pSim.reset(new devsim::CSimDevice(config));
        EXPECT_TRUE(m_pSim->Start());
        DeviceSpec spec;
        spec.type = kind == 3 ? kTarnNVR : (kind == 2 ? kObelIPC : kObelDVR);
        spec.address = "127.0.0.1";
        spec.port = m_pSim->GetPort();
        spec.channels = channels;
        const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
        EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";
        return device;
    }

    // Changes the simulated device's document as a save of these sections would.
    void SetOnDevice(const QString& sections)
    {
        const QByteArray text = ("<device_config_info>" + sections + "</device_config_info>").toUtf8();
        std::vector<unsigned char> body(text.begin(), text.end());
        body.push_back(0);
        std::vector<int> streams;
        ASSERT_TRUE(m_pSim->ConfigCommands().Document().Merge(body, streams));
    }

    // The device's document as it stands now, for the model's readers.
    std::unique_ptr<XML_DEVICE_INFO::CXmlParse> OnDevice()
    {
        std::unique_ptr<XML_DEVICE_INFO::CXmlParse> doc(new XML_DEVICE_INFO::CXmlParse);
        EXPECT_TRUE(doc->LoadXml(QString::fromStdString(m_pSim->ConfigCommands().Document().Text())));
        return doc;
    }

    size_t Saves() const { return m_pSim->GetRequests(0x904).size(); }

    // Registers the page under its command (once) and opens it for the device; true once the
    // reply has been shown (the widget named loaded is visible).
    bool Open(unsigned int cmd, const char* cmdName, unsigned int device, const char* loaded)
    {
        if (!m_Registered) {
            m_pPage->SetLogHooks(&m_Hooks);
            m_pPage->resize(1280, 900);
            m_Rig.Register(cmd, cmdName, m_pPage.get());
            m_Registered = true;
        }
        m_Rig.Open(cmd, device);
        QWidget* shown = Child<QWidget>(m_pPage.get(), loaded);
        return WaitLong([&] { return shown->isVisible(); });
    }

    template <class T> T* Find(const char* name) { return Child<T>(m_pPage.get(), name); }

    // OK, and the page leaves once the device took the save.
    void Save()
    {
        const size_t saves = Saves();
        QTest::mouseClick(Find<QluPushButton>("okButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitLong([&] { return !m_pPage->isVisible(); }));
        EXPECT_EQ(saves + 1, Saves());
    }

    // Clicks the button and, once a modal box of that class is up, lets act answer it. False
    // when no such box came up.
    template <class Box> bool RunBox(QWidget* button, const std::function<void(Box*)>& act)
    {
        bool seen = false;
        QTimer poll;
        const BoxGuard::Expect expect([&poll](QWidget* w) { return poll.isActive() && qobject_cast<Box*>(w); });
        QObject::connect(&poll, &QTimer::timeout, button, [&] {
            auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            seen = true;
            act(box);
        });
        poll.start(10);
        QTest::mouseClick(button, Qt::LeftButton);
        poll.stop();
        return seen;
    }

    // Clicks the page's schedule button and, in the box, sets the week and confirms (or
    // cancels) it.
    void EditSchedule(const DEVICE::WeekSchedule& week, bool confirm)
    {
        EXPECT_TRUE(RunBox<DEVICE::SelectScheduleBox>(Find<QluPushButton>("schedule"), [&](DEVICE::SelectScheduleBox* box) {
            DEVICE::WeekSchedule copy = week;
            box->setSchedule(copy);
            if (confirm)
                box->slot_enter();
            else
                box->slot_cancel();
        })) << "no schedule box";
    }

    CPageRig m_Rig;
    CHelperBase m_Hooks;
    CAppConfigCtrl* m_pCtrl = nullptr;
    unsigned int m_dwArea = 0;
    std::unique_ptr<devsim::CSimDevice> m_pSim;
    std::unique_ptr<DeviceBaseDlg> m_pPage;
    bool m_Registered = false;
};

} // namespace device_test
