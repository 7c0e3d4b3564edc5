// Keeps a test from hanging on a modal box that it did not expect.
//
// A dialog run with exec() runs an event loop of its own over whatever the test was doing (a wait,
// a click, processEvents), which then checks nothing until somebody answers the box: a box the
// test did not expect held the test until ctest's time limit. So every dialog loop that runs is
// judged, whatever window lies over it when it starts: a claim (a BoxGuard::Expect, a BoxAnswerer)
// takes the box, or the box fails the test with its texts and is ended with its result (done(),
// which ends every dialog, also one whose reject() does nothing), so that its loop returns; a wait
// that holds a BoxGuard::Wait then ends at once, failed. A box whose taker ends before it answered
// the box is judged again; a box answered and left open is offered to the claims made later (a
// second answer to a login refused once), and judged again once its answer has had its time (a
// minute; the work of an answer, a worker's check, may close it meanwhile). A dialog that the
// platform shows (a desktop theme's file dialog or message box) runs the loop of the platform's
// helper, not one of its own: it is judged while it is modal and shown, and its helper hears the
// platform's Cancel when the guard ends it. A modal window that runs no loop of its own (the
// program's wait box, a page opened with open() or show()) blocks nothing and is never judged,
// whatever other loop runs while it is up: the test's wait sees it.
//
// The guard watches every dialog of the program that links it, from the application's
// construction on. An answer posted before the box opens (QTimer::singleShot(0)) comes before the
// guard judges and needs no claim.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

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

    // Takes the boxes `claims` says yes to, while it lives. A box is offered to the claims in the
    // order they were made, once each time its loop starts (again when its taker ends first).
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

    // Tells that the taker of the box has answered it: left open (its answer goes on), it is
    // offered again to the claims made since, and no longer judged.
    static void Answered(QWidget* box);
    // How long a box may stay open after its answer with no claim taking it again, in ms; the
    // limit before. A minute unless a test of the guard sets less.
    static int SetAnswerLimit(int ms);

    // The texts of the last box the guard closed (its class, title and labels); empty when none.
    static QString LastBoxText();
    // The texts of every box the guard closed, in order.
    static QStringList ClosedBoxTexts();
    // The texts a box shows, as LastBoxText gives them.
    static QString TextsOf(QWidget* box);

    // Watches the application's dialogs; done when the application is made.
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxGuard() = default;
    // Runs on every pass of the GUI thread's event loops, nested ones included: finds the dialogs
    // whose loop runs and that no live claim holds, and posts their judgement.
    void Look();
    void Judge();
};

// Runs the event loop, `stepMs` at a time, until `done` holds, `limitMs` has passed, or a box
// nobody expected was closed; returns `done()` (false when such a box ended it).
bool WaitGuarded(const std::function<bool()>& done, int limitMs, int stepMs = 5);
