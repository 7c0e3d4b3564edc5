// The widget tests' waits against the program's own message box: an error box that nobody
// expected ends waitFor at once and fails the test with its text; a box whenModalShown answers,
// and a wait whose condition comes true, pass as before.
#include "BoxGuard.h"
#include "WidgetTestSupport.h"

#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool waited = false;
    QStringList failures;
};

Outcome WaitCollecting(const std::function<bool()>& done)
{
    Outcome outcome;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        outcome.waited = waitFor(done);
    }
    for (int i = 0; i < results.size(); ++i)
        outcome.failures << QString::fromStdString(results.GetTestPartResult(i).message());
    return outcome;
}

TEST(WaitHelpers, AnErrorBoxNobodyExpectedEndsTheWaitWithItsText)
{
    widgetTestApp();
    bool returned = false;
    QTimer::singleShot(0, [&returned] {
        Vyre_MessageBox::Error(QStringLiteral("Failed to get the configuration."));
        returned = true;
    });
    const Outcome outcome = WaitCollecting([] { return false; });
    EXPECT_FALSE(outcome.waited);
    ASSERT_EQ(1, outcome.failures.size());
    EXPECT_TRUE(outcome.failures[0].contains(QStringLiteral("Failed to get the configuration.")))
        << outcome.failures[0].toStdString();
    EXPECT_TRUE(returned) << "the box was not closed";
}

// The rows to leave alone.
TEST(WaitHelpers, ABoxTheTestAnswersAndAConditionThatComesTruePass)
{
    widgetTestApp();
    bool returned = false;
    QString seen;
    whenModalShown([&seen](QWidget* box) {
        seen = BoxGuard::TextsOf(box);
        typeKey(box, Qt::Key_Return);
    });
    QTimer::singleShot(0, [&returned] {
        Vyre_MessageBox::Error(QStringLiteral("Saved with a warning."));
        returned = true;
    });
    const Outcome outcome = WaitCollecting([&returned] { return returned; });
    EXPECT_TRUE(outcome.waited);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join('\n').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Saved with a warning."))) << seen.toStdString();
}

} // namespace
