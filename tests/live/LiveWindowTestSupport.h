// What the tests of the live view's windows share: the skinned application with the English
// texts, waiting with the event loop running, acting on pop-up menus, and program services
// that a test chooses.
#pragma once

#include "CLiveServices.h"
#include "LiveTestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QApplication;
class QWidget;

namespace live_test {

// The widget tests' application: offscreen, English texts, the skin style sheet.
QApplication* WindowTestApp();

// Runs the event loop until the condition holds (bounded only against hanging).
bool WaitForUI(const std::function<bool()>& condition, int limitMs = 30000);

// Runs `act` on the pop-up menu once the event loop has shown it.
void WhenPopupShown(const std::function<void(QWidget*)>& act);

// The text of a string id with %1 (and %2) filled in.
QString Tr(const char* id, const QString& first = QString(), const QString& second = QString());

// Program services as a test sets them.
class CTestServices : public CLiveServices
{
public:
    unsigned int GetCurrLoginUserID() override { return loginUser; }
    bool SupportFunPTZTrajectory(unsigned int channel) override { return track.count(channel) != 0; }
    bool SupportFunPTZOther(unsigned int channel) override { return other.count(channel) != 0; }
    QString GetStringByNodeType(unsigned int type) override
    {
        return QStringLiteral("type %1").arg(type);
    }

    unsigned int loginUser = 0;
    std::set<unsigned int> track;
    std::set<unsigned int> other;
};

// Recorders for the talk and broadcast windows: simulated ones that answer and ones nobody
// serves, the node tree and the device SDK, the talk audio road with a counting decode
// factory, a log recorder, program services and the stream tasks' events. A test may give the
// audio device manager the test microphone; without it this machine has none.
class CTalkWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Device ids: online recorders 1000, 1100, ...; offline ones 1900, 1901, ... Waits until
    // the online ones are connected.
    bool StartDevices(int online, int offline = 0);
    void UseTestMicrophone();
    unsigned int Online(int i) const { return 1000 + 100 * static_cast<unsigned int>(i); }
    unsigned int Offline(int i) const { return 1900 + static_cast<unsigned int>(i); }
    devsim::CSimDevice& Sim(int i) { return *m_sims[static_cast<size_t>(i)]; }
    // The device's name as the node tree holds it.
    static QString Name(unsigned int device);
    // Waits until the stream tasks have sent the event and the queued copies were delivered.
    bool WaitEventHandled(unsigned int code, size_t count);

    CLiveRig m_rig;
    CAudioRig m_audioRig;
    CCountingDecodeFactory m_factory;
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    std::unique_ptr<CTestMicrophone> m_microphone;
    CLogRecorder m_log;
    CTestServices m_services;
    CEventLog m_streamEvents;
};

} // namespace live_test
