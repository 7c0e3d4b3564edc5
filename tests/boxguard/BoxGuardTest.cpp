// The guard of the waits: a box that runs its own event loop, and that nobody expects, fails the
// test with the box's texts and ends the wait at once; a box the test expects, a box without a
// loop of its own and a wait whose condition comes true are left alone.
#include "BoxGuard.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

} // namespace
