// The name dialog (a trimmed name of at most 60 UTF-8 bytes, never empty) and the about box.
#include "WidgetTestSupport.h"

#include "shell/AboutDlg.h"
#include "widgets/ModifyNameDlg.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

// Drives the name dialog and the about box through their real widgets, finding fields and buttons
// by object name. Text goes into the edit field and is read back with getName(), so trimming and
// cutting are checked on the result a caller gets. Tests that run the dialog modally register a
// handler with whenModalShown() before exec(), because exec() blocks until that handler has closed
// the dialog. The about box is compared with the same resource strings it is labelled from, so no
// wording is fixed here.
TEST(ModifyNameDlg, NamesAreTrimmedAndCutTo60BytesOnACharacterBoundary)
{
    widgetTestApp();
    const QString han(QChar(0x4E2D)); // three bytes in UTF-8
    // The third case is 59 + 3 = 62 bytes; a cut at byte 60 would split the last character, so it
    // goes whole and 59 bytes remain. The last case is 3 + 60 = 63 bytes; trimming has to come
    // before cutting, or the spaces would cost the name its last character.
    const struct
    {
        const char* name;
        QString typed;
        QString expected;
    } cases[] = {
        {"60 three-byte characters give 20", han.repeated(60), han.repeated(20)},
        {"20 of them fit exactly", han.repeated(20), han.repeated(20)},
        {"a character that would pass byte 60 goes", QString(59, QLatin1Char('a')) + han,
         QString(59, QLatin1Char('a'))},
        {"spaces round the name go first", QStringLiteral("  Gate 1  "), QStringLiteral("Gate 1")},
        {"spaces before a long name do not count", QStringLiteral("   ") + han.repeated(20),
         han.repeated(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModifyNameDlg dialog(QStringLiteral("Rename View"));
        auto* edit = dialog.findChild<QluLineEdit*>(QStringLiteral("nameEdit"));
        ASSERT_NE(nullptr, edit);
        // This limit counts characters, not bytes: 60 three-byte characters pass it with 180
        // bytes, and the byte limit still has to bring them down to 20.
        edit->setText(c.typed.left(60)); // the field takes at most 60 characters
        EXPECT_EQ(c.expected, dialog.getName());
        EXPECT_LE(dialog.getName().toUtf8().size(), 60);
    }
    ModifyNameDlg dialog(QStringLiteral("Rename View"));
    dialog.setName(QStringLiteral("Live Preview 2"));
    auto* edit = dialog.findChild<QluLineEdit*>(QStringLiteral("nameEdit"));
    // The whole text is selected after setName(), so the first key typed replaces the proposed
    // name.
    EXPECT_EQ(QStringLiteral("Live Preview 2"), edit->selectedText());
    EXPECT_EQ(QStringLiteral("Rename View"), dialog.title());
}

TEST(ModifyNameDlg, AnEmptyNameIsRefusedWithAnErrorAndTheDialogStaysOpen)
{
    widgetTestApp();
    ModifyNameDlg dialog(QStringLiteral("Save View"));
    dialog.setName(QStringLiteral("    "));
    QString errorText;
    bool stayedOpen = false;
    // The handlers write to these locals by reference, which is sound because they run inside
    // exec(), while this scope is alive.
    whenModalShown([&](QWidget* modal) {
        // The name dialog: OK with spaces only opens the error box.
        whenModalShown([&](QWidget* error) {
            // The text is kept only if it equals the resource string, so an error box with another
            // message leaves errorText empty and fails the check at the end.
            for (QLabel* l : error->findChildren<QLabel*>())
                if (l->text() == LANGUAGE_SRC_GetResourceString("IDCS_NAME_INVALID_PAGE_NAME_EMPTY"))
                    errorText = l->text();
            EXPECT_NE(nullptr, qobject_cast<Vyre_MessageBox*>(error));
            typeKey(error, Qt::Key_Return);
        });
        QTest::mouseClick(modal->findChild<QluPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        // Read after the refused OK and before the valid name is typed, the only moment at which
        // it shows that the refusal left the dialog open.
        stayedOpen = modal->isVisible();
        // Then a real name, and Return in the field presses OK.
        auto* edit = modal->findChild<QluLineEdit*>(QStringLiteral("nameEdit"));
        edit->setText(QStringLiteral("Night shift"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    // Also fails if no error box ever came up, since the string then keeps its empty start value.
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(QStringLiteral("Night shift"), dialog.getName());
}

TEST(ModifyNameDlg, EscapeAndCancelReject)
{
    widgetTestApp();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        ModifyNameDlg dialog(QStringLiteral("Save View"));
        dialog.setName(QStringLiteral("Kept"));
        whenModalShown([escape](QWidget* modal) {
            if (escape)
                typeKey(modal, Qt::Key_Escape);
            else
                QTest::mouseClick(modal->findChild<QluPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        EXPECT_EQ(QDialog::Rejected, dialog.exec());
    }
}

TEST(AboutDlg, ShowsNameVersionBuildDateAndNotice)
{
    widgetTestApp();
    // The compiler's __DATE__ pads a one-digit day with a space, hence the two blanks in "Mar  7
    // 2024"; the result pads with a zero instead. Text that is no date gives an empty string.
    const struct
    {
        const char* compiled;
        const char* shown;
    } dates[] = {{"Mar  7 2024", "03/07/2024"}, {"Dec 13 2026", "12/13/2026"}, {"Jan 31 1999", "01/31/1999"},
                 {"not a date", ""}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.compiled);
        EXPECT_EQ(QString::fromLatin1(d.shown), AboutDlg::buildDate(QString::fromLatin1(d.compiled)));
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ver\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(AboutDlg::versionText()).hasMatch())
        << AboutDlg::versionText().toStdString();

    AboutDlg about;
    const QString software = LANGUAGE_SRC_GetResourceString("IDCS_SOFTWARE_NAME");
    ASSERT_FALSE(software.isEmpty());
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_NAME") + QStringLiteral(": ") + software, about.lineText(0));
    EXPECT_TRUE(about.lineText(1).contains(AboutDlg::versionText()));
    // A leftover %1 would mean that the version was never put into the resource text.
    EXPECT_FALSE(about.lineText(1).contains(QLatin1String("%1")));
    // The dialog's library may have been compiled on another day than this test (a build
    // across midnight): its date is checked for its form only.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}$")).match(about.lineText(2)).hasMatch())
        << about.lineText(2).toStdString();
    // The real __DATE__ of this build has to parse too, not only the samples above.
    EXPECT_FALSE(AboutDlg::buildDate(QStringLiteral(__DATE__)).isEmpty());
    EXPECT_FALSE(about.lineText(3).isEmpty());
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_ABOUT") + QLatin1Char(' ') + software, about.windowTitle());
    EXPECT_EQ(QStringLiteral("Quillview"), about.title()) << "the title bar keeps the dialog's title";
    EXPECT_EQ(QSize(424, 256), about.size());
}
