/*
 * Lists the configured devices with tick boxes and opens the pages that create, change or delete
 * them. The row selection is the leading state: slot_temSelectionChanged derives the ticks,
 * m_SelectedIds, the buttons and the header box from it, while a tick only changes the selection.
 * Rows are rebuilt on each show from a walk over the devices, and the remembered ids restore the
 * selection. Between shows, observer callbacks update devices that report themselves, passing
 * plain values through queued signals so that rows are touched on the GUI thread only. Signal
 * blockers keep these mutual updates from calling each other.
 */
#include "DeviceBodyDlg.h"

#include "skin/SkinPictures.h"
#include "CDeviceLookup.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/StretchImage.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CNetNode.h"
#include "CNetNodeIterator.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Garnet.h"
#include "Lexa.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTreeWidgetItem>

#include <arpa/inet.h>

using UiText::Text;

namespace {

typedef CTypeCheck::CPUTypeCheck PUType;

const unsigned int kCreateDevice = 0x102021;
const unsigned int kDeviceList = 0x102022;
const unsigned int kChangeDevice = 0x102024;
const unsigned int kDeleteDevice = 0x102025;

} // namespace

DeviceBodyDlg::DeviceBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), parent)
{
    initWidget();
    setMainTitle(Text("IDCS_CREATE_CHANGE_DELETE_DEVICE"));
    setChildTitle(Text("IDCS_CREATE_CHANGE_DELETE_DEVICE_ILLUSTRATE"));
    // The callbacks may arrive on another thread, so the connections are queued explicitly. The
    // arguments are plain numbers and a bool, which are copied into the event and stay valid even
    // if the node goes away before the slot runs.
    connect(this, &DeviceBodyDlg::sig_UpdateConnectState, this,
            &DeviceBodyDlg::slot_UpdateConnectState, Qt::QueuedConnection);
    connect(this, &DeviceBodyDlg::sig_UpdateCounts, this, &DeviceBodyDlg::slot_UpdateCounts,
            Qt::QueuedConnection);
    // Registration comes last, since a callback may arrive at once and needs the connections above
    // and a finished list.
    COURIER_AddConnectStateObserver(this);
    GARNET_AddNodeUpdateObserver(this);
}

DeviceBodyDlg::~DeviceBodyDlg()
{
    // Both observers are removed here while the object is still whole; a callback after this point
    // would reach a destroyed page.
    COURIER_DelConnectStateObserver(this);
    GARNET_DelNodeUpdateObserver(this);
}

void DeviceBodyDlg::initWidget()
{
    m_pToolBar = new StretchImage(SkinPicture::MenuMiddle, this);
    m_pCreateBtn = new CustomButton(Text("IDCS_BTN_CREATE_DEV"), m_pToolBar);
    m_pCreateBtn->setObjectName(QStringLiteral("createButton"));
    m_pCreateBtn->setIcon(QIcon(SkinPicture::btn_create_dev));
    m_pChangeBtn = new CustomButton(Text("IDCS_BTN_CHANGE"), m_pToolBar);
    m_pChangeBtn->setObjectName(QStringLiteral("changeButton"));
    m_pChangeBtn->setIcon(QIcon(SkinPicture::btn_change));
    m_pDeleteBtn = new CustomButton(Text("IDCS_BTN_DELETE"), m_pToolBar);
    m_pDeleteBtn->setObjectName(QStringLiteral("deleteButton"));
    m_pDeleteBtn->setIcon(QIcon(SkinPicture::btn_delete));
    QHBoxLayout* tools = new QHBoxLayout(m_pToolBar);
    tools->setContentsMargins(6, 2, 6, 2);
    tools->addWidget(m_pCreateBtn);
    tools->addWidget(m_pChangeBtn);
    tools->addWidget(m_pDeleteBtn);
    tools->addStretch(1);

    m_pBorder = new QFrame(this);
    m_pBorder->setObjectName(QStringLiteral("deviceFrame"));

    m_pDeviceList = new VistaTreeWidget(this);
    m_pDeviceList->setObjectName(QStringLiteral("deviceList"));
    m_pDeviceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pDeviceList->setRootIsDecorated(false);
    // Rows keep the order in which the device walk delivers them.
    m_pDeviceList->setSortingEnabled(false);
    CheckBoxHeaderView* header = new CheckBoxHeaderView(Qt::Horizontal, m_pDeviceList);
    m_pDeviceList->setHeader(header);
    m_pDeviceList->setColumnCount(COLUMN_COUNT);
    m_pDeviceList->setHeaderLabels(
        {Text("IDCS_DEVICE_NAME"), Text("IDCS_TYPE"), Text("IDCS_MP_NUMBER"),
         Text("IDCS_ALARM_INPUT_NUMBER"), Text("IDCS_ALARM_OUTPUT_NUMBER"), Text("IDCS_IP_ADDRESS"),
         Text("IDCS_PORT"), Text("IDCS_DEVICE_NUMBER")});
    // One width per column, in the order of the header labels; a new column needs an entry in both
    // lists.
    const int widths[COLUMN_COUNT] = {150, 150, 100, 100, 150, 150, 150, 150};
    for (int column = 0; column < COLUMN_COUNT; ++column)
        m_pDeviceList->setColumnWidth(column, widths[column]);
    // The header's own text of column 0 stays beside the box.
    m_pDeviceList->headerItem()->setText(COL_NAME, QStringLiteral("     ") + Text("IDCS_DEVICE_NAME"));
    m_pHeaderCheckBox = new QluCheckBox(header);
    m_pHeaderCheckBox->setObjectName(QStringLiteral("headerCheckBox"));
    m_pHeaderCheckBox->setChecked(false);
    header->setSectionWidget(COL_NAME, m_pHeaderCheckBox);

    connect(m_pCreateBtn, &QPushButton::clicked, this, &DeviceBodyDlg::slot_createDevice);
    connect(m_pChangeBtn, &QPushButton::clicked, this, &DeviceBodyDlg::slot_changeDevice);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &DeviceBodyDlg::slot_deleteDevice);
    connect(m_pHeaderCheckBox, &QCheckBox::toggled, this,
            &DeviceBodyDlg::slot_changeHeaderCheckBoxState);
    connect(m_pDeviceList, &QTreeWidget::itemDoubleClicked, this,
            &DeviceBodyDlg::slot_itemDoubleClicked);
    connect(m_pDeviceList, &QTreeWidget::itemChanged, this, &DeviceBodyDlg::slot_itemChanged);
    connect(m_pDeviceList, &QTreeWidget::itemSelectionChanged, this,
            &DeviceBodyDlg::slot_temSelectionChanged);
    // Run once by hand, as no selection signal has come yet: with the list empty it disables
    // Change and Delete.
    slot_temSelectionChanged();
}

QString DeviceBodyDlg::TypeText(unsigned int nodeType)
{
    if (nodeType == PUType::GetObelDVRTypeValue())
        return Text("IDCS_QLU_DVR");
    if (nodeType == PUType::GetTarnNVRTypeValue())
        return Text("IDCS_QLU_CORVALE");
    if (nodeType == PUType::GetObelIPCTypeValue())
        return Text("IDCS_QLU_IPC");
    if (nodeType == PUType::GetObelMobileDVRTypeValue())
        return Text("IDCS_QLU_MOBILE_DVR");
    if (nodeType == PUType::GetHiKVisionDVRTypeValue())
        return Text("IDCS_OTHER_DEVICE_TYPE");
    if (nodeType == PUType::GetDaHuaDVRTypeValue())
        return Text("IDCS_OTHER_DEVICE_TYPE2");
    return Text("IDCS_UNKNOWN_DEVICE_TYPE");
}

// Builds the address text from the device's live connection. A null string means there is no
// usable connection or peer address, and both callers test for it with isNull. With requireState,
// a connection whose m_ConnectState is 0 is refused too; the state slot passes false because it
// has already been told that the device is connected.
QString DeviceBodyDlg::PeerText(unsigned int nodeId, bool requireState)
{
    CNetNodeIterator connections(nodeId);
    CNetNode* connection = connections.GetNode();
    if (!connection || (requireState && static_cast<int>(connection->m_ConnectState) == 0))
        return QString();
    sockaddr_in peer = {};
    if (!connection->GetPeerIP(peer))
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text));
    return QString::fromLatin1(text) + QLatin1Char('(') + Text("IDCS_AUTO_GET") + QLatin1Char(')');
}

// Rebuilds all rows and then restores the selection from m_SelectedIds. The caller must run
// slot_temSelectionChanged afterwards, because the list's signals are blocked here and neither the
// buttons nor the header box follow by themselves.
void DeviceBodyDlg::initDeviceListCtrl()
{
    // Without the blocker, clearing the list or selecting a row could run
    // slot_temSelectionChanged, which empties m_SelectedIds before or while the loop below reads
    // it.
    const QSignalBlocker blocker(m_pDeviceList);
    m_pDeviceList->clear();
    QList<QTreeWidgetItem*> rows;
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext()) {
        if (!node->IsPU())
            continue;
        const unsigned int id = node->GetNodeID();
        QTreeWidgetItem* row = new QTreeWidgetItem;
        row->setText(COL_NAME, CDeviceLookup::Name(node));
        row->setText(COL_TYPE, TypeText(node->GetNodeType()));
        row->setText(COL_CHANNELS, QString::number(node->GetChannelNum()));
        row->setText(COL_ALARM_IN, QString::number(node->GetSensorInNum()));
        row->setText(COL_ALARM_OUT, QString::number(node->GetAlarmOutNum()));
        const unsigned short port = CDeviceLookup::Port(node);
        // A device with a port shows its stored address and port. One with port 0 connects by
        // itself, so its address column shows the peer of the live connection, or a zero address
        // without one, and the stored address text goes to the number column.
        if (port != 0) {
            row->setText(COL_ADDRESS, CDeviceLookup::Address(node));
            row->setText(COL_PORT, QString::number(port));
        } else {
            QString peer = PeerText(id, true);
            if (peer.isNull())
                peer = QStringLiteral("0.0.0.0(") + Text("IDCS_AUTO_GET") + QLatin1Char(')');
            row->setText(COL_ADDRESS, peer);
            row->setText(COL_NUMBER, CDeviceLookup::Address(node));
        }
        // The node id in the user role is the link from a row back to its device; the other
        // methods find and open devices through it.
        row->setData(COL_NAME, Qt::UserRole, id);
        row->setCheckState(COL_NAME, Qt::Unchecked);
        for (int column = COL_TYPE; column < COLUMN_COUNT; ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
        rows << row;
    }
    m_pDeviceList->insertTopLevelItems(0, rows);
    for (unsigned int id : m_SelectedIds) {
        // An id whose device was deleted meanwhile finds no row and is skipped.
        if (QTreeWidgetItem* row = GetTreeItemByItemData(id)) {
            row->setSelected(true);
            row->setCheckState(COL_NAME, Qt::Checked);
            // With a single device selected its row also becomes the current one; NoUpdate keeps
            // that step from altering the selection.
            if (m_SelectedIds.size() == 1)
                m_pDeviceList->setCurrentItem(row, COL_NAME, QItemSelectionModel::NoUpdate);
        }
    }
}

void DeviceBodyDlg::showEvent(QShowEvent* event)
{
    initDeviceListCtrl();
    // Makes up for the signals blocked during the rebuild: it drops the ids of vanished devices
    // from m_SelectedIds and sets the buttons for what is still selected.
    slot_temSelectionChanged();
    ModifyBodyViewBase::showEvent(event);
}

// Searches the rows one by one and returns null when the device has none, which callers must
// expect because queued updates can arrive after a row is gone.
QTreeWidgetItem* DeviceBodyDlg::GetTreeItemByItemData(const unsigned int& nodeId) const
{
    for (int i = 0; i < m_pDeviceList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pDeviceList->topLevelItem(i);
        if (row->data(COL_NAME, Qt::UserRole).toUInt() == nodeId)
            return row;
    }
    return nullptr;
}

void DeviceBodyDlg::slot_createDevice()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kCreateDevice, 0,
                                                            _tagFunc_Page_Jump_Param());
}

void DeviceBodyDlg::slot_changeDevice()
{
    // A tick selects its row without making it current: the one selected row is the device.
    const QList<QTreeWidgetItem*> selected = m_pDeviceList->selectedItems();
    QTreeWidgetItem* row = selected.size() == 1 ? selected.front() : m_pDeviceList->currentItem();
    // Id 0 stands for no device, so nothing opens when there is neither a single selected row nor
    // a current one.
    const unsigned int id = row ? row->data(COL_NAME, Qt::UserRole).toUInt() : 0;
    if (id == 0)
        return;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kChangeDevice, id,
                                                            _tagFunc_Page_Jump_Param());
}

void DeviceBodyDlg::slot_deleteDevice()
{
    // The delete page copies the list while the jump runs.
    _tagFunc_Page_Jump_Param jump;
    // The page receives the address of the member, not a copy, as a 64-bit number. The member's
    // type is therefore part of the agreement with that page, and no compiler check covers the
    // cast.
    jump.dwCallerValue = reinterpret_cast<tuint64>(&m_SelectedIds);
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kDeleteDevice, 0, jump);
}

void DeviceBodyDlg::slot_itemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const unsigned int id = item->data(COL_NAME, Qt::UserRole).toUInt();
    // A double click opens the change page only while the shortcut manager has an item for
    // kDeviceList; otherwise it does nothing.
    CFunPageShortcutManager::CShortcutIterator list(kDeviceList);
    if (list.HasItem())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kChangeDevice, id,
                                                                _tagFunc_Page_Jump_Param());
}

// The signal comes for any changed cell, so the text updates of the count and address columns are
// filtered out here. Changing the selection leads on to slot_temSelectionChanged, which writes the
// ticks with signals blocked, and the chain ends there.
void DeviceBodyDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || column != COL_NAME || !item->data(COL_NAME, Qt::CheckStateRole).isValid())
        return;
    item->setSelected(item->checkState(COL_NAME) == Qt::Checked);
}

// Brings everything that depends on the selection into line with it. m_SelectedIds is rebuilt in
// row order, so it holds just the rows selected now.
void DeviceBodyDlg::slot_temSelectionChanged()
{
    m_SelectedIds.clear();
    int selected = 0;
    {
        // Setting a tick would otherwise call slot_itemChanged, which changes the selection and
        // would enter this method again in the middle of the loop.
        const QSignalBlocker blocker(m_pDeviceList);
        for (int i = 0; i < m_pDeviceList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_pDeviceList->topLevelItem(i);
            if (row->isSelected()) {
                row->setCheckState(COL_NAME, Qt::Checked);
                m_SelectedIds << row->data(COL_NAME, Qt::UserRole).toUInt();
                ++selected;
            } else {
                row->setCheckState(COL_NAME, Qt::Unchecked);
            }
        }
    }
    m_pDeviceList->viewport()->update();
    m_pChangeBtn->setEnabled(selected == 1);
    m_pDeleteBtn->setEnabled(selected >= 1);
    m_pCreateBtn->setEnabled(true);
    // The header box must change silently. With three rows selected and one then deselected, it
    // goes from ticked to unticked, and its toggled signal would clear the two that remain.
    const QSignalBlocker headerBlocker(m_pHeaderCheckBox);
    // The test for more than zero keeps the box unticked over an empty list, where 0 selected
    // would equal 0 rows.
    m_pHeaderCheckBox->setChecked(selected > 0 && selected == m_pDeviceList->topLevelItemCount());
}

// Applies the header box to all rows with signals blocked, so the dependent state is worked out
// once at the end instead of once per row. Over an empty list that final call takes the tick back.
void DeviceBodyDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    {
        const QSignalBlocker blocker(m_pDeviceList);
        for (int i = 0; i < m_pDeviceList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_pDeviceList->topLevelItem(i);
            row->setCheckState(COL_NAME, checked ? Qt::Checked : Qt::Unchecked);
            row->setSelected(checked);
        }
    }
    slot_temSelectionChanged();
}

// Passes on state reports of devices only, reduced to connected or not; no widget is touched here.
void DeviceBodyDlg::UpdateState(signed char, unsigned int nodeType, unsigned int nodeId,
                                signed char state)
{
    if (CTypeCheck::IsPU_s(nodeType, nullptr))
        emit sig_UpdateConnectState(nodeId, state != 0);
}

void DeviceBodyDlg::slot_UpdateConnectState(unsigned long nodeId, bool connected)
{
    const unsigned int id = static_cast<unsigned int>(nodeId);
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    // The node is looked up again because it may have been deleted while the signal was queued. A
    // device with a port shows its stored address, which does not depend on the connection.
    if (!node || !node->IsPU() || CDeviceLookup::Port(node) != 0)
        return;
    QTreeWidgetItem* row = GetTreeItemByItemData(id);
    if (!row)
        return;
    QString text;
    if (connected) {
        text = PeerText(id, false);
        // If the connection has already gone again or its peer cannot be read, the old text stays.
        if (text.isNull())
            return;
    } else {
        text = QStringLiteral("0.0.0.0(%1)").arg(Text("IDCS_AUTO_GET"));
    }
    if (row->text(COL_ADDRESS) != text)
        row->setText(COL_ADDRESS, text);
}

void DeviceBodyDlg::ModifyItem(const CLocalNode*, const CLocalNode* newNode, CConfigPack&)
{
    if (!newNode || !newNode->IsPU())
        return;
    // Read here, shown on the GUI thread.
    CLocalNode* node = const_cast<CLocalNode*>(newNode);
    // Only devices that report themselves are refreshed live; the rows of the others take new
    // counts at the next rebuild.
    if (CDeviceLookup::Port(node) != 0)
        return;
    emit sig_UpdateCounts(node->GetNodeID(), node->GetChannelNum(), node->GetSensorInNum(),
                          node->GetAlarmOutNum());
}

// Writes the counts that ModifyItem read earlier, without going back to the node. The list's
// signals are not blocked, but slot_itemChanged ignores these columns.
void DeviceBodyDlg::slot_UpdateCounts(unsigned long nodeId, unsigned int channels,
                                      unsigned int alarmIns, unsigned int alarmOuts)
{
    QTreeWidgetItem* row = GetTreeItemByItemData(static_cast<unsigned int>(nodeId));
    if (!row)
        return;
    row->setText(COL_CHANNELS, QString::number(channels));
    row->setText(COL_ALARM_IN, QString::number(alarmIns));
    row->setText(COL_ALARM_OUT, QString::number(alarmOuts));
}

// The left fifth of the page stays free. At 1000 by 600 the frame starts at 200, is 794 wide and
// ends at height 555; the list is 793 wide and ends at 554, so the frame's right and bottom edges
// stay visible.
void DeviceBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int left = static_cast<int>(0.2 * w);
    m_pToolBar->setGeometry(left, 145, static_cast<int>(0.8 * w - 7), 32);
    m_pBorder->setGeometry(left, 145, static_cast<int>(0.8 * w - 6), h - 45 - 145);
    m_pDeviceList->setGeometry(left, 180, static_cast<int>(0.8 * w - 7), h - 46 - 180);
    // The tool bar and the list overlap the frame as its siblings and must lie above it; the tool
    // bar was created before the frame and would otherwise be covered.
    m_pToolBar->raise();
    m_pDeviceList->raise();
}
