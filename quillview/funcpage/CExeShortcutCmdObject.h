// What the page registry calls to open, show and hide one registered page: it knows the view
// that hosts the page and the element id under which the view keeps the page widget. GUI
// thread only. The registry holds the object while the registration lasts; the factory that
// removes the registration deletes it.
#pragma once

#include "FuncPageJumpParam.h"

#include "BaseTypes.h"

class QWidget;

class CExeShortcutCmdObject
{
public:
    CExeShortcutCmdObject() : m_dwElementID(0), m_dwViewID(0) {}
    virtual ~CExeShortcutCmdObject() {}

    // Hands the node id and jump parameter to the page and brings the page's view forward.
    virtual bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param);
    // Raises and shows the page and activates its window; a widget outside the page loses the
    // keyboard, a field the page gave it to keeps it. False when the view holds no widget under
    // the element id.
    virtual bool Show();
    virtual bool Hide();
    virtual void CreateOneself() {}

    // Whether the page's own right (CFuncPageViewLayerWidget::SetOpenRight) lets the logged-in
    // user open it for the node; true for a page that names none or is no function page.
    bool HasOpenRight(unsigned int nodeId) const;

    void SetElementID(tuint64 elementID) { m_dwElementID = elementID; }
    void SetViewID(tuint64 viewID) { m_dwViewID = viewID; }
    tuint64 GetElementID() const { return m_dwElementID; }
    tuint64 GetViewID() const { return m_dwViewID; }

protected:
    // The page widget of this object in its view; null when the view has none.
    QWidget* PageWidget() const;

    tuint64 m_dwElementID;
    tuint64 m_dwViewID;
};
