// The month calendar (its own navigation across years, month names by the system locale, the
// today line and its refresh, no week numbers, no focus, the skin's selected day, whole day
// names in the header) and the video
// speed slider (its table, reports only under the user's mouse, grey when disabled).
#include "WidgetTestSupport.h"

#include "widgets/QluCalendarWidget.h"
#include "widgets/QluVideoSpeedSlider.h"

#include <QCalendarWidget>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives a marker text in place of a missing label, so a wrong object name shows up as a readable
// mismatch and not as a null pointer.
QString label(const QluCalendarWidget& w, const char* name)
{
    const QLabel* l = w.findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

} // namespace

TEST(QluCalendarWidget, ItsButtonsTurnThePagesAcrossYears)
{
    widgetTestApp();
    QluCalendarWidget w;
    w.resize(300, 300);
    w.show();
    const struct
    {
        // The object name exactly as the widget spells it; findChild matches the whole name.
        const char* button;
        QDate from;
        int month, year;
    } cases[] = {
        {"righButton", QDate(2023, 12, 15), 1, 2024},
        {"leftButton", QDate(2024, 1, 10), 12, 2023},
        {"righButton", QDate(2024, 2, 29), 3, 2024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Selecting a day also turns the calendar to its month, so each row starts on a known
        // page: from December 2023 one click to the right has to show January 2024.
        w.m_pCalendar->setSelectedDate(c.from);
        QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        EXPECT_EQ(c.month, w.m_pCalendar->monthShown());
        EXPECT_EQ(c.year, w.m_pCalendar->yearShown());
        EXPECT_EQ(QLocale::system().monthName(c.month, QLocale::ShortFormat), label(w, "monthShown"));
        EXPECT_EQ(QString::number(c.year), label(w, "yearShown"));
        EXPECT_EQ(c.from, w.selectedDate()) << "turning a page keeps the chosen day";
    }
    // Pages turned by the grid itself (a date set by a page) update the bar too.
    w.m_pCalendar->setSelectedDate(QDate(2020, 7, 4));
    // No button was clicked this time: the labels have to follow the calendar's own change of
    // page, from March 2024 to July 2020.
    EXPECT_EQ(QStringLiteral("2020"), label(w, "yearShown"));
    EXPECT_EQ(QLocale::system().monthName(7, QLocale::ShortFormat), label(w, "monthShown"));
}

TEST(QluCalendarWidget, MonthNamesFollowTheSystemLocaleNotTheDefaultOne)
{
    widgetTestApp();
    // A default-constructed QLocale is a copy of the current default, kept here to put it back at
    // the end.
    const QLocale before;
    // The default is shared by the whole process; the widget is created after the change, so it
    // would show German names if it used the default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        QluCalendarWidget w;
        w.m_pCalendar->setSelectedDate(QDate(2023, 12, 1));
        EXPECT_EQ(QLocale::system().monthName(12, QLocale::ShortFormat), label(w, "monthShown"));
        // This has a meaning only where the system's short name for December differs from the
        // German one.
        EXPECT_NE(QLocale().monthName(12, QLocale::ShortFormat), label(w, "monthShown"));
    }
    // Put back after the widget is gone, so that later tests in the same process do not run with
    // German as their default.
    QLocale::setDefault(before);
}

TEST(QluCalendarWidget, TheTodayLineIsRefreshedAtEveryTick)
{
    widgetTestApp();
    QluCalendarWidget w;
    const QString expected =
        QStringLiteral("Today\uFF1A") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(expected, label(w, "today"));
    // A page left open over midnight: the next tick writes the new date.
    w.findChild<QLabel*>(QStringLiteral("today"))->setText(QStringLiteral("stale"));
    // Calls the slot by name without waiting for a timer. invokeMethod returns false when there is
    // no such slot, so a rename stops the test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "slot_TimeOut"));
    EXPECT_EQ(expected, label(w, "today"));
}

TEST(QluCalendarWidget, TheFrameStaysCentredWithTheBarOverItsTop)
{
    widgetTestApp();
    QluCalendarWidget w;
    // The same widget is resized from one size to the next, which also tests that its parts are
    // placed anew at each resize.
    for (QSize size : {QSize(300, 300), QSize(500, 320)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        w.show();
        const QFrame* frame = w.m_pCalendar->parentWidget()->inherits("QFrame")
                                  ? static_cast<QFrame*>(w.m_pCalendar->parentWidget())
                                  : nullptr;
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(QSize(250, 250), frame->size());
        // 125 is half the frame's width. At 300 the frame starts at 25 and at 500 it starts at
        // 125; one pixel is allowed for rounding.
        EXPECT_LE(qAbs((frame->x() + 125) - size.width() / 2), 1) << "centred";
        const QLabel* bar = w.findChild<QLabel*>(QStringLiteral("navigationBar"));
        // The bar is 10 pixels wider than the frame and reaches 5 past it on each side, so it has
        // to move along when the frame does.
        EXPECT_EQ(QRect(frame->x() - 5, frame->y() + 13, 260, 47), bar->geometry());
        // Counted from the frame's corner, hence the same at both sizes. The calendar ends at 73 +
        // 147 = 220, where the today line begins, and that line ends at the frame's height of 250.
        EXPECT_EQ(QRect(10, 73, 230, 147), w.m_pCalendar->geometry());
        EXPECT_EQ(QRect(10, 220, 230, 30), w.findChild<QLabel*>(QStringLiteral("today"))->geometry());
        EXPECT_EQ(QRect(210, 8, 26, 26), w.findChild<QPushButton*>(QStringLiteral("righButton"))->geometry());
    }
}

TEST(QluCalendarWidget, ShowsNoWeekNumbersTakesNoFocusAndMarksTheChosenDay)
{
    widgetTestApp();
    QluCalendarWidget w;
    w.resize(300, 300);
    w.show();
    EXPECT_EQ(QCalendarWidget::NoVerticalHeader, w.m_pCalendar->verticalHeaderFormat());
    EXPECT_FALSE(w.m_pCalendar->isNavigationBarVisible());
    auto* view = w.m_pCalendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(Qt::NoFocus, view->focusPolicy());
    EXPECT_EQ(Qt::PointingHandCursor, w.findChild<QPushButton*>(QStringLiteral("leftButton"))->cursor().shape());

    // The skin's yellow-to-orange gradient behind the chosen day.
    w.m_pCalendar->setSelectedDate(QDate(2024, 5, 15));
    const QImage image = view->grab().toImage();
    // The two colours are counted apart by their green part, above 225 for yellow and 140 to 190
    // for orange, so no pixel counts twice. Both must occur, which a single flat colour could not
    // achieve.
    int yellow = 0, orange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 235 && c.green() > 225 && c.blue() < 90)
                ++yellow;
            if (c.red() > 235 && c.green() > 140 && c.green() < 190 && c.blue() < 90)
                ++orange;
        }
    }
    EXPECT_GT(yellow, 5);
    EXPECT_GT(orange, 5);
}

// The eleven positions stand for speed codes in rising order: a negative code -n is the speed 1/n
// and a positive one is n times, so normal speed, code 1, sits in the middle at position 5.
TEST(QluVideoSpeedSlider, MapsPositionsCodesAndLabels)
{
    widgetTestApp();
    QluVideoSpeedSlider s;
    const int codes[] = {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32};
    const char* labels[] = {"1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32"};
    for (int pos = 0; pos < 11; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(pos, s.GetPosBySpeed(codes[pos]));
        EXPECT_EQ(codes[pos], s.GetSpeedByPos(pos));
        EXPECT_EQ(QLatin1String(labels[pos]), s.GetSpeedText(codes[pos]));
    }
    // -1 is not a code although 1 is. An unknown code gives position 0 but an empty text, so the
    // text tells it apart from the real -32.
    for (int unknown : {3, 0, 64, -1}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(0, s.GetPosBySpeed(unknown)) << "falls back to 1/32";
        EXPECT_EQ(QString(), s.GetSpeedText(unknown));
    }
    // 0 is not a speed code, so it marks a position outside 0 to 10 without being mistaken for a
    // speed.
    EXPECT_EQ(0, s.GetSpeedByPos(-1));
    EXPECT_EQ(0, s.GetSpeedByPos(11));
    EXPECT_EQ(QSize(240, 40), s.size());
}

namespace {

// A shown window holding the speed widget, with the plain slider inside it looked up so that tests
// can send it mouse and key events directly.
struct SpeedFixture
{
    QWidget window;
    QluVideoSpeedSlider* speed;
    QSlider* slider;

    SpeedFixture()
    {
        speed = new QluVideoSpeedSlider(&window);
        window.resize(260, 60);
        window.show();
        slider = speed->findChild<QSlider*>();
    }

    // Asks the style where the handle is drawn now. The option has to carry the current range and
    // position, because the rectangle follows from them; call it again after each move.
    QRect handle() const
    {
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = Qt::Horizontal;
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = slider->sliderPosition();
        opt.sliderValue = slider->value();
        opt.subControls = QStyle::SC_All;
        return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    }
};

// The codes reported so far, in the order they were sent, taken from the first argument of each
// signal.
QList<int> codes(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.first().toInt();
    return out;
}

} // namespace

TEST(QluVideoSpeedSlider, OnlyTheMouseReportsASpeed)
{
    widgetTestApp();
    SpeedFixture f;
    ASSERT_NE(nullptr, f.slider);
    EXPECT_EQ(QRect(10, 23, 220, 11), f.slider->geometry());
    QSignalSpy spy(f.speed, &QluVideoSpeedSlider::sig_speed);

    // The pane sets the position from the player: nothing is reported.
    f.speed->SetCurPos(f.speed->GetPosBySpeed(1));
    // Code 1 belongs to position 5; the change of position by itself sends no signal.
    EXPECT_EQ(5, f.speed->GetCurPos());
    EXPECT_EQ(0, spy.count());

    // Arrow keys move the handle without a report.
    f.slider->setFocus();
    QTest::keyClick(f.slider, Qt::Key_Right);
    EXPECT_EQ(6, f.speed->GetCurPos());
    QTest::keyClick(f.slider, Qt::Key_Left);
    EXPECT_EQ(5, f.speed->GetCurPos());
    EXPECT_EQ(0, spy.count());

    // Dragging from "1" to "4" reports every step the handle lands on.
    const QPoint start = f.handle().center();
    QTest::mousePress(f.slider, Qt::LeftButton, Qt::NoModifier, start);
    // The handle's travel is the 220-pixel slider less the handle's own width, split over the ten
    // steps between eleven positions. A handle 20 pixels wide would give 20 pixels a step.
    const int stepPixels = (220 - f.handle().width()) / 10;
    // Moving pixel by pixel makes the handle land on both steps on the way; one jump to the end
    // could skip the code 2.
    for (int dx = 1; dx <= 2 * stepPixels; ++dx)
        sendMouse(f.slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(f.slider, Qt::LeftButton, Qt::NoModifier, start + QPoint(2 * stepPixels, 0));
    EXPECT_EQ(7, f.speed->GetCurPos());
    // Positions 6 and 7 stand for 2 and 4. Many moves fall within one step, yet each step is
    // reported once.
    EXPECT_EQ((QList<int>{2, 4}), codes(spy));

    // Once released, positions set by the pane are quiet again.
    spy.clear();
    f.speed->SetCurPos(2);
    EXPECT_EQ(0, spy.count());

    // A click on the groove right of the handle moves one step toward it and reports it.
    const QPoint groove(f.handle().right() + 60, f.handle().center().y());
    // 60 pixels past the handle is several steps away, but the click moves just one: from position
    // 2 to 3, whose code is -4.
    QTest::mouseClick(f.slider, Qt::LeftButton, Qt::NoModifier, groove);
    EXPECT_EQ(3, f.speed->GetCurPos());
    EXPECT_EQ(QList<int>{-4}, codes(spy));
}

TEST(QluVideoSpeedSlider, ADisabledSliderPaintsGreyLabelsAndTicks)
{
    widgetTestApp();
    SpeedFixture f;
    // Takes a fresh picture and gives the lightness of the brightest pixel in the area. The text
    // and the ticks are lighter than what is behind them, so this measures them without knowing
    // where each stroke lies.
    auto lightest = [&](const QRect& area) {
        const QImage image = f.speed->grab().toImage();
        int best = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                best = qMax(best, image.pixelColor(x, y).lightness());
        return best;
    };
    // Both strips end above the slider, which starts at y 23, so the handle and the groove do not
    // affect the result.
    const QRect labels(0, 0, 240, 13), ticks(0, 15, 240, 6);
    const int labelsOn = lightest(labels), ticksOn = lightest(ticks);
    f.speed->setEnabled(false);
    const int labelsOff = lightest(labels), ticksOff = lightest(ticks);
    EXPECT_GT(labelsOn, 200);
    EXPECT_LT(labelsOff, 135);
    // The lower bound shows that the disabled labels are grey and still drawn, not gone.
    EXPECT_GT(labelsOff, 60);
    EXPECT_GT(ticksOn, ticksOff);
    EXPECT_LT(ticksOff, 135);
}

// The grid's header shows each short day name whole: the column has room for it although not
// for the item view's text margins as well. The ink of a name's right part tells "Wed" (the
// tall "d") from "W" and an ellipsis (three dots on the base line).
TEST(QluCalendarWidget, TheHeaderShowsEveryShortDayNameWhole)
{
    widgetTestApp();
    QluCalendarWidget w;
    w.resize(300, 300);
    w.show();
    auto* view = w.m_pCalendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(nullptr, view);
    QAbstractItemModel* model = view->model();
    int checked = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Row 0 of the calendar's model holds the day names; the days themselves start in the row
        // below.
        const QModelIndex cell = model->index(0, column);
        const QString name = cell.data().toString();
        SCOPED_TRACE(name.toStdString());
        const QImage image = view->viewport()->grab(view->visualRect(cell)).toImage();
        const QRgb background = image.pixel(1, 1);
        // A pixel counts as ink when its three colour parts together differ from the corner pixel
        // by more than 150, which leaves out faint smoothing at the edges of letters.
        auto ink = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return qAbs(qRed(p) - qRed(background)) + qAbs(qGreen(p) - qGreen(background))
                       + qAbs(qBlue(p) - qBlue(background))
                   > 150;
        };
        int left = image.width(), right = -1;
        // Two pixels on each side are left out, so that a line at the cell's border is not taken
        // for text.
        for (int x = 2; x < image.width() - 2; ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                if (ink(x, y)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        ASSERT_LT(left, right) << "no text drawn";
        // The last letter's rows: a dot of an ellipsis takes two or three.
        int top = image.height(), bottom = -1;
        // Looks at the three rightmost columns that hold ink and finds the highest and lowest ink
        // in them.
        for (int x = right - 2; x <= right; ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                if (ink(x, y)) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        // A dot three rows high gives a difference of 2, while a letter at least six rows high
        // gives 5 or more.
        EXPECT_GE(bottom - top, 5) << "the name ends in an ellipsis";
        ++checked;
    }
    // Seven columns, one for each day and none for week numbers; this also fails if the loop had
    // nothing to check.
    EXPECT_EQ(7, checked);
}
