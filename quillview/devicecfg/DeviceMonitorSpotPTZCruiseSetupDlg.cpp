/*
 * Edits the PTZ cruises of one channel and can run one as a preview on a worker thread. m_Cruises
 * owns the cruise objects, while the list rows and m_pPreviewCruise only point to them, so a
 * preview is stopped before its cruise is changed or freed. On an NVR adding, modifying and
 * deleting each send a small document at once, and a successful create makes the page read the
 * list again. For other types these steps change only m_Cruises, and Save writes the whole list
 * into m_XmlParse and sends it.
 */
#include "DeviceMonitorSpotPTZCruiseSetupDlg.h"

#include "CAppConfigCtrl.h"
#include "CChannelRequest.h"
#include "config/CAppHelper.h"
#include "live/CAppPTZCtrl.h"
#include "live/MonitorSpotPTZCruiseAddDlg.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CQluXMLParse.h"
#include "devicexml/CFG_CMD_DEFINE.h"

#include <QHeaderView>
#include <QSignalBlocker>

using UiText::Text;

// m_pDriver starts as the page itself, so a preview uses the page's own Go and Wait. m_pList is
// null until the list exists, which adjustPosition checks before it places the controls.
DeviceMonitorSpotPTZCruiseSetupDlg::DeviceMonitorSpotPTZCruiseSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pPTZCtrl(CAppPTZCtrl::GetInstance()), m_pList(nullptr),
      m_bCreatePending(false), m_bRunning(false), m_pPreviewCruise(nullptr), m_pCruiseThread(nullptr),
      m_StopEvent(0, 0), m_pDriver(this)
{
    m_pList = new VistaTreeWidget(m_pBodyWidget);
    m_pList->setObjectName(QStringLiteral("cruiseList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_CRUISE_LINE_NAME")});
    m_pList->setColumnWidth(0, 110);
    m_pList->header()->setStretchLastSection(true);
    m_pAdd = new QluPushButton(Text("IDCS_DEVC_ADD"), m_pBodyWidget);
    m_pAdd->setObjectName(QStringLiteral("addCruise"));
    m_pModify = new QluPushButton(Text("IDCS_DEVC_MODIFY"), m_pBodyWidget);
    m_pModify->setObjectName(QStringLiteral("modifyCruise"));
    m_pPreview = new QluPushButton(Text("IDCS_DEVC_PREVIEW"), m_pBodyWidget);
    m_pPreview->setObjectName(QStringLiteral("previewCruise"));
    m_pDelete = new QluPushButton(Text("IDCS_DEVC_DELETE"), m_pBodyWidget);
    m_pDelete->setObjectName(QStringLiteral("deleteCruise"));

    connect(m_pAdd, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_addCruise);
    connect(m_pModify, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_modifyCruise);
    connect(m_pPreview, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_previewCruise);
    connect(m_pDelete, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_deleteCruise);
    connect(m_pList, &VistaTreeWidget::itemClicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_itemClicked);

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_CRUISE_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_CRUISE_ILLUSTRATE"));
    m_pBodyWidget->hide();
    adjustPosition();
}

DeviceMonitorSpotPTZCruiseSetupDlg::~DeviceMonitorSpotPTZCruiseSetupDlg()
{
    // The thread reads the page's flag and event: it ends before they do.
    StopPreview();
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // Runs before the base takes the new node, so a preview on the former channel has ended by the
    // time the ids change.
    ResetParamer();
    SetChannelTitle("IDCS_DEVC_SET_MP_CRUISE_S", node);
    m_pBodyWidget->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    // The presets are requested along with the cruises because EditCruise offers them as the
    // points of a cruise.
    RequestChannel(CFG_CMD_DEFINE::HTTP_CMD_QUERY_CHL_CRUISE_LIST, true,
                   CChannelRequest::Skeleton(m_dwChannelIndex, {QStringLiteral("ptz/presets/preset"),
                                                                QStringLiteral("ptz/cruises/cruise")}));
    return true;
}

QString DeviceMonitorSpotPTZCruiseSetupDlg::QueryRequest(bool requireField) const
{
    // Without requireField the request names no field; slot_getCFgInfo asks that way after a
    // create.
    return CChannelRequest::Corvale(CFG_CMD_DEFINE::HTTP_CMD_QUERY_CHL_CRUISE_LIST, m_dwChannelIndex,
                                    m_dwChannelNodeID,
                                    requireField ? QStringList{QStringLiteral("param")} : QStringList());
}

void DeviceMonitorSpotPTZCruiseSetupDlg::ResetParamer()
{
    // Has to come before m_Cruises is cleared, or m_pPreviewCruise would point to a freed cruise.
    StopPreview();
    {
        const QSignalBlocker blocker(m_pList);
        m_pList->clear();
    }
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_bCreatePending = false;
    // SendNow sets this to 0 for its single documents; a newly opened channel starts from 1 again.
    m_nLeaveAfterSave = 1;
    m_Config = XML_DEVICE_INFO::_CRUISE_CONFIG_();
    m_Cruises.clear();
    SetButtonsEnabled(false);
}

void DeviceMonitorSpotPTZCruiseSetupDlg::ClearCruises()
{
    {
        // The rows go before the cruises, so that no row is left holding a pointer to a freed
        // object.
        const QSignalBlocker blocker(m_pList);
        m_pList->clear();
    }
    m_Cruises.clear();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::SetButtonsEnabled(bool enabled)
{
    // These three act on the selected row and are off without one. Add needs no row and is left
    // out.
    m_pModify->setEnabled(enabled);
    m_pPreview->setEnabled(enabled);
    m_pDelete->setEnabled(enabled);
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::InitialParamer()
{
    // A running preview belongs to a cruise object about to go.
    StopPreview();
    ClearCruises();
    // Starts from an empty record, since this also runs for the second reading after a create and
    // must not add to the first result.
    m_Config = XML_DEVICE_INFO::_CRUISE_CONFIG_();
    m_XmlParse.GetPTZCruiseInfoByChNum(static_cast<int>(m_dwChannelIndex), m_Config);
    for (const XML_DEVICE_INFO::_CRUISE_ITEM_& item : m_Config.cruises) {
        std::unique_ptr<_CRUISE_INFO_> cruise(new _CRUISE_INFO_);
        cruise->index = item.index;
        cruise->name = item.name;
        for (const XML_DEVICE_INFO::_CRUISE_POINT_ITEM_& p : item.points) {
            _CRUISE_PRESET_POINT_ point;
            point.iPresetIndex = p.preset_index;
            point.iSpeed = p.dwell_speed;
            point.iDwellTime = p.dwell_time;
            cruise->points.push_back(point);
        }
        cruise->pointCount = static_cast<int>(cruise->points.size());
        // The row gets the raw pointer before the move below. Moving a unique_ptr does not move
        // the object it owns, so the pointer stays valid for as long as the cruise is in
        // m_Cruises.
        AddRow(cruise.get());
        m_Cruises.push_back(std::move(cruise));
    }
    // The rows have just been built again and none is selected.
    SetButtonsEnabled(false);
    // Where the device has a fixed number of cruises they can still be modified and previewed, but
    // not added or deleted.
    m_pAdd->setVisible(!m_Config.fixed_count);
    m_pDelete->setVisible(!m_Config.fixed_count);
    // WriteCruises builds its list from m_Cruises, so this has to follow the loop that fills it.
    CountAsRead([this] { WriteCruises(); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::AddRow(_CRUISE_INFO_* cruise)
{
    QTreeWidgetItem* item = new QTreeWidgetItem;
    // A running number for display: with three rows in the list the new one shows 4. It is not the
    // cruise's index on the device.
    item->setText(0, QString::number(m_pList->topLevelItemCount() + 1));
    item->setText(1, cruise->name);
    item->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    // The row carries the address as a quintptr and does not own the cruise. RowCruise reads the
    // same column, role and type, so the two must be changed together.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(cruise)));
    m_pList->addTopLevelItem(item);
}

_CRUISE_INFO_* DeviceMonitorSpotPTZCruiseSetupDlg::RowCruise(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<_CRUISE_INFO_*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

_CRUISE_INFO_* DeviceMonitorSpotPTZCruiseSetupDlg::SelectedCruise() const
{
    // An empty selection gives null, which callers have to check.
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? nullptr : RowCruise(selected.first());
}

void DeviceMonitorSpotPTZCruiseSetupDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pList)
        return;
    m_pList->setGeometry(420, 20, 315, 210);
    m_pAdd->setGeometry(420, 240, 65, 32);
    m_pModify->setGeometry(505, 240, 65, 32);
    m_pPreview->setGeometry(590, 240, 65, 32);
    m_pDelete->setGeometry(670, 240, 65, 32);
    m_pOKBtn->setGeometry(690, 340, 90, 32);
    m_pCancelBtn->setGeometry(590, 340, 90, 32);
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    const _CRUISE_INFO_* cruise = RowCruise(item);
    // The button speaks for the clicked row: it offers to stop only on the cruise being previewed,
    // and offers a preview on the others even while one runs.
    m_pPreview->setText(Text(cruise && cruise == m_pPreviewCruise ? "IDCS_DEVC_STOP" : "IDCS_DEVC_PREVIEW"));
    SetButtonsEnabled(item != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Add, modify, delete

bool DeviceMonitorSpotPTZCruiseSetupDlg::EditCruise(const QString& title, _CRUISE_INFO_& cruise,
                                                    bool nameReadOnly)
{
    XML_DEVICE_INFO::_PRESET_INFO_ presets;
    // Read from the document at each call, so the dialog offers the presets of the latest reply.
    m_XmlParse.GetPTZPresetInfoByChNum(static_cast<int>(m_dwChannelIndex), presets);
    MonitorSpotPTZCruiseAddDlg dialog(title);
    dialog.SetNameReadOnly(nameReadOnly);
    dialog.m_iMaxPresetNum = m_Config.cruise_point_max_count;
    dialog.SetCruiseName(cruise.name);
    dialog.SetDwellTimeSpeedInfo(m_Config.dwell_time_list, m_Config.speed_min, m_Config.speed_max);
    dialog.InitialInfo(presets.presets, cruise.points);
    // On cancel the cruise is left exactly as it was, since the dialog's result is copied into it
    // only after this check.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetCurisePresetInfo(cruise.name, cruise.points);
    // pointCount repeats the size of points and has to be set again whenever the points change.
    cruise.pointCount = static_cast<int>(cruise.points.size());
    return true;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_addCruise()
{
    // With a limit of 8, the eighth cruise can still be added and the ninth is refused before the
    // dialog opens.
    if (static_cast<int>(m_Cruises.size()) >= m_Config.cruise_max_count) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_CRUISE_MAX_NUM").arg(m_Config.cruise_max_count), this);
        return;
    }
    // Held by the unique_ptr until the dialog is accepted, so a cancel frees it and neither the
    // list nor m_Cruises has seen it.
    std::unique_ptr<_CRUISE_INFO_> cruise(new _CRUISE_INFO_);
    if (!EditCruise(Text("IDCS_DEVC_ADD_CRUISE"), *cruise, false))
        return;
    AddRow(cruise.get());
    m_Cruises.push_back(std::move(cruise));
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        // The list is read again once the device has answered the create.
        m_bCreatePending = true;
        // The flag is raised before this call because SendNow lowers it again when the document
        // cannot be sent; raised afterwards, it would stay up with no answer to come.
        SendNow(CreateDocument(*m_Cruises.back()));
    }
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_modifyCruise()
{
    _CRUISE_INFO_* cruise = SelectedCruise();
    if (!cruise)
        return;
    // The thread runs on a copy of the points and would go on with the old ones. The preview stays
    // stopped even if the dialog is cancelled.
    if (cruise == m_pPreviewCruise)
        StopPreview();
    if (!EditCruise(Text("IDCS_DEVC_CHANGE_CRUISE"), *cruise, m_Config.namereadonly))
        return;
    // The row shows only the name, so a change of points alone is not visible in the list.
    m_pList->selectedItems().first()->setText(1, cruise->name);
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        SendNow(ChangeDocument(*cruise));
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_deleteCruise()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    _CRUISE_INFO_* cruise = selected.isEmpty() ? nullptr : RowCruise(selected.first());
    if (!cruise)
        return;
    // Copied now because the cruise is freed below, before DeleteDocument needs both values.
    const int index = cruise->index;
    const QString name = cruise->name;
    if (cruise == m_pPreviewCruise)
        StopPreview();
    {
        const QSignalBlocker blocker(m_pList);
        // takeTopLevelItem passes ownership of the row to the caller, hence the delete.
        delete m_pList->takeTopLevelItem(m_pList->indexOfTopLevelItem(selected.first()));
        // Closes the gap in the numbers: deleting the second of four rows leaves 1, 3, 4, which
        // become 1, 2, 3.
        for (int p = 0; p < m_pList->topLevelItemCount(); ++p)
            m_pList->topLevelItem(p)->setText(0, QString::number(p + 1));
        // Qt may make a neighbouring row current when one is taken out. Clearing both selection
        // and current item keeps a further delete from hitting a cruise the user did not pick.
        m_pList->clearSelection();
        m_pList->setCurrentItem(nullptr);
    }
    // Found by address, not by index or name. The erase frees the cruise and invalidates the
    // iterator, so the loop has to end there.
    for (auto it = m_Cruises.begin(); it != m_Cruises.end(); ++it)
        if (it->get() == cruise) {
            m_Cruises.erase(it);
            break;
        }
    SetButtonsEnabled(false);
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        SendNow(DeleteDocument(index, name));
}

void DeviceMonitorSpotPTZCruiseSetupDlg::SendNow(const QString& document)
{
    // slot_Enter puts this back to 1 for a full save.
    m_nLeaveAfterSave = 0;
    // No answer will follow a document that was not sent. A flag left up would make the answer to
    // a later save pass for that of the create.
    if (!SaveConfig(m_dwDeviceNodeID, document))
        m_bCreatePending = false;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::SaveEndedWithoutAnswer()
{
    // Refused, or not known: no list to read again.
    m_bCreatePending = false;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // Only the answer to a create is handled here. On success the base never sees it and a new
    // query goes out instead; a failure lowers the flag and goes on to the base like other events.
    if (m_bCreatePending && (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK ||
                             dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL)) {
        m_bCreatePending = false;
        if (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK) {
            // The device's list, with the index it gave the new cruise.
            QString request = QueryRequest(false);
            m_nDeviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
            ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
            if (!GetConfig(m_dwDeviceNodeID, request))
                HiddenWaitWnd();
            return;
        }
    }
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
}

namespace {

CQluXMLParse::ItemHandle NvrRoot(CQluXMLParse& doc, const char* url, unsigned int channel)
{
    // The frame shared by the create, edit and delete documents; only the command in url and the
    // content differ.
    const CQluXMLParse::ItemHandle root = doc.AddValue("device_config_info", "");
    doc.SetAttribute(root, "url", url);
    doc.SetAttribute(root, "chlno", static_cast<tuint32>(channel));
    return root;
}

void NvrPoints(CQluXMLParse& doc, CQluXMLParse::ItemHandle content, const _CRUISE_INFO_& cruise,
               bool names)
{
    const CQluXMLParse::ItemHandle presets = doc.AddValue(content, "presets", "");
    for (const _CRUISE_PRESET_POINT_& point : cruise.points) {
        const CQluXMLParse::ItemHandle item = doc.AddElement(presets, "item", "");
        doc.SetAttribute_i32(item, "index", point.iPresetIndex);
        // The edit document carries the preset names, while the create document refers to the
        // presets by index alone.
        if (names)
            doc.AddValue(item, "name", point.strPresetName.toUtf8().toStdString());
        // Negative values are raised to 0 before the cast, as -1 would turn into 4294967295 as an
        // unsigned 32-bit number.
        doc.AddValue(item, "speed", static_cast<tuint32>(qMax(0, point.iSpeed)));
        doc.AddValue(item, "holdTime", static_cast<tuint32>(qMax(0, point.iDwellTime)));
    }
}

} // namespace

QString DeviceMonitorSpotPTZCruiseSetupDlg::CreateDocument(const _CRUISE_INFO_& cruise) const
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = NvrRoot(doc, CFG_CMD_DEFINE::HTTP_CMD_CREATE_CHL_CRUISE, m_dwChannelIndex);
    const CQluXMLParse::ItemHandle content = doc.AddValue(root, "content", "");
    // No index is sent, since the device gives the new cruise its own.
    doc.AddValue(content, "name", cruise.name.toUtf8().toStdString());
    NvrPoints(doc, content, cruise, false);
    return QString::fromUtf8(doc.GetDoc().c_str());
}

QString DeviceMonitorSpotPTZCruiseSetupDlg::ChangeDocument(const _CRUISE_INFO_& cruise) const
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = NvrRoot(doc, CFG_CMD_DEFINE::HTTP_CMD_EDIT_CHL_CRUISE, m_dwChannelIndex);
    const CQluXMLParse::ItemHandle content = doc.AddValue(root, "content", "");
    // The index tells the device which cruise to change, so the name beside it can be a new one.
    doc.AddValue_i32(content, "index", cruise.index);
    doc.AddValue(content, "name", cruise.name.toUtf8().toStdString());
    NvrPoints(doc, content, cruise, true);
    return QString::fromUtf8(doc.GetDoc().c_str());
}

// Takes index and name instead of a cruise, because slot_deleteCruise has already freed the object
// when it calls this.
QString DeviceMonitorSpotPTZCruiseSetupDlg::DeleteDocument(int index, const QString& name) const
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = NvrRoot(doc, CFG_CMD_DEFINE::HTTP_CMD_DEL_CHL_CRUISE, m_dwChannelIndex);
    const CQluXMLParse::ItemHandle content = doc.AddValue(root, "content", "");
    const CQluXMLParse::ItemHandle item = doc.AddElement(content, "item", name.toUtf8().toStdString());
    doc.SetAttribute_i32(item, "index", index);
    return QString::fromUtf8(doc.GetDoc().c_str());
}

// ---------------------------------------------------------------------------------------------
// Preview

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_previewCruise()
{
    _CRUISE_INFO_* selected = SelectedCruise();
    if (!selected)
        return;
    // m_pCruiseThread stays set until StopPreview, even if the thread has ended by itself. A click
    // on the same cruise then only clears up and brings back the preview text; the next click
    // starts it again.
    if (m_pCruiseThread && m_pPreviewCruise != selected) {
        StopPreview();
        StartPreview(selected);
    } else if (m_pCruiseThread) {
        StopPreview();
    } else {
        StartPreview(selected);
    }
}

void DeviceMonitorSpotPTZCruiseSetupDlg::StartPreview(_CRUISE_INFO_* cruise)
{
    m_pPreviewCruise = cruise;
    m_pPreview->setText(Text("IDCS_DEVC_STOP"));
    // A stop that came after the last thread had ended must not end the first hold.
    m_StopEvent.ResetEvent();
    // Set before start(), since the thread reads the flag and would otherwise find it false at
    // once.
    m_bRunning = true;
    // The thread gets its own copy of the points, so it does not depend on the cruise object; the
    // flag and the event stay the page's.
    m_pCruiseThread = new CruiseThread(m_dwChannelNodeID,
                                       std::vector<_CRUISE_PRESET_POINT_>(cruise->points.begin(), cruise->points.end()),
                                       m_bRunning, m_StopEvent, *m_pDriver);
    m_pCruiseThread->start();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::StopPreview()
{
    if (m_pCruiseThread) {
        // The flag falls before the event is set: a thread woken from a hold then finds it false
        // and does not go on to the next point.
        m_bRunning = false;
        m_StopEvent.SetEvent();
        // Blocks until the thread has ended; only then may the object be deleted.
        m_pCruiseThread->wait();
        delete m_pCruiseThread;
        m_pCruiseThread = nullptr;
    }
    // Reached without a thread as well, so callers need not check whether a preview is running.
    m_bRunning = false;
    m_pPreviewCruise = nullptr;
    m_pPreview->setText(Text("IDCS_DEVC_PREVIEW"));
}

void DeviceMonitorSpotPTZCruiseSetupDlg::Go(unsigned int channelNode, int speed, int preset)
{
    // The page is handed to the preview thread as its driver, so this must not touch widgets.
    m_pPTZCtrl->PTZControlPresetGo(channelNode, speed, static_cast<unsigned int>(preset));
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::Wait(CMyEvent& stopEvent, unsigned int ms)
{
    // True when WaitEvent returns 0; other results count as not stopped.
    return stopEvent.WaitEvent(ms) == 0;
}

// ---------------------------------------------------------------------------------------------
// Saving

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_Enter()
{
    StopPreview();
    m_nLeaveAfterSave = 1;
    // On an NVR each change was sent when it was made, so nothing is left to save and the page
    // closes by way of cancel.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        slot_Cancel();
        return;
    }
    Save();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::Save()
{
    // SaveEdits works from m_XmlParse, so the list has to be written there first.
    WriteCruises();
    SaveEdits();
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal)
{
    if (!DeviceMonitorSpotConfigBaseDlg::ApplyEdits(fresh, refusal))
        return false;
    // The presets were read only for the dialog and no method here edits them, so they are left
    // out once the base has applied the edits.
    fresh.LeaveOutPTZPresets(static_cast<int>(m_dwChannelIndex));
    return true;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::WriteCruises()
{
    std::list<XML_DEVICE_INFO::_CRUISE_ITEM_> items;
    for (const std::unique_ptr<_CRUISE_INFO_>& cruise : m_Cruises) {
        // The limit counts UTF-8 bytes, not characters: ten characters of three bytes each take
        // 30.
        CAppHelper::StringCutBytesByUTF8(cruise->name, NAME_BYTES);
        XML_DEVICE_INFO::_CRUISE_ITEM_ item;
        // The index goes back as it was read; the row number in the list plays no part here.
        item.index = cruise->index;
        item.name = cruise->name;
        for (const _CRUISE_PRESET_POINT_& point : cruise->points) {
            XML_DEVICE_INFO::_CRUISE_POINT_ITEM_ p;
            p.preset_index = point.iPresetIndex;
            p.dwell_speed = point.iSpeed;
            p.dwell_time = point.iDwellTime;
            item.points.push_back(p);
        }
        items.push_back(item);
    }
    // Hands over the full list for the channel; a deleted cruise is simply no longer in it.
    m_XmlParse.SetPTZCruiseInfoByChNum(static_cast<int>(m_dwChannelIndex), items);
}
