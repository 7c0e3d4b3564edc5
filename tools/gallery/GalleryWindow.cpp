/*
 * Stacks the pages under a band of buttons, with one button for each row of the page table. The
 * loop adds a name to m_names and its page to the stack in the same pass, so a name's position is
 * also its page's index. showPage depends on that match, both for the buttons and for outside
 * callers.
 */
#include "GalleryWindow.h"

#include "ControlsPage.h"
#include "DialogsPage.h"
#include "ListsPage.h"
#include "SkinSheetPage.h"
#include "ToolkitPage.h"
#include "VideoPage.h"
#include "widgets/StretchImage.h"
#include "widgets/QluPushButton.h"

#include <QStackedWidget>

GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gallery"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the colour does not spread to the pages.
    setStyleSheet(QStringLiteral("QWidget#gallery { background: rgb(20,25,30); }"));
    setWindowTitle(QStringLiteral("Quillview skin gallery"));

    auto* band = new StretchImage(QStringLiteral(":/skin/viewTop.png"), this);
    band->setGeometry(0, 0, 1900, 52);
    m_pPages = new QStackedWidget(this);
    m_pPages->setGeometry(0, 52, 1900, 988);

    const struct
    {
        const char* name;
        QWidget* page;
    } pages[] = {{"controls", new ControlsPage(m_pPages)}, {"lists", new ListsPage(m_pPages)},
                 {"dialogs", new DialogsPage(m_pPages)},   {"video", new VideoPage(m_pPages)},
                 {"toolkit", new ToolkitPage(m_pPages)},   {"skin", new SkinSheetPage(m_pPages)}};
    int x = 20;
    for (const auto& p : pages) {
        const QString name = QString::fromLatin1(p.name);
        m_names << name;
        m_pPages->addWidget(p.page);
        auto* button = new QluPushButton(name, this);
        button->setGeometry(x, 10, 110, 32);
        // Buttons are 110 wide with a gap of 10: they start at 20, 140, 260 and so on.
        x += 120;
        // The name is captured by value because the loop's variable is gone when the click comes.
        connect(button, &QluPushButton::clicked, this, [this, name] { showPage(name); });
    }
    resize(1900, 1040);
}

bool GalleryWindow::showPage(const QString& name)
{
    const int index = m_names.indexOf(name);
    // An unknown name leaves the current page showing.
    if (index < 0)
        return false;
    m_pPages->setCurrentIndex(index);
    return true;
}
