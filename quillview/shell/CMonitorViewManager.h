// The registry of open views. It creates and destroys views through the factory of their kind,
// records each view's show state, mode, name and floating geometry in its CViewElement, keeps
// the main window's tab bar in step with the tabbed views, drives each view's window and
// operation controller, and tells its observers about every change:
//   1025 created (before LoadInfo)        1026 about to be destroyed
//   1027 shown                            1028 full screen
//   1029 hidden                           1030 minimised (after the 1029 of its hide)
//   1032 floating position or size stored
// Each event carries the view id in its first parameter, every other field zero.
//
// Threads: views are created, changed and destroyed on the GUI thread only, and observers are
// called there. The look-ups (GetViewContentByID, GetViewContentByType, GetTabShowViewID,
// IsViewExist) may also come from stream and decoder threads: they and every change of the map
// take the map lock. An element handed to another thread is valid while its view exists; the
// view windows stop their worker-thread observers (UnRegisterNotify) before a view goes.
#pragma once

#include "CLock.h"
#include "CSingleton.h"
#include "MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <map>
#include <vector>

class CFrameTabCtrl;
class CViewAbstractFactory;
class CViewElement;
class QWidget;

typedef std::map<unsigned int, CViewAbstractFactory*> ViewFactoryMap;

class CMonitorViewManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                            public CSingleton<CMonitorViewManager>
{
    friend class CSingleton<CMonitorViewManager>;

public:
    enum
    {
        EVENT_VIEW_CREATED = 1025,
        EVENT_VIEW_DESTROY = 1026,
        EVENT_VIEW_SHOWN = 1027,
        EVENT_VIEW_FULL_SCREEN = 1028,
        EVENT_VIEW_HIDDEN = 1029,
        EVENT_VIEW_MINIMISED = 1030,
        EVENT_VIEW_POSITION = 1032,
    };

    ~CMonitorViewManager() override;

    bool InitialViewFrame(QWidget* mainViewWnd, ViewFactoryMap* factories, CFrameTabCtrl* tabCtrl);
    // False, creating nothing, when no factory serves the kind.
    bool CreateView(unsigned int viewID, unsigned int viewType, QString name, signed char = 0);
    void DestroyView(unsigned int viewID);
    void DestroyView(CViewElement* element);
    void Quit();

    bool ShowView(unsigned int viewID);
    bool HideView(unsigned int viewID);
    bool MinView(unsigned int viewID);
    bool FullScreenView(unsigned int viewID);
    bool SwitchViewMode(unsigned int viewID, unsigned int mode);

    bool SetItemPosition(unsigned int viewID, QPoint pos, QSize size);
    bool ReSizeView(unsigned int viewID, QSize size);
    bool SetItemText(unsigned int viewID, const QString& name);
    QString GetItemText(unsigned int viewID);
    bool SetItemData(unsigned int viewID, unsigned int data);
    unsigned int GetItemData(unsigned int viewID);

    CViewElement* GetViewContentByID(unsigned int viewID);
    // The first view of the kind in id order; null when there is none.
    CViewElement* GetViewContentByType(unsigned int viewType);
    bool IsViewExist(unsigned int viewID);
    // The id for a new view: the next node id plus CCfgItem_TabPage::ID_OFFSET_VALUE. 0 when
    // no node id can be had ("NodeIDValue.dat" lost its way: unreadable, unwritable or damaged)
    // or the id is an open or saved view's (a counter that went back); the callers refuse then.
    unsigned int NewViewID();
    // viewID must be 0 on entry.
    bool GetTabShowViewID(unsigned int& viewID);
    int GetCount();
    // Every view in ascending id (a snapshot; GUI thread).
    std::vector<CViewElement*> GetAllViews();
    // One walk at a time: the position lives in the manager.
    void* GetHeadPosition();
    CViewElement* GetNext(void*& position);

    unsigned int ShowLastTabItemView();
    bool IsCanDraged(unsigned int viewID);
    QWidget* GetMainViewWnd();
    CFrameTabCtrl* GetTabCtrl() const { return m_pTabCtrl; }

private:
    CMonitorViewManager();
    CViewElement* FindElement(unsigned int viewID);
    CViewAbstractFactory* FindFactory(unsigned int viewType) const;
    void SendViewEvent(unsigned int code, unsigned int viewID);

    std::map<unsigned int, CViewElement*> m_AllViewMap;
    std::map<unsigned int, CViewElement*>::iterator m_Position;
    ViewFactoryMap* m_pViewFactoryMap;
    QWidget* m_pMainViewWnd;
    CFrameTabCtrl* m_pTabCtrl;
    CLock m_MapLock;
};
