// The base of every page the page registry opens: the registry hands it the jump's node id and
// parameter through SetExeParam each time the page is opened or shown again.
//
// A page registered without a right mask whose work still changes devices, areas or accounts
// names the right it needs with SetOpenRight (once, in its constructor). The registry checks it
// for the logged-in user each time the page is about to open, before anything is shown or
// hidden; a refusal shows the no-permission message with the page's caption and opens nothing.
#pragma once

#include "FuncPageJumpParam.h"

#include <QWidget>

class CFuncPageViewLayerWidget : public QWidget
{
    Q_OBJECT
public:
    // Where the right of SetOpenRight is looked for.
    enum OpenRightScope
    {
        // Among the user's system rights (held under the user's own id).
        OPEN_RIGHT_SYSTEM,
        // On the node the page is opened for (a device, channel or area); a page opened without
        // a node is checked on the user's own id.
        OPEN_RIGHT_NODE,
    };

    explicit CFuncPageViewLayerWidget(QWidget* parent = nullptr);

    virtual bool SetExeParam(unsigned int, _tagFunc_Page_Jump_Param) { return true; }

    // Mask 0 (the default) asks nothing of the user.
    void SetOpenRight(unsigned long long mask, OpenRightScope scope = OPEN_RIGHT_SYSTEM);
    // Whether the logged-in user may open the page for the node.
    bool HasOpenRight(unsigned int nodeId) const;

private:
    unsigned long long m_ullOpenRight;
    OpenRightScope m_eOpenRightScope;
};
