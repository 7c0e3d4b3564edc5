// The window object of one view. It owns no widgets: it holds the view's top widget, a map from
// element ids to the widgets that make up the view (pages, panels, toolbar buttons), and the
// mode machine that moves the top widget between the main view area (tabbed) and a floating
// window of its own, and shows or hides it. GUI thread only, except the observer faces of the
// subclasses (see there).
#pragma once

#include "CMonitorViewManager.h"
#include "CViewElement.h"

#include "MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QObject>
#include <QThread>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <map>

class CViewTopWidget;
class QWidget;

class CViewUIManagerBase : public QObject,
                           public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    class CViewModeBase
    {
    public:
        explicit CViewModeBase(CViewUIManagerBase* owner) : m_pOwner(owner) {}
        virtual ~CViewModeBase() {}
        virtual bool HideView() { return false; }
        virtual bool ShowView(QPoint, QSize) { return false; }
        virtual void FullScreenShow() {}
        virtual void SetViewMode_Tab() {}
        virtual void SetViewMode_Float() {}
        // For tests and diagnostics.
        virtual const char* Name() const = 0;

    protected:
        CViewUIManagerBase* m_pOwner;
    };
    class CViewMode_TabUnknow;
    class CViewMode_FloatUnknow;
    class CViewMode_TabHide;
    class CViewMode_TabShow;
    class CViewMode_FloatHide;
    class CViewMode_FloatShow;
    class CViewMode_TabFullScreen;
    class CViewMode_FloatFullScreen;

    explicit CViewUIManagerBase(unsigned int viewID);
    ~CViewUIManagerBase() override;

    // A widget under an element id; an id registered twice is a programming error.
    bool AddElementToViewWnd(unsigned int elementID, QWidget* widget);
    QWidget* GetViewWndElement(unsigned int elementID) const;
    void ClearViewWndElements() { m_mapViewWndElement.clear(); }
    bool SetViewTopWnd(CViewTopWidget* top);
    CViewTopWidget* GetViewTopWnd() const { return m_pViewTopWnd; }
    void OnReSize(unsigned int, QRect) {}
    void setCurrViewMode(CViewModeBase* mode);
    CViewModeBase* getCurrViewMode() const { return m_pCurrViewMode; }
    unsigned int GetViewID() const { return m_dwViewID; }

    virtual bool HideView();
    virtual bool ShowView(QPoint pos, QSize size);
    virtual void FullScreenShow();
    virtual void TabMode();
    virtual void FloatMode();
    virtual bool RegisterNotify() { return false; }
    virtual void UnRegisterNotify() {}
    // "Save as channel group" of the tab menu and the floating window: the view's channels open
    // the channel-group creation page. Only a live view has channels; the others do nothing.
    virtual void SaveAsChannelGroup() {}

protected:
    // The view's controller as the subclass knows it; null while the view is not registered.
    template <class Ctrl>
    Ctrl* ControllerOf() const
    {
        CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
        return element ? dynamic_cast<Ctrl*>(element->m_pViewOPCtrl) : nullptr;
    }
    // Runs the handler with the event on the GUI thread: now when called there, else later
    // there with a copy (the handler must not use addresses the event carries).
    template <class Handler>
    void OnGuiThread(const MV_INTERACTION_DEF::event_notify_param& event, Handler handler)
    {
        if (QThread::currentThread() == thread())
            handler(event);
        else
            QMetaObject::invokeMethod(this, [handler, event] { handler(event); },
                                      Qt::QueuedConnection);
    }

    // The floating window that holds the top widget, and the moves in and out of it.
    QWidget* FloatingWindow() const;
    void MoveIntoFloatingWindow();
    void MoveBackFromFloatingWindow();

    CViewTopWidget* m_pViewTopWnd;
    std::map<unsigned int, QWidget*> m_mapViewWndElement;
    unsigned int m_dwViewID;
    CViewModeBase* m_pCurrViewMode;

private:
    CViewModeBase* m_pTabUnknow;
    CViewModeBase* m_pFloatUnknow;
    CViewModeBase* m_pTabHide;
    CViewModeBase* m_pTabShow;
    CViewModeBase* m_pFloatHide;
    CViewModeBase* m_pFloatShow;
    CViewModeBase* m_pTabFullScreen;
    CViewModeBase* m_pFloatFullScreen;
};
