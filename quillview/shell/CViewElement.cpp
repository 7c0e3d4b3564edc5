/*
 * Starts a view's record with nothing attached; its destructor deletes neither the window object
 * nor the controller.
 */
#include "CViewElement.h"

CViewElement::CViewElement()
    : m_pViewUI(nullptr), m_pViewOPCtrl(nullptr), m_nShowState(SHOW_STATE_UNKNOWN),
      m_ptViewPos(0, 0), m_szViewSize(-1, -1), m_nMonitorIndex(-1), m_dwViewID(0),
      m_dwItemData(0), m_dwViewType(0), m_nViewMode(VIEW_MODE_NONE)
{
}

CViewElement::~CViewElement() {}
