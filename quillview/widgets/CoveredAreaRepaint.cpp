/*
 * Filters the box's events: Show records the window underneath, Hide updates the covered part of
 * it and forgets it.
 */
#include "CoveredAreaRepaint.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

CoveredAreaRepaint::CoveredAreaRepaint(QWidget* box) : QObject(box), m_pBox(box)
{
    box->installEventFilter(this);
}

bool CoveredAreaRepaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pBox)
        return false;
    if (event->type() == QEvent::Show) {
        QWidget* parent = m_pBox->parentWidget();
        m_pShownOver = parent ? parent->window() : nullptr;
    } else if (event->type() == QEvent::Hide && m_pShownOver) {
        // A box that goes with its parent hides too, before its children (this one) go.
        const QRect covered = m_pBox->frameGeometry();
        // Global position turned into the window's own: a box at (500, 400) over a window at (450,
        // 350) gives (50, 50).
        const QRect area(m_pShownOver->mapFromGlobal(covered.topLeft()), covered.size());
        m_pShownOver->update(area & m_pShownOver->rect());
        m_pShownOver = nullptr;
    }
    return false;
}
