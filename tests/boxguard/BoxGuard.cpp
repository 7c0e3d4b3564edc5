#include "BoxGuard.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Whether a dialog's own loop runs, and which: Qt keeps it only in the dialog's private part.
#include <QtWidgets/private/qdialog_p.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Claim {
    int id;
    std::function<bool(QWidget*)> claims;
};

// A dialog shown and not hidden since (or one the platform shows, while it lives), and the run
// of its loop that was judged last.
struct Shown {
    QPointer<QDialog> box;
    QPointer<QObject> judgedRun;
    int taker = 0; // the claim that holds it; 0 when the guard closed it or it was answered
    bool answered = false;
    int offeredBefore = 0; // an answered box was offered to the claims made before this one
    QElapsedTimer answeredFor; // since its last answer
};

// GUI thread only, as the widgets it looks at.
struct State {
    std::vector<Claim> claims;
    int nextClaim = 1;
    QStringList closed; // the texts of the boxes closed so far
    std::vector<Shown> shown;
    bool judgementPosted = false;
};

State& Guarded()
{
    static State state;
    return state;
}

BoxGuard* g_pGuard = nullptr;

int& AnswerLimitMs()
{
    static int limit = 60000;
    return limit;
}

QDialogPrivate* PrivateOf(QDialog* dialog)
{
    return static_cast<QDialogPrivate*>(QObjectPrivate::get(dialog));
}

// The dialog is shown by the platform (a desktop's theme), not as a window of the program's.
bool ShownByPlatform(QDialog* dialog)
{
    return PrivateOf(dialog)->nativeDialogInUse;
}

// The run of the dialog's modal loop: the loop of its exec(), or, for a dialog that the platform
// shows, the platform's helper, whose own loop runs the exec(); null when none runs.
QObject* RunOf(QDialog* dialog)
{
    QDialogPrivate* d = PrivateOf(dialog);
    if (QEventLoop* loop = d->eventLoop.data())
        return dialog->isVisible() ? loop : nullptr;
    // Such a dialog keeps no loop where Qt keeps its own, and whether it runs one (exec) or none
    // (open) shows nowhere: while it is modal and shown it is taken to run one, as no test drives a
    // window of the platform's. Shown, it is a window of the program's that is not on the screen
    // (file and colour dialogs) or no window at all (message boxes).
    if (d->nativeDialogInUse && dialog->isModal()
        && (dialog->isVisible() || !dialog->testAttribute(Qt::WA_DontShowOnScreen)))
        return d->platformHelper();
    return nullptr;
}

// Ends the dialog's run: its own reject() first, which lets a dialog undo what it started (a
// talk dialog stops its streams), then, while its loop still runs, done(), which ends every
// dialog, also one whose reject() does nothing. The platform's helper of a dialog it shows hears
// the platform's Cancel as well, so that its own loop returns (done() only hides the platform's
// window); the dialog, which has its result already, does not hear it again.
void End(QDialog* box)
{
    QDialogPrivate* d = PrivateOf(box);
    const QPointer<QPlatformDialogHelper> helper = d->nativeDialogInUse ? d->platformHelper() : nullptr;
    const QPointer<QDialog> dialog(box);
    box->reject();
    if (dialog && RunOf(dialog))
        dialog->done(QDialog::Rejected);
    if (!helper)
        return;
    const bool heard = dialog && QObject::disconnect(helper, SIGNAL(reject()), dialog, SLOT(reject()));
    emit helper->reject();
    if (heard && helper && dialog)
        QObject::connect(helper, SIGNAL(reject()), dialog, SLOT(reject()));
}

bool ClaimLives(int id)
{
    const auto& claims = Guarded().claims;
    return std::any_of(claims.begin(), claims.end(), [id](const Claim& c) { return c.id == id; });
}

bool AnswerHadItsTime(const Shown& shown)
{
    return shown.answeredFor.isValid() && shown.answeredFor.elapsed() >= AnswerLimitMs();
}

// Whether the dialog runs a loop that was not judged yet, or whose taker ended, or whose answer
// left it open (for the claims made since, and for all once the answer has had its time).
bool Unjudged(const Shown& shown)
{
    if (!shown.box)
        return false;
    QObject* run = RunOf(shown.box);
    if (!run)
        return false; // no loop of its own
    if (shown.judgedRun != run)
        return true;
    if (shown.answered)
        return Guarded().nextClaim > shown.offeredBefore || AnswerHadItsTime(shown);
    return shown.taker != 0 && !ClaimLives(shown.taker);
}

// The claim that takes the box, 0 when none does.
int Offer(QWidget* box)
{
    // A copy: a claim may end another while it is asked.
    const std::vector<Claim> claims = Guarded().claims;
    for (const Claim& c : claims)
        if (ClaimLives(c.id) && c.claims(box))
            return c.id;
    return 0;
}

} // namespace

// Every program that links the guard has it from the start of its application on; the build names
// this symbol to the linker, so that it takes the guard whether or not the program calls it.
namespace {
void InstallGuard() { BoxGuard::Install(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallGuard)
extern "C" void qv_box_guard_linked() {}

void BoxGuard::Install()
{
    BoxGuard*& guard = g_pGuard;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new BoxGuard;
    guard->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
    // A loop that starts passes through its dispatcher before it delivers anything: the dialog
    // it belongs to is found there, whatever lies over it by the time its events run.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(guard->thread());
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, guard, [] { guard->Look(); });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, guard, [] { guard->Look(); });
}

BoxGuard::Wait::Wait() : m_Closed(Guarded().closed.size())
{
    Install();
}

bool BoxGuard::Wait::Ended() const
{
    return Guarded().closed.size() != m_Closed;
}

BoxGuard::Expect::Expect(std::function<bool(QWidget*)> claims) : m_Id(Guarded().nextClaim++)
{
    Guarded().claims.push_back({m_Id, std::move(claims)});
}

BoxGuard::Expect::~Expect()
{
    auto& claims = Guarded().claims;
    claims.erase(std::remove_if(claims.begin(), claims.end(), [this](const Claim& c) { return c.id == m_Id; }),
                 claims.end());
}

void BoxGuard::Answered(QWidget* box)
{
    auto& shown = Guarded().shown;
    auto it = std::find_if(shown.begin(), shown.end(), [box](const Shown& s) { return box && s.box == box; });
    if (it == shown.end())
        return;
    it->taker = 0;
    it->answered = true;
    it->offeredBefore = 0;
    it->answeredFor.start();
    // Looked at again once the answer has had its time, also when nothing else wakes the loop.
    if (g_pGuard)
        QTimer::singleShot(AnswerLimitMs() + 1, Qt::PreciseTimer, g_pGuard, [] { g_pGuard->Look(); });
}

int BoxGuard::SetAnswerLimit(int ms)
{
    const int before = AnswerLimitMs();
    AnswerLimitMs() = ms;
    return before;
}

QString BoxGuard::LastBoxText()
{
    return Guarded().closed.isEmpty() ? QString() : Guarded().closed.last();
}

QStringList BoxGuard::ClosedBoxTexts()
{
    return Guarded().closed;
}

QString BoxGuard::TextsOf(QWidget* box)
{
    QStringList texts;
    if (!box->windowTitle().isEmpty())
        texts << box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisibleTo(box) && !label->text().isEmpty())
            texts << label->text();
    if (texts.isEmpty())
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(box) && !button->text().isEmpty())
                texts << button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()),
                                           texts.join(QLatin1Char('|')));
}

bool BoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, or, for a dialog that the platform shows (which never shows as a window of the
    // program's), polished: the posted polish reaches it inside the platform's loop.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Polish) || !watched->isWidgetType())
        return false;
    // Every dialog, modal or not: exec() on one shown without modality makes it modal in place.
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    auto& shown = Guarded().shown;
    if (std::none_of(shown.begin(), shown.end(), [dialog](const Shown& s) { return s.box == dialog; })) {
        Shown found;
        found.box = dialog;
        shown.push_back(found);
    }
    return false;
}

void BoxGuard::Look()
{
    State& state = Guarded();
    auto& shown = state.shown;
    // One that the platform shows stays while it lives: it may run again without a new polish.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const Shown& s) {
                                   return !s.box || (!s.box->isVisible() && !ShownByPlatform(s.box));
                               }),
                shown.end());
    // Between its runs a dialog starts afresh (the platform's helper stays the same object).
    for (Shown& s : shown)
        if (!RunOf(s.box)) {
            s.judgedRun = nullptr;
            s.taker = 0;
            s.answered = false;
        }
    if (state.judgementPosted || std::none_of(shown.begin(), shown.end(), Unjudged))
        return;
    // Judged once what was posted before the loop started has run: an answer posted before the
    // box opened comes first.
    state.judgementPosted = true;
    QMetaObject::invokeMethod(this, [this] { Judge(); }, Qt::QueuedConnection);
}

void BoxGuard::Judge()
{
    State& state = Guarded();
    state.judgementPosted = false;
    std::vector<QPointer<QDialog>> boxes;
    for (const Shown& s : state.shown)
        boxes.push_back(s.box);
    for (const QPointer<QDialog>& box : boxes) {
        // Found again each time: claims and closes may change the list.
        auto it = std::find_if(state.shown.begin(), state.shown.end(),
                               [&box](const Shown& s) { return box && s.box == box; });
        if (it == state.shown.end() || !Unjudged(*it))
            continue;
        // An answered box whose answer goes on is only offered; no claim taking it is no fault
        // until the answer has had its time.
        QObject* run = RunOf(box);
        const bool answered = it->judgedRun == run && it->answered;
        const bool answerGoesOn = answered && !AnswerHadItsTime(*it);
        it->judgedRun = run;
        it->taker = 0;
        it->answered = answered;
        it->offeredBefore = state.nextClaim;
        const int taker = Offer(box);
        it = std::find_if(state.shown.begin(), state.shown.end(),
                          [&box](const Shown& s) { return box && s.box == box; });
        if (it != state.shown.end() && taker) {
            it->taker = taker;
            it->answered = false;
        }
        if (taker || answerGoesOn || !box)
            continue;
        const QString texts = TextsOf(box);
        state.closed << texts;
        if (answered)
            ADD_FAILURE() << "A box that the test answered stayed open, and nobody answered it again: "
                          << texts.toStdString();
        else
            ADD_FAILURE() << "A box that the test did not expect opened, and nobody answered it: "
                          << texts.toStdString();
        End(box);
    }
}

bool WaitGuarded(const std::function<bool()>& done, int limitMs, int stepMs)
{
    const BoxGuard::Wait wait;
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (wait.Ended())
            return false;
        if (clock.elapsed() > limitMs)
            return done();
        QTest::qWait(stepMs);
    }
    return true;
}
