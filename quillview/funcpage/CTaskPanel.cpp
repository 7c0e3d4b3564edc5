/*
 * Builds the task links at every show and lays them out by hand. A show throws away the old
 * buttons, streams through the configuration, adds a button for each usable item to the top or the
 * bottom list, then places both lists. Every button's signal is passed on as the panel's own, and
 * the panel listens to that signal itself, so the home link and the task links are carried out by
 * one path.
 */
#include "CTaskPanel.h"

#include "skin/SkinPictures.h"
#include "CFunPageShortcutManager.h"
#include "CTaskButton.h"
#include "FuncPageLink.h"
#include "FuncPaneCfgReader.h"

#include "Lexa.h"

#include <QFrame>
#include <QResizeEvent>
#include <QXmlStreamReader>

CTaskPanel::CTaskPanel(const QString& name, QWidget* parent) : QWidget(parent), m_strName(name)
{
    // Made first, so that the links, which are later siblings, are painted over it.
    m_pBackground = new QFrame(this);
    m_pHomeBtn = new CTaskButton(LANGUAGE_SRC_GetResourceString("IDCS_FUNCTION_PANEL_HOME"),
                                 QStringLiteral("CMDID_FUNC_PANE"), this);
    connect(m_pHomeBtn, &CTaskButton::sig_CMDIDSel, this, &CTaskPanel::sig_CMDIDSel);
    connect(this, &CTaskPanel::sig_CMDIDSel, this, &CTaskPanel::slot_CMDIDSel);
}

QString CTaskPanel::backgroundStyle() const { return m_pBackground->styleSheet(); }

void CTaskPanel::clearButtons()
{
    // Later: a show may come from inside a button's own click.
    for (QList<CTaskButton*>* list : {&m_TopList, &m_BottomList}) {
        for (CTaskButton* button : *list) {
            // Deletion waits for the event loop, so the old buttons must be hidden now or they
            // would stay drawn among the new ones.
            button->hide();
            button->deleteLater();
        }
        list->clear();
    }
}

void CTaskPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clearButtons();
    readyPanel(FuncPaneCfgReader::FilePath(), m_strName);
    // The buttons just made have no geometry yet, and a show at an unchanged size brings no resize
    // event.
    resizeChild(width(), height());
}

void CTaskPanel::resizeEvent(QResizeEvent* event)
{
    resizeChild(event->size().width(), event->size().height());
}

// Appends to the lists without emptying them, which is why showEvent calls clearButtons first; the
// links of two matching subPage elements add up.
bool CTaskPanel::readyPanel(const QString& path, const QString& name)
{
    QByteArray text;
    if (!FuncPaneCfgReader::Open(path, text))
        return false;
    QXmlStreamReader reader(text);
    while (FuncPaneCfgReader::NextInDocument(reader)) {
        if (reader.name() == QLatin1String("subPage") &&
            reader.attributes().value(QLatin1String("id")) == name)
            readSubPage(reader);
    }
    return FuncPaneCfgReader::EndedCleanly(reader);
}

void CTaskPanel::readSubPage(QXmlStreamReader& reader)
{
    const QString subPage = QStringLiteral("subPage");
    while (FuncPaneCfgReader::NextInside(reader, subPage)) {
        if (reader.name() == QLatin1String("topImage")) {
            FuncPaneCfgReader::Text(reader);
        } else if (reader.name() == QLatin1String("taskPaneImgName")) {
            const QString picture = SkinPicture::Prefix + FuncPaneCfgReader::Text(reader);
            m_pBackground->setStyleSheet(
                QStringLiteral("QFrame { border-image:url(%1); }").arg(picture));
        } else if (reader.name() == QLatin1String("taskItems")) {
            readTaskItem(reader);
        }
    }
}

void CTaskPanel::readTaskItem(QXmlStreamReader& reader)
{
    const QString taskItems = QStringLiteral("taskItems");
    while (FuncPaneCfgReader::NextInside(reader, taskItems)) {
        if (reader.name() != QLatin1String("taskItem"))
            continue;
        const QString cmdid = reader.attributes().value(QLatin1String("id")).toString();
        const QString type = reader.attributes().value(QLatin1String("type")).toString();
        if (!FuncPaneCfgReader::IsCmdName(cmdid)) {
            FuncPaneCfgReader::Skip(reader, QStringLiteral("unknown id \"%1\"").arg(cmdid));
            continue;
        }
        if (type != QLatin1String("2") && type != QLatin1String("3")) {
            FuncPaneCfgReader::Skip(reader, QStringLiteral("type \"%1\" is neither 2 nor 3").arg(type));
            continue;
        }
        // A page that is not registered now (its view is not open) has no link.
        CFunPageShortcutManager::CShortcutIterator shortcut(cmdid);
        if (!shortcut.HasItem())
            continue;
        CTaskButton* button = new CTaskButton(shortcut.GetStrUIName(), cmdid, this);
        // A child added while its panel is already visible stays hidden until it is shown itself.
        button->show();
        connect(button, &CTaskButton::sig_CMDIDSel, this, &CTaskPanel::sig_CMDIDSel);
        (type == QLatin1String("2") ? m_TopList : m_BottomList).append(button);
    }
}

namespace {

// A button whose text does not fit the panel's links on one line takes two lines' height.
bool IsLong(CTaskButton* button, int width)
{
    button->ensurePolished();
    // A resize may have put line breaks in; without them the caption is measured as one line. In a
    // panel 200 wide the limit is 170, the link's own width: 170 still counts as short, 171 as
    // long.
    QString text = button->text();
    text.remove(QLatin1Char('\n'));
    return button->fontMetrics().horizontalAdvance(text) > width - 30;
}

} // namespace

void CTaskPanel::resizeChild(int width, int height)
{
    m_pBackground->setGeometry(0, 0, width, height);
    m_pHomeBtn->setGeometry(30, 10, width - 30, 25);
    int y = 50;
    // With a short, a long and a short link the tops are 50, 80 and 130.
    for (CTaskButton* button : m_TopList) {
        if (IsLong(button, width)) {
            button->setGeometry(30, y, width - 30, 50);
            y += 50;
        } else {
            button->setGeometry(30, y, width - 30, 25);
            y += 30;
        }
    }
    y = height - 10;
    // The first link of the list is the lowest one. At height 600, y starts at 590: a short link
    // fills 560 to 585, and a long one after it 510 to 560.
    for (CTaskButton* button : m_BottomList) {
        if (IsLong(button, width)) {
            y -= 50;
            button->setGeometry(30, y, width - 30, 50);
        } else {
            button->setGeometry(30, y - 30, width - 30, 25);
            y -= 30;
        }
    }
}

void CTaskPanel::slot_CMDIDSel(const QString& txt) { FuncPageLink::Execute(txt); }
