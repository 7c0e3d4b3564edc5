/*
 * Builds the page's widgets once, in the constructor, and wires them together. The splitter holds
 * the side panel and the border, and the border holds the video pane. Signals carry requests from
 * the channel panel to the pane and from the pane to the side panel, while drops on the video area
 * reach the panels through event filters.
 */
#include "CLivePreviewFuncPageMain.h"

#include "skin/SkinPictures.h"
#include "Vyre_LiveChannelGroupUI.h"
#include "Vyre_LiveChannelUI.h"
#include "Vyre_LiveSchemeUI.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "funcpage/GatherCtrlWnd.h"
#include "widgets/QluSplitter.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include "Lexa.h"

CLivePreviewFuncPageMain::CLivePreviewFuncPageMain(QWidget* parent, unsigned int viewId)
    : CFuncPageViewLayerWidget(parent), m_pBorder(nullptr), m_pChannelUI(nullptr),
      m_pGroupUI(nullptr), m_pSchemeUI(nullptr), m_pGatherCtrl(nullptr), m_pSplitter(nullptr),
      m_pVideoPane(nullptr), m_dwViewID(viewId)
{
    m_pSplitter = new QluSplitter(Qt::Horizontal, this);
    m_pGatherCtrl = new GatherCtrlWnd(m_pSplitter);
    m_pChannelUI = new Vyre_LiveChannelUI(viewId, m_pGatherCtrl);
    m_pGroupUI = new Vyre_LiveChannelGroupUI(viewId, m_pGatherCtrl);
    m_pSchemeUI = new Vyre_LiveSchemeUI(viewId, m_pGatherCtrl);
    m_pBorder = new Vyre_VideoBorderUI(m_pSplitter);
    m_pVideoPane = new Vyre_LiveVideoDisplayAndFuncUI(m_pBorder, viewId);
    m_pBorder->m_pContentWidget = m_pVideoPane;
    m_pGatherCtrl->addItem(SkinPicture::Btn_Camera,
                           LANGUAGE_SRC_GetResourceString("IDCS_MP"), m_pChannelUI);
    m_pGatherCtrl->addItem(SkinPicture::Btn_Camera_Group,
                           LANGUAGE_SRC_GetResourceString("IDCS_GROUP"), m_pGroupUI);
    m_pGatherCtrl->addItem(SkinPicture::Func_Pane_Virtual_Matrix,
                           LANGUAGE_SRC_GetResourceString("IDCS_SCHEME"), m_pSchemeUI);
    m_pGatherCtrl->attachSplitter(m_pSplitter);
    m_pGatherCtrl->setCurrentWidget(m_pChannelUI);
    m_pSplitter->addWidget(m_pGatherCtrl);
    m_pSplitter->addWidget(m_pBorder);
    // The sizes pair with the widgets by position, so this follows both addWidget calls: 280 for
    // the side panel, 800 for the border.
    m_pSplitter->setSizes({280, 800});
    connect(m_pVideoPane, &Vyre_LiveVideoDisplayAndFuncUI::hideGatherCtrl, m_pGatherCtrl,
            &QWidget::setHidden);
    // The cast picks the overload of slot_PTZTalkBack that takes a quint32.
    connect(m_pChannelUI, &Vyre_LiveChannelUI::sig_PTZTalkBack, m_pVideoPane,
            static_cast<void (Vyre_LiveVideoDisplayAndFuncUI::*)(quint32)>(
                &Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack));
    QWidget* area = m_pVideoPane->VideoArea();
    // Without this Qt sends the area no drag and drop events, and the filters would have none to
    // see.
    area->setAcceptDrops(true);
    area->installEventFilter(m_pChannelUI);
    area->installEventFilter(m_pGroupUI);
    area->installEventFilter(m_pSchemeUI);
    area->installEventFilter(m_pVideoPane);
}

void CLivePreviewFuncPageMain::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    // No layout manages the splitter, so it is fitted to the page by hand at each resize.
    m_pSplitter->setGeometry(0, 0, width(), height());
}
