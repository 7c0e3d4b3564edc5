// Builds and tears down the two halves of a view of one kind: its window object (with its top
// widget and the kind's pages) and its operation controller. One factory serves every view of
// its kind; it holds no state. GUI thread only.
#pragma once

#include "QvAssert.h"

class CViewOPCtrlBase;
class CViewTopWidget;
class CViewUIManagerBase;
class QWidget;

class CViewAbstractFactory
{
public:
    virtual ~CViewAbstractFactory() = 0;

    virtual bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                              QWidget* pParentWnd);
    // Empties the window's element map, deletes the top widget (pages and all) and the window
    // object, then drops the view's function pages from the page registry.
    virtual bool DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement);
    virtual CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID);
    virtual void DestroyOPCtrl(CViewOPCtrlBase*& pCtrl);

    // The kind's pages: built as hidden children of the top widget, registered as view elements
    // and with the page registry under the view id as group (the function-page registration
    // table), and dropped from the registry when the view goes.
    virtual bool CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* uiManager,
                                           QWidget* parent);
    virtual void UnRegisterAndDestoryFuncPage(unsigned int viewID);

protected:
    // The common build: the window object, its top widget under the kind's first element id,
    // then the kind's pages.
    template <class ViewWnd>
    bool CreateViewUIOf(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                        QWidget* pParentWnd, unsigned int topElementID)
    {
        QV_ASSERT(!pViewUIElement && pParentWnd);
        ViewWnd* window = new ViewWnd(viewID);
        pViewUIElement = window;
        return BuildTopWidget(viewID, window, pParentWnd, topElementID);
    }
    // Deletes the controller through its virtual destructor and clears the pointer.
    static void DeleteOPCtrl(CViewOPCtrlBase*& pCtrl);

private:
    bool BuildTopWidget(unsigned int viewID, CViewUIManagerBase* window, QWidget* parent,
                        unsigned int topElementID);
};

inline CViewAbstractFactory::~CViewAbstractFactory() {}
