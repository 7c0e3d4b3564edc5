#include "CCellToolBar.h"

#include "CAudioCtrlDlg.h"

#include <QAction>
#include <QEvent>

CCellToolBar::CCellToolBar(QWidget* parent)
    : QluToolBar(parent), m_pAudioOn(nullptr), m_pAudioOff(nullptr), m_pAudioCtrl(new CAudioCtrlDlg(this))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("QToolBar { background-color:rgb(28,35,41); border:none;}"));
    hide();
}

void CCellToolBar::setBoundingRect(const QRect& rect) { m_pAudioCtrl->setBoundingRect(rect); }

void CCellToolBar::slot_showAudioCtrl()
{
    QWidget* button = qobject_cast<QWidget*>(sender());
    if (!button || !m_pAudioOn)
        return;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    m_pAudioCtrl->UpdateStatu(m_pAudioOn->isVisible());
    m_pAudioCtrl->move(p.x(), p.y() - m_pAudioCtrl->height());
    m_pAudioCtrl->show();
}

void CCellToolBar::hideEvent(QHideEvent* event)
{
    QluToolBar::hideEvent(event);
    m_pAudioCtrl->hide();
}

void CCellToolBar::mousePressEvent(QMouseEvent* event)
{
    QluToolBar::mousePressEvent(event);
    lower();
}

void CCellToolBar::changeEvent(QEvent* event)
{
    QluToolBar::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && parentWidget())
        parentWidget()->activateWindow();
}
