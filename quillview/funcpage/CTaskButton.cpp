#include "CTaskButton.h"

#include "AdjustText.h"

#include <QResizeEvent>

CTaskButton::CTaskButton(const QString& text, const QString& cmdid, QWidget* parent)
    : QluButton(text, parent), m_strCMDID(cmdid)
{
    setObjectName(cmdid);
    onNormal();
    connect(this, &CTaskButton::clicked, this, &CTaskButton::slClicked);
}

void CTaskButton::applyState(Qt::CursorShape cursor, bool underline, const char* colour)
{
    setCursor(cursor);
    QFont underlined = font();
    underlined.setUnderline(underline);
    setFont(underlined);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; "
                                 "text-align: left; font: 14px; color: %1; "
                                 "text-decoration: %2; }")
                      .arg(QLatin1String(colour),
                           underline ? QStringLiteral("underline") : QStringLiteral("none")));
}

void CTaskButton::onNormal() { applyState(Qt::ArrowCursor, false, "#AAAAAA"); }

void CTaskButton::onHover() { applyState(Qt::PointingHandCursor, true, "#FFFFFF"); }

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
    ensurePolished();
    setText(WrapWords(text(), fontMetrics(), event->size().width()));
}
