// Keeps a test from hanging on a modal box that it did not expect.
//
// A box opened with exec() runs an event loop of its own on top of whatever the test was doing (a
// wait, a click, processEvents), which then checks nothing until somebody answers the box: a box
// the test did not expect held the test until ctest's time limit. So a modal window whose own
// event loop runs and that no BoxGuard::Expect claims fails the test with the box's texts and is
// closed (rejected), so that its loop returns; a wait that holds a BoxGuard::Wait then ends at once,
// failed. A modal window shown without a loop of its own (the program's wait box, a page opened
// with show()) blocks nothing and is left alone: the test's wait sees it.
//
// The guard watches every modal window of the program that links it, from the application's
// construction on. The answerers of the test support (whenModalShown, whenMessageBoxShown, the box
// watches) arm an Expect for as long as they wait for their box; a test that answers a box its own
// way from a timer arms one too (an answer posted before the box opens, QTimer::singleShot(0),
// comes first and needs none).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class BoxGuard : public QObject
{
public:
    // A wait that runs the event loop. Ended() tells whether a box nobody expected was closed
    // since it began.
    class Wait
    {
    public:
        Wait();
        bool Ended() const;

    private:
        int m_Closed;
    };

    // Claims the modal boxes `claims` says yes to, for as long as it lives.
    class Expect
    {
    public:
        explicit Expect(std::function<bool(QWidget*)> claims);
        ~Expect();
        Expect(const Expect&) = delete;
        Expect& operator=(const Expect&) = delete;

    private:
        int m_Id;
    };

    // An Expect that lives as long as `owner` (the timer of an answer that polls for its box).
    static void ExpectFor(QObject* owner, std::function<bool(QWidget*)> claims);

    // The texts of the last box the guard closed (its class, title and labels); empty when none.
    static QString LastBoxText();
    // The texts of every box the guard closed, in order.
    static QStringList ClosedBoxTexts();
    // The texts a box shows, as LastBoxText gives them.
    static QString TextsOf(QWidget* box);

    // Watches the application's windows; done when the application is made.
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxGuard() = default;
    void Check(const QPointer<QWidget>& box, int level);
};

// Runs the event loop, `stepMs` at a time, until `done` holds, `limitMs` has passed, or a box
// nobody expected was closed; returns `done()` (false when such a box ended it).
bool WaitGuarded(const std::function<bool()>& done, int limitMs, int stepMs = 5);
