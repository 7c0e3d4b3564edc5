/*
 * Splits a page between a task panel and a picture, both created in the constructor and placed in
 * resizeEvent. Derived classes call this resizeEvent before their own layout and use PanelWidth to
 * start where the panel ends.
 */
#include "TaskViewBase.h"

#include "CTaskPanel.h"
#include "widgets/StretchImage.h"

#include <QResizeEvent>

TaskViewBase::TaskViewBase(const QString& panelName, const QString& bodyPicture, QWidget* parent)
    : CFuncPageWorkLayerWidget(parent)
{
    m_pTaskPanel = new CTaskPanel(panelName, this);
    m_pBodyImage = new StretchImage(bodyPicture, this);
    setMinimumWidth(200);
}

// Each share is cut separately: for width 1003, factor 0.2 gives 200 and factor 0.8 gives 802.
int TaskViewBase::Part(double factor, int width) { return static_cast<int>(factor * width); }

int TaskViewBase::PanelWidth(int width) { return Part(0.2, width); }

void TaskViewBase::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    const int panel = PanelWidth(w);
    m_pTaskPanel->setGeometry(0, 0, panel, h);
    m_pBodyImage->setGeometry(panel, 0, Part(0.8, w), h);
}
