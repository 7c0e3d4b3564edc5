/*
 * Builds each dialog as a child of the page and passes it to embed, which turns it from a window
 * into an ordinary child and shows it at a fixed place. The dialogs are shown but not executed, so
 * the page waits for no answer. Texts and sizes are set before embedding, because embed only deals
 * with window type, position and visibility.
 */
#include "DialogsPage.h"

#include "shell/AboutDlg.h"
#include "widgets/CustomFrame.h"
#include "widgets/ModifyNameDlg.h"
#include "widgets/Vyre_MessageBox.h"

DialogsPage::DialogsPage(QWidget* parent)
    : QWidget(parent)
{
    embed(new Vyre_MessageBox(QStringLiteral("The device did not answer in time."),
                              Vyre_MessageBox::Ok, Vyre_MessageBox::WarningIcon, this),
          20, 20);
    embed(new Vyre_MessageBox(QStringLiteral("Delete the selected view?\nIts layout cannot be restored."),
                              Vyre_MessageBox::Yes | Vyre_MessageBox::No, Vyre_MessageBox::QuestionIcon, this),
          470, 20);
    embed(new Vyre_MessageBox(QStringLiteral("Save the layout of \"Live Preview 2\" before closing?"),
                              Vyre_MessageBox::Yes | Vyre_MessageBox::No | Vyre_MessageBox::AllNo,
                              Vyre_MessageBox::QuestionIcon, this),
          920, 20);
    embed(new Vyre_MessageBox(QStringLiteral("The recording path cannot be written."),
                              Vyre_MessageBox::Ok | Vyre_MessageBox::Cancel, Vyre_MessageBox::ErrorIcon, this),
          20, 220);
    embed(new Vyre_MessageBox(QStringLiteral("Snapshot saved."), Vyre_MessageBox::Ok,
                              Vyre_MessageBox::InformationIcon, this),
          470, 220);
    auto* name = new ModifyNameDlg(QStringLiteral("Rename View"), this);
    name->setName(QStringLiteral("Live Preview 2"));
    embed(name, 920, 230);
    embed(new AboutDlg(this), 20, 420);

    auto* frame = new CustomFrame(this);
    // embed moves a widget but does not size it, so the frame gets its size first.
    frame->resize(900, 230);
    embed(frame, 470, 440);
}

void DialogsPage::embed(QWidget* window, int x, int y)
{
    // Without the window type the dialog is drawn inside its parent, and move counts from the
    // parent's corner. Changing the flags hides a widget, so show comes last.
    window->setWindowFlags(Qt::Widget);
    window->move(x, y);
    window->show();
}
