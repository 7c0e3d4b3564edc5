/*
 * Lays out the page and turns its selection and button clicks into jumps to other pages. A change
 * of the tree's current item reaches slot_ChannelSelect, which records the node id and puts the
 * page into its area or channel state. The button handlers then read the tree's current item
 * afresh, check type, rights or content as each needs, and hand a command id and node id to Open
 * or OpenIfRegistered. The remembered id outlives hiding, so showEvent can bring the same node
 * back.
 */
#include "AreaBodyDlg.h"

#include "skin/SkinPictures.h"
#include "AreaChannelTree.h"
#include "CAreaHelper.h"
#include "MonitorSpotFuncItemWnd.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/StretchImage.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/CustomButton.h"
#include "widgets/QluScrollArea.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Lexa.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>

using UiText::Text;

using namespace FUNC_PAGE_CMD_ID;

namespace {

CustomButton* ToolButton(const char* caption, const char* icon, const char* name, QWidget* parent)
{
    auto* button = new CustomButton(Text(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    return button;
}

// Asks with node id 0, for rights that belong to the system and not to one channel. The check in
// slot_ChannelSelect passes the channel's id instead.
bool HasSystemRight(unsigned long long mask)
{
    return CFunPageShortcutManager::HasUserRight(0, mask);
}

} // namespace

AreaBodyDlg::AreaBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"), parent)
    , m_strPrompt(Text("IDCS_PROMPT_SELECT_AREA"))
    , m_dwSelectNodeID(0)
{
    setMainTitle(Text("IDCS_CREATE_MODIFY_DELETE_AREA"));
    setChildTitle(Text("IDCS_CREATE_MODIFY_DELETE_AREA_ILLUSTRATE"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("areaFrame"));

    m_pToolBar = new StretchImage(SkinPicture::MenuMiddle, this);
    m_pAddBtn = ToolButton("IDCS_ADD_AREA", SkinPicture::btn_create_area, "addAreaButton", m_pToolBar);
    m_pRenameBtn = ToolButton("IDCS_CHANGE_NAME", SkinPicture::btn_rename, "renameButton", m_pToolBar);
    m_pDeleteBtn = ToolButton("IDCS_DELETE_AREA", SkinPicture::btn_delete, "deleteButton", m_pToolBar);
    m_pSpotsBtn = ToolButton("IDCS_ADD_REMOVE_MP_IN_AREA", SkinPicture::btn_add_remove_camera,
                             "channelsButton", m_pToolBar);
    m_pChangeAreaBtn = ToolButton("IDCS_CHANGE_MP_AREA", SkinPicture::btn_change_camera_area,
                                  "changeAreaButton", m_pToolBar);
    // Nothing is selected yet, so the page starts in the area state; EnterChannelState enables the
    // button.
    m_pChangeAreaBtn->setEnabled(false);
    auto* bar = new QHBoxLayout(m_pToolBar);
    bar->setContentsMargins(6, 2, 6, 2);
    for (CustomButton* button : {m_pAddBtn, m_pRenameBtn, m_pDeleteBtn, m_pSpotsBtn, m_pChangeAreaBtn})
        bar->addWidget(button);
    bar->addStretch();

    m_pTree = new AreaChannelTree(this, false, false);
    m_pTree->setObjectName(QStringLiteral("areaTree"));

    m_pScrollArea = new QluScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("paneScrollArea"));
    // Created without a parent because setWidget below makes the scroll area its owner.
    m_pFuncItemWnd = new MonitorSpotFuncItemWnd(nullptr);
    m_pFuncItemWnd->setFixedHeight(700);
    m_pScrollArea->setWidget(m_pFuncItemWnd);
    // The pane follows the width of the scroll area, while its fixed height of 700 makes it scroll
    // vertically whenever the visible part is lower than that.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->hide();

    // Connected before the tree has items, since its first fill comes later through the event
    // loop. The lambda drops the previous item, which the slot has no use for.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { slot_ChannelSelect(current); },
            Qt::DirectConnection);
    connect(m_pAddBtn, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnAdd);
    connect(m_pRenameBtn, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnModify);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnDelete);
    connect(m_pSpotsBtn, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnMonitorSpotAdd);
    connect(m_pChangeAreaBtn, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnChangeAreaOfSpot);
}

// Only remembers the node; showEvent does the selecting. A zero id keeps the earlier choice, so
// opening the page without a node returns to where the operator was.
bool AreaBodyDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    ModifyBodyViewBase::SetExeParam(nodeId, param);
    if (nodeId != 0)
        m_dwSelectNodeID = nodeId;
    return true;
}

void AreaBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int left = PanelWidth(w);
    const int right = w - left;
    // With h = 800 the frame is 605 high and ends at 750. The tree starts at 180, three pixels
    // below the tool bar's end at 177, and is 569 high, so it ends at 749, just inside the frame.
    m_pFrame->setGeometry(left, 145, right, h - 50 - 145);
    m_pToolBar->setGeometry(left, 145, right, 32);
    const int treeWidth = Part(0.16, w);
    const int top = 180;
    const int height = h - 51 - top;
    m_pTree->setGeometry(left + 1, top, treeWidth, height);
    // Starts where the tree ends. Its right edge is left + 1 + treeWidth + right - treeWidth - 7,
    // which is w - 6 whatever the tree's width.
    m_pScrollArea->setGeometry(left + 1 + treeWidth, top, right - treeWidth - 7, height);
}

void AreaBodyDlg::showEvent(QShowEvent* event)
{
    ModifyBodyViewBase::showEvent(event);
    // The tree fills through queued signals, so the node may have no item yet; then nothing is
    // selected here.
    if (QTreeWidgetItem* item = m_pTree->GetTreeItemByNodeID(m_dwSelectNodeID)) {
        m_pTree->setCurrentItem(item);
        // Called directly as well, because setCurrentItem emits no signal when the item is already
        // current. Without it a page shown again on the same channel would stay in the area state
        // that hideEvent left.
        slot_ChannelSelect(item);
    }
}

// Resets the buttons and the pane but leaves m_dwSelectNodeID alone, so the next showEvent can
// restore the selection.
void AreaBodyDlg::hideEvent(QHideEvent* event)
{
    ModifyBodyViewBase::hideEvent(event);
    EnterAreaState();
}

// Undoes everything EnterChannelState sets; a control added to one of the two belongs in the other
// too. Node id 0 detaches the pane from the channel it showed.
void AreaBodyDlg::EnterAreaState()
{
    m_pDeleteBtn->setText(Text("IDCS_DELETE_AREA"));
    m_pDeleteBtn->setIcon(QIcon(SkinPicture::btn_delete));
    m_pChangeAreaBtn->setEnabled(false);
    m_pScrollArea->hide();
    m_pFuncItemWnd->setNodeID(0);
    m_strPrompt = Text("IDCS_PROMPT_SELECT_AREA");
}

void AreaBodyDlg::EnterChannelState(unsigned int channelID)
{
    m_pDeleteBtn->setText(Text("IDCS_DEVC_DELETE_MONITOR"));
    m_pDeleteBtn->setIcon(QIcon(SkinPicture::btn_remove_camera));
    m_pChangeAreaBtn->setEnabled(true);
    m_pScrollArea->show();
    m_pFuncItemWnd->setNodeID(channelID);
    m_strPrompt = Text("IDCS_SELECT_MP");
}

void AreaBodyDlg::slot_ChannelSelect(QTreeWidgetItem* item)
{
    // The current item can be null, for example after the last item goes, and can change while the
    // page is hidden. Both are ignored; showEvent handles the selection once the page is visible.
    if (item == nullptr || !isVisible())
        return;
    m_dwSelectNodeID = AreaChannelTree::itemNodeID(item);
    if (!CTypeCheck::IsChannel_s(AreaChannelTree::itemNodeType(item))) {
        EnterAreaState();
        return;
    }
    // The item holds only ids, and the tree is updated after the node manager, so the channel is
    // looked up again before its rights are asked.
    COneNodeIterator it(m_dwSelectNodeID);
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || !node->IsChannel())
        return;
    if (CFunPageShortcutManager::HasUserRight(m_dwSelectNodeID, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG)) {
        EnterChannelState(m_dwSelectNodeID);
        return;
    }
    Vyre_MessageBox::Error(Text("IDCS_NO_MP_CONFIG_PERMISSION_S").arg(CAreaHelper::NodeFullName(m_dwSelectNodeID)),
                           this);
}

void AreaBodyDlg::Open(unsigned int cmdId, unsigned int nodeId)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmdId, nodeId, _tagFunc_Page_Jump_Param());
}

void AreaBodyDlg::OpenIfRegistered(unsigned int cmdId, unsigned int nodeId)
{
    if (CFunPageShortcutManager::CShortcutIterator(static_cast<unsigned int>(CMDID_CHANGE_AND_DELETE_AREA)).HasItem())
        Open(cmdId, nodeId);
}

void AreaBodyDlg::OnBnClickedBtnAdd()
{
    // The new area goes under the selected area, or beside the selected channel: with channel 12
    // in area 5 selected, the parent is 5. With nothing selected the id is 0, no node is found and
    // 0 is passed on.
    unsigned int parent = m_pTree->curItemNodeID();
    COneNodeIterator it(parent);
    const CLocalNode* node = it.GetNode();
    if (node != nullptr && !node->IsArea())
        parent = m_pTree->curItemParentID();
    OpenIfRegistered(CMDID_CREATE_AREA, parent);
}

void AreaBodyDlg::OnBnClickedBtnModify()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (item == nullptr) {
        Vyre_MessageBox::Warning(m_strPrompt, this);
        return;
    }
    const unsigned int nodeID = AreaChannelTree::itemNodeID(item);
    const unsigned int type = AreaChannelTree::itemNodeType(item);
    if (CTypeCheck::IsArea_s(type)) {
        OpenIfRegistered(CMDID_CHANGE_AREA_NAME, nodeID);
    } else if (CTypeCheck::IsChannel_s(type)) {
        // Renaming a channel needs the system right, not the per-channel right that opens the
        // pane, so a channel shown in the pane can still be refused here. The area branch above
        // checks no right on this page.
        if (HasSystemRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE))
            Open(CMDID_MONITOR_SPOT_IMG_DISPLAY, nodeID);
        else
            Vyre_MessageBox::Error(Text("IDCS_NO_CHANGE_MP_NAME_PERMISSION"), this);
    }
}

void AreaBodyDlg::OnBnClickedBtnDelete()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (item == nullptr) {
        Vyre_MessageBox::Warning(m_strPrompt, this);
        return;
    }
    // Ids and flags are copied out, and the inner block ends the iterator's life before a message
    // box or another page opens.
    const unsigned int nodeID = AreaChannelTree::itemNodeID(item);
    bool isArea = false;
    {
        COneNodeIterator it(nodeID);
        const CLocalNode* node = it.GetNode();
        if (node == nullptr)
            return;
        isArea = node->IsArea();
    }
    if (!HasSystemRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE)) {
        if (isArea)
            Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_DELETE_AREA")), this);
        else
            Vyre_MessageBox::Error(Text("IDCS_NO_REMOVE_CAMERA_PERMISSION"), this);
        return;
    }
    // Reached for channels as well as areas, so a channel's id has to pass this test too before
    // the page that takes it out of its area opens.
    if (!CAreaHelper::IsEmptyArea(nodeID)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"), this);
        return;
    }
    const unsigned int type = AreaChannelTree::itemNodeType(item);
    if (CTypeCheck::IsArea_s(type))
        OpenIfRegistered(CMDID_DELETE_AREA, nodeID);
    else if (CTypeCheck::IsChannel_s(type))
        OpenIfRegistered(CMDID_DELETE_MONITOR_SPOT_FROM_AREA, nodeID);
}

void AreaBodyDlg::OnBnClickedBtnMonitorSpotAdd()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (item == nullptr) {
        Vyre_MessageBox::Warning(m_strPrompt, this);
        return;
    }
    // Channels are added to an area, so a selected channel stands for the area it lies in. A
    // channel at the top level has no area and the click does nothing.
    unsigned int areaID = 0;
    const unsigned int type = AreaChannelTree::itemNodeType(item);
    if (CTypeCheck::IsArea_s(type))
        areaID = AreaChannelTree::itemNodeID(item);
    else if (CTypeCheck::IsChannel_s(type) && item->parent() != nullptr)
        areaID = m_pTree->curItemParentID();
    else
        return;
    Open(CMDID_ADD_MONITOR_SPOT_TO_AREA, areaID);
}

void AreaBodyDlg::OnBnClickedBtnChangeAreaOfSpot()
{
    if (m_pTree->currentItem() == nullptr) {
        Vyre_MessageBox::Warning(m_strPrompt, this);
        return;
    }
    // Tests the type itself and does not rely on the button being disabled for areas.
    if (CTypeCheck::IsChannel_s(m_pTree->curItemNodeType()))
        Open(CMDID_MONITOR_SPOT_CHANGE_AREA, m_pTree->curItemNodeID());
}
