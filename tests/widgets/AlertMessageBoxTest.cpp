// The notice pop-up: its slides, its count-down driven tick by tick, hovering, closing,
// dragging, a notice that arrives while it slides closed, and the window system's late answers
// to a slide that the close button cut short.
#include "WidgetTestSupport.h"

#include "widgets/AlertMessageBox.h"
#include "widgets/QluButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Counts the exposures that the window system delivers to a window, the ones that show it.
class Exposures : public QObject
{
public:
    explicit Exposures(QWindow* window) { window->installEventFilter(this); }
    int shown() const { return m_shown; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !static_cast<QExposeEvent*>(event)->region().isEmpty())
            ++m_shown;
        return false;
    }

private:
    int m_shown = 0;
};

class AlertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        // The count-down is driven by calling the tick; the timer itself never fires here.
        // Slides take one millisecond and are waited for.
        AlertMessageBox::setTiming(3600 * 1000, 1);
        if (AlertMessageBox* box = AlertMessageBox::instance()) {
            box->slot_close();
            dragTo(box, QPoint(100000, 100000)); // home back in the bottom right corner
        }
    }

    static AlertMessageBox* openWith(const QString& text)
    {
        AlertMessageBox::message(text);
        AlertMessageBox* box = AlertMessageBox::instance();
        EXPECT_TRUE(waitFor([box] { return !box->isAnimating(); }));
        return box;
    }

    static void tick(AlertMessageBox* box, int times)
    {
        for (int i = 0; i < times; ++i)
            box->slot_timeout();
    }

    static QStringList lines(AlertMessageBox* box)
    {
        return box->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QRect openRect(AlertMessageBox* box)
    {
        return QRect(box->homePosition(), QSize(AlertMessageBox::Width, AlertMessageBox::Height));
    }

    // Closes the open pop-up as a loaded machine may: the repaint that the collapse asks for
    // comes before the window system's answer to it.
    static void closeRepaintedFirst(AlertMessageBox* box)
    {
        box->slot_close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        EXPECT_TRUE(waitFor([box] { return !box->windowHandle()->isExposed(); }));
    }

    // Opens the pop-up with its slide held at the first frame.
    static QPropertyAnimation* openHeld(const QString& text)
    {
        AlertMessageBox::setTiming(3600 * 1000, 300);
        AlertMessageBox::message(text);
        auto* slide = AlertMessageBox::instance()->findChild<QPropertyAnimation*>();
        if (slide)
            slide->pause();
        return slide;
    }

    // Qt's complaints about painting where nothing can be painted.
    static QStringList paintFailures(const MessageLog& log)
    {
        QStringList failures;
        for (const QString& m : log.messages()) {
            if (m.contains(QLatin1String("QPainter")) || m.contains(QLatin1String("paintEngine")))
                failures << m;
        }
        return failures;
    }

    // Presses the left button near the pop-up's top-left corner and moves the pointer so that
    // the corner would go to `corner`.
    static void dragTo(AlertMessageBox* box, const QPoint& corner)
    {
        const QPoint grip(10, 10);
        const QPoint start = box->frameGeometry().topLeft() + grip;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(corner + grip), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grip), QPointF(corner + grip),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
};

} // namespace

TEST_F(AlertTest, NoticesWhileOpenAreAddedLinesOfOneSlide)
{
    AlertMessageBox::message(QStringLiteral("Snapshot saved"));
    AlertMessageBox* box = AlertMessageBox::instance();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->isAnimating());
    AlertMessageBox::message(QStringLiteral("Backup finished"));
    AlertMessageBox::message(QStringLiteral("Manual alarm triggered"));
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ((QStringList{QStringLiteral("Snapshot saved"), QStringLiteral("Backup finished"),
                           QStringLiteral("Manual alarm triggered")}),
              lines(box));
    const QSize screen = screenSize();
    EXPECT_EQ(QPoint(screen.width() - 300, screen.height() - 200), box->homePosition());
    EXPECT_EQ(openRect(box), box->geometry());
    EXPECT_TRUE(box->isCountingDown());
}

TEST_F(AlertTest, ClosesAtTheSixthTickAfterTheLastNotice)
{
    AlertMessageBox* box = openWith(QStringLiteral("first"));
    tick(box, 3);
    AlertMessageBox::message(QStringLiteral("second")); // starts the count again
    EXPECT_EQ(0, box->elapsed());
    tick(box, 5);
    EXPECT_EQ(5000, box->elapsed());
    EXPECT_FALSE(box->isClosing());
    EXPECT_EQ(AlertMessageBox::Height, box->height());
    tick(box, 1);
    EXPECT_TRUE(box->isClosing());
    EXPECT_FALSE(box->isCountingDown());
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ(0, box->height());
    EXPECT_EQ(openRect(box).bottomLeft() + QPoint(0, 1), box->geometry().topLeft()) << "slid down into its bottom edge";
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(AlertTest, TicksDuringASlideDoNotCount)
{
    AlertMessageBox::message(QStringLiteral("opening"));
    AlertMessageBox* box = AlertMessageBox::instance();
    ASSERT_TRUE(box->isAnimating());
    tick(box, 10);
    EXPECT_EQ(0, box->elapsed());
    EXPECT_FALSE(box->isClosing());
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
}

TEST_F(AlertTest, TheMouseOverThePopUpHoldsItOpenAndMakesItOpaque)
{
    AlertMessageBox* box = openWith(QStringLiteral("hold me"));
    const QPoint inside(150, 120);
    const int translucent = qAlpha(box->grab().toImage().pixel(inside));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(box->isHovered());
    EXPECT_EQ(255, qAlpha(box->grab().toImage().pixel(inside)));
    EXPECT_LT(translucent, 255);
    tick(box, 30);
    EXPECT_FALSE(box->isClosing());
    EXPECT_EQ(AlertMessageBox::Height, box->height());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(translucent, qAlpha(box->grab().toImage().pixel(inside)));
    tick(box, 5);
    EXPECT_FALSE(box->isClosing());
    tick(box, 1);
    EXPECT_TRUE(box->isClosing());
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
}

TEST_F(AlertTest, TheCloseButtonEmptiesItAndTheNextNoticeOpensItAgain)
{
    AlertMessageBox* box = openWith(QStringLiteral("old notice"));
    QTest::mouseClick(box->findChild<QluButton*>(QStringLiteral("alertCloseButton")), Qt::LeftButton);
    EXPECT_EQ(0, box->height());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(box->isCountingDown());

    openWith(QStringLiteral("new notice"));
    EXPECT_EQ(QStringList{QStringLiteral("new notice")}, lines(box));
    EXPECT_EQ(openRect(box), box->geometry());
}

TEST_F(AlertTest, TheCloseButtonDuringTheOpeningSlideClosesAtOnce)
{
    AlertMessageBox::message(QStringLiteral("going"));
    AlertMessageBox* box = AlertMessageBox::instance();
    ASSERT_TRUE(box->isAnimating());
    box->slot_close();
    EXPECT_FALSE(box->isAnimating());
    // A slide of the same length started now: animations advance together, so once it has
    // ended the stopped slide would have ended too.
    QVariantAnimation later;
    later.setDuration(1);
    later.setStartValue(0);
    later.setEndValue(1);
    later.start();
    ASSERT_TRUE(waitFor([&later] { return later.state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(0, box->height());
    AlertMessageBox::message(QStringLiteral("back"));
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ(AlertMessageBox::Height, box->height());
}

TEST_F(AlertTest, ANoticeDuringTheClosingSlideOpensThePopUpAgainAfterIt)
{
    AlertMessageBox* box = openWith(QStringLiteral("old"));
    tick(box, 6);
    ASSERT_TRUE(box->isClosing());
    AlertMessageBox::message(QStringLiteral("late"));
    // The closing slide ends, empties the old text, and the pop-up rises with the late notice.
    ASSERT_TRUE(waitFor([box] { return !box->isClosing(); }));
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ(openRect(box), box->geometry());
    EXPECT_EQ(QStringList{QStringLiteral("late")}, lines(box));
    EXPECT_TRUE(box->isCountingDown());
}

TEST_F(AlertTest, DraggingStaysOnTheScreenAndTheNextSlideRisesWhereItWasLeft)
{
    AlertMessageBox* box = openWith(QStringLiteral("drag me"));
    const QSize screen = screenSize();
    dragTo(box, QPoint(screen.width() + 500, screen.height() + 500));
    EXPECT_EQ(QPoint(screen.width() - 300, screen.height() - 200), box->homePosition());
    dragTo(box, QPoint(-40, -40));
    EXPECT_EQ(QPoint(0, 0), box->homePosition());
    dragTo(box, QPoint(120, 80));
    EXPECT_EQ(QPoint(120, 80), box->homePosition());
    EXPECT_EQ(QPoint(120, 80), box->pos());

    box->slot_close();
    AlertMessageBox::message(QStringLiteral("here again"));
    EXPECT_EQ(QRect(120, 280, 300, 0), box->geometry()) << "rises from its bottom edge";
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ(QRect(120, 80, 300, 200), box->geometry());
}

// The close button can come between a frame of the opening slide and the window system's answer
// to it (a loaded machine, a busy X server). That late answer must find nothing to paint and
// must not leave the closed pop-up on the screen.
TEST_F(AlertTest, TheCloseButtonBeforeTheWindowSystemShowedASlideLeavesItOffTheScreen)
{
    AlertMessageBox* box = openWith(QStringLiteral("first"));
    ASSERT_TRUE(waitFor([box] { return box->windowHandle()->isExposed(); }));
    closeRepaintedFirst(box);
    QPropertyAnimation* slide = openHeld(QStringLiteral("going"));
    ASSERT_NE(nullptr, slide);
    MessageLog log;
    slide->setCurrentTime(150); // half way up
    ASSERT_EQ(AlertMessageBox::Height / 2, box->height());
    ASSERT_NE(nullptr, box->windowHandle());
    Exposures exposures(box->windowHandle());
    box->slot_close();
    ASSERT_TRUE(waitFor([&exposures] { return exposures.shown() > 0; }));
    EXPECT_TRUE(waitFor([box] { return !box->windowHandle()->isExposed(); }))
        << "the closed pop-up stays on the screen";
    EXPECT_EQ(0, box->height());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(QStringList(), paintFailures(log));
}

// A notice right after the close button starts the next slide while that late answer is still
// on its way.
TEST_F(AlertTest, ANoticeRightAfterTheCloseButtonRisesWithoutPaintingTheClosedPopUp)
{
    AlertMessageBox* box = openWith(QStringLiteral("first"));
    ASSERT_TRUE(waitFor([box] { return box->windowHandle()->isExposed(); }));
    closeRepaintedFirst(box);
    QPropertyAnimation* slide = openHeld(QStringLiteral("old"));
    ASSERT_NE(nullptr, slide);
    MessageLog log;
    slide->setCurrentTime(150);
    ASSERT_NE(nullptr, box->windowHandle());
    Exposures exposures(box->windowHandle());
    box->slot_close();
    AlertMessageBox::message(QStringLiteral("new"));
    slide->pause(); // at the first frame of the new slide while the late answer comes
    ASSERT_TRUE(waitFor([&exposures] { return exposures.shown() > 0; }));
    slide->resume();
    ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
    EXPECT_EQ(openRect(box), box->geometry());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(waitFor([box] { return box->windowHandle()->isExposed(); }));
    EXPECT_EQ(QStringList{QStringLiteral("new")}, lines(box));
    EXPECT_EQ(QStringList(), paintFailures(log));
}

// It rises shown and drawn, counts down and slides away into its bottom edge, off the screen,
// and the next notice brings it back the same way.
TEST_F(AlertTest, ItRisesDrawnAndSlidesAwayEachTime)
{
    for (const QString& notice : {QStringLiteral("first"), QStringLiteral("second")}) {
        SCOPED_TRACE(notice.toStdString());
        AlertMessageBox::message(notice);
        AlertMessageBox* box = AlertMessageBox::instance();
        const QRect closed(box->homePosition() + QPoint(0, AlertMessageBox::Height),
                           QSize(AlertMessageBox::Width, 0));
        EXPECT_EQ(closed, box->geometry()) << "rises from its bottom edge";
        ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
        EXPECT_EQ(openRect(box), box->geometry());
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(waitFor([box] { return box->windowHandle()->isExposed(); }));
        EXPECT_GT(qAlpha(box->grab().toImage().pixel(150, 120)), 0) << "its background is drawn";
        EXPECT_EQ(QStringList{notice}, lines(box));
        EXPECT_TRUE(box->isCountingDown());

        tick(box, 6);
        ASSERT_TRUE(box->isClosing());
        ASSERT_TRUE(waitFor([box] { return !box->isAnimating(); }));
        EXPECT_EQ(closed, box->geometry());
        EXPECT_TRUE(waitFor([box] { return !box->windowHandle()->isExposed(); }));
        EXPECT_TRUE(box->text().isEmpty());
    }
}
