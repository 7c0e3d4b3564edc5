// What a box covered of the window it was shown over is drawn again once the box hides, or goes
// with the page it belongs to (one that covers none of it).
#include "WidgetTestSupport.h"

#include "widgets/CoveredAreaRepaint.h"

#include <QApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window that collects the areas it is asked to paint.
class PaintedWindow : public QWidget
{
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

} // namespace

TEST(CoveredAreaRepaint, TheWindowUnderABoxPaintsWhatTheBoxCoveredWhenItGoes)
{
    widgetTestApp();
    enum Way { HIDDEN, GONE_WITH_ITS_PAGE };
    const struct
    {
        const char* name;
        Way way;
        QPoint at;       // the box's place in the window
        QRect expected;  // the window's area painted again
    } cases[] = {
        {"hidden", HIDDEN, QPoint(100, 50), QRect(100, 50, 200, 100)},
        {"deleted with its page while shown", GONE_WITH_ITS_PAGE, QPoint(100, 50), QRect(100, 50, 200, 100)},
        {"half outside the window: the part inside", HIDDEN, QPoint(300, 250), QRect(300, 250, 100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedWindow window;
        window.resize(400, 300);
        auto* page = new QWidget(&window);
        page->setGeometry(0, 0, 10, 10); // its own going repaints nothing the box covered
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
        auto* box = new QDialog(page, Qt::FramelessWindowHint);
        new CoveredAreaRepaint(box);
        box->setFixedSize(200, 100);
        box->move(window.mapToGlobal(c.at));
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, 30000));
        QCoreApplication::processEvents();
        window.painted = QRegion();

        if (c.way == HIDDEN)
            box->hide();
        else
            delete page;
        ASSERT_TRUE(waitFor([&] { return window.painted.contains(c.expected); }))
            << "painted " << window.painted.boundingRect().x() << "," << window.painted.boundingRect().y()
            << " " << window.painted.boundingRect().width() << "x"
            << window.painted.boundingRect().height();
        if (c.way == HIDDEN)
            delete page;
    }
}
