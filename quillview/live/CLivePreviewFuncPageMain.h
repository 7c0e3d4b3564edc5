// The main layer of one live view's page: a horizontal splitter over the whole page with the
// accordion side panel on the left (channels, channel groups, schemes) and the framed video
// grid pane on the right. It wires the panels to the pane: the channel panel's talkback
// request, hiding the side panel in full screen, and the drop filters on the pane's video area
// (the pane's own filter installed last, so it sees the events first).
//
// User-interface thread only.
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

class GatherCtrlWnd;
class QluSplitter;
class Vyre_LiveChannelGroupUI;
class Vyre_LiveChannelUI;
class Vyre_LiveSchemeUI;
class Vyre_LiveVideoDisplayAndFuncUI;
class Vyre_VideoBorderUI;

class CLivePreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    // viewId: the live view of the page, not 0.
    CLivePreviewFuncPageMain(QWidget* parent, unsigned int viewId);

    Vyre_LiveVideoDisplayAndFuncUI* VideoPane() const { return m_pVideoPane; }
    Vyre_LiveChannelUI* ChannelPanel() const { return m_pChannelUI; }
    Vyre_LiveChannelGroupUI* GroupPanel() const { return m_pGroupUI; }
    Vyre_LiveSchemeUI* SchemePanel() const { return m_pSchemeUI; }
    GatherCtrlWnd* SidePanel() const { return m_pGatherCtrl; }
    QluSplitter* Splitter() const { return m_pSplitter; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Vyre_VideoBorderUI* m_pBorder;
    Vyre_LiveChannelUI* m_pChannelUI;
    Vyre_LiveChannelGroupUI* m_pGroupUI;
    Vyre_LiveSchemeUI* m_pSchemeUI;
    GatherCtrlWnd* m_pGatherCtrl;
    QluSplitter* m_pSplitter;
    Vyre_LiveVideoDisplayAndFuncUI* m_pVideoPane;
    unsigned int m_dwViewID;
};
