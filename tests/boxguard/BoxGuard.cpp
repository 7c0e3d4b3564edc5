#include "BoxGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Claim {
    int id;
    std::function<bool(QWidget*)> claims;
};

// GUI thread only, as the widgets it looks at.
struct State {
    std::vector<Claim> claims;
    int nextClaim = 1;
    QStringList closed; // the texts of the boxes closed so far
};

State& Guarded()
{
    static State state;
    return state;
}

bool Claimed(QWidget* box)
{
    // A copy: an answer may end an Expect while it is asked.
    const std::vector<Claim> claims = Guarded().claims;
    for (const Claim& c : claims)
        if (c.claims(box))
            return true;
    return false;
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

void BoxGuard::ExpectFor(QObject* owner, std::function<bool(QWidget*)> claims)
{
    auto* expect = new Expect(std::move(claims));
    QObject::connect(owner, &QObject::destroyed, [expect] { delete expect; });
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
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || !widget->isModal())
        return false;
    // exec() shows the box before its loop runs: look once posted calls run again, which is inside
    // the box's own loop where it has one, one level above the show.
    const QPointer<QWidget> box(widget);
    const int level = QThread::currentThread()->loopLevel();
    QMetaObject::invokeMethod(this, [this, box, level] { Check(box, level); }, Qt::QueuedConnection);
    return false;
}

void BoxGuard::Check(const QPointer<QWidget>& box, int level)
{
    if (!box || !box->isVisible() || !box->isModal())
        return; // answered already, or no longer modal
    // A box whose own loop runs is the top modal window; one under it (a wait box shown right
    // before another box opened) or one without a loop above its show blocks nothing: what the
    // test does next sees it.
    if (QThread::currentThread()->loopLevel() <= level || QApplication::activeModalWidget() != box)
        return;
    if (Claimed(box))
        return;
    const QString texts = TextsOf(box);
    Guarded().closed << texts;
    ADD_FAILURE() << "A box that the test did not expect opened, and nobody answered it: "
                  << texts.toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(box.data()))
        dialog->reject();
    else
        box->close();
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
