/*
 * Keeps a link's look in step with the mouse: entering gives a hand cursor, an underline and the
 * hover look, leaving takes them back. A click is turned into a signal that carries the stored
 * CMDID name.
 */
#include "CTaskButton.h"

#include "AdjustText.h"

#include "widgets/SkinStyleSheet.h"

#include <QResizeEvent>

CTaskButton::CTaskButton(const QString& text, const QString& cmdid, QWidget* parent)
    : QluButton(text, parent), m_strCMDID(cmdid)
{
    setObjectName(cmdid);
    onNormal();
    connect(this, &CTaskButton::clicked, this, &CTaskButton::slClicked);
}

void CTaskButton::applyState(Qt::CursorShape cursor, bool hover)
{
    setCursor(cursor);
    QFont underlined = font();
    underlined.setUnderline(hover);
    setFont(underlined);
    SkinStyleSheet::setLook(this, "hover", hover);
}

void CTaskButton::onNormal() { applyState(Qt::ArrowCursor, false); }

void CTaskButton::onHover() { applyState(Qt::PointingHandCursor, true); }

void CTaskButton::slClicked(bool) { emit sig_CMDIDSel(m_strCMDID); }

void CTaskButton::enterEvent(QEvent* event)
{
    QluButton::enterEvent(event);
    onHover();
}

void CTaskButton::leaveEvent(QEvent* event)
{
    QluButton::leaveEvent(event);
    onNormal();
}

void CTaskButton::resizeEvent(QResizeEvent* event)
{
    QluButton::resizeEvent(event);
    // A style sheet's font takes effect only once the widget is polished; measured earlier, the
    // text would be wrapped for the wrong font.
    ensurePolished();
    setText(WrapWords(text(), fontMetrics(), event->size().width()));
}
