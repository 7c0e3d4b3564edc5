// The frameless window and dialog bases and their picture frames: pieces in place, title
// centred, dragging by the title bar only, the close button rejecting.
#include "WidgetTestSupport.h"

#include "widgets/AdaptImage.h"
#include "widgets/CustomDialog.h"
#include "widgets/CustomFrame.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the picture frames, CustomDialog and CustomFrame as real widgets and checks them from
// outside: by child geometry, by pixels grabbed into an image, and by their answer to mouse
// events. Frame pieces have no names to search for, so piece() picks the direct child whose style
// sheet mentions the given picture, which relies on the style sheet text that the first test pins
// down. It returns null when no child matches, so callers assert the pointers before using them.
// Geometry is read only after the widget has been resized and shown.
StretchImage* piece(const QWidget& host, const char* picture)
{
    for (StretchImage* s : host.findChildren<StretchImage*>(QString(), Qt::FindDirectChildrenOnly))
        if (s->styleSheet().contains(QLatin1String(picture)))
            return s;
    return nullptr;
}

} // namespace

TEST(PictureFrames, TakeTheirPictureFromTheStyleSheet)
{
    widgetTestApp();
    QWidget parent;
    auto* stretch = new StretchImage(QStringLiteral(":/skin/viewTop.png"), &parent);
    EXPECT_EQ(QStringLiteral("StretchImage {  border-image:url(:/skin/viewTop.png); }"), stretch->styleSheet());
    auto* adapt = new AdaptImage(QStringLiteral(":/skin/TipInfo.ico"), &parent);
    EXPECT_EQ(QStringLiteral("AdaptImage { background: transparent; image:url(:/skin/TipInfo.ico); }"),
              adapt->styleSheet());

    // Drawn: the stretched picture covers the frame; the icon sits on a transparent ground.
    stretch->setGeometry(0, 0, 64, 40);
    adapt->setGeometry(0, 50, 64, 64);
    parent.resize(100, 120);
    const QImage band = stretch->grab().toImage();
    // The frame is 64x40, so (32, 20) is its middle; alpha 255 there means the picture is drawn
    // fully opaque.
    EXPECT_EQ(255, qAlpha(band.pixel(32, 20)));
    const QImage icon = adapt->grab().toImage();
    EXPECT_GT(qAlpha(icon.pixel(32, 32)), 0);
    // The corner must stay at alpha 0 while the centre is drawn, which is how the transparent
    // ground is told from a filled one.
    EXPECT_EQ(0, qAlpha(icon.pixel(0, 0)));

    // The same picture again changes nothing; a path without a resource leaves the frame
    // empty, and nothing is reported.
    stretch->load(QStringLiteral(":/skin/viewTop.png"));
    EXPECT_EQ(band, stretch->grab().toImage());
    // (Empty: the parent's own background shows where the frames are.)
    MessageLog log;
    // In the parent's coordinates: inBand is the middle of the stretched frame, inIcon the middle
    // of the icon frame (50 + 32 = 82), and outside lies right of both, which end at x = 64.
    const QPoint inBand(32, 20), inIcon(32, 82), outside(90, 10);
    QImage whole = parent.grab().toImage();
    // Both pictures must first differ from the bare background; otherwise the equal pixels after
    // the failed loads would prove nothing.
    EXPECT_NE(whole.pixel(outside), whole.pixel(inBand));
    EXPECT_NE(whole.pixel(outside), whole.pixel(inIcon));
    stretch->load(QStringLiteral(":/skin/no_such_picture.png"));
    adapt->load(QStringLiteral(":/skin/no_such_picture.png"));
    whole = parent.grab().toImage();
    EXPECT_EQ(whole.pixel(outside), whole.pixel(inBand));
    EXPECT_EQ(whole.pixel(outside), whole.pixel(inIcon));
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(CustomDialog, FramePiecesMeetAtTheMinimumWidthAndTheBodyIsDark)
{
    widgetTestApp();
    CustomDialog dialog;
    EXPECT_EQ(QSize(420, 150), dialog.minimumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    dialog.resize(420, 150);
    dialog.show();
    StretchImage* topLeft = piece(dialog, "DlgTopLeft");
    StretchImage* topMid = piece(dialog, "DlgTopMid");
    StretchImage* topRight = piece(dialog, "DlgTopRight");
    ASSERT_TRUE(topLeft && topMid && topRight);
    EXPECT_EQ(0, topMid->width());
    // QRect::right() is the last column inside, so adding 1 gives the first column after the
    // piece. An overlap is allowed, a gap is not.
    EXPECT_GE(topLeft->geometry().right() + 1, topRight->x()) << "the two title pieces meet";

    dialog.resize(600, 300);
    QApplication::processEvents();
    // The middle piece takes all the extra width: 600 - 420 = 180. The right piece keeps its 141
    // and starts at 600 - 141 = 459, so it overlaps the middle piece, which ends at 460, by one
    // column.
    EXPECT_EQ(QRect(280, 0, 180, 35), topMid->geometry());
    EXPECT_EQ(QRect(459, 0, 141, 35), topRight->geometry());
    const QImage drawn = dialog.grab().toImage();
    // Title bar and border are painted; the body is the window colour.
    EXPECT_EQ(255, qAlpha(drawn.pixel(400, 17)));
    // The alpha bits are forced on because qRgb() yields an opaque value; only the colour is
    // compared here.
    EXPECT_EQ(qRgb(20, 25, 30), drawn.pixel(300, 150) | 0xff000000);
    EXPECT_EQ(255, qAlpha(drawn.pixel(2, 150)));
}

TEST(CustomDialog, TitleAndIconAreCentredTogether)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        QString title;
    } cases[] = {{"short title", QStringLiteral("Rename View")},
                 {"title wider than the dialog", QString(120, QLatin1Char('W'))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomDialog dialog;
        dialog.setTitle(c.title);
        dialog.resize(500, 200);
        dialog.show();
        auto* label = dialog.findChild<QLabel*>();
        auto* icon = dialog.findChild<AdaptImage*>();
        ASSERT_TRUE(label && icon);
        const int t = QFontMetrics(label->font()).horizontalAdvance(c.title);
        // The 30 is the icon's 25 pixels and a gap of 5. A title 80 wide gives u = (500 - 80 - 30)
        // / 2 = 195: icon at 195, label at 225 and 110 wide.
        const int u = (500 - t - 30) / 2;
        EXPECT_EQ(QRect(u, 5, 25, 25), icon->geometry());
        EXPECT_EQ(QRect(u + 30, 0, t + 30, 35), label->geometry());
        // Makes sure the long title really drives u below zero, so that the case covers a group
        // running out past the left edge.
        EXPECT_EQ(u < 0, c.title.size() > 100);
    }
}

TEST(CustomDialog, DragsOnlyByTheTitleBarWithTheLeftButton)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        // The title bar is 35 high, so 34 is its last row and 35 the first row below it.
        int pressY;
        Qt::MouseButton button;
        // Buttons reported as held during the move. The last case presses like the first and
        // differs here: a drag needs the left button alone.
        Qt::MouseButtons held;
        bool moves;
    } cases[] = {
        {"left press in the title bar", 34, Qt::LeftButton, Qt::LeftButton, true},
        {"left press below the title bar", 35, Qt::LeftButton, Qt::LeftButton, false},
        {"right press in the title bar", 10, Qt::RightButton, Qt::RightButton, false},
        {"both buttons held while moving", 10, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomDialog dialog;
        dialog.resize(420, 150);
        dialog.move(200, 150);
        dialog.show();
        ASSERT_TRUE(waitFor([&dialog] { return dialog.isVisible(); }));
        // Taken after the dialog is shown, as the window system may not put it exactly where
        // move() asked.
        const QPoint start = dialog.pos();
        const QPoint grip(100, c.pressY);
        sendMouse(&dialog, QEvent::MouseButtonPress, grip, c.button, c.button);
        sendMouse(&dialog, QEvent::MouseMove, grip + QPoint(30, 20), Qt::NoButton, c.held);
        EXPECT_EQ(c.moves ? start + QPoint(30, 20) : start, dialog.pos());
        sendMouse(&dialog, QEvent::MouseButtonRelease, grip + QPoint(30, 20), c.button, Qt::NoButton);
        // After the release moves go nowhere.
        const QPoint released = dialog.pos();
        // The left button is reported as held on purpose: the release itself must have ended the
        // drag, whatever the move says.
        sendMouse(&dialog, QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(released, dialog.pos());
    }
}

TEST(CustomDialog, TheCloseButtonRejects)
{
    widgetTestApp();
    CustomDialog dialog;
    // Set up before exec(), which does not return until the dialog has ended.
    whenModalShown([](QWidget* modal) {
        QTest::mouseClick(modal->findChild<QluButton*>(QStringLiteral("dialogCloseButton")), Qt::LeftButton);
    });
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CustomFrame, TitlePiecesLieOverTheBand)
{
    widgetTestApp();
    CustomFrame frame;
    frame.resize(1200, 700);
    frame.show();
    StretchImage* band = piece(frame, "FrameMiddle");
    StretchImage* left = piece(frame, "FrameLTop");
    StretchImage* right = piece(frame, "FrameRTop");
    StretchImage* bottom = piece(frame, "FrameBottom");
    ASSERT_TRUE(band && left && right && bottom);
    EXPECT_EQ(QRect(0, 0, 1200, 55), band->geometry());
    // childAt() returns the topmost child at a point, so this checks the stacking: the band spans
    // the whole width, yet the title pieces must win at both ends and leave it visible between
    // them.
    EXPECT_EQ(left, frame.childAt(250, 20));
    EXPECT_EQ(right, frame.childAt(1100, 20));
    EXPECT_EQ(band, frame.childAt(700, 20));
    EXPECT_EQ(QRect(0, 695, 1200, 5), bottom->geometry());
}
