#include "CSaveRun.h"

#include "widgets/Vyre_MessageBox.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

std::atomic<int> s_nAnswerLimitMs(CSaveRun::DEFAULT_ANSWER_LIMIT_MS);

} // namespace

CSaveRun::CSaveRun(QWidget* owner, const WaitBox& box)
    : QObject(nullptr), m_pMessageParent(owner), m_WaitBox(box), m_nSaveNumber(0), m_nSending(0),
      m_bAnsweredWhileSending(false), m_nOwnAnswerLimitMs(-1)
{
}

CSaveRun::~CSaveRun()
{
    // Before the members go: an answer under way waits for this, a later one reaches nobody.
    Abandon();
}

void CSaveRun::SetAnswerLimit(int ms) { s_nAnswerLimitMs = ms; }

int CSaveRun::AnswerLimit() { return s_nAnswerLimitMs; }

bool CSaveRun::Start(const QString& waitText, const Send& send, const Kind& kind)
{
    const unsigned long number = ++m_nSaveNumber;
    m_bAnsweredWhileSending = false;
    const CSaveAnswer answer([this, number](const CSaveOutcome& outcome) {
        // Runs under the answer's lock, which Drop takes: this run is alive here.
        if (QThread::currentThread() == thread() && m_nSending == number) {
            m_bAnsweredWhileSending = true;
            m_AnswerWhileSending = outcome;
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, number, outcome] { Finish(number, outcome); }, Qt::QueuedConnection);
    });
    m_Saves[number] = Running{kind, answer};
    if (!waitText.isEmpty() && m_WaitBox.show)
        m_WaitBox.show(waitText);
    // An answer that comes after this ends nothing: the save has ended with no answer.
    const int limit = std::max(m_nOwnAnswerLimitMs >= 0 ? m_nOwnAnswerLimitMs : AnswerLimit(),
                               kind.storeWaitMs);
    QTimer::singleShot(limit, this, [this, number] {
        CSaveOutcome outcome;
        outcome.result = CSaveOutcome::NO_ANSWER;
        Finish(number, outcome);
    });
    unsigned int error = 0;
    m_nSending = number;
    const bool sent = send(answer, error);
    m_nSending = 0;
    // A store that answered at once says best why it would not take the change.
    if (m_bAnsweredWhileSending) {
        Finish(number, m_AnswerWhileSending);
        return sent;
    }
    if (!sent) {
        CSaveOutcome outcome;
        outcome.result = CSaveOutcome::REFUSED;
        outcome.error = error;
        Finish(number, outcome);
        return false;
    }
    return true;
}

void CSaveRun::Abandon()
{
    for (auto& save : m_Saves)
        save.second.answer.Drop();
    m_Saves.clear();
}

void CSaveRun::Finish(unsigned long saveNumber, const CSaveOutcome outcome)
{
    // A save that has ended already (its answer limit passed, or it was abandoned) ends no more.
    auto it = m_Saves.find(saveNumber);
    if (it == m_Saves.end())
        return;
    const Kind kind = it->second.kind;
    it->second.answer.Drop();
    m_Saves.erase(it);
    if (kind.hidesWaitBox && m_WaitBox.hide)
        m_WaitBox.hide();
    if (kind.log)
        kind.log(outcome);
    // The owner, and this run with it, may go while the message is open (the box runs an event
    // loop) or in a receiver of the answer: nothing of either is touched once they have.
    const QPointer<CSaveRun> alive(this);
    if (outcome.Answered())
        emit Answered(saveNumber, outcome.Stored());
    if (!alive)
        return;
    if (!outcome.Stored() && kind.failureText) {
        const QString text = kind.failureText(outcome);
        if (!text.isEmpty())
            Vyre_MessageBox::Error(text, m_pMessageParent);
        if (!alive)
            return;
    }
    // The owner may go within the end: nothing of this run is touched afterwards.
    if (kind.end)
        kind.end(outcome);
}
