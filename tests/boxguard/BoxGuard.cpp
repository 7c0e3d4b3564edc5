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

// A dialog shown and not hidden since, and the run of its loop that was judged last.
struct Shown {
    QPointer<QDialog> box;
    QPointer<QEventLoop> judgedLoop;
    int taker = 0; // the claim that holds it; 0 when the guard closed it or it was answered
    bool answered = false;
    int offeredBefore = 0; // an answered box was offered to the claims made before this one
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

QEventLoop* LoopOf(QDialog* dialog)
{
    return static_cast<QDialogPrivate*>(QObjectPrivate::get(dialog))->eventLoop.data();
}

bool ClaimLives(int id)
{
    const auto& claims = Guarded().claims;
    return std::any_of(claims.begin(), claims.end(), [id](const Claim& c) { return c.id == id; });
}

// Whether the dialog runs a loop that was not judged yet, or whose taker ended.
bool Unjudged(const Shown& shown)
{
    if (!shown.box || !shown.box->isVisible())
        return false;
    QEventLoop* loop = LoopOf(shown.box);
    if (!loop)
        return false; // no loop of its own
    if (shown.judgedLoop != loop)
        return true;
    if (shown.answered)
        return Guarded().nextClaim > shown.offeredBefore;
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
    static BoxGuard* guard = nullptr;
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
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    // Every dialog, modal or not: exec() on one shown without modality makes it modal in place.
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    auto& shown = Guarded().shown;
    if (std::none_of(shown.begin(), shown.end(), [dialog](const Shown& s) { return s.box == dialog; }))
        shown.push_back({dialog, nullptr, 0, false, 0});
    return false;
}

void BoxGuard::Look()
{
    State& state = Guarded();
    auto& shown = state.shown;
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const Shown& s) { return !s.box || !s.box->isVisible(); }),
                shown.end());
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
        // An answered box whose answer goes on is only offered; no claim taking it is no fault.
        const bool answered = it->judgedLoop == LoopOf(box) && it->answered;
        it->judgedLoop = LoopOf(box);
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
        if (taker || answered || !box)
            continue;
        const QString texts = TextsOf(box);
        state.closed << texts;
        ADD_FAILURE() << "A box that the test did not expect opened, and nobody answered it: "
                      << texts.toStdString();
        box->reject();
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
