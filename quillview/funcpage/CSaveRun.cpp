#include "CSaveRun.h"

#include "widgets/Vyre_MessageBox.h"

#include <QThread>
#include <QWidget>

namespace {

std::atomic<int> s_nAnswerLimitMs(CSaveRun::DEFAULT_ANSWER_LIMIT_MS);

} // namespace

CSaveRun::CSaveRun(QWidget* owner, const WaitBox& box)
    : QObject(nullptr), m_pMessageParent(owner), m_WaitBox(box), m_nSaveNumber(0),
      m_bRunning(false), m_bSending(false), m_bAnsweredWhileSending(false),
      m_nOwnAnswerLimitMs(-1)
{
    m_AnswerTimer.setSingleShot(true);
    connect(&m_AnswerTimer, &QTimer::timeout, this, [this] {
        if (!m_bRunning)
            return;
        CSaveOutcome outcome;
        outcome.result = CSaveOutcome::NO_ANSWER;
        Finish(outcome);
    });
}

CSaveRun::~CSaveRun()
{
    // Before the members go: an answer under way waits for this, a later one reaches nobody.
    m_Answer.Drop();
}

void CSaveRun::SetAnswerLimit(int ms) { s_nAnswerLimitMs = ms; }

int CSaveRun::AnswerLimit() { return s_nAnswerLimitMs; }

bool CSaveRun::Start(const QString& waitText, const Send& send, const Kind& kind)
{
    Abandon();
    const unsigned long number = ++m_nSaveNumber;
    m_Kind = kind;
    m_bRunning = true;
    m_bAnsweredWhileSending = false;
    m_Answer = CSaveAnswer([this, number](const CSaveOutcome& outcome) {
        // Runs under the answer's lock, which Drop takes: this run is alive here.
        if (QThread::currentThread() == thread() && m_bSending) {
            m_bAnsweredWhileSending = true;
            m_AnswerWhileSending = outcome;
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, number, outcome] { OnAnswer(number, outcome); }, Qt::QueuedConnection);
    });
    if (!waitText.isEmpty() && m_WaitBox.show)
        m_WaitBox.show(waitText);
    m_AnswerTimer.start(m_nOwnAnswerLimitMs >= 0 ? m_nOwnAnswerLimitMs : AnswerLimit());
    unsigned int error = 0;
    m_bSending = true;
    const bool sent = send(m_Answer, error);
    m_bSending = false;
    // A store that answered at once says best why it would not take the change.
    if (m_bAnsweredWhileSending) {
        Finish(m_AnswerWhileSending);
        return sent;
    }
    if (!sent) {
        CSaveOutcome outcome;
        outcome.result = CSaveOutcome::REFUSED;
        outcome.error = error;
        Finish(outcome);
        return false;
    }
    return true;
}

void CSaveRun::Abandon()
{
    m_Answer.Drop();
    m_bRunning = false;
    m_AnswerTimer.stop();
}

void CSaveRun::OnAnswer(unsigned long saveNumber, const CSaveOutcome& outcome)
{
    // An answer of a save that has ended already (the answer limit passed) is no answer.
    if (!m_bRunning || saveNumber != m_nSaveNumber)
        return;
    Finish(outcome);
}

void CSaveRun::Finish(const CSaveOutcome& outcome)
{
    const Kind kind = m_Kind;
    const unsigned long number = m_nSaveNumber;
    Abandon();
    if (kind.hidesWaitBox && m_WaitBox.hide)
        m_WaitBox.hide();
    if (kind.log)
        kind.log(outcome);
    if (outcome.Answered())
        emit Answered(number, outcome.Stored());
    if (!outcome.Stored() && kind.failureText) {
        const QString text = kind.failureText(outcome);
        if (!text.isEmpty())
            Vyre_MessageBox::Error(text, m_pMessageParent);
    }
    // The owner may go within the end: nothing of this run is touched afterwards.
    if (kind.end)
        kind.end(outcome);
}
