// The record of one open view: its window object and operation controller, its show state and
// mode, its floating geometry and its name. The view manager creates, owns and deletes it.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class CViewUIManagerBase;
class CViewOPCtrlBase;

class CViewElement
{
public:
    // Show states.
    enum
    {
        SHOW_STATE_UNKNOWN = 1,
        SHOW_STATE_HIDE = 2,
        SHOW_STATE_SHOW = 3,
        SHOW_STATE_FULL_SCREEN = 4,
        SHOW_STATE_MIN = 5,
    };
    // View modes; only tabbed and floating are ever set.
    enum
    {
        VIEW_MODE_NONE = 0,
        VIEW_MODE_BOTTOM_DOCKABLE = 1,
        VIEW_MODE_TABBED = 2,
        VIEW_MODE_FLOATING = 3,
        VIEW_MODE_AUTO_HIDE = 4,
    };
    // View kinds.
    enum
    {
        VIEW_TYPE_LIVE = 1,
        VIEW_TYPE_PLAYBACK = 2,
        VIEW_TYPE_DEVSYN_PLAYBACK = 3,
        VIEW_TYPE_ALARM_PREVIEW = 4,
        VIEW_TYPE_LOG = 5,
        VIEW_TYPE_FUNC_PANE = 8,
    };

    CViewElement();
    ~CViewElement();

    bool IsUnknown() const { return m_nShowState == SHOW_STATE_UNKNOWN; }
    bool IsHideView() const { return m_nShowState == SHOW_STATE_HIDE; }
    bool IsShowView() const { return m_nShowState == SHOW_STATE_SHOW; }
    bool IsFullScreen() const { return m_nShowState == SHOW_STATE_FULL_SCREEN; }
    bool IsMinView() const { return m_nShowState == SHOW_STATE_MIN; }
    bool IsBottomDockableMode() { return m_nViewMode == VIEW_MODE_BOTTOM_DOCKABLE; }
    bool IsTabbedMode() const { return m_nViewMode == VIEW_MODE_TABBED; }
    bool IsFloatingMode() const { return m_nViewMode == VIEW_MODE_FLOATING; }
    bool IsAutoHideMode() { return m_nViewMode == VIEW_MODE_AUTO_HIDE; }

    CViewUIManagerBase* m_pViewUI;
    CViewOPCtrlBase* m_pViewOPCtrl;
    unsigned int m_nShowState;
    QPoint m_ptViewPos;
    QSize m_szViewSize;
    int m_nMonitorIndex;
    QString m_strViewName;
    unsigned int m_dwViewID;
    unsigned int m_dwItemData;
    unsigned int m_dwViewType;
    unsigned int m_nViewMode;
};
