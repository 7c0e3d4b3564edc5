/*
 * Keeps one extra right per page, a mask and a scope, and answers whether the logged-in user holds
 * it.
 */
#include "CFuncPageViewLayerWidget.h"

#include "CFunPageShortcutManager.h"

CFuncPageViewLayerWidget::CFuncPageViewLayerWidget(QWidget* parent)
    : QWidget(parent), m_ullOpenRight(0), m_eOpenRightScope(OPEN_RIGHT_SYSTEM)
{
}

void CFuncPageViewLayerWidget::SetOpenRight(unsigned long long mask, OpenRightScope scope)
{
    m_ullOpenRight = mask;
    m_eOpenRightScope = scope;
}

bool CFuncPageViewLayerWidget::HasOpenRight(unsigned int nodeId) const
{
    if (m_ullOpenRight == 0)
        return true;
    // With system scope, node 57 is checked as 0; with node scope, as 57.
    return CFunPageShortcutManager::HasUserRight(
        m_eOpenRightScope == OPEN_RIGHT_NODE ? nodeId : 0, m_ullOpenRight);
}
