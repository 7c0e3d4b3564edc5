// The guard of the waits: every dialog loop that runs is judged, whatever lies over it: a box that
// nobody expects fails the test with its texts and ends the wait at once, also one whose reject()
// does nothing, one that its answer left open and one that the platform runs; a box the test
// expects, a modal window without a loop of its own and a wait whose condition comes true are left
// alone. The answerer takes the boxes of its class and ends with its test.
#include "BoxAnswerer.h"
#include "BoxGuard.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// A desktop's theme, whose dialogs the platform shows and runs (their loop is its helper's).
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

QApplication* App()
{
    static int argc = 1;
    static char name[] = "box_guard_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// A wait long enough that only a box can end it early, as the program's tests wait.
const int kLimitMs = 120000;

// A box as the program opens one: exec() from an event the wait's loop delivers.
struct ExecBox {
    explicit ExecBox(const QString& text)
    {
        QTimer::singleShot(0, [this, text] {
            QDialog box;
            box.setWindowTitle(QStringLiteral("Error"));
            new QLabel(text, &box);
            dialog = &box;
            result = box.exec();
            returned = true;
        });
    }
    QPointer<QDialog> dialog;
    int result = -1;
    bool returned = false;
};

struct Outcome {
    bool waited = false;
    std::vector<std::string> failures;
};

Outcome WaitCollecting(const std::function<bool()>& done)
{
    Outcome outcome;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        outcome.waited = WaitGuarded(done, kLimitMs);
    }
    for (int i = 0; i < results.size(); ++i)
        outcome.failures.push_back(results.GetTestPartResult(i).message());
    return outcome;
}

// A row's last resort against a guard that missed the box: two passes of the event loop after it
// is armed, a box still open is closed, with a failure of the row's own (which names no box text),
// so that the row ends instead of holding until ctest's limit.
void CloseIfStillOpen(const QPointer<QDialog>& box)
{
    QTimer::singleShot(0, [box] {
        QTimer::singleShot(0, [box] {
            if (!box || !box->isVisible())
                return;
            ADD_FAILURE() << "the guard left a box open whose loop ran";
            box->done(QDialog::Rejected);
        });
    });
}

// A row's last resort where the guard is to end a loop that outlives two passes on its way (an
// answer that left its box open, a dialog that ignores reject()): a box still open after a
// generous time is ended, with a failure of the row's own, so that the row does not hang.
const int kLastResortMs = 30000;
void EndIfStillOpen(const QPointer<QDialog>& box)
{
    QTimer::singleShot(kLastResortMs, box, [box] {
        if (!box || !box->isVisible())
            return;
        ADD_FAILURE() << "the guard left a box open whose loop ran";
        box->done(QDialog::Rejected);
    });
}

// As the program's screen lock: its reject() does nothing, only its answer ends it.
class RefusesReject : public QDialog
{
public:
    void reject() override { ++rejects; }
    int rejects = 0;
};

// A dialog whose reject() undoes what it started (a talk dialog stops its streams) before it
// closes.
class UndoesOnReject : public QDialog
{
public:
    void reject() override
    {
        undone = true;
        QDialog::reject();
    }
    bool undone = false;
};

// A dialog that the platform shows and runs, as a desktop's theme does it: not a window of the
// program's, and exec() runs the helper's own loop until the platform answers (accept, reject),
// as a window-modal dialog of a desktop's theme does. The row's last resort ends the loop after a
// generous time, with a failure of its own.
template <class Helper>
class PlatformDialog : public Helper
{
public:
    void exec() override
    {
        QEventLoop loop;
        QObject::connect(this, &QPlatformDialogHelper::accept, &loop, &QEventLoop::quit);
        QObject::connect(this, &QPlatformDialogHelper::reject, &loop, &QEventLoop::quit);
        QTimer::singleShot(kLastResortMs, &loop, [this, &loop] {
            if (!loop.isRunning())
                return;
            ADD_FAILURE() << "the guard left a box open whose loop ran";
            emit this->reject();
        });
        loop.exec();
    }
    bool show(Qt::WindowFlags, Qt::WindowModality, QWindow*) override { return true; }
    void hide() override {}
};

class PlatformFileDialog : public PlatformDialog<QPlatformFileDialogHelper>
{
public:
    bool defaultNameFilterDisables() const override { return false; }
    void setDirectory(const QUrl& directory) override { m_Directory = directory; }
    QUrl directory() const override { return m_Directory; }
    void selectFile(const QUrl&) override {}
    QList<QUrl> selectedFiles() const override { return {}; }
    void setFilter() override {}
    void selectNameFilter(const QString&) override {}
    QString selectedNameFilter() const override { return QString(); }

private:
    QUrl m_Directory;
};

// While it lives, the application's theme shows message boxes and file dialogs through the
// platform; everything else it asks the theme it replaced.
class PlatformDialogs : public QPlatformTheme
{
public:
    PlatformDialogs() : m_pOwn(QGuiApplicationPrivate::platform_theme)
    {
        QGuiApplicationPrivate::platform_theme = this;
    }
    ~PlatformDialogs() override { QGuiApplicationPrivate::platform_theme = m_pOwn; }

    bool usePlatformNativeDialog(DialogType type) const override
    {
        return type == MessageDialog || type == FileDialog;
    }
    QPlatformDialogHelper* createPlatformDialogHelper(DialogType type) const override
    {
        if (type == MessageDialog)
            return new PlatformDialog<QPlatformMessageDialogHelper>;
        if (type == FileDialog)
            return new PlatformFileDialog;
        return nullptr;
    }
    const QPalette* palette(Palette type) const override
    {
        return m_pOwn ? m_pOwn->palette(type) : QPlatformTheme::palette(type);
    }
    const QFont* font(Font type) const override { return m_pOwn ? m_pOwn->font(type) : QPlatformTheme::font(type); }
    QVariant themeHint(ThemeHint hint) const override
    {
        return m_pOwn ? m_pOwn->themeHint(hint) : QPlatformTheme::themeHint(hint);
    }

private:
    QPlatformTheme* m_pOwn;
};

// The two tests of one run that AnAnswererWhoseBoxNeverCameClaimsNothingInTheNextTest starts:
// registered only when the environment names that run.
const char kTwoTestsRun[] = "QV_BOX_GUARD_TWO_TESTS";
const char kTwoTestsSuite[] = "BoxGuardTwoTests";
const char kArmedTest[] = "AnAnswererWhoseBoxNeverCameIsArmed";
const char kNextTest[] = "TheNextTestsBoxIsNobodysToAnswer";

// The answers run so far by the first test's answerers; file scope, so that an answerer that
// outlived its test would count here rather than reach a local gone with its test.
int g_ArmedAnswers = 0;

class TwoTests : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(nullptr, App()); }
};

// Two answerers for this test: the first takes the box that comes, so both are armed; the
// second's box never comes.
class AnAnswererWhoseBoxNeverCameIsArmed : public TwoTests
{
    void TestBody() override
    {
        for (int i = 0; i < 2; ++i)
            BoxAnswerer::ForThisTest(nullptr, [](QWidget* box) {
                ++g_ArmedAnswers;
                static_cast<QDialog*>(box)->done(QDialog::Accepted);
            });
        ExecBox box(QStringLiteral("Taken by the first."));
        const Outcome outcome = WaitCollecting([&box] { return box.returned; });
        EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? "" : outcome.failures[0]);
        EXPECT_EQ(QDialog::Accepted, box.result);
        EXPECT_EQ(1, g_ArmedAnswers);
    }
};

class TheNextTestsBoxIsNobodysToAnswer : public TwoTests
{
    void TestBody() override
    {
        ExecBox box(QStringLiteral("Nobody here expects this."));
        const Outcome outcome = WaitCollecting([&box] { return box.returned; });
        ASSERT_EQ(1u, outcome.failures.size());
        EXPECT_NE(std::string::npos, outcome.failures[0].find("Nobody here expects this.")) << outcome.failures[0];
        EXPECT_EQ(QDialog::Rejected, box.result);
        EXPECT_EQ(1, g_ArmedAnswers) << "the answerer of the test before answered";
    }
};

template <class Test>
void RegisterTwoTestsTest(const char* name)
{
    ::testing::RegisterTest(kTwoTestsSuite, name, nullptr, nullptr, __FILE__, __LINE__,
                            []() -> TwoTests* { return new Test; });
}

[[maybe_unused]] const bool g_TwoTestsRegistered = [] {
    if (qEnvironmentVariableIsEmpty(kTwoTestsRun))
        return false;
    RegisterTwoTestsTest<AnAnswererWhoseBoxNeverCameIsArmed>(kArmedTest);
    RegisterTwoTestsTest<TheNextTestsBoxIsNobodysToAnswer>(kNextTest);
    return true;
}();

class BoxGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(nullptr, App()); }
};

TEST_F(BoxGuardTest, ABoxNobodyExpectsEndsTheWaitFailedWithItsTexts)
{
    ExecBox box(QStringLiteral("The device did not answer."));
    const Outcome outcome = WaitCollecting([] { return false; });
    EXPECT_FALSE(outcome.waited);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("The device did not answer."))
        << outcome.failures[0];
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Error")) << outcome.failures[0];
    EXPECT_TRUE(BoxGuard::LastBoxText().contains(QStringLiteral("The device did not answer.")));
    // The box was rejected, so the code that opened it went on.
    EXPECT_TRUE(box.returned);
    EXPECT_EQ(QDialog::Rejected, box.result);
}

TEST_F(BoxGuardTest, AMessageBoxOfQtIsCaughtToo)
{
    bool returned = false;
    QTimer::singleShot(0, [&returned] {
        QMessageBox::warning(nullptr, QStringLiteral("Save"), QStringLiteral("Could not save."));
        returned = true;
    });
    const Outcome outcome = WaitCollecting([] { return false; });
    EXPECT_FALSE(outcome.waited);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Could not save.")) << outcome.failures[0];
    EXPECT_TRUE(returned);
}

// The rows to leave alone.
TEST_F(BoxGuardTest, AWaitWhoseConditionComesTrueStillPasses)
{
    bool ready = false;
    QTimer::singleShot(0, [&ready] { ready = true; });
    const Outcome outcome = WaitCollecting([&ready] { return ready; });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.empty());
}

TEST_F(BoxGuardTest, ABoxTheTestExpectsIsLeftToItsAnswer)
{
    ExecBox box(QStringLiteral("Saved."));
    BoxGuard::Expect expect([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; });
    // The test's answer: accepts the box once it shows.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&box] {
        if (box.dialog && box.dialog->isVisible())
            box.dialog->accept();
    });
    answer.start();
    const Outcome outcome = WaitCollecting([&box] { return box.returned; });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(QDialog::Accepted, box.result);
}

TEST_F(BoxGuardTest, AnExpectForAnotherBoxDoesNotClaimIt)
{
    ExecBox box(QStringLiteral("Wrong password."));
    BoxGuard::Expect expect([](QWidget* w) { return w->inherits("QMessageBox"); });
    const Outcome outcome = WaitCollecting([] { return false; });
    EXPECT_FALSE(outcome.waited);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Wrong password.")) << outcome.failures[0];
}

TEST_F(BoxGuardTest, AModalWindowWithoutALoopOfItsOwnIsLeftForTheWaitToSee)
{
    // As the program's wait box, or a page opened with show(): the wait's condition sees it.
    QDialog page;
    page.setModal(true);
    QTimer::singleShot(0, &page, [&page] { page.show(); });
    const Outcome outcome = WaitCollecting([&page] { return page.isVisible(); });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(page.isVisible());
    page.hide();
}

TEST_F(BoxGuardTest, AWaitBoxUnderABoxTheTestAnswersIsLeftAlone)
{
    // As a page's save: the wait box shows, and the answer's box opens over it at once, before the
    // event loop ran again.
    QDialog waitBox;
    waitBox.setModal(true);
    QPointer<QDialog> answerBox;
    BoxGuard::Expect expect([](QWidget* w) { return w->windowTitle() == QStringLiteral("Saved"); });
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&answerBox] {
        if (answerBox && answerBox->isVisible())
            answerBox->accept();
    });
    answer.start();
    bool returned = false;
    QTimer::singleShot(0, &waitBox, [&] {
        waitBox.show();
        QDialog box;
        box.setWindowTitle(QStringLiteral("Saved"));
        answerBox = &box;
        box.exec();
        returned = true;
    });
    const Outcome outcome = WaitCollecting([&returned] { return returned; });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? "" : outcome.failures[0]);
    EXPECT_TRUE(waitBox.isVisible());
}

TEST_F(BoxGuardTest, ABoxThatAClickOpensIsCaughtOutsideAnyWaitToo)
{
    QPushButton button;
    bool returned = false;
    QObject::connect(&button, &QPushButton::clicked, [&returned] {
        QMessageBox::critical(nullptr, QStringLiteral("Login"), QStringLiteral("The user is locked."));
        returned = true;
    });
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    EXPECT_TRUE(returned);
    ASSERT_EQ(1, results.size());
    EXPECT_NE(std::string::npos, std::string(results.GetTestPartResult(0).message()).find("The user is locked."));
}

TEST_F(BoxGuardTest, AnAnswerPostedBeforeTheBoxOpensNeedsNoExpect)
{
    // A test that opens a box itself and has answered it beforehand, as QTimer::singleShot(0) does.
    int result = -1;
    QDialog box;
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        result = box.exec();
        QApplication::processEvents();
    }
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(0, results.size());
}

TEST_F(BoxGuardTest, AWaitInsideAnExpectedBoxIsGuardedOnItsOwn)
{
    // The answer of an expected box waits for something while the box is open; a second box that
    // nobody expects, opened during that inner wait, ends the inner wait only.
    BoxGuard::Expect expect([](QWidget* w) { return w->windowTitle() == QStringLiteral("Outer"); });
    Outcome inner;
    bool outerDone = false;
    QTimer::singleShot(0, [&] {
        QDialog outer;
        outer.setWindowTitle(QStringLiteral("Outer"));
        QTimer::singleShot(0, &outer, [&] {
            ExecBox second(QStringLiteral("Second"));
            inner = WaitCollecting([] { return false; });
            outer.accept();
        });
        outer.exec();
        outerDone = true;
    });
    const Outcome outcome = WaitCollecting([&outerDone] { return outerDone; });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(inner.waited);
    ASSERT_EQ(1u, inner.failures.size());
    EXPECT_NE(std::string::npos, inner.failures[0].find("Second")) << inner.failures[0];
}

TEST_F(BoxGuardTest, ABoxNobodyExpectsIsJudgedThoughAnExpectedBoxOpenedOverItFirst)
{
    // The unexpected box's loop delivers first what was posted before it opened: the expected box,
    // whose loop runs over it until its answer comes.
    BoxGuard::Expect expect([](QWidget* w) { return w->windowTitle() == QStringLiteral("Saved"); });
    ExecBox under(QStringLiteral("The device did not answer."));
    bool overReturned = false;
    QTimer::singleShot(0, [&] {
        QDialog over;
        over.setWindowTitle(QStringLiteral("Saved"));
        QTimer::singleShot(0, &over, [&over] { over.accept(); });
        over.exec();
        overReturned = true;
        CloseIfStillOpen(under.dialog);
    });
    const Outcome outcome = WaitCollecting([&under] { return under.returned; });
    EXPECT_TRUE(overReturned);
    EXPECT_EQ(QDialog::Rejected, under.result);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("The device did not answer."))
        << outcome.failures[0];
}

TEST_F(BoxGuardTest, ADialogShownFirstIsJudgedWhenItsLoopRunsLater)
{
    // Shown (and looked at) without a loop, then run: no new Show event comes.
    for (const bool modalFirst : {true, false}) {
        SCOPED_TRACE(modalFirst ? "shown modal" : "shown without modality");
        QDialog box;
        box.setWindowTitle(QStringLiteral("Error"));
        new QLabel(QStringLiteral("Run after it was shown."), &box);
        box.setModal(modalFirst);
        box.show();
        QApplication::processEvents();
        int result = -1;
        QTimer::singleShot(0, &box, [&box, &result] {
            CloseIfStillOpen(&box);
            result = box.exec();
        });
        const Outcome outcome = WaitCollecting([&result] { return result != -1; });
        EXPECT_EQ(QDialog::Rejected, result);
        ASSERT_EQ(1u, outcome.failures.size());
        EXPECT_NE(std::string::npos, outcome.failures[0].find("Run after it was shown.")) << outcome.failures[0];
    }
}

TEST_F(BoxGuardTest, AModalWindowWithoutALoopIsLeftAloneInsideAnotherNestedLoop)
{
    // open(), or setModal and show() as the wait box, then a nested loop of the test's own that
    // ends by itself: the window runs no loop and blocks nothing.
    enum Nested { EventLoop, SignalSpyWait };
    for (const bool open : {true, false}) {
        for (const Nested nested : {EventLoop, SignalSpyWait}) {
            SCOPED_TRACE(std::string(open ? "open()" : "setModal, show()") + ", then "
                         + (nested == EventLoop ? "QEventLoop" : "QSignalSpy::wait"));
            QDialog page;
            page.setWindowTitle(QStringLiteral("Page"));
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
                if (open) {
                    page.open();
                } else {
                    page.setModal(true);
                    page.show();
                }
                // The loop ends with a call posted after whatever the window's show posted.
                if (nested == EventLoop) {
                    QEventLoop loop;
                    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
                    loop.exec();
                } else {
                    QObject marker;
                    QSignalSpy spy(&marker, &QObject::objectNameChanged);
                    QMetaObject::invokeMethod(
                        &marker, [&marker] { marker.setObjectName(QStringLiteral("done")); },
                        Qt::QueuedConnection);
                    EXPECT_TRUE(spy.wait(kLimitMs));
                }
            }
            EXPECT_EQ(0, results.size()) << (results.size() ? results.GetTestPartResult(0).message() : "");
            EXPECT_TRUE(page.isVisible());
            page.hide();
        }
    }
}

TEST_F(BoxGuardTest, AnAnswererTakesTheBoxesOfItsClassAndRecordsThem)
{
    BoxAnswerer answerer("QMessageBox", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
    int answered = -1;
    ExecBox other(QStringLiteral("Not a message box."));
    QTimer::singleShot(0, [&answered] {
        answered = QMessageBox::question(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete the area?"));
    });
    const Outcome outcome = WaitCollecting([&] { return other.returned && answered != -1; });
    ASSERT_EQ(1, answerer.Answered());
    EXPECT_TRUE(answerer.Texts()[0].contains(QStringLiteral("Delete the area?"))) << answerer.Texts()[0].toStdString();
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Not a message box.")) << outcome.failures[0];
}

TEST_F(BoxGuardTest, ABoxWhoseTakerEndedWithoutAnAnswerIsJudgedAgain)
{
    // The claim takes the box and ends right after, before anything answered it.
    std::unique_ptr<BoxGuard::Expect> expect;
    expect.reset(new BoxGuard::Expect([&expect](QWidget*) {
        QTimer::singleShot(0, [&expect] { expect.reset(); });
        return true;
    }));
    ExecBox box(QStringLiteral("Taken, then left."));
    const Outcome outcome = WaitCollecting([&box] { return box.returned; });
    EXPECT_EQ(nullptr, expect.get());
    EXPECT_EQ(QDialog::Rejected, box.result);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Taken, then left.")) << outcome.failures[0];
}

TEST_F(BoxGuardTest, ABoxLeftOpenByItsAnswerGoesToAnAnswererMadeLater)
{
    // As a login refused once: the first answer leaves the box open and arms the next.
    std::unique_ptr<BoxAnswerer> second;
    BoxAnswerer first("QDialog", [&second](QWidget*) {
        second.reset(new BoxAnswerer("QDialog", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); }, 1));
    }, 1);
    ExecBox box(QStringLiteral("Try again."));
    const Outcome outcome = WaitCollecting([&box] { return box.returned; });
    EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? "" : outcome.failures[0]);
    EXPECT_EQ(QDialog::Accepted, box.result);
    EXPECT_EQ(1, first.Answered());
    ASSERT_TRUE(second);
    EXPECT_EQ(1, second->Answered());
}

// A box whose answer left it open, and which no claim takes again: once the answer has had its
// time, it is a box nobody answers. One that its answer closes later is left to it.
TEST_F(BoxGuardTest, ABoxItsAnswerLeftOpenIsJudgedAgainOnceTheAnswerHadItsTime)
{
    struct Case {
        const char* what;
        int laterMs; // the answer's work closes the box this long after it; -1: never
        bool judged;
    } cases[] = {{"left open", -1, true}, {"closed by the answer's work later", 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shorter than the program tests' minute, longer than the answer's work.
        struct Limit {
            int before = BoxGuard::SetAnswerLimit(2000);
            ~Limit() { BoxGuard::SetAnswerLimit(before); }
        } limit;
        BoxAnswerer answerer("QDialog", [&c](QWidget* box) {
            if (c.laterMs >= 0)
                QTimer::singleShot(c.laterMs, box, [box] { static_cast<QDialog*>(box)->done(QDialog::Accepted); });
        }, 1);
        ExecBox box(QStringLiteral("Answered, still open."));
        QTimer::singleShot(0, [&box] { EndIfStillOpen(box.dialog); });
        const Outcome outcome = WaitCollecting([&box] { return box.returned; });
        EXPECT_EQ(1, answerer.Answered());
        if (c.judged) {
            EXPECT_EQ(QDialog::Rejected, box.result);
            ASSERT_EQ(1u, outcome.failures.size());
            EXPECT_NE(std::string::npos, outcome.failures[0].find("Answered, still open.")) << outcome.failures[0];
        } else {
            EXPECT_TRUE(outcome.waited);
            EXPECT_EQ(QDialog::Accepted, box.result);
            EXPECT_TRUE(outcome.failures.empty()) << (outcome.failures.empty() ? "" : outcome.failures[0]);
        }
    }
}

// Ended with its result, as done() ends every dialog: also one whose reject() does nothing,
// which is asked first all the same.
TEST_F(BoxGuardTest, ABoxWhoseRejectDoesNothingIsEndedAllTheSame)
{
    int result = -1;
    int rejects = 0;
    QTimer::singleShot(0, [&result, &rejects] {
        RefusesReject box;
        box.setWindowTitle(QStringLiteral("Locked"));
        EndIfStillOpen(&box);
        result = box.exec();
        rejects = box.rejects;
    });
    const Outcome outcome = WaitCollecting([&result] { return result != -1; });
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_EQ(1, rejects);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Locked")) << outcome.failures[0];
    EXPECT_EQ(std::string::npos, outcome.failures[0].find("left a box open")) << outcome.failures[0];
}

// Fixed: the guard ended a box with done() alone, which skips the dialog's reject(), so a talk
// or broadcast dialog ended so left its streams running. Its reject() runs, once, and ends it.
TEST_F(BoxGuardTest, ABoxNobodyExpectsIsEndedThroughItsOwnReject)
{
    int result = -1;
    bool undone = false;
    QTimer::singleShot(0, [&result, &undone] {
        UndoesOnReject box;
        box.setWindowTitle(QStringLiteral("Talk"));
        EndIfStillOpen(&box);
        result = box.exec();
        undone = box.undone;
    });
    const Outcome outcome = WaitCollecting([&result] { return result != -1; });
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_TRUE(undone);
    ASSERT_EQ(1u, outcome.failures.size());
    EXPECT_NE(std::string::npos, outcome.failures[0].find("Talk")) << outcome.failures[0];
}

// A dialog that the platform shows runs the loop of the platform's helper, not one of its own:
// it is judged all the same, and its loop ends. A file dialog shows as a window that is not on
// the screen, a message box not at all.
TEST_F(BoxGuardTest, ADialogThatThePlatformRunsIsJudgedToo)
{
    const PlatformDialogs platform;
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* text;
    } cases[] = {
        {"QFileDialog::getExistingDirectory",
         [] { QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose the backup folder")); },
         "Choose the backup folder"},
        {"QMessageBox::warning",
         [] { QMessageBox::warning(nullptr, QStringLiteral("Save"), QStringLiteral("Could not save.")); },
         "Could not save."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool returned = false;
        QTimer::singleShot(0, [&c, &returned] {
            c.open();
            returned = true;
        });
        const Outcome outcome = WaitCollecting([] { return false; });
        EXPECT_FALSE(outcome.waited);
        EXPECT_TRUE(returned);
        ASSERT_EQ(1u, outcome.failures.size());
        EXPECT_NE(std::string::npos, outcome.failures[0].find(c.text)) << outcome.failures[0];
        EXPECT_EQ(std::string::npos, outcome.failures[0].find("left a box open")) << outcome.failures[0];
    }
}

// An answerer armed in one test for a box that never came, as the test support's whenModalShown
// and its kin arm them, claims nothing in the next test. The two tests run in a program run of
// their own, in their order, whatever this run's filter, order and repetitions.
TEST_F(BoxGuardTest, AnAnswererWhoseBoxNeverCameClaimsNothingInTheNextTest)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTwoTestsRun), QStringLiteral("1"));
    environment.insert(QStringLiteral("GTEST_SHUFFLE"), QStringLiteral("0"));
    environment.insert(QStringLiteral("GTEST_REPEAT"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.*").arg(QString::fromLatin1(kTwoTestsSuite))});
    const bool finished = run.waitForFinished(kLimitMs);
    if (!finished)
        run.kill();
    run.waitForFinished(kLimitMs);
    const std::string output = run.readAll().toStdString();
    ASSERT_TRUE(finished) << "the run of the two tests did not end:\n" << output;
    EXPECT_EQ(QProcess::NormalExit, run.exitStatus()) << output;
    EXPECT_EQ(0, run.exitCode()) << output;
    for (const char* test : {kArmedTest, kNextTest})
        EXPECT_NE(std::string::npos, output.find(std::string("[       OK ] ") + kTwoTestsSuite + "." + test))
            << output;
}

} // namespace
