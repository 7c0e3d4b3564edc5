// What the channel page suites share: the configuration controller, the live stream and player
// services for the preview, the page rig with an area, simulated devices in the node tree, and
// readers of what a device received.
#pragma once

#include "BoxGuard.h"
#include "../device/DevicePageRig.h"

#include "CSimDevice.h"
#include "playback/CStreamCtrlConcreteFactory.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAppConfigCtrl;

namespace devicecfg_test {

// One PTZ control (0xB02) a device received.
struct PtzCommand {
    unsigned int code;
    unsigned int param; // the preset number for 101 and 103
    unsigned int node;
    bool operator==(const PtzCommand& o) const { return code == o.code && param == o.param && node == o.node; }
};

class ChannelPageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A simulated device of that head kind (0 DVR, 2 IP camera, 3 Corvale recorder) in the
    // node tree, logged in; with clip its live streams carry a decodable picture. The tree
    // may be told another channel count than the device has (treeChannels).
    unsigned int AddDevice(int kind, int channels = 2, bool clip = false, int treeChannels = -1,
                           int sensors = 1);
    devsim::CSimDevice& Sim() { return *m_Sims.back(); }
    std::vector<unsigned int> Channels(unsigned int device);
    // Registers the page (not owned) under the command and sizes it.
    void Register(unsigned int cmd, const char* name, CFuncPageViewLayerWidget* page);
    void Click(QWidget* page, const char* name);
    std::vector<PtzCommand> PtzCommands();
    // The payloads of the saves (0x904) the device received, in order.
    std::vector<std::string> Saves();
    // Puts a section into the device's document as a save would.
    void Merge(const std::string& document);
    std::string Document();
    // The widget's window as the X server shows it (the live picture included, which a widget
    // grab misses), saved as name.png under QV_SHOT_DIR when set; the number of distinct
    // colours inside the widget's rectangle of the page; -1 when there is no screen to grab.
    static int ScreenShot(QWidget* window, QWidget* inside, const char* name);

    device_test::CPageRig m_Rig;
    CStreamCtrlConcreteFactory m_PlayFactory;
    CAppConfigCtrl* m_pCtrl = nullptr;
    unsigned int m_dwArea = 0;
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_Sims;
};

// Runs answer once on the first dialog of type T that becomes the active modal widget, from
// inside its event loop; the timer goes when it has run or when the watch is dropped.
template <class T> class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(T*)> answer)
        : m_Answer(std::move(answer))
        , m_Expect([this](QWidget* w) { return m_Timer.isActive() && qobject_cast<T*>(w); })
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_Timer.stop();
            ++answered;
            m_Answer(dialog);
        });
        m_Timer.start();
    }
    int answered = 0;

private:
    std::function<void(T*)> m_Answer;
    QTimer m_Timer;
    BoxGuard::Expect m_Expect;
};

} // namespace devicecfg_test
