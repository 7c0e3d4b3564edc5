// Where the keyboard starts in a skinned dialog: in its first field that takes typing, in tab
// order; a dialog without one keeps the toolkit's choice (its default button), and a dialog that
// gave the keyboard to a widget of its own keeps that.
// Fixed: every dialog started with the keyboard on its default button, the title bar's close
// button coming first in the tab order, so what was typed at once went nowhere.
#include "WidgetTestSupport.h"

#include "widgets/CustomDialog.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluTimeEdit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A dialog with the fields a row adds, then Cancel and OK (the default), as the boxes place them.
struct FixtureBox
{
    explicit FixtureBox(const std::function<void(QWidget*)>& fields)
    {
        fields(&dialog);
        new QluPushButton(QStringLiteral("Cancel"), &dialog);
        ok = new QluPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
    }
    CustomDialog dialog;
    QluPushButton* ok;
};

QluLineEdit* NamedLine(QWidget* dialog, const char* name, const char* text = "")
{
    auto* edit = new QluLineEdit(QString::fromLatin1(text), dialog);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TEST(DialogFirstField, TheKeyboardStartsInTheFirstFieldThatTakesTyping)
{
    widgetTestApp();
    const struct
    {
        const char* row;
        std::function<void(QWidget*)> fields;
        const char* focus; // null: the default button
    } rows[] = {
        {"one edit", [](QWidget* d) { NamedLine(d, "name"); }, "name"},
        {"the first of two", [](QWidget* d) { NamedLine(d, "name"); NamedLine(d, "password"); }, "name"},
        {"a disabled one first",
         [](QWidget* d) { NamedLine(d, "name")->setEnabled(false); NamedLine(d, "password"); }, "password"},
        {"a read-only one first",
         [](QWidget* d) { NamedLine(d, "name")->setReadOnly(true); NamedLine(d, "password"); }, "password"},
        {"a hidden one first",
         [](QWidget* d) { NamedLine(d, "name")->hide(); NamedLine(d, "password"); }, "password"},
        {"a time after a check box",
         [](QWidget* d) {
             new QluCheckBox(QStringLiteral("now"), d);
             (new QluTimeEdit(d))->setObjectName(QStringLiteral("time"));
         },
         "time"},
        // What stays as it was: nothing to type into, and the dialog's own choice.
        {"buttons only", [](QWidget*) {}, nullptr},
        {"a read-only text",
         [](QWidget* d) { (new QluPlainTextEdit(QStringLiteral("log"), d))->setReadOnly(true); }, nullptr},
        {"a check box and a disabled edit",
         [](QWidget* d) {
             new QluCheckBox(QStringLiteral("now"), d);
             NamedLine(d, "time")->setEnabled(false);
         },
         nullptr},
        {"the dialog's own choice",
         [](QWidget* d) { NamedLine(d, "name"); NamedLine(d, "answer")->setFocus(); }, "answer"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        FixtureBox box(r.fields);
        box.dialog.show();
        QApplication::setActiveWindow(&box.dialog);
        QWidget* expected = r.focus ? box.dialog.findChild<QWidget*>(QString::fromLatin1(r.focus)) : box.ok;
        ASSERT_NE(nullptr, expected);
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == expected; }))
            << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
}

TEST(DialogFirstField, AFilledFieldIsSelectedSoThatTypingReplacesIt)
{
    widgetTestApp();
    QluLineEdit* name = nullptr;
    FixtureBox box([&](QWidget* d) { name = NamedLine(d, "name", "operator"); });
    box.dialog.show();
    QApplication::setActiveWindow(&box.dialog);
    ASSERT_TRUE(waitFor([&] { return name->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("guard"));
    EXPECT_EQ(QStringLiteral("guard"), name->text());
}
