/*
 * Shows a tree of areas and alarm inputs and, for a selected input, the sound and live channels
 * linked to it. Node notices arrive on the thread that applies a pack; they become plain records
 * in a queue under m_Lock, and a queued signal has the GUI thread drain that queue into the tree.
 * Trigger notices skip the queue: they are filtered by the shown sensor and sent on as queued
 * signals carrying two numbers. Selecting a row sets the shown sensor and then reads its rules.
 * The toolbar buttons open other pages for the current row.
 */
#include "AMMAlarmInConfigDlg.h"

#include "skin/SkinPictures.h"
#include "CSensorLinkRows.h"

#include "device/CAreaHelper.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/StretchImage.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "Belfry.h"
#include "CAlarmTriggerIterator.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CTriggerNode.h"
#include "Garnet.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>


using UiText::Text;
using namespace FUNC_PAGE_CMD_ID;

namespace {

// Trigger types this page follows. The add and delete slots must handle the same set; other values
// fall through to their default and are ignored.
enum : unsigned int
{
    KIND_RECORD = 1,
    KIND_PREVIEW = 2,
    KIND_SOUND = 3,
};

// Starts disabled because no row is selected yet; slot_itemSelect enables the buttons that fit the
// selected kind of node.
CustomButton* ToolButton(const char* caption, const char* icon, const char* name, QWidget* parent)
{
    auto* button = new CustomButton(Text(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setEnabled(false);
    return button;
}

// Column 0 holds a channel's name and column 1 its area's name; ModifyTreeItem rewrites them by
// these indexes. The two widths add up to 460, which fits the 480 that resizeEvent gives the list.
VistaTreeWidget* LinkList(const char* name, QWidget* parent)
{
    auto* list = new VistaTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(2);
    list->setHeaderLabels({Text("IDCS_MP_NAME"), Text("IDCS_BELONG_AREA")});
    list->setColumnWidth(0, 230);
    list->setColumnWidth(1, 230);
    list->setFrameStyle(QFrame::StyledPanel);
    list->setProperty("framedList", QStringLiteral("dark"));
    list->setRootIsDecorated(false);
    list->hide();
    return list;
}

// An ID that no longer resolves to a node counts as not being an area.
bool IsAreaID(unsigned int nodeId)
{
    COneNodeIterator it(nodeId);
    return it.GetNode() != nullptr && it.GetNode()->IsArea();
}

// A missing item gives 0, the value FindTreeItem and OpenForCurrent take as no node, so
// currentItem() can be passed without a check.
unsigned int ItemID(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

} // namespace

AMMAlarmInConfigDlg::AMMAlarmInConfigDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_ALARM_IN_CONFIG"), parent)
    , m_dwShownSensor(0)
{
    setMainTitle(Text("IDCS_CHANGE_SENSOR_SET"));
    setChildTitle(Text("IDCS_CHANGE_SENSOR_SET_ILLUSTRATE"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("sensorFrame"));
    m_pToolBar = new StretchImage(SkinPicture::MenuMiddle, this);
    m_pAddRemoveBtn = ToolButton("IDCS_ADD_REMOVE_ALARMIN_IN_AREA", SkinPicture::btn_add_remove_sensor,
                                 "addRemoveButton", m_pToolBar);
    m_pRenameBtn = ToolButton("IDCS_CHANGE_NAME", SkinPicture::btn_rename, "renameButton", m_pToolBar);
    m_pRelateBtn = ToolButton("IDCS_SET_ALARM_TRGGER", SkinPicture::btn_set_alarm_relate, "relateButton",
                              m_pToolBar);
    m_pChangeAreaBtn = ToolButton("IDCS_CHANGE_AREA_OF_SENSOR", SkinPicture::btn_change_area_of_sensor,
                                  "changeAreaButton", m_pToolBar);
    auto* bar = new QHBoxLayout(m_pToolBar);
    bar->setContentsMargins(6, 2, 6, 2);
    for (CustomButton* button : {m_pAddRemoveBtn, m_pRenameBtn, m_pRelateBtn, m_pChangeAreaBtn})
        bar->addWidget(button);
    bar->addStretch();

    m_pSensorTree = new CheckBoxTreeWidget(this);
    m_pSensorTree->setObjectName(QStringLiteral("sensorTree"));
    m_pSensorTree->setHeaderHidden(true);
    m_pSensorTree->setProperty("treeFrame", false);

    m_pSoundBox = new QluCheckBox(Text("IDCS_TRIGGER_SOUND_PLAY"), this);
    m_pSoundBox->setObjectName(QStringLiteral("soundBox"));
    m_pSoundBox->setEnabled(false);
    m_pSoundBox->hide();
    m_pLiveLabel = new QluLabel(Text("IDCS_ASSOCIATE_LIVE_MP"), this);
    m_pLiveLabel->setObjectName(QStringLiteral("liveLabel"));
    m_pLiveLabel->hide();
    m_pLiveList = LinkList("liveList", this);
    m_pRecordLabel = new QluLabel(Text("IDCS_ASSOCIATE_RECORD_MP"), this);
    m_pRecordLabel->setObjectName(QStringLiteral("recordLabel"));
    m_pRecordLabel->hide();
    m_pRecordList = LinkList("recordList", this);

    // Queued, because the slots change widgets and must run on the GUI thread, whichever thread
    // emits. The arguments are plain numbers, so nothing refers to a node or rule that may be gone
    // by then.
    connect(this, &AMMAlarmInConfigDlg::sig_UpdateResource, this, &AMMAlarmInConfigDlg::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &AMMAlarmInConfigDlg::sig_AddTriggerInfo, this, &AMMAlarmInConfigDlg::slot_AddTriggerInfo,
            Qt::QueuedConnection);
    connect(this, &AMMAlarmInConfigDlg::sig_DeleteTriggerInfo, this,
            &AMMAlarmInConfigDlg::slot_DeleteTriggerInfo, Qt::QueuedConnection);
    connect(m_pAddRemoveBtn, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnAddRemove);
    connect(m_pRenameBtn, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnRename);
    connect(m_pRelateBtn, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnSetRelate);
    connect(m_pChangeAreaBtn, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnChangeSensorArea);
    connect(m_pSensorTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { slot_itemSelect(current); });

    // Rows that go (with the rows under them) leave the index; it is rebuilt on the next look-up.
    auto stale = [this] {
        m_Rows.clear();
        // Without the flag the emptied index would look complete, and look-ups would find nothing
        // instead of rebuilding it.
        m_bRowsStale = true;
    };
    connect(m_pSensorTree->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
    connect(m_pSensorTree->model(), &QAbstractItemModel::modelAboutToBeReset, this, stale);

    // Registration comes last: notices can arrive from here on, and by now the widgets exist and
    // the signals are connected.
    GARNET_AddNodeUpdateObserver(this);
    BELFRY_AddTriggerUpdateObserver(this);
}

AMMAlarmInConfigDlg::~AMMAlarmInConfigDlg()
{
    // The tree (a child) empties after the index is gone.
    disconnect(m_pSensorTree->model(), nullptr, this, nullptr);
    // Leave the observer lists before emptying the queue, so that later notices do not refill it.
    GARNET_DelNodeUpdateObserver(this);
    BELFRY_DelTriggerUpdateObserver(this);
    CMySingleLock guard(&m_Lock);
    m_Queue.clear();
}

// Selects the row of the given node. If the tree has no such row, the selection stays as it is and
// the result is still true.
bool AMMAlarmInConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    ModifyBodyViewBase::SetExeParam(nodeId, param);
    if (QTreeWidgetItem* item = FindTreeItem(nodeId)) {
        // Setting the row that is already current emits no currentItemChanged, so the linkage is
        // reloaded by a direct call.
        if (m_pSensorTree->currentItem() == item)
            slot_itemSelect(item);
        else
            m_pSensorTree->setCurrentItem(item);
    }
    return true;
}

// Answers from an index of node ID to row, built lazily: after a removal the first look-up walks
// the whole tree once, and later ones use the index until rows go again.
QTreeWidgetItem* AMMAlarmInConfigDlg::FindTreeItem(unsigned int nodeId) const
{
    // 0 means no parent, which is how AddTreeItem ends up with a top-level row.
    if (nodeId == 0)
        return nullptr;
    if (m_bRowsStale) {
        m_Rows.clear();
        for (QTreeWidgetItemIterator it(m_pSensorTree); *it; ++it) {
            // If two rows carry the same ID, the first in tree order wins; AddRow also leaves an
            // existing entry alone.
            if (!m_Rows.contains(ItemID(*it)))
                m_Rows.insert(ItemID(*it), *it);
        }
        m_bRowsStale = false;
    }
    return m_Rows.value(nodeId, nullptr);
}

QTreeWidgetItem* AMMAlarmInConfigDlg::AddRow(QTreeWidgetItem* parent, unsigned int nodeId,
                                             const QString& name, bool area)
{
    // Created without a parent and filled first, so whatever reacts to the insertion finds the
    // name and ID in place.
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setIcon(0, QIcon(area ? SkinPicture::home : SkinPicture::sensor));
    item->setData(0, Qt::UserRole, nodeId);
    if (parent) {
        parent->addChild(item);
        parent->setExpanded(true);
    } else {
        m_pSensorTree->addTopLevelItem(item);
    }
    // While the index is stale nothing is added: the row is already in the tree, and the rebuild
    // will pick it up. Inserting alone would leave an index with one entry.
    if (!m_bRowsStale && !m_Rows.contains(nodeId))
        m_Rows.insert(nodeId, item);
    return item;
}

// ---- selection and linkage --------------------------------------------------------------

void AMMAlarmInConfigDlg::slot_itemSelect(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    const unsigned int nodeId = ItemID(item);
    bool sensor = false;
    {
        // The iterator lives only in this block; initAlarmInInfo opens its own on the same node. A
        // node that is gone or of another kind leaves the page unchanged.
        COneNodeIterator it(nodeId);
        const CLocalNode* node = it.GetNode();
        if (node == nullptr)
            return;
        sensor = node->IsAlarmIn();
        if (!sensor && !node->IsArea())
            return;
    }
    // An area allows changing its members, a sensor the other three actions. OpenForCurrent relies
    // on this, since it passes the current ID on without checking its kind.
    m_pAddRemoveBtn->setEnabled(!sensor);
    m_pRenameBtn->setEnabled(sensor);
    m_pRelateBtn->setEnabled(sensor);
    m_pChangeAreaBtn->setEnabled(sensor);
    if (sensor) {
        initAlarmInInfo(nodeId);
    } else {
        SetShownSensor(0);
        ShowLinkage(false);
    }
}

// Uses the lock under which the trigger notices compare this ID. 0 means no sensor is shown and
// makes them drop what arrives.
void AMMAlarmInConfigDlg::SetShownSensor(unsigned int sensorId)
{
    CMySingleLock guard(&m_Lock);
    m_dwShownSensor = sensorId;
}

// Fetches the texts again each time, because arg() uses up the placeholder: a label already filled
// for one sensor has none left for the next name.
void AMMAlarmInConfigDlg::SetLinkLabels(const QString& fullName)
{
    m_pLiveLabel->setText(Text("IDCS_ASSOCIATE_LIVE_MP").arg(fullName));
    m_pRecordLabel->setText(Text("IDCS_ASSOCIATE_RECORD_MP").arg(fullName));
}

void AMMAlarmInConfigDlg::ShowLinkage(bool shown)
{
    m_pSoundBox->setVisible(shown);
    m_pLiveLabel->setVisible(shown);
    m_pLiveList->setVisible(shown);
    // The record channels are followed but never shown.
    m_pRecordLabel->hide();
    m_pRecordList->hide();
}

void AMMAlarmInConfigDlg::initAlarmInInfo(unsigned int sensorId)
{
    // Set before the rules are read, so a rule arriving meanwhile is queued, not lost.
    SetShownSensor(sensorId);
    // The previous sensor's links must go first, since the rules below only add rows and tick the
    // box.
    m_pSoundBox->setChecked(false);
    m_pLiveList->clear();
    m_pRecordList->clear();
    QString fullName;
    {
        // If the sensor has vanished meanwhile, the name stays empty and the labels are filled
        // with that.
        COneNodeIterator it(sensorId);
        if (it.GetNode() != nullptr && it.GetNode()->IsAlarmIn())
            fullName = CAreaHelper::NodeText(it.GetNode(), true);
    }
    SetLinkLabels(fullName);
    CAlarmTriggerIterator rules(sensorId, ULMO_ALARM_SENSOR);
    // Calls the slot directly rather than through the signal, so the lists are filled before they
    // are shown. A rule of type 2 for node 17 adds channel 17 to the live list; one of type 3
    // ticks the sound box.
    while (CTriggerNode* rule = rules.GetNext())
        slot_AddTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
    ShowLinkage(true);
}

void AMMAlarmInConfigDlg::AddAlarmTrigger(CTriggerNode* rule)
{
    {
        CMySingleLock guard(&m_Lock);
        // The test for 0 keeps a rule with node ID 0 from matching while no sensor is shown. The
        // lock covers just the comparison and is released before the signal is emitted.
        if (rule->GetNodeID() != m_dwShownSensor || m_dwShownSensor == 0)
            return;
    }
    emit sig_AddTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
}

void AMMAlarmInConfigDlg::DelAlarmTrigger(CTriggerNode* rule)
{
    {
        CMySingleLock guard(&m_Lock);
        if (rule->GetNodeID() != m_dwShownSensor || m_dwShownSensor == 0)
            return;
    }
    // Only the two numbers travel; the rule pointer is not kept, as the slot runs later.
    emit sig_DeleteTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
}

// Also called directly by initAlarmInInfo. Record rules fill a list that stays hidden, and a sound
// rule ignores triggerNode, because the box stands for the sensor as a whole.
void AMMAlarmInConfigDlg::slot_AddTriggerInfo(ulong triggerType, ulong triggerNode)
{
    switch (triggerType) {
    case KIND_RECORD:
        CSensorLinkRows::AddItemToList(m_pRecordList, static_cast<unsigned int>(triggerNode));
        break;
    case KIND_PREVIEW:
        CSensorLinkRows::AddItemToList(m_pLiveList, static_cast<unsigned int>(triggerNode));
        break;
    case KIND_SOUND:
        m_pSoundBox->setChecked(true);
        break;
    default:
        break;
    }
}

// Mirror of slot_AddTriggerInfo: a type handled in one must be handled in the other, or links
// would remain on screen after their rule is gone.
void AMMAlarmInConfigDlg::slot_DeleteTriggerInfo(unsigned long triggerType, unsigned long triggerNode)
{
    switch (triggerType) {
    case KIND_RECORD:
        CSensorLinkRows::DeleteItemFromList(m_pRecordList, static_cast<unsigned int>(triggerNode));
        break;
    case KIND_PREVIEW:
        CSensorLinkRows::DeleteItemFromList(m_pLiveList, static_cast<unsigned int>(triggerNode));
        break;
    case KIND_SOUND:
        m_pSoundBox->setChecked(false);
        break;
    default:
        break;
    }
}

// ---- buttons ----------------------------------------------------------------------------

void AMMAlarmInConfigDlg::OpenForCurrent(unsigned int cmdId)
{
    const unsigned int nodeId = ItemID(m_pSensorTree->currentItem());
    // The buttons can still be enabled after the current row was deleted; no current row gives 0
    // and nothing opens.
    if (nodeId == 0)
        return;
    // Tests the shortcut of this page, not that of cmdId: without an entry for it none of the four
    // buttons opens its page.
    if (!CFunPageShortcutManager::CShortcutIterator(static_cast<unsigned int>(CMDID_CHANGE_ALARM_IN_CONFIG)).HasItem())
        return;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmdId, nodeId, _tagFunc_Page_Jump_Param());
}

void AMMAlarmInConfigDlg::OnBnClickedBtnAddRemove()
{
    OpenForCurrent(CMDID_ADD_REMOVE_ALARM_IN_SPOT);
}

void AMMAlarmInConfigDlg::OnBnClickedBtnRename()
{
    OpenForCurrent(CMDID_CHANGE_ALARM_IN_SPOT_NAME);
}

void AMMAlarmInConfigDlg::OnBnClickedBtnSetRelate()
{
    OpenForCurrent(CMDID_SET_ALARM_IN_RELATE_ACTION);
}

void AMMAlarmInConfigDlg::OnBnClickedBtnChangeSensorArea()
{
    OpenForCurrent(CMDID_CHANGE_AREA_OF_SENSOR);
}

// ---- node notices (the thread that applies a pack) --------------------------------------

AMMAlarmInConfigDlg::_NodeUpdateInfo AMMAlarmInConfigDlg::Entry(const CLocalNode* node, unsigned int parent,
                                                                 int operation)
{
    // Copies what the GUI thread will need, because the node is not looked at again through this
    // pointer. The parent comes separately, since a notice may name it explicitly.
    _NodeUpdateInfo info;
    info.dwNodeID = node->GetNodeID();
    info.dwParentID = parent;
    // Areas show their own name, sensors and channels their full name.
    info.strName = CAreaHelper::NodeText(node, !node->IsArea());
    info.nOperator = operation;
    info.dwNodeType = node->GetNodeType();
    return info;
}

// Records are applied in the order they were appended. An area must come before its members,
// because a row whose parent is not found goes to the top level.
void AMMAlarmInConfigDlg::Append(const _NodeUpdateInfo& info)
{
    CMySingleLock guard(&m_Lock);
    m_Queue.push_back(info);
}

// Hands out one record per lock, so m_Lock is free while the tree changes; DeleteTreeItem takes it
// again through SetShownSensor. False means the queue is empty.
bool AMMAlarmInConfigDlg::GetUpdateNodeInfo(_NodeUpdateInfo& info)
{
    CMySingleLock guard(&m_Lock);
    if (m_Queue.empty())
        return false;
    info = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

// Queues the whole existing tree and then signals once, so the GUI thread gets the initial rows in
// one pass instead of one signal for each node.
void AMMAlarmInConfigDlg::OnAddObserver()
{
    CSensorAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (node->IsArea() || node->IsAlarmIn())
            Append(Entry(node, node->GetAreaParentNodeID(), _NodeUpdateInfo::OP_ADD));
    }
    emit sig_UpdateResource(0, 0);
}

// Takes the parent from the notice, with 0 for none, which makes a top-level row. Nothing is
// signalled here; UpdateCompleted does that for the records queued so far.
void AMMAlarmInConfigDlg::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (node->IsArea() || node->IsAlarmIn())
        Append(Entry(node, parent ? parent->GetNodeID() : 0, _NodeUpdateInfo::OP_ADD));
}

// A changed area or sensor gives one record. A changed device has no row of its own, but gives one
// for each of its sensors and channels that lies in an area: with sensor 21 in area 5 and sensor
// 22 in none, only 21 is queued.
void AMMAlarmInConfigDlg::ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node->IsArea() || node->IsAlarmIn()) {
        Append(Entry(node, node->GetAreaParentNodeID(), _NodeUpdateInfo::OP_MODIFY));
        return;
    }
    if (!node->IsPU())
        return;
    // A device's name is part of its sensors' and channels' full names.
    {
        CDevSensorIterator sensors(node->GetNodeID());
        while (sensors.HasNext()) {
            const CLocalNode* sensor = sensors.GetNext();
            const unsigned int area = sensor->GetAreaParentNodeID();
            if (area != 0 && IsAreaID(area))
                Append(Entry(sensor, area, _NodeUpdateInfo::OP_MODIFY));
        }
    }
    CDevCHIterator channels(node->GetNodeID());
    while (channels.HasNext()) {
        const CLocalNode* channel = channels.GetNext();
        const unsigned int area = channel->GetAreaParentNodeID();
        if (IsAreaID(area)) {
            _NodeUpdateInfo info = Entry(channel, area, _NodeUpdateInfo::OP_MODIFY);
            // Set explicitly, because ModifyTreeItem compares with CHANNEL_TYPE to decide whether
            // the link lists are searched.
            info.dwNodeType = CHANNEL_TYPE;
            Append(info);
        }
    }
}

// Only sensors are moved. A null new parent becomes 0, for which ChangeOwnerArea removes the row
// and adds none.
void AMMAlarmInConfigDlg::ModifyAreaTree(const CLocalNode*, const CLocalNode* newParent, const CLocalNode* node,
                                         CConfigPack&)
{
    if (node->IsAlarmIn())
        Append(Entry(node, newParent ? newParent->GetNodeID() : 0, _NodeUpdateInfo::OP_MOVE));
}

void AMMAlarmInConfigDlg::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node->IsArea() && !node->IsAlarmIn())
        return;
    // Filled by hand without a name or parent, since DeleteTreeItem needs just the ID.
    _NodeUpdateInfo info;
    info.dwNodeID = node->GetNodeID();
    info.nOperator = _NodeUpdateInfo::OP_DELETE;
    info.dwNodeType = node->GetNodeType();
    Append(info);
}

// The slot ignores both arguments, so this signal and the one from OnAddObserver lead to the same
// draining of the queue.
void AMMAlarmInConfigDlg::UpdateCompleted()
{
    emit sig_UpdateResource(1, 0);
}

// ---- applying the queue (GUI thread) ----------------------------------------------------

void AMMAlarmInConfigDlg::slot_UpdateResource(unsigned long, unsigned long)
{
    _NodeUpdateInfo info;
    // Runs until the queue is empty, including records appended meanwhile. A later signal may then
    // find nothing left, which costs only the resize.
    while (GetUpdateNodeInfo(info)) {
        switch (info.nOperator) {
        case _NodeUpdateInfo::OP_ADD:
            AddTreeItem(info);
            break;
        case _NodeUpdateInfo::OP_MODIFY:
            ModifyTreeItem(info);
            break;
        case _NodeUpdateInfo::OP_MOVE:
            ChangeOwnerArea(info);
            break;
        case _NodeUpdateInfo::OP_DELETE:
            DeleteTreeItem(info);
            break;
        default:
            break;
        }
    }
    m_pSensorTree->resizeToContents();
}

void AMMAlarmInConfigDlg::AddTreeItem(const _NodeUpdateInfo& info)
{
    // A parent of 0 or one without a row gives null, and AddRow then places the row at the top
    // level.
    AddRow(FindTreeItem(info.dwParentID), info.dwNodeID, info.strName, info.dwNodeType == AREA_TYPE);
}

// Applies a new name wherever it is shown. A sensor's reaches its row and, if it is current, the
// labels; a channel's reaches column 0 of the link lists; an area's reaches its row and column 1
// of the lists.
void AMMAlarmInConfigDlg::ModifyTreeItem(const _NodeUpdateInfo& info)
{
    if (QTreeWidgetItem* item = FindTreeItem(info.dwNodeID))
        item->setText(0, info.strName);
    if (info.dwNodeType != AREA_TYPE) {
        if (ItemID(m_pSensorTree->currentItem()) == info.dwNodeID) {
            COneNodeIterator it(info.dwNodeID);
            if (it.GetNode() != nullptr)
                SetLinkLabels(CAreaHelper::NodeText(it.GetNode(), true));
        }
        if (info.dwNodeType == CHANNEL_TYPE) {
            for (VistaTreeWidget* list : {m_pLiveList, m_pRecordList}) {
                for (int i = 0; i < list->topLevelItemCount(); ++i) {
                    // The break leaves only the inner loop, so one matching row is renamed in each
                    // of the two lists.
                    if (CSensorLinkRows::ItemChannelID(list->topLevelItem(i)) == info.dwNodeID) {
                        list->topLevelItem(i)->setText(0, info.strName);
                        break;
                    }
                }
            }
        }
        return;
    }
    // An area's new name reaches the rows of the channels that lie in it.
    for (VistaTreeWidget* list : {m_pLiveList, m_pRecordList}) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            COneNodeIterator it(CSensorLinkRows::ItemChannelID(row));
            // Decided by the channel's present parent, not by the text in the row: renaming area 5
            // rewrites column 1 where the channel's parent ID is 5.
            if (it.GetNode() != nullptr && it.GetNode()->GetAreaParentNodeID() == info.dwNodeID)
                row->setText(1, info.strName);
        }
    }
}

// A move is a delete and a new row. Unlike AddTreeItem, it adds the row only if the area is found,
// so a sensor moved out of its area leaves the tree. The icon flag is false because only sensors
// are queued as moves.
void AMMAlarmInConfigDlg::ChangeOwnerArea(const _NodeUpdateInfo& info)
{
    DeleteTreeItem(info);
    if (QTreeWidgetItem* area = FindTreeItem(info.dwParentID))
        AddRow(area, info.dwNodeID, info.strName, false);
}

void AMMAlarmInConfigDlg::DeleteTreeItem(const _NodeUpdateInfo& info)
{
    QTreeWidgetItem* item = FindTreeItem(info.dwNodeID);
    if (item == nullptr)
        return;
    QTreeWidgetItem* current = m_pSensorTree->currentItem();
    bool holdsCurrent = false;
    // Climbs from the current row to the root, since deleting an area takes the rows below it
    // along. With sensor 21 current in area 5 inside area 2, deleting 2 matches on the third step.
    for (QTreeWidgetItem* at = current; at; at = at->parent())
        holdsCurrent = holdsCurrent || at == item;
    if (holdsCurrent) {
        // Reset before the row goes, so that trigger notices for this sensor are dropped from now
        // on.
        SetShownSensor(0);
        ShowLinkage(false);
        // No selection of the row that stays current once this one goes.
        const QSignalBlocker quiet(m_pSensorTree);
        m_pSensorTree->setCurrentItem(nullptr);
    }
    // Removes the row with its children from the tree. The model then announces the removal, which
    // marks the index stale; the blocker above covered only the tree widget and has already ended.
    delete item;
}

// Places the widgets by hand. For 1000 by 800, left is 200, right 540 and a 200: the frame is 795
// by 616, the tree runs from x 200 to 360, and the live list from y 310 to 510.
void AMMAlarmInConfigDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int left = static_cast<int>(0.2 * w);
    const int right = static_cast<int>(0.36 * w + 180);
    // Half of the height left after 400 is set aside; each link list gets this share.
    const int a = (h - 400) / 2;
    m_pFrame->setGeometry(left, 140, static_cast<int>(w - 0.2 * w - 5), h - 184);
    m_pToolBar->setGeometry(left, 140, static_cast<int>(w - 0.2 * w - 7), 33);
    m_pSensorTree->setGeometry(left, 175, static_cast<int>(0.16 * w), h - 220);
    m_pSoundBox->setGeometry(right, 230, 480, 20);
    m_pLiveLabel->setGeometry(right, 290, 480, 20);
    m_pLiveList->setGeometry(right, 310, 480, a);
    // Starts 10 below the live list, which ends at 310 + a; its own list follows 20 further down,
    // right under the label.
    m_pRecordLabel->setGeometry(right, a + 320, 480, 20);
    m_pRecordList->setGeometry(right, a + 340, 480, a);
}
