// The message box: which bit each way of ending it returns, its button row and its size.
#include "WidgetTestSupport.h"

#include "widgets/QluButton.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"
#include "widgets/AdaptImage.h"

#include <Lexa.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs real message boxes and checks the bit they return, their buttons, their size and their
// icon. A modal box blocks its caller, so an action is registered with whenModalShown first, then
// the box is run and the action ends it from inside. runBox does this for one Ending, and the test
// of the static forms has its own variant. The remaining layout tests only build or show a box and
// read its children. Captions are looked up by string id, so the tests do not depend on the
// language.
enum class Ending
{
    Escape,
    CommandPeriod,
    Return,
    CloseButton,
    ClickNo,
    ClickAllNo,
};

// Runs a box with `buttons` and ends it the way a user would.
int runBox(int buttons, Ending ending)
{
    Vyre_MessageBox box(QStringLiteral("Save the view?"), buttons, Vyre_MessageBox::QuestionIcon);
    whenModalShown([ending](QWidget* modal) {
        // The only modal widget up at this point is the box made above, which makes the cast
        // valid.
        auto* shown = static_cast<Vyre_MessageBox*>(modal);
        switch (ending) {
        case Ending::Escape:
            typeKey(shown, Qt::Key_Escape);
            break;
        case Ending::CommandPeriod:
            // Qt maps ControlModifier to the Command key on macOS, so this is Command+Period there
            // and Ctrl+Period elsewhere.
            typeKey(shown, Qt::Key_Period, Qt::ControlModifier);
            break;
        case Ending::Return:
            typeKey(shown, Qt::Key_Return);
            break;
        case Ending::CloseButton:
            QTest::mouseClick(shown->findChild<QluButton*>(QStringLiteral("dialogCloseButton")), Qt::LeftButton);
            break;
        case Ending::ClickNo:
        case Ending::ClickAllNo: {
            const QString caption = LANGUAGE_SRC_GetResourceString(ending == Ending::ClickNo ? "IDCS_NO" : "IDCS_ALL_NOT");
            for (QluPushButton* b : shown->findChildren<QluPushButton*>())
                if (b->text() == caption)
                    QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
        }
    });
    box.exec();
    EXPECT_FALSE(box.isVisible());
    // The answer is kept in the box and read after exec() has returned, not taken from exec()'s
    // own return code.
    return box.resultValue();
}

// The box's push buttons from left to right.
QList<QluPushButton*> row(const Vyre_MessageBox& box)
{
    QList<QluPushButton*> buttons = box.findChildren<QluPushButton*>();
    // findChildren() does not order by position, so the buttons are sorted by x.
    std::sort(buttons.begin(), buttons.end(),
              [](QluPushButton* a, QluPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

QString caption(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

TEST(MessageBox, EachWayOfEndingReturnsItsBit)
{
    widgetTestApp();
    // One bit for each button: yes 0x01, no 0x02, all yes 0x04, all no 0x08, OK 0x10, cancel 0x20.
    // So saveEach, 0x0B, is yes, no and all no, and yesNoCancel is 0x01 + 0x02 + 0x20.
    const int yesNo = 0x03, okCancel = 0x30, saveEach = 0x0B, yesNoCancel = 0x23;
    const struct
    {
        const char* name;
        int buttons;
        Ending ending;
        // For Escape and the close button the rows fix a precedence: cancel if present, else no,
        // else all no, else the result the box already had. So 0x23 gives 0x20, 0x0B gives 0x02,
        // 0x0C gives 0x08, and 0x10 stays 0x10.
        int expected;
    } cases[] = {
        {"choice, Escape answers no", yesNo, Ending::Escape, 0x02},
        {"choice, Return answers yes", yesNo, Ending::Return, 0x01},
        {"choice, close button answers no, not yes", yesNo, Ending::CloseButton, 0x02},
        {"choice, Ctrl+Period is Escape", yesNo, Ending::CommandPeriod, 0x02},
        {"choice, click on no", yesNo, Ending::ClickNo, 0x02},
        {"question, Escape answers cancel", okCancel, Ending::Escape, 0x20},
        {"question, Return answers OK", okCancel, Ending::Return, 0x10},
        {"question, close button cancels", okCancel, Ending::CloseButton, 0x20},
        {"save each view, Escape answers no", saveEach, Ending::Escape, 0x02},
        {"save each view, Return answers yes", saveEach, Ending::Return, 0x01},
        {"save each view, click on all no", saveEach, Ending::ClickAllNo, 0x08},
        {"close one view, Escape cancels", yesNoCancel, Ending::Escape, 0x20},
        {"close one view, close button cancels", yesNoCancel, Ending::CloseButton, 0x20},
        {"OK only, Escape keeps OK", 0x10, Ending::Escape, 0x10},
        {"OK only, close button keeps OK", 0x10, Ending::CloseButton, 0x10},
        {"all yes and all no, Escape answers all no", 0x0C, Ending::Escape, 0x08},
        {"all yes and all no, Return answers the last made (all yes)", 0x0C, Ending::Return, 0x04},
        {"no buttons, Escape", 0, Ending::Escape, 0},
        {"no buttons, close button", 0, Ending::CloseButton, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, runBox(c.buttons, c.ending));
    }
}

TEST(MessageBox, StaticFormsUseTheirButtonsAndIcons)
{
    widgetTestApp();
    int shownButtons = -1;
    QString shownIcon;
    auto answerWith = [&](int key) {
        // The key is captured by value because the action runs after answerWith has returned; the
        // two results are locals of the test and outlive it.
        whenModalShown([&, key](QWidget* modal) {
            auto* box = static_cast<Vyre_MessageBox*>(modal);
            // The static forms do not hand out their box, so its buttons and icon are copied while
            // it is up, before the key ends it.
            shownButtons = box->buttonFlags();
            shownIcon = box->findChild<AdaptImage*>(QStringLiteral("messageIcon"))->styleSheet();
            typeKey(box, key);
        });
    };
    answerWith(Qt::Key_Return);
    EXPECT_EQ(0x01, Vyre_MessageBox::Choice(QStringLiteral("Delete?")));
    EXPECT_EQ(0x03, shownButtons);
    EXPECT_TRUE(shownIcon.contains(QLatin1String(":/skin/Question.ico")));

    answerWith(Qt::Key_Escape);
    EXPECT_EQ(0x20, Vyre_MessageBox::Question(QStringLiteral("Overwrite?")));
    EXPECT_EQ(0x30, shownButtons);

    const struct
    {
        // These three forms return nothing, so what they showed is the only thing to check.
        void (*show)(const QString&, QWidget*);
        const char* icon;
    } oks[] = {{&Vyre_MessageBox::Warning, "Warning.ico"},
               {&Vyre_MessageBox::Error, "Error.ico"},
               {&Vyre_MessageBox::Information, "Information.ico"}};
    for (const auto& ok : oks) {
        SCOPED_TRACE(ok.icon);
        answerWith(Qt::Key_Return);
        ok.show(QStringLiteral("Done."), nullptr);
        EXPECT_EQ(0x10, shownButtons);
        EXPECT_TRUE(shownIcon.contains(QLatin1String(ok.icon))) << shownIcon.toStdString();
    }
}

TEST(MessageBox, ButtonsStandInTheirOrderWithTheGapBeforeTheAllPair)
{
    widgetTestApp();
    // 0x3F sets all six button bits.
    Vyre_MessageBox box(QStringLiteral("Every button"), 0x3F, Vyre_MessageBox::QuestionIcon);
    box.show();
    const QList<QluPushButton*> buttons = row(box);
    ASSERT_EQ(6, buttons.size());
    // From left to right. This is not the order of the bits: the all pair, 0x08 and 0x04, stands
    // left of cancel, 0x20.
    const char* order[] = {"IDCS_ALL_NOT", "IDCS_ALL_YES", "IDCS_CANCEL", "IDCS_OK", "IDCS_NO", "IDCS_YES"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(order[i]);
        // An empty caption on both sides would let the next comparison pass without telling the
        // buttons apart.
        EXPECT_FALSE(caption(order[i]).isEmpty());
        EXPECT_EQ(caption(order[i]), buttons.at(i)->text());
        EXPECT_EQ(QSize(90, 32), buttons.at(i)->size());
        EXPECT_EQ(box.height() - 50, buttons.at(i)->y());
    }
    // Yes ends 10 pixels from the right edge; 10 pixels between buttons, 30 before cancel.
    EXPECT_EQ(box.width() - 10, buttons.last()->geometry().right() + 1);
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Index 2 is cancel, so the wide gap sets the all pair apart. With yes at x, no is at x -
        // 100, OK at x - 200, cancel at x - 300, all yes at x - 420 and all no at x - 520.
        const int gap = buttons.at(i)->x() - (buttons.at(i - 1)->geometry().right() + 1);
        EXPECT_EQ(i == 2 ? 30 : 10, gap);
    }
}

TEST(MessageBox, TheDefaultButtonIsYesElseTheLastMade)
{
    widgetTestApp();
    const struct
    {
        int buttons;
        // In each row this is the rightmost of the buttons present: 0x2A holds all no, cancel and
        // no, and no is the default. A null id means that no button is the default.
        const char* defaultId;
        int result;
    } cases[] = {{0x03, "IDCS_YES", 0x01},    {0x30, "IDCS_OK", 0x10},     {0x2A, "IDCS_NO", 0x02},
                 {0x0C, "IDCS_ALL_YES", 0x04}, {0x28, "IDCS_CANCEL", 0x20}, {0x00, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        Vyre_MessageBox box(QStringLiteral("Which?"), c.buttons, Vyre_MessageBox::QuestionIcon);
        // The result is the default button's bit before the box has been run at all, which is how
        // an OK-only box can keep OK.
        EXPECT_EQ(c.result, box.resultValue());
        // Collected as a list so that a second default button would fail the comparison as well.
        QStringList defaults;
        for (QluPushButton* b : box.findChildren<QluPushButton*>())
            if (b->isDefault())
                defaults << b->text();
        EXPECT_EQ(c.defaultId ? QStringList{caption(c.defaultId)} : QStringList(), defaults);
    }
}

TEST(MessageBox, SizeFollowsTheTextAboveTheDialogMinimum)
{
    widgetTestApp();
    QFont font = QApplication::font();
    // The expected sizes are measured at 15 pixels, so this must match the size of the box's text
    // font.
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    // Measures over all lines; with TextShowMnemonic an ampersand marking a shortcut is not
    // counted in the width.
    auto text = [&metrics](const QString& t) { return metrics.size(Qt::TextShowMnemonic, t); };
    const QString one = QStringLiteral("Short");
    const QString wide = QStringLiteral("The recording path on the second disk cannot be written: check the rights.");
    const QString two = QStringLiteral("Delete the view?\nIts layout cannot be restored.");
    // Keeps the cases distinct whatever the font: the wide text must exceed the minimum of 420 and
    // the two lines must be taller than one. A text 500 wide gives a box of 600, while one of 200
    // would give 300 and is held at 420.
    ASSERT_GT(text(wide).width() + 100, 420);
    ASSERT_GT(text(two).height(), text(one).height());
    const struct
    {
        const char* name;
        QString text;
        QSize expected;
    } cases[] = {
        {"short text: the dialog's minimum width", one, QSize(420, text(one).height() + 150)},
        {"wide text: 100 wider than the text", wide, QSize(text(wide).width() + 100, text(wide).height() + 150)},
        {"two lines: 150 taller than both", two, QSize(420, text(two).height() + 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vyre_MessageBox box(c.text, 0x10, Vyre_MessageBox::InformationIcon);
        // The box is not shown here: its size must already be settled when the constructor
        // returns.
        EXPECT_EQ(c.expected, box.size());
    }
}

TEST(MessageBox, AnIconOutsideOneToFourShowsNothingInTheSamePlace)
{
    widgetTestApp();
    // Covers the four valid icons, the values next to them on both sides, 0 and 5, and a negative
    // one.
    for (int icon : {0, 1, 2, 3, 4, 5, -1}) {
        SCOPED_TRACE(icon);
        Vyre_MessageBox box(QStringLiteral("Text"), 0x10, icon);
        box.show();
        auto* image = box.findChild<AdaptImage*>(QStringLiteral("messageIcon"));
        // The icon widget must exist even without a picture, so an unknown icon does not change
        // the layout.
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(QRect(20, 45, 48, 48), image->geometry());
        const bool shown = icon >= 1 && icon <= 4;
        EXPECT_EQ(shown, !Vyre_MessageBox::iconPath(icon).isEmpty());
        // The drawn icon: colour where the picture is, nothing where there is none.
        const QImage drawn = image->grab().toImage();
        // (24, 24) is the middle of the 48x48 icon.
        EXPECT_EQ(shown, qAlpha(drawn.pixel(24, 24)) > 0);
    }
}

TEST(MessageBox, AnAddedButtonEndsTheBoxWithItsValue)
{
    widgetTestApp();
    Vyre_MessageBox box(QStringLiteral("Retry?"), 0x20, Vyre_MessageBox::QuestionIcon);
    // The value need not be among the constructor's flags: the box was made with cancel alone, yet
    // a click on this button must return 0x01.
    box.AddButton(0x01, QStringLiteral("Retry"));
    whenModalShown([](QWidget* modal) {
        for (QluPushButton* b : modal->findChildren<QluPushButton*>())
            if (b->text() == QLatin1String("Retry"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    box.exec();
    EXPECT_EQ(0x01, box.resultValue());
}
