/*
 * Lists the devices that answer a LAN search and hands the chosen one to the caller. The library
 * reports each notice to a static callback, which copies it into a record and emits a queued
 * signal; the slot behind that signal adds, updates or removes rows. Each row carries its full
 * record, from which the detail fields and the final choice are read. A run number stamped on the
 * notices separates one search from the next, and a timer decides when an empty list is worth a
 * message. The search runs from the constructor to the destructor.
 */
#include "DeviceSearchOnLiveDlg.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>
#include <Sonde.h>

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>

using UiText::Text;

// The callback gets no pointer to its dialog, so it finds the dialog here. This holds one dialog
// at a time: a second one would take over the notices of the first.
std::atomic<DeviceSearchOnLiveDlg*> DeviceSearchOnLiveDlg::m_pInstance{nullptr};
std::atomic<unsigned int> DeviceSearchOnLiveDlg::m_nSearchRun{0};
std::atomic<int> DeviceSearchOnLiveDlg::s_nAnswerWaitMs{DEFAULT_ANSWER_WAIT_MS};

namespace {

typedef CTypeCheck::CPUTypeCheck T;

enum Column { COLUMN_IP = 0, COLUMN_PORT = 1, COLUMN_MAC = 2 };
// The order is shared with kCaptionIDs, kValueNames and the row positions in resizeEvent; a new
// value has to be added in the same place in each.
enum Value { VALUE_TYPE, VALUE_MAC, VALUE_VERSION, VALUE_IP, VALUE_MASK, VALUE_PORT };

const char* const kCaptionIDs[6] = {"IDCS_DEVICE_TYPE",    "IDCS_MAC",         "IDCS_SOFTWARE_VERSION",
                                    "IDCS_DEVC_IP_ADDRESS", "IDCS_SUBNET_MASK", "IDCS_DATA_PORT"};
const char* const kValueNames[6] = {"typeValue", "macValue",  "versionValue",
                                    "ipValue",   "maskValue", "portValue"};

// Besides the visible texts, the whole record goes into the first column's user role. itemRecord
// reads it from there, so rows must be written through this function to stay findable by MAC.
void SetRowTexts(QTreeWidgetItem* row, const _DEVICE_ONLIVE_INFO_& info)
{
    row->setText(COLUMN_IP, info.strIP);
    row->setText(COLUMN_PORT, QString::number(info.dwPort));
    row->setText(COLUMN_MAC, info.strMac);
    for (int column = COLUMN_IP; column <= COLUMN_MAC; ++column)
        row->setTextAlignment(column, Qt::AlignCenter);
    row->setData(COLUMN_IP, Qt::UserRole, QVariant::fromValue(info));
}

} // namespace

DeviceSearchOnLiveDlg::DeviceSearchOnLiveDlg(QWidget* parent)
    : CustomDialog(parent)
{
    // A queued signal copies its arguments into an event, which Qt can do only for registered
    // types.
    qRegisterMetaType<_DEVICE_ONLIVE_INFO_>("_DEVICE_ONLIVE_INFO_");

    m_pList = new VistaTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("deviceList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({Text("IDCS_DEVC_IP_ADDRESS"), Text("IDCS_PORT_NUM"), Text("IDCS_MAC_ADDRESS")});
    m_pList->setColumnWidth(COLUMN_IP, 150);
    m_pList->setColumnWidth(COLUMN_PORT, 80);
    m_pList->setColumnWidth(COLUMN_MAC, 150);
    m_pList->header()->setSectionsClickable(true);

    // A child of the viewport, so the text lies over the empty list.
    m_pNoAnswer = new QLabel(Text("IDCS_SEARCH_NO_DEVICE_ANSWERED"), m_pList->viewport());
    m_pNoAnswer->setObjectName(QStringLiteral("noAnswerLabel"));
    m_pNoAnswer->setAlignment(Qt::AlignCenter);
    m_pNoAnswer->setWordWrap(true);
    m_pNoAnswer->setProperty("skinText", "caption");
    m_pNoAnswer->hide();
    m_AnswerWait.setSingleShot(true);
    connect(&m_AnswerWait, &QTimer::timeout, this, &DeviceSearchOnLiveDlg::ShowNoAnswerWhenEmpty);

    m_pShowAdded = new QluCheckBox(Text("IDCS_SHOW_ADDED_DEVCIE"), this);
    m_pShowAdded->setObjectName(QStringLiteral("showAdded"));
    m_pShowAdded->setChecked(false);

    m_pDeviceHeading = new QLabel(Text("IDCS_DEVICE_INFO"), this);
    m_pNetHeading = new QLabel(Text("IDCS_NET_INFO"), this);
    for (QLabel* heading : {m_pDeviceHeading, m_pNetHeading})
        heading->setProperty("skinText", "heading");
    for (int i = 0; i < 6; ++i) {
        m_pCaptions[i] = new QLabel(Text(kCaptionIDs[i]), this);
        m_pCaptions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pCaptions[i]->setProperty("skinText", "caption");
        m_pValues[i] = new QluLineEdit(this);
        m_pValues[i]->setObjectName(QLatin1String(kValueNames[i]));
        m_pValues[i]->setEnabled(false);
    }

    m_pRefresh = new QluPushButton(Text("IDCS_REFRESH"), this);
    m_pRefresh->setObjectName(QStringLiteral("refreshButton"));
    m_pOk = new QluPushButton(Text("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pQuit = new QluPushButton(Text("IDCS_QUIT"), this);
    m_pQuit->setObjectName(QStringLiteral("quitButton"));

    setTitle(Text("IDCS_SEARCH_ONLINE_DEVICE"));
    resize(700, 390);

    connect(m_pOk, &QluPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_Enter);
    connect(m_pQuit, &QluPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_Cancel);
    connect(m_pList, &QTreeWidget::currentItemChanged, this,
            &DeviceSearchOnLiveDlg::slot_currentItemChanged);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            &DeviceSearchOnLiveDlg::slot_itemDoubleClicked);
    connect(m_pShowAdded, &QluCheckBox::toggled, this, &DeviceSearchOnLiveDlg::slot_displayAddDevice);
    connect(m_pRefresh, &QluPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_refreshDevice);
    connect(m_pList->header(), &QHeaderView::sectionClicked, this,
            &DeviceSearchOnLiveDlg::slot_sortColumn);
    // Queued, so the rows are touched in the dialog's own thread, after the library's callback has
    // returned.
    connect(this, &DeviceSearchOnLiveDlg::sig_recvOnlineDeviceInfo, this,
            &DeviceSearchOnLiveDlg::slot_recvOnlineDeviceInfo, Qt::QueuedConnection);

    // The instance and the connections must be in place before the search starts, or the first
    // notices would find no dialog and be lost.
    m_pInstance = this;
    SONDE_Initial();
    SONDE_Search_Start(&DeviceSearchOnLiveDlg::SearchOnliveDeviceProc);
    StartAnswerWait();
}

void DeviceSearchOnLiveDlg::StartAnswerWait()
{
    m_pNoAnswer->hide();
    // Starting a timer that is already running begins the wait anew, so a refresh gets the full
    // time.
    m_AnswerWait.start(s_nAnswerWaitMs.load());
}

void DeviceSearchOnLiveDlg::ShowNoAnswerWhenEmpty()
{
    // No layout manages the label, so it is fitted to the list's present size each time, 10 pixels
    // in from every edge.
    m_pNoAnswer->setGeometry(m_pList->viewport()->rect().adjusted(10, 10, -10, -10));
    m_pNoAnswer->setVisible(m_pList->topLevelItemCount() == 0);
}

DeviceSearchOnLiveDlg::~DeviceSearchOnLiveDlg()
{
    // Once the stop has returned no notice is made; those already queued die with the dialog.
    SONDE_Search_Stop();
    SONDE_Quit();
    // Cleared after the stop, so a notice that comes in while the search is stopping still finds a
    // live dialog.
    m_pInstance = nullptr;
}

// The record is filled by Choose just before the dialog is accepted; until then it is a default
// one.
bool DeviceSearchOnLiveDlg::GetCurDevInfo(_DEVICE_ONLIVE_INFO_& info) const
{
    info = m_CurDevInfo;
    return true;
}

_DEVICE_ONLIVE_INFO_ DeviceSearchOnLiveDlg::itemRecord(const QTreeWidgetItem* item)
{
    // A null item gives a default record, with empty texts and zero numbers.
    return item ? item->data(COLUMN_IP, Qt::UserRole).value<_DEVICE_ONLIVE_INFO_>()
                : _DEVICE_ONLIVE_INFO_();
}

void DeviceSearchOnLiveDlg::SearchOnliveDeviceProc(char* mac, char* ip, char* mask, char*, char*,
                                                   char*, unsigned int nodeType, unsigned int port,
                                                   char* version, int status, char*)
{
    DeviceSearchOnLiveDlg* dialog = m_pInstance;
    if (dialog == nullptr)
        return;
    _DEVICE_ONLIVE_INFO_ info;
    // The texts are copied because the slot runs later, when the library's buffers may no longer
    // hold them. A null pointer becomes an empty text.
    info.strMac = QString::fromUtf8(mac ? mac : "");
    info.strIP = QString::fromUtf8(ip ? ip : "");
    info.strMask = QString::fromUtf8(mask ? mask : "");
    info.strVersion = QString::fromUtf8(version ? version : "");
    info.dwNodeType = nodeType;
    info.dwPort = port;
    info.nStatus = status;
    // The run number is read when the notice is made, not when it is handled; that is what lets
    // the slot recognise a late one.
    emit dialog->sig_recvOnlineDeviceInfo(info, status, m_nSearchRun.load());
}

bool DeviceSearchOnLiveDlg::IsListedType(unsigned int nodeType)
{
    // Types outside the IsPU_s group pass unfiltered and TypeText shows them as a number; within
    // the group only the five types below are listed.
    if (!CTypeCheck::IsPU_s(nodeType))
        return true;
    return nodeType == T::GetObelDVRTypeValue() || nodeType == T::GetObelIPCTypeValue() ||
           nodeType == T::GetTarnNVRTypeValue() || nodeType == T::GetHiKVisionDVRTypeValue() ||
           nodeType == T::GetDaHuaDVRTypeValue();
}

bool DeviceSearchOnLiveDlg::ExistedDevice(const QString& ip, unsigned int port)
{
    CPUIterator devices;
    while (devices.HasNext()) {
        const CLocalNode* device = devices.GetNext();
        char address[128] = {};
        tuint16 devicePort = 0;
        device->GetConnectIP(address, sizeof(address), nullptr, 0);
        device->GetPort(devicePort);
        if (QString::fromUtf8(address) == ip && devicePort == port)
            return true;
    }
    return false;
}

QTreeWidgetItem* DeviceSearchOnLiveDlg::FindRow(const QString& mac) const
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pList->topLevelItem(i);
        if (itemRecord(row).strMac == mac)
            return row;
    }
    return nullptr;
}

void DeviceSearchOnLiveDlg::slot_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ info, int status,
                                                      unsigned int run)
{
    // A notice queued in run 3 and handled after a refresh has begun run 4 is dropped here, so it
    // cannot put an old row into the cleared list.
    if (run != m_nSearchRun.load() || !IsListedType(info.dwNodeType))
        return;
    switch (status) {
    case SONDE_STATUS_FOUND: {
        // A device that is already configured gets no row at all, so later notices about it find
        // nothing to update or remove.
        if (!m_pShowAdded->isChecked() && ExistedDevice(info.strIP, info.dwPort))
            return;
        auto* row = new QTreeWidgetItem;
        SetRowTexts(row, info);
        m_pList->addTopLevelItem(row);
        m_pNoAnswer->hide();
        // m_bSortFlag holds the order the next header click will use, so its opposite is the order
        // now shown. After a click that sorted ascending (0) the flag is true, and !true gives 0
        // again.
        m_pList->sortItems(COLUMN_IP, Qt::SortOrder(!m_bSortFlag));
        break;
    }
    case SONDE_STATUS_GONE:
        // Deleting an item also takes it out of the tree, and deleting null does nothing, which
        // covers a device that was never listed.
        delete FindRow(info.strMac);
        // While the wait is still running the timer will make this check itself; showing the
        // message now would be too early.
        if (!m_AnswerWait.isActive())
            ShowNoAnswerWhenEmpty();
        break;
    case SONDE_STATUS_CHANGED:
        if (QTreeWidgetItem* row = FindRow(info.strMac)) {
            SetRowTexts(row, info);
            // A changed row that stays current raises no currentItemChanged, so the detail fields
            // have to be refreshed by hand.
            if (row == m_pList->currentItem())
                ShowRecord(row);
        }
        break;
    default:
        break;
    }
}

QString DeviceSearchOnLiveDlg::TypeText(unsigned int nodeType)
{
    if (nodeType == T::GetObelDVRTypeValue())
        return Text("IDCS_QLU_DVR");
    if (nodeType == T::GetTarnNVRTypeValue())
        return Text("IDCS_QLU_CORVALE");
    if (nodeType == T::GetObelIPCTypeValue())
        return Text("IDCS_QLU_IPC");
    if (nodeType == T::GetHiKVisionDVRTypeValue())
        return Text("IDCS_OTHER_DEVICE_TYPE");
    if (nodeType == T::GetDaHuaDVRTypeValue())
        return Text("IDCS_OTHER_DEVICE_TYPE2");
    // Reached by types without a name of their own: outside the IsPU_s group the bare code is
    // shown, inside it the text stays empty.
    if (!CTypeCheck::IsPU_s(nodeType))
        return QString::number(nodeType);
    return QString();
}

void DeviceSearchOnLiveDlg::ShowRecord(const QTreeWidgetItem* item)
{
    // Null means that no row is current, so the fields are blanked instead of keeping the last
    // device.
    if (item == nullptr) {
        for (QluLineEdit* value : m_pValues)
            value->clear();
        return;
    }
    const _DEVICE_ONLIVE_INFO_ info = itemRecord(item);
    m_pValues[VALUE_TYPE]->setText(TypeText(info.dwNodeType));
    m_pValues[VALUE_MAC]->setText(info.strMac);
    m_pValues[VALUE_VERSION]->setText(info.strVersion);
    m_pValues[VALUE_IP]->setText(info.strIP);
    m_pValues[VALUE_MASK]->setText(info.strMask);
    m_pValues[VALUE_PORT]->setText(QString::number(info.dwPort));
}

void DeviceSearchOnLiveDlg::slot_currentItemChanged(QTreeWidgetItem* current)
{
    ShowRecord(current);
}

// Shared end of OK and double click. Without a current row it warns and leaves the dialog open;
// otherwise the record is copied out before accept, so the result does not depend on the row
// living on.
void DeviceSearchOnLiveDlg::Choose()
{
    QTreeWidgetItem* row = m_pList->currentItem();
    if (row == nullptr) {
        Vyre_MessageBox::Warning(Text("IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE"), this);
        return;
    }
    m_CurDevInfo = itemRecord(row);
    accept();
}

void DeviceSearchOnLiveDlg::slot_Enter()
{
    Choose();
}

void DeviceSearchOnLiveDlg::slot_itemDoubleClicked(QTreeWidgetItem*)
{
    Choose();
}

void DeviceSearchOnLiveDlg::slot_Cancel()
{
    reject();
}

void DeviceSearchOnLiveDlg::slot_displayAddDevice(bool)
{
    // Devices skipped by the filter were not kept anywhere, so ticking the box can bring them back
    // only through a new search.
    slot_refreshDevice();
}

void DeviceSearchOnLiveDlg::slot_refreshDevice()
{
    // The library forgets its devices on stop, so the next run reports each of them as found
    // again; notices of the run before that are still queued are dropped by their run number.
    SONDE_Search_Stop();
    // Raised between stop and start: notices made up to the end of the stop carry the old number,
    // and the first ones of the new search already carry the new one.
    ++m_nSearchRun;
    m_pList->clear();
    SONDE_Search_Start(&DeviceSearchOnLiveDlg::SearchOnliveDeviceProc);
    StartAnswerWait();
}

void DeviceSearchOnLiveDlg::slot_sortColumn(int column)
{
    if (column != COLUMN_IP)
        return;
    // Sorts with the stored order, then flips it, so repeated clicks alternate between ascending
    // and descending.
    m_pList->sortItems(COLUMN_IP, Qt::SortOrder(m_bSortFlag));
    m_bSortFlag = !m_bSortFlag;
}

void DeviceSearchOnLiveDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    m_pList->setGeometry(15, 45, 382, h - 125);
    m_pShowAdded->setGeometry(15, h - 72, 300, 22);
    const int right = 412;
    m_pDeviceHeading->setGeometry(right, 45, w - right - 15, 22);
    m_pNetHeading->setGeometry(right, 170, w - right - 15, 22);
    // The first three rows lie under the device heading at 45, the last three under the network
    // heading at 170.
    const int rowTops[6] = {72, 102, 132, 197, 227, 257};
    // The captions as wide as the longest of them needs ("Software Version"), the values the
    // rest of the row.
    int caption = 100;
    for (QLabel* label : m_pCaptions) {
        // Polishing applies the style sheet's font first; otherwise the width would be measured
        // with the wrong one.
        label->ensurePolished();
        caption = qMax(caption, label->fontMetrics().horizontalAdvance(label->text()) + 6);
    }
    // The value starts 8 pixels after the caption and ends 15 before the right edge. At width 700
    // with a caption of 100 it starts at 520, is 165 wide and ends at 685. The two zeros are the
    // unused third column.
    const FormRow::Columns columns = {right, caption, right + caption + 8,
                                      w - right - caption - 23, 0, 0, 24};
    for (int i = 0; i < 6; ++i)
        FormRow(m_pCaptions[i], m_pValues[i]).Place(columns, rowTops[i]);
    m_pRefresh->setGeometry(15, h - 42, 90, 30);
    m_pQuit->setGeometry(w - 105, h - 42, 90, 30);
    m_pOk->setGeometry(w - 205, h - 42, 90, 30);
}
