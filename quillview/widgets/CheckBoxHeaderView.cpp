/*
 * Maps logical sections to page-made widgets and lays each one over its section. Showing the
 * header places them all, and a resize moves those from the resized section onward. Positions
 * include the scroll offset, so fixComboPositions has to run after a sideways scroll.
 */
#include "CheckBoxHeaderView.h"

CheckBoxHeaderView::CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    connect(this, &QHeaderView::sectionResized, this, &CheckBoxHeaderView::handleSectionResized);
    setSectionsMovable(false);
}

void CheckBoxHeaderView::setSectionWidget(int section, QWidget* widget)
{
    if (!widget || section < 0 || section > count() || m_widgets.contains(section))
        return;
    m_widgets.insert(section, widget);
}

void CheckBoxHeaderView::place(int section, QWidget* widget)
{
    widget->setGeometry(sectionViewportPosition(section), 0, sectionSize(section) - 5, height());
}

void CheckBoxHeaderView::fixComboPositions()
{
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        if (it.value())
            place(it.key(), it.value());
    }
}

void CheckBoxHeaderView::handleSectionResized(int logicalIndex)
{
    // Walks in visual order, since a new width shifts the sections after it too: resizing the
    // second of four moves widgets two to four. A visual index of -1 skips the loop.
    for (int v = visualIndex(logicalIndex); v >= 0 && v < count(); ++v) {
        const int section = this->logicalIndex(v);
        if (QWidget* w = m_widgets.value(section))
            place(section, w);
    }
}

void CheckBoxHeaderView::showEvent(QShowEvent* event)
{
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        if (it.value()) {
            place(it.key(), it.value());
            it.value()->show();
        }
    }
    QHeaderView::showEvent(event);
}
