#include "BoxAnswerer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The answerers of ForThisTest; GUI thread only.
std::vector<std::unique_ptr<BoxAnswerer>>& TestAnswers()
{
    static std::vector<std::unique_ptr<BoxAnswerer>> answers;
    return answers;
}

// Ends them with each test (after its fixture is gone) and before the next starts.
class EndsWithTheTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { BoxAnswerer::EndTestAnswers(); }
    void OnTestEnd(const ::testing::TestInfo&) override { BoxAnswerer::EndTestAnswers(); }
};

} // namespace

BoxAnswerer::BoxAnswerer(const char* className, std::function<void(QWidget*)> answer, int count)
    : m_Class(className)
    , m_Answer(std::move(answer))
    , m_nCount(count)
    , m_Claim([this](QWidget* box) { return Take(box); })
{
}

BoxAnswerer::~BoxAnswerer() = default;

bool BoxAnswerer::Take(QWidget* box)
{
    // Each box once: one it answered that stays open is left to the answers made after.
    if (m_Taken.contains(box))
        return false;
    if ((m_nCount > 0 && m_nTaken >= m_nCount) || (!m_Class.isEmpty() && !box->inherits(m_Class.constData())))
        return false;
    m_Taken << box;
    ++m_nTaken;
    const QPointer<QWidget> taken(box);
    QMetaObject::invokeMethod(
        &m_Answers,
        [this, taken] {
            if (!taken || !taken->isVisible())
                return;
            m_Texts << BoxGuard::TextsOf(taken);
            // A copy: the answer may end this answerer (EndTestAnswers).
            const std::function<void(QWidget*)> answer = m_Answer;
            answer(taken);
            if (taken && taken->isVisible())
                BoxGuard::Answered(taken);
        },
        Qt::QueuedConnection);
    return true;
}

void BoxAnswerer::ForThisTest(const char* className, std::function<void(QWidget*)> answer)
{
    static bool listening = false;
    if (!listening) {
        listening = true;
        ::testing::UnitTest::GetInstance()->listeners().Append(new EndsWithTheTest);
    }
    TestAnswers().emplace_back(new BoxAnswerer(className, std::move(answer), 1));
}

void BoxAnswerer::EndTestAnswers()
{
    // Moved out first: an answerer's end may run code that asks for another.
    std::vector<std::unique_ptr<BoxAnswerer>> ending;
    ending.swap(TestAnswers());
}
