#include "CDeviceSaveTarget.h"

#include "CAppConfigCtrl.h"
#include "shell/CHelperBase.h"

#include "Courier.h"
#include "Pylon.h"

#include <QByteArray>
#include <QDateTime>
#include <QThreadPool>

namespace {

// Beyond the transport's own wait: its reader looks at expired commands every 200 ms, and the
// SDK's worker reports the end after that.
const int kEndMarginMs = 5000;

} // namespace

CDeviceSaveTarget::Sending CDeviceSaveTarget::Sending::Now(unsigned int node)
{
    Sending sending;
    sending.node = node;
    sending.connected = COURIER_GetConnectState(node) != 0;
    sending.at = std::chrono::steady_clock::now();
    sending.waitMs = COURIER_GetCommandWaitLimit();
    return sending;
}

signed char CDeviceSaveTarget::LogFlag(const CSaveOutcome& outcome)
{
    if (outcome.Stored())
        return CHelperBase::LOG_SUCCEEDED;
    return outcome.result == CSaveOutcome::NO_ANSWER ? CHelperBase::LOG_OUTCOME_NOT_KNOWN
                                                     : CHelperBase::LOG_FAILED;
}

// The transport fails a command it made no answer of in two ways: when the connection ends
// before the answer (the no-connection code, and the device is no longer connected), and when
// its wait for the answer runs out (a failure without a reply, once that wait has passed).
void CDeviceSaveTarget::GiveEnd(const CSaveAnswer& answer, const Sending& sending, bool stored,
                                unsigned int error)
{
    if (!stored && sending.connected) {
        const bool cutOff =
            error == PYLON_ERR_NO_CONNECTION && COURIER_GetConnectState(sending.node) == 0;
        const bool waitedOut = error == PYLON_ERR_COMMAND_FAILED &&
                               std::chrono::steady_clock::now() - sending.at >=
                                   std::chrono::milliseconds(sending.waitMs);
        if (cutOff || waitedOut) {
            answer.GiveNoAnswer(error);
            return;
        }
    }
    answer.Give(stored, error);
}

CDeviceSaveTarget::CDeviceSaveTarget(CAppConfigCtrl& controller)
    : m_Controller(controller), m_pClockSets(std::make_shared<ClockSets>())
{
    m_Controller.CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
}

CDeviceSaveTarget::~CDeviceSaveTarget()
{
    // Before the members go: a notice under way ends first, later ones reach nobody.
    DetachFromAll();
}

bool CDeviceSaveTarget::SaveDocument(unsigned int node, const QByteArray& document,
                                     const CSaveAnswer& answer, unsigned int& error)
{
    // An empty text is no document read from the device: nothing is sent.
    if (document.isEmpty())
        return false;
    // The controller takes the text with its terminating zero.
    const unsigned int task =
        m_Controller.SaveConfig(node, document.constData(), document.size() + 1);
    if (task == 0) {
        error = m_Controller.LastError();
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Saves[task] = Sent{answer, Sending::Now(node)};
    }
    // Filed before the task runs, so its result cannot come first.
    m_Controller.ExecuteTask(task);
    return true;
}

bool CDeviceSaveTarget::SetTime(unsigned int node, const QDateTime& time,
                                const CSaveAnswer& answer, unsigned int&)
{
    const CAppConfigCtrl::Sdk sdk = m_Controller.GetSdk();
    const std::shared_ptr<ClockSets> sets = m_pClockSets;
    {
        std::lock_guard<std::mutex> guard(sets->lock);
        ++sets->running;
    }
    const QDate d = time.date();
    const QTime t = time.time();
    QThreadPool::globalInstance()->start([sdk, sets, node, d, t, answer] {
        const Sending sending = Sending::Now(node);
        const bool set = sdk.SetDevTime(
            node, static_cast<unsigned short>(d.year()), static_cast<unsigned short>(d.month()),
            static_cast<unsigned short>(d.day()), static_cast<unsigned short>(t.hour()),
            static_cast<unsigned short>(t.minute()), static_cast<unsigned short>(t.second()));
        // The SDK's reason is the one left on this thread.
        GiveEnd(answer, sending, set, (set || !sdk.LastError) ? 0 : sdk.LastError());
        std::lock_guard<std::mutex> guard(sets->lock);
        if (--sets->running == 0)
            sets->ended.notify_all();
    });
    return true;
}

int CDeviceSaveTarget::AnswerWaitMs() const
{
    return static_cast<int>(COURIER_GetCommandWaitLimit()) + kEndMarginMs;
}

void CDeviceSaveTarget::WaitForClockSets()
{
    std::unique_lock<std::mutex> guard(m_pClockSets->lock);
    m_pClockSets->ended.wait(guard, [this] { return m_pClockSets->running == 0; });
}

void CDeviceSaveTarget::Update(MV_INTERACTION_DEF::event_notify_param event,
                               CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if (event.dwEvent != CAppConfigCtrl::EVENT_SAVE_CONFIG_OK &&
        event.dwEvent != CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL)
        return;
    Sent sent;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Saves.find(static_cast<unsigned int>(event.ullParam1));
        if (it == m_Saves.end())
            return;
        sent = it->second;
        m_Saves.erase(it);
    }
    GiveEnd(sent.answer, sent.sending, event.dwEvent == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK,
            static_cast<unsigned int>(event.ullParam2));
}
