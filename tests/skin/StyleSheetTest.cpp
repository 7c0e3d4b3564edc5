// The skin style sheet: it loads, Qt parses it without complaint, it is stored compressed, and
// its cuts show the frame of each state.
#include "SkinTestSupport.h"

#include "widgets/CustomButton.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluDoubleSpinBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluMenu.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/QluScrollArea.h"
#include "widgets/QluScrollBar.h"
#include "widgets/QluSlider.h"
#include "widgets/QluSpinBox.h"
#include "widgets/QluSplitter.h"
#include "widgets/QluTimeEdit.h"
#include "widgets/QluToolBar.h"
#include "widgets/QluToolBox.h"
#include "widgets/SkinStyleSheet.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QResource>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A window holding one of every control the style sheet selects, shown and drawn so that
// every rule is parsed and every picture it names is loaded.
void drawEveryStyledControl()
{
    // Lives on the stack and owns the controls, the menu and the model, directly or through the
    // splitter and the tool box, so all of them go when the function returns.
    QWidget window;
    window.resize(900, 600);
    int y = 0;
    // Stacks the controls in a column at the left, 30 pixels high with a gap of 2. The sixteenth
    // and last starts at 15 * 32 = 480 and ends at 510, inside the window's 600. A control placed
    // beyond the edge would not be drawn by the grab.
    auto place = [&y](QWidget* w) {
        w->setGeometry(0, y, 200, 30);
        y += 32;
    };
    place(new QluLabel(QStringLiteral("label"), &window));
    place(new QluLineEdit(QStringLiteral("edit"), &window));
    place(new PortLineEdit(QStringLiteral("80"), &window));
    place(new QluPlainTextEdit(QStringLiteral("text"), &window));
    place(new QluPushButton(QStringLiteral("push"), &window));
    place(new QluButton(QStringLiteral("button"), &window));
    place(new CustomButton(QStringLiteral("custom"), &window));
    auto* check = new QluCheckBox(QStringLiteral("check"), &window);
    // Checked, so that the rules for the checked indicator are drawn as well.
    check->setChecked(true);
    place(check);
    place(new QluRadioButton(QStringLiteral("radio"), &window));
    auto* combo = new QluComboBox(&window);
    combo->addItem(QStringLiteral("one"));
    place(combo);
    place(new QluSpinBox(&window));
    place(new QluDoubleSpinBox(&window));
    place(new QluTimeEdit(&window));
    place(new QluDateTimeEdit(&window));
    place(new QluSlider(Qt::Horizontal, &window));
    place(new QluScrollBar(Qt::Horizontal, &window));
    auto* splitter = new QluSplitter(Qt::Horizontal, &window);
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->setGeometry(300, 0, 200, 100);
    auto* model = new QStandardItemModel(&window);
    auto* parent = new QStandardItem(QStringLiteral("area"));
    // A checkable item with a child gives the tree both an indicator and a branch to draw.
    parent->setCheckable(true);
    parent->appendRow(new QStandardItem(QStringLiteral("channel")));
    model->appendRow(parent);
    auto* tree = new QTreeView(&window);
    tree->setModel(model);
    tree->setGeometry(300, 110, 300, 200);
    auto* list = new QListView(&window);
    list->setModel(model);
    list->setGeometry(300, 320, 200, 100);
    auto* area = new QluScrollArea(&window);
    area->setGeometry(620, 0, 200, 100);
    auto* menu = new QluMenu(&window);
    // A checkable entry, a separator and a submenu are there so that the different kinds of menu
    // item are drawn.
    menu->addAction(QStringLiteral("item"))->setCheckable(true);
    menu->addSeparator();
    menu->addMenu(QStringLiteral("sub"));
    auto* bar = new QluToolBar(&window);
    bar->setGeometry(620, 110, 200, 30);
    auto* box = new QluToolBox(&window);
    box->addItem(new QWidget, QStringLiteral("page"));
    box->setGeometry(620, 150, 200, 100);
    window.show();
    window.grab();
    // The menu and the list of the combo box are windows of their own, which the grab of the main
    // window leaves out, so each is drawn separately.
    menu->grab();
    combo->view()->grab();
}

} // namespace

TEST(StyleSheet, LoadsFromTheResourcesAndParsesWithoutWarnings)
{
    QApplication* app = widgetTestApp();
    // Has to exist before the sheet is applied, so that messages from the parsing as well as from
    // the drawing fall within its lifetime.
    MessageLog capture;
    QString text, error;
    ASSERT_TRUE(SkinStyleSheet::read(&text, &error)) << error.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("QluPushButton")));
    // Applied afresh, so that Qt parses it again here.
    app->setStyleSheet(QString());
    ASSERT_TRUE(SkinStyleSheet::apply(app));
    drawEveryStyledControl();
    EXPECT_TRUE(capture.styleProblems().isEmpty())
        << capture.styleProblems().join(QLatin1Char('\n')).toStdString();
}

// Counterpart of the test above: an empty list of problems there proves something only if a bad
// sheet does fill the list.
TEST(StyleSheet, TheWarningCheckSeesABrokenSheet)
{
    // The capture above would miss nothing: a sheet Qt cannot parse is reported.
    widgetTestApp();
    MessageLog capture;
    QWidget widget;
    // The closing brace is left out on purpose. The sheet is set on this one widget, so the
    // application's own sheet stays as it is for other tests.
    widget.setStyleSheet(QStringLiteral("QluPushButton { color: red; "));
    widget.grab();
    EXPECT_FALSE(capture.styleProblems().isEmpty());
}

TEST(StyleSheet, IsStoredCompressed)
{
    widgetTestApp();
    QResource sheet(QString::fromLatin1(SkinStyleSheet::ResourcePath));
    ASSERT_TRUE(sheet.isValid());
    // Which algorithm is used does not matter; only storage without compression fails.
    EXPECT_NE(QResource::NoCompression, sheet.compressionAlgorithm());
}

namespace {

// Which frame of a strip a drawn face shows: the frame whose mean colour is nearest.
int nearestFrame(const QImage& drawn, const QRect& face, const QImage& strip, int frames, const QRect& inFrame)
{
    // The face is given in the coordinates of the drawn control and inFrame in those of a single
    // frame. The two must cover the same part of the picture, or the mean colours cannot be
    // compared.
    const QColor seen = meanColor(drawn, face);
    // The strip is taken as equal frames side by side: 464 pixels in 4 frames give 116 each, so
    // frame 2 starts at 232.
    const int width = strip.width() / frames;
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < frames; ++i) {
        const QColor c = meanColor(strip, inFrame.translated(i * width, 0));
        // The distance is the sum of the channel differences: (10, 20, 30) against (12, 18, 33)
        // gives 2 + 2 + 3 = 7.
        const int d = qAbs(c.red() - seen.red()) + qAbs(c.green() - seen.green()) + qAbs(c.blue() - seen.blue());
        // On a tie the frame further left wins. The result is -1 only when there are no frames to
        // compare.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

TEST(StyleSheet, PushButtonsAndCheckBoxesShowTheFrameOfTheirState)
{
    widgetTestApp();
    const QImage logBtn(QStringLiteral(":/skin/LogBtn.png"));
    const QImage checked(QStringLiteral(":/skin/ckb_checked.png"));
    // Strip order: hover, pressed, normal, disabled for push buttons; normal, hover, pressed,
    // disabled for indicators.
    const struct
    {
        // The state name selects the branch in the loop below; "normal" matches none of them, so
        // the controls are drawn untouched.
        const char* state;
        int buttonFrame;
        int indicatorFrame;
    } cases[] = {{"normal", 2, 0}, {"hover", 0, 1}, {"pressed", 1, 2}, {"disabled", 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const QString state = QString::fromLatin1(c.state);
        // New controls for each state, so that a hover, a press or a disabled flag from one case
        // cannot carry over into the next.
        QWidget window;
        auto* button = new QluPushButton(&window);
        // As wide as one frame of the strip, 464 / 4 = 116, which is why the same rectangle can
        // serve for the drawn button and for the frame.
        button->setGeometry(0, 0, 116, 32);
        auto* box = new QluCheckBox(&window);
        box->setChecked(true);
        box->setGeometry(0, 40, 21, 21);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(button), static_cast<QAbstractButton*>(box)}) {
            if (state == QLatin1String("hover")) {
                // The pointer over the control, and a move over its middle.
                b->ensurePolished();
                // The order matters: polishing lets the style turn on hover handling, the
                // attribute stands in for a real pointer, and only then can the move mark the
                // control as hovered.
                b->setAttribute(Qt::WA_UnderMouse);
                QMouseEvent move(QEvent::MouseMove, QPointF(b->width() / 2.0, b->height() / 2.0),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(b, &move);
            }
            // Sets the pressed look directly, without a mouse press or a click.
            if (state == QLatin1String("pressed"))
                b->setDown(true);
            if (state == QLatin1String("disabled"))
                b->setEnabled(false);
        }
        window.resize(200, 100);
        const QImage drawnButton = button->grab().toImage();
        EXPECT_EQ(c.buttonFrame, nearestFrame(drawnButton, QRect(20, 4, 76, 24), logBtn, 4, QRect(20, 4, 76, 24)));
        // The 17 x 17 indicator sits 2 pixels in (its margin).
        const QImage drawnBox = box->grab().toImage();
        // The rectangles differ because a 15-pixel frame is drawn at 17 pixels. In the indicator
        // the face starts at 5 - 2 = 3 and leaves 17 - 14 = 3 at the far side; in the frame, 3 and
        // 9 leave 15 - 12 = 3. Both thus skip a rim of 3 pixels.
        EXPECT_EQ(c.indicatorFrame, nearestFrame(drawnBox, QRect(5, 5, 11, 11), checked, 4, QRect(3, 3, 9, 9)));
    }
}
