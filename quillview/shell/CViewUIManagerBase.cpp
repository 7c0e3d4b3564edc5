/*
 * Runs a state machine for one view, with a small object for each combination of tabbed or
 * floating and hidden or shown. The public calls forward to the current state object, which moves
 * or shows the widgets and picks the next state. Switching between tabbed and floating keeps the
 * hidden or shown half of the state and moves the top widget to another parent. SetViewTopWnd must
 * come before any call that shows or moves the view, as the states use the top widget unchecked.
 */
#include "CViewUIManagerBase.h"

#include "CMonitorViewManager.h"
#include "CViewTopWidget.h"
#include "PageActivation.h"
#include "PopupDialog.h"
#include "QvAssert.h"

namespace {

// The top widget fills its parent, comes to the front and gets the focus of its window.
void ShowFilling(QWidget* top)
{
    QWidget* parent = top->parentWidget();
    if (parent)
        top->setGeometry(0, 0, parent->width(), parent->height());
    top->raise();
    top->show();
    PageActivation::Activate(top);
}

// Focus is given up first, so that a hidden widget does not go on holding it.
void HideLowered(QWidget* widget)
{
    widget->clearFocus();
    widget->hide();
    widget->lower();
}

// An invalid size, such as the (-1, -1) a new view element starts with, keeps the window's present
// size and changes only its position.
void ShowFloating(QWidget* window, QPoint pos, QSize size)
{
    // A window in full screen keeps the screen: it leaves full screen itself on the shown event
    // and takes its own place back. A geometry given now would end the toolkit's full screen
    // without the window system's, and leaving would then ask the window manager for nothing.
    if (!window->isFullScreen())
        window->setGeometry(QRect(pos, size.isValid() ? size : window->size()));
    window->raise();
    // An alarm's pop-up, for one, shows while the user may be at another program.
    PageActivation::BeforeShow(window);
    window->show();
    PageActivation::Activate(window);
}

} // namespace

// Each state does what its row of the mode table says; a request the table forbids is a
// programming error.
class CViewUIManagerBase::CViewMode_TabUnknow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "TabUnknow"; }
    bool HideView() override
    {
        QV_ASSERT(!"HideView before a mode was set");
        return false;
    }
    bool ShowView(QPoint, QSize) override
    {
        QV_ASSERT(!"ShowView before a mode was set");
        return false;
    }
    // A view whose mode is set for the first time counts as hidden, so a ShowView must follow to
    // make it visible.
    void SetViewMode_Tab() override { m_pOwner->setCurrViewMode(m_pOwner->m_pTabHide); }
    void SetViewMode_Float() override
    {
        m_pOwner->setCurrViewMode(m_pOwner->m_pFloatHide);
        m_pOwner->MoveIntoFloatingWindow();
    }
};

// Differs from the tabbed unknown state only in its name; the transitions are the same.
class CViewUIManagerBase::CViewMode_FloatUnknow : public CViewMode_TabUnknow
{
public:
    using CViewMode_TabUnknow::CViewMode_TabUnknow;
    const char* Name() const override { return "FloatUnknow"; }
};

class CViewUIManagerBase::CViewMode_TabHide : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "TabHide"; }
    // False tells the caller that nothing was hidden; the floating counterpart answers true in the
    // same case.
    bool HideView() override { return false; }
    bool ShowView(QPoint, QSize) override
    {
        ShowFilling(m_pOwner->m_pViewTopWnd);
        m_pOwner->setCurrViewMode(m_pOwner->m_pTabShow);
        return true;
    }
    void SetViewMode_Float() override
    {
        m_pOwner->setCurrViewMode(m_pOwner->m_pFloatHide);
        m_pOwner->MoveIntoFloatingWindow();
    }
};

class CViewUIManagerBase::CViewMode_TabShow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "TabShow"; }
    bool HideView() override
    {
        HideLowered(m_pOwner->m_pViewTopWnd);
        m_pOwner->setCurrViewMode(m_pOwner->m_pTabHide);
        return true;
    }
    bool ShowView(QPoint, QSize) override
    {
        // Not redundant while shown: it brings the view to the front again, fits it to the
        // parent's present size, and reveals a top widget that was hidden on its way back from a
        // floating window.
        ShowFilling(m_pOwner->m_pViewTopWnd);
        return true;
    }
    void SetViewMode_Float() override
    {
        // The state says shown at once, but the new window itself is put on screen by the next
        // ShowView.
        m_pOwner->setCurrViewMode(m_pOwner->m_pFloatShow);
        m_pOwner->MoveIntoFloatingWindow();
    }
};

class CViewUIManagerBase::CViewMode_FloatHide : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "FloatHide"; }
    bool HideView() override { return true; }
    bool ShowView(QPoint pos, QSize size) override
    {
        ShowFloating(m_pOwner->FloatingWindow(), pos, size);
        m_pOwner->setCurrViewMode(m_pOwner->m_pFloatShow);
        return true;
    }
    void FullScreenShow() override { QV_ASSERT(!"full screen of a hidden floating view"); }
    void SetViewMode_Tab() override
    {
        m_pOwner->setCurrViewMode(m_pOwner->m_pTabHide);
        m_pOwner->MoveBackFromFloatingWindow();
    }
    void SetViewMode_Float() override { QV_ASSERT(!"the view floats already"); }
};

class CViewUIManagerBase::CViewMode_FloatShow : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "FloatShow"; }
    bool HideView() override
    {
        HideLowered(m_pOwner->FloatingWindow());
        m_pOwner->setCurrViewMode(m_pOwner->m_pFloatHide);
        return true;
    }
    bool ShowView(QPoint pos, QSize size) override
    {
        ShowFloating(m_pOwner->FloatingWindow(), pos, size);
        return true;
    }
    void SetViewMode_Tab() override
    {
        // The top widget comes back hidden although the state says shown; the next ShowView
        // reveals it.
        m_pOwner->setCurrViewMode(m_pOwner->m_pTabShow);
        m_pOwner->MoveBackFromFloatingWindow();
    }
    void SetViewMode_Float() override { QV_ASSERT(!"the view floats already"); }
};

// Full screen is recorded by the view manager, not here: these two keep the base behaviour.
class CViewUIManagerBase::CViewMode_TabFullScreen : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "TabFullScreen"; }
};

class CViewUIManagerBase::CViewMode_FloatFullScreen : public CViewModeBase
{
public:
    using CViewModeBase::CViewModeBase;
    const char* Name() const override { return "FloatFullScreen"; }
};

// The state objects only store the owner's pointer here, so passing it before construction ends
// does no harm.
CViewUIManagerBase::CViewUIManagerBase(unsigned int viewID)
    : m_pViewTopWnd(nullptr), m_dwViewID(viewID), m_pCurrViewMode(nullptr),
      m_pTabUnknow(new CViewMode_TabUnknow(this)), m_pFloatUnknow(new CViewMode_FloatUnknow(this)),
      m_pTabHide(new CViewMode_TabHide(this)), m_pTabShow(new CViewMode_TabShow(this)),
      m_pFloatHide(new CViewMode_FloatHide(this)), m_pFloatShow(new CViewMode_FloatShow(this)),
      m_pTabFullScreen(new CViewMode_TabFullScreen(this)),
      m_pFloatFullScreen(new CViewMode_FloatFullScreen(this))
{
    // Set in the body because m_pCurrViewMode is declared before m_pTabUnknow and so is
    // initialised before that state object exists.
    m_pCurrViewMode = m_pTabUnknow;
}

// The current mode is one of the eight objects deleted here, so it is only cleared. The top widget
// is not deleted either: the factory deletes it just before this object.
CViewUIManagerBase::~CViewUIManagerBase()
{
    delete m_pTabUnknow;
    delete m_pFloatUnknow;
    delete m_pTabHide;
    delete m_pTabShow;
    delete m_pFloatHide;
    delete m_pFloatShow;
    delete m_pTabFullScreen;
    delete m_pFloatFullScreen;
    m_pCurrViewMode = nullptr;
    m_pViewTopWnd = nullptr;
    m_mapViewWndElement.clear();
}

bool CViewUIManagerBase::AddElementToViewWnd(unsigned int elementID, QWidget* widget)
{
    // emplace leaves an existing entry alone, so under a repeated id the first widget stays
    // registered.
    const bool added = m_mapViewWndElement.emplace(elementID, widget).second;
    QV_ASSERT(added);
    (void)added;
    return true;
}

QWidget* CViewUIManagerBase::GetViewWndElement(unsigned int elementID) const
{
    // An id that was never registered, or was cleared since, gives null, which callers must
    // expect.
    auto it = m_mapViewWndElement.find(elementID);
    return it == m_mapViewWndElement.end() ? nullptr : it->second;
}

bool CViewUIManagerBase::SetViewTopWnd(CViewTopWidget* top)
{
    QV_ASSERT(top);
    m_pViewTopWnd = top;
    return true;
}

void CViewUIManagerBase::setCurrViewMode(CViewModeBase* mode)
{
    QV_ASSERT(mode);
    m_pCurrViewMode = mode;
}

bool CViewUIManagerBase::HideView() { return m_pCurrViewMode->HideView(); }

bool CViewUIManagerBase::ShowView(QPoint pos, QSize size)
{
    return m_pCurrViewMode->ShowView(pos, size);
}

void CViewUIManagerBase::FullScreenShow() { m_pCurrViewMode->FullScreenShow(); }
void CViewUIManagerBase::TabMode() { m_pCurrViewMode->SetViewMode_Tab(); }
void CViewUIManagerBase::FloatMode() { m_pCurrViewMode->SetViewMode_Float(); }

// Means the floating window only while the view floats; in tabbed mode the same parent is the main
// view area.
QWidget* CViewUIManagerBase::FloatingWindow() const
{
    QV_ASSERT(m_pViewTopWnd && m_pViewTopWnd->parentWidget());
    return m_pViewTopWnd->parentWidget();
}

void CViewUIManagerBase::MoveIntoFloatingWindow()
{
    QV_ASSERT(m_pViewTopWnd);
    PopupDialog* window = new PopupDialog(m_dwViewID, nullptr, Qt::WindowFlags());
    m_pViewTopWnd->setParent(window);
    // Changing the parent hides a widget, so it is shown again here; it appears on screen once the
    // window does.
    m_pViewTopWnd->show();
}

void CViewUIManagerBase::MoveBackFromFloatingWindow()
{
    // Fetched before the parent changes, since afterwards the old window could no longer be
    // reached through the top widget.
    QWidget* window = FloatingWindow();
    m_pViewTopWnd->hide();
    // Must happen before the window is destroyed, or the top widget and its pages would be deleted
    // with it as children.
    m_pViewTopWnd->setParent(CMonitorViewManager::GetInstance()->GetMainViewWnd());
    // Deletion waits for the event loop, so a handler of the window itself may be what led here.
    window->deleteLater();
}
