/*
 * Gives window tests their application, waits that keep the event loop running, access to pop-up
 * menus, resource texts and a fixture around simulated recorders. SetUp prepares the application
 * and the notice timing; StartDevices starts the simulators first, because the rig needs their
 * ports, and then waits for the connections. TearDown removes the observer, stops the audio and
 * the rig, and stops the simulators after their clients. WaitEventHandled links the stream tasks
 * to the windows by running the event loop once the event has arrived.
 */
#include "LiveWindowTestSupport.h"

#include "BoxGuard.h"

#include "WidgetTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CSimSession.h"
#include "Courier.h"
#include "widgets/AlertMessageBox.h"

#include <Lexa.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace live_test {

QApplication* WindowTestApp()
{
    return widgetTestApp();
}

bool WaitForUI(const std::function<bool()>& condition, int limitMs)
{
    return WaitGuarded(condition, limitMs);
}

void WhenPopupShown(const std::function<void(QWidget*)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Polling every 5 ms lets a test arm this before a menu call that blocks in its own event
    // loop. The timer has no parent: it deletes itself after the first visible pop-up and goes on
    // polling until then.
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !popup->isVisible())
            return;
        // Stopped before act runs, since act may run the event loop and would otherwise be entered
        // again.
        timer->stop();
        timer->deleteLater();
        act(popup);
    });
    timer->start();
}

QString Tr(const char* id, const QString& first, const QString& second)
{
    QString text = LANGUAGE_SRC_GetResourceString(id);
    // Null, not empty, means no argument. The two-text arg fills both places in one pass, so a %2
    // inside the first text stays.
    if (!second.isNull())
        return text.arg(first, second);
    if (!first.isNull())
        return text.replace(QLatin1String("%1"), first);
    return text;
}

void CTalkWindowFixture::SetUp()
{
    WindowTestApp();
    // A notice stays until the test has read it, however slowly the test runs; the pop-up is
    // closed as the test ends, so that it never outlives one.
    AlertMessageBox::setTiming(600000, 1);
    AlertMessageBox::clear();
}

void CTalkWindowFixture::TearDown()
{
    if (CAppLiveAndTalkbackStreamCtrl::HasInstance())
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->DeleteObserver(&m_streamEvents);
    m_audioRig.Stop();
    m_rig.Shutdown();
    m_audioRig.Release();
    m_microphone.reset();
    for (auto& sim : m_sims)
        sim->Stop();
    if (AlertMessageBox* notice = AlertMessageBox::instance())
        notice->slot_close();
}

bool CTalkWindowFixture::StartDevices(int online, int offline)
{
    std::vector<Recorder> recorders;
    for (int i = 0; i < online; ++i) {
        m_sims.push_back(StartSim(1));
        if (!m_sims.back())
            return false;
        Recorder r;
        r.nodeID = Online(i);
        r.port = m_sims.back()->GetPort();
        recorders.push_back(r);
    }
    for (int i = 0; i < offline; ++i) {
        Recorder r;
        r.nodeID = Offline(i);
        recorders.push_back(r);
    }
    if (!m_rig.Start(recorders) || !m_audioRig.Start(&m_factory))
        return false;
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(&m_streamEvents);
    for (int i = 0; i < online; ++i)
        if (!WaitFor([&] { return COURIER_GetConnectState(Online(i)) != 0; }))
            return false;
    return true;
}

void CTalkWindowFixture::UseTestMicrophone()
{
    m_microphone.reset(new CTestMicrophone);
}

QString CTalkWindowFixture::Name(unsigned int device)
{
    return QStringLiteral("recorder %1").arg(device);
}

bool CTalkWindowFixture::WaitEventHandled(unsigned int code, size_t count)
{
    if (!m_streamEvents.WaitCount(code, count))
        return false;
    // The windows queued their copies while the event was delivered.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

} // namespace live_test
