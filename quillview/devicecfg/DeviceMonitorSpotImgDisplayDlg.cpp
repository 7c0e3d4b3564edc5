/*
 * Shows and edits one channel's name, name stamp and time stamp, with one arrangement for
 * recorders and another for IP cameras. SetExeParam clears the page, lets the base take the
 * channel and asks the device for its settings; InitialParamer then fills the controls from
 * m_XmlParse. That document is the shared state: GetDisplayParamer writes the controls back into
 * it, for a save as well as for each channel a copy goes to, and SaveEdits ends the save. On a
 * recorder the coordinates are checked before a save or a copy writes anything. m_nDeviceType
 * decides which controls are shown, read and checked.
 */
#include "DeviceMonitorSpotImgDisplayDlg.h"

#include "CAppConfigCtrl.h"
#include "ChannelCopyChooser.h"
#include "ChannelPageContent.h"
#include "CChannelRequest.h"
#include "ChannelRequest.h"
#include "config/CAppHelper.h"
#include "device/AlarmOutItem.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/FormRow.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QResizeEvent>

#include <algorithm>

using UiText::Text;

namespace {

// Label column, field column.
const FormRow::Columns kRows = {400, 205, 615, 200, 0, 0, 26, 30, -2};
// Rows are not fixed: adjustPosition starts at 40 and adds 35 after each row it places, so a row
// left out moves the later ones up.
const int kRowTop = 40;
const int kRowStep = 35;

// Corners an IP camera offers for its time stamp.
const struct {
    const char* name;
    const char* text;
} kCorners[] = {{"top_left", "IDCS_DEVC_LEFT_UP"},
                {"top_right", "IDCS_DEVC_RIGHT_UP"},
                {"bottom_left", "IDCS_DEVC_LEFT_DOWN"},
                {"bottom_right", "IDCS_DEVC_RIGHT_DOWN"}};

// A coordinate: 1 to 5 digits.
PortLineEdit* CoordinateEdit(QWidget* parent, const char* name)
{
    PortLineEdit* edit = new PortLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(5);
    // A starting range only, the widest that five digits allow; InitDisplayConfig replaces it with
    // the limits the device reports for each stamp.
    edit->setRange(0, 99999);
    return edit;
}

} // namespace

DeviceMonitorSpotImgDisplayDlg::DeviceMonitorSpotImgDisplayDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_nNameLength(0), m_pContent(nullptr)
{
    // The area must exist before initWidget, which makes it the parent of the controls it builds.
    // The connections need those controls in turn, and so does adjustPosition at the end.
    m_pContent = new ChannelPageContent(m_pBodyWidget);
    initWidget();
    typedef DeviceMonitorSpotImgDisplayDlg D;
    connect(m_pNameStampSwitch, &QCheckBox::toggled, this, &D::slot_checkDisplayNameOsd);
    connect(m_pTimeStampSwitch, &QCheckBox::toggled, this, &D::slot_checkDisplayTime);
    connect(m_pApplyBtn, &QPushButton::clicked, this, &D::slot_apply);
    connect(m_pCopyBtn, &QPushButton::clicked, this, &D::slot_copyTo);
    connect(m_pChannelChooser, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &D::slot_getAlarmOut);
    // The area stays hidden until InitialParamer has filled it, so that no empty or stale fields
    // are shown while a request runs.
    m_pContent->hide();
    adjustPosition();
}

DeviceMonitorSpotImgDisplayDlg::~DeviceMonitorSpotImgDisplayDlg() = default;

QWidget* DeviceMonitorSpotImgDisplayDlg::Content() const
{
    return m_pContent;
}

void DeviceMonitorSpotImgDisplayDlg::initWidget()
{
    m_pNameLabel = FormRow::Label("IDCS_DEVC_MP_NAME", m_pContent);
    m_pNameEdit = new QluLineEdit(m_pContent);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_pNameStampSwitch = new QluCheckBox(Text("IDCS_DEVC_DISPLAY_NAME_OSD"), m_pContent);
    m_pNameStampSwitch->setObjectName(QStringLiteral("nameStampSwitch"));
    // The switches are set before the constructor connects them, so the toggled slots do not run
    // here. The coordinate fields start enabled, as a widget does by default, which agrees with a
    // checked switch.
    m_pNameStampSwitch->setChecked(true);
    m_pNameXLabel = FormRow::Label("IDCS_DEVC_HORIZONTAL_POSITION", m_pContent);
    m_pNameX = CoordinateEdit(m_pContent, "nameX");
    m_pNameYLabel = FormRow::Label("IDCS_DEVC_VERTICAL_POSTION", m_pContent);
    m_pNameY = CoordinateEdit(m_pContent, "nameY");
    m_pTimeStampSwitch = new QluCheckBox(Text("IDCS_DEVC_DISPLAY_TIMESTAMP"), m_pContent);
    m_pTimeStampSwitch->setObjectName(QStringLiteral("timeStampSwitch"));
    m_pTimeStampSwitch->setChecked(true);
    m_pTimeXLabel = FormRow::Label("IDCS_DEVC_HORIZONTAL_POSITION", m_pContent);
    m_pTimeX = CoordinateEdit(m_pContent, "timeX");
    m_pTimeYLabel = FormRow::Label("IDCS_DEVC_VERTICAL_POSTION", m_pContent);
    m_pTimeY = CoordinateEdit(m_pContent, "timeY");
    m_pPositionLabel = FormRow::Label("IDCS_DEVC_POSITION", m_pContent);
    m_pPositionBox = new QluComboBox(m_pContent);
    m_pPositionBox->setObjectName(QStringLiteral("positionBox"));
    m_pCopyBtn = new QluPushButton(Text("IDCS_DEVC_COPY_TO"), m_pContent);
    m_pCopyBtn->setObjectName(QStringLiteral("copyButton"));
    // Apply is a child of the body, not of the area, so hiding the area leaves it on screen. It
    // can therefore be pressed before a reply is in, which Save meets with its test for an empty
    // document.
    m_pApplyBtn = new QluPushButton(Text("IDCS_DEVC_APPLY"), m_pBodyWidget);
    m_pApplyBtn->setObjectName(QStringLiteral("applyButton"));
    m_pChannelChooser = new DEVICE::MonitorSpotWnd(m_pContent);
    m_pChannelChooser->hide();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_ILLUSTRATE"));
}

// ---------------------------------------------------------------------------------------------
// Layout

void DeviceMonitorSpotImgDisplayDlg::ShowDVRorIPCCtrl(int deviceType)
{
    typedef XML_DEVICE_INFO::CXmlParse X;
    // Any other device type leaves the controls and their places as they were. The name and the
    // time stamp's switch are missing from the list below because both kinds of device have them.
    const bool ipc = deviceType == X::DEVICE_TYPE_IPC;
    const bool recorder = deviceType == X::DEVICE_TYPE_DVR || deviceType == X::DEVICE_TYPE_NVR;
    if (!ipc && !recorder)
        return;
    for (QWidget* w : {static_cast<QWidget*>(m_pNameStampSwitch), static_cast<QWidget*>(m_pNameXLabel),
                       static_cast<QWidget*>(m_pNameX), static_cast<QWidget*>(m_pNameYLabel),
                       static_cast<QWidget*>(m_pNameY), static_cast<QWidget*>(m_pTimeXLabel),
                       static_cast<QWidget*>(m_pTimeX), static_cast<QWidget*>(m_pTimeYLabel),
                       static_cast<QWidget*>(m_pTimeY), static_cast<QWidget*>(m_pCopyBtn)})
        w->setVisible(recorder);
    m_pPositionLabel->setVisible(ipc);
    m_pPositionBox->setVisible(ipc);
    // Which rows are placed depends on the kind of device, so the places are worked out again.
    // adjustPosition reads m_nDeviceType, not the argument; the two agree because InitialParamer
    // passes that member.
    adjustPosition();
}

void DeviceMonitorSpotImgDisplayDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pContent)
        return; // the base's constructor
    typedef XML_DEVICE_INFO::CXmlParse X;
    int top = kRowTop;
    // The two helpers share top by reference, and each call moves it on by one step, so the order
    // of the calls below is the order of the rows on the page.
    auto check = [&](QWidget* box) {
        ChannelPageContent::Place(box, kRows.fieldX, top, 250, 26);
        top += kRowStep;
    };
    // FormRow places in the area's own coordinates.
    const int left = ChannelPageContent::LEFT;
    // The switches and the copy button go through ChannelPageContent::Place with the columns as
    // they stand; the label and field rows need the same columns less the area's left edge, or the
    // two kinds would not line up.
    FormRow::Columns columns = kRows;
    columns.labelX -= left;
    columns.fieldX -= left;
    auto place = [&](QWidget* label, QWidget* field) {
        FormRow(label, field).Place(columns, top);
        top += kRowStep;
    };
    place(m_pNameLabel, m_pNameEdit);
    // A camera gets rows at 40, 75 and 110, which leaves top at 145. A recorder gets seven rows
    // from 40 to 250 and the copy button at 285, which leaves top at 330.
    if (m_nDeviceType == X::DEVICE_TYPE_IPC) {
        check(m_pTimeStampSwitch);
        place(m_pPositionLabel, m_pPositionBox);
    } else {
        check(m_pNameStampSwitch);
        place(m_pNameXLabel, m_pNameX);
        place(m_pNameYLabel, m_pNameY);
        check(m_pTimeStampSwitch);
        place(m_pTimeXLabel, m_pTimeX);
        place(m_pTimeYLabel, m_pTimeY);
        ChannelPageContent::Place(m_pCopyBtn, kRows.fieldX, top, 90, 32);
        top += 45;
    }
    // The three buttons follow the last row: at 345 for a recorder (330 + 15) and at 160 for a
    // camera (145 + 15).
    top += 15;
    m_pApplyBtn->setGeometry(665, top, 90, 32);
    m_pCancelBtn->setGeometry(785, top, 90, 32);
    m_pOKBtn->setGeometry(885, top, 90, 32);
    m_pContent->Fit(top);
    // The body needs 52 below the buttons' top, 32 for the button and 20 spare. The maximum means
    // this line never lowers a height already set, also when a shorter layout follows a taller
    // one.
    m_pBodyWidget->setMinimumHeight(std::max(m_pBodyWidget->minimumHeight(), top + 52));
}

void DeviceMonitorSpotImgDisplayDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    adjustPosition();
}

// ---------------------------------------------------------------------------------------------
// Opening and filling

void DeviceMonitorSpotImgDisplayDlg::ResetParamer()
{
    // Clears what belongs to the last channel. With the ids at 0, SetExeParam can tell whether the
    // base found a device for the new one, and with the document released a save has nothing to
    // send until the next reply.
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_nNameLength = 0;
    m_pNameEdit->clear();
    m_XmlParse.ReleaseDocument();
}

bool DeviceMonitorSpotImgDisplayDlg::SetExeParam(unsigned int channel, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    {
        COneNodeIterator nodes(channel);
        const CLocalNode* node = nodes.GetNode();
        if (node && CTypeCheck::IsChannel_s(node->GetNodeType()))
            setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_DIAPLAY_S").arg(CChannelRequest::FullName(channel, 128, false)));
    }
    m_pContent->hide();
    // The base call must come after the reset, which would wipe the ids again, and before the
    // request, which is built from them.
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(channel, param);
    if (m_dwDeviceNodeID == 0)
        return true;
    QString request = ChannelRequest::For(
        m_dwDeviceNodeID, m_dwChannelIndex, m_dwChannelNodeID, "queryIPChlORChlOSD",
        {QStringLiteral("name"), QStringLiteral("name_stamp"), QStringLiteral("time_stamp")}, false, m_nDeviceType);
    // The wait window stays up when the request went out, and InitialParamer takes it down. If
    // GetConfig fails, that will not happen for this request, so it is hidden here. The result is
    // true in either case.
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

bool DeviceMonitorSpotImgDisplayDlg::InitialParamer()
{
    QString name;
    m_nNameLength = m_XmlParse.GetNameByChNum(static_cast<int>(m_dwChannelIndex), name);
    // QLineEdit cuts its text to the current limit. Without lifting the limit first, a channel
    // limited to 10 characters would cut a 20-character name of the channel opened after it.
    m_pNameEdit->setMaxLength(32767);
    m_pNameEdit->setText(name);
    // Without a length from the device the name is not limited here.
    if (m_nNameLength > 0)
        m_pNameEdit->setMaxLength(m_nNameLength);
    m_pNameEdit->setFocus();
    ShowDVRorIPCCtrl(m_nDeviceType);
    InitDisplayConfig();
    // Runs the same writing code as a save on the fields just filled, under the base's
    // CountAsRead. It has to follow InitDisplayConfig, because it reads the controls and not the
    // reply.
    CountAsRead([this] { GetDisplayParamer(static_cast<int>(m_dwChannelIndex)); });
    HiddenWaitWnd();
    m_pContent->show();
    return true;
}

void DeviceMonitorSpotImgDisplayDlg::InitDisplayConfig()
{
    const int channel = static_cast<int>(m_dwChannelIndex);
    XML_DEVICE_INFO::_OSD_STAMP_INFO_ nameStamp;
    XML_DEVICE_INFO::_TIME_STAMP_INFO_ timeStamp;
    m_XmlParse.GetOSDStampInfoByChNum(channel, nameStamp);
    const bool hasTime = m_XmlParse.GetTimeStampInfoByChNum(channel, timeStamp);
    // The parser marks an absent corner choice with NODE_NOT_EXIST; only a reply that really names
    // one fills the list.
    const bool corners = hasTime && timeStamp.sel != QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    m_pTimeStampSwitch->setChecked(timeStamp.show);
    if (corners) {
        m_pPositionBox->clear();
        // Only the corners known to kCorners are offered, in the device's order; another value is
        // left out. Each entry carries the device's id, which is what a save sends back, not the
        // text.
        for (const XML_DEVICE_INFO::_ID_VALUE_& position : timeStamp.positions)
            for (const auto& corner : kCorners)
                if (position.value == QLatin1String(corner.name))
                    m_pPositionBox->addItem(Text(corner.text), position.id);
        // findData gives -1 when the selected id is not in the list. Nothing is then selected, and
        // GetDisplayParamer keeps the choice the device sent.
        m_pPositionBox->setCurrentIndex(m_pPositionBox->findData(timeStamp.sel.toInt()));
    }
    // A camera places its time stamp by corner only; recorders by coordinates, even when
    // their reply also names a corner.
    if (corners && m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC)
        return;
    const struct {
        QluCheckBox* shown;
        PortLineEdit* x;
        PortLineEdit* y;
        const XML_DEVICE_INFO::_OSD_STAMP_INFO_& stamp;
    } stamps[] = {{m_pNameStampSwitch, m_pNameX, m_pNameY, nameStamp},
                  {m_pTimeStampSwitch, m_pTimeX, m_pTimeY, timeStamp}};
    for (const auto& s : stamps) {
        s.shown->setChecked(s.stamp.show);
        // The range goes in before the value, so the value arrives in a field that already has
        // this device's limits and not those of the channel shown before.
        s.x->setRange(s.stamp.x_min, s.stamp.x_max);
        s.y->setRange(s.stamp.y_min, s.stamp.y_max);
        s.x->setDeviceValue(s.stamp.x_pos);
        s.y->setDeviceValue(s.stamp.y_pos);
        // toggled fires only when a switch changes. If the last channel had the same state the
        // slots do not run, so the fields are enabled or locked here as well.
        s.x->setEnabled(s.stamp.show);
        s.y->setEnabled(s.stamp.show);
    }
}

void DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayNameOsd(bool on)
{
    m_pNameX->setEnabled(on);
    m_pNameY->setEnabled(on);
}

void DeviceMonitorSpotImgDisplayDlg::slot_checkDisplayTime(bool on)
{
    m_pTimeX->setEnabled(on);
    m_pTimeY->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// Writing, copying and saving

void DeviceMonitorSpotImgDisplayDlg::GetDisplayParamer(int channelIndex)
{
    // Writes the controls into the document for channelIndex, which is the page's own channel for
    // a save and another one for a copy. The name goes only to the own channel, so a copy cannot
    // give two channels the same name.
    const int own = static_cast<int>(m_dwChannelIndex);
    if (channelIndex == own) {
        QString name = m_pNameEdit->text();
        if (m_nNameLength > 0)
            CAppHelper::StringCutBytesByUTF8(name, m_nNameLength);
        // An emptied name would leave the channel without one: the device keeps its own.
        if (!name.trimmed().isEmpty())
            m_XmlParse.SetNameByChNum(own, name);
    }
    const bool ipc = m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC;
    // A camera's name stamp and coordinates are not on its page: they stay as it sent them.
    XML_DEVICE_INFO::_OSD_STAMP_INFO_ nameStamp;
    // Both records are read from the page's own channel, also when the target is another, and then
    // overlaid with the controls. What the page does not show thus comes from the own channel.
    XML_DEVICE_INFO::_TIME_STAMP_INFO_ timeStamp;
    m_XmlParse.GetOSDStampInfoByChNum(own, nameStamp);
    m_XmlParse.GetTimeStampInfoByChNum(own, timeStamp);
    if (!ipc) {
        nameStamp.show = m_pNameStampSwitch->isChecked();
        nameStamp.x_pos = m_pNameX->value();
        nameStamp.y_pos = m_pNameY->value();
        m_XmlParse.SetOSDStampInfoByChNum(channelIndex, nameStamp);
        timeStamp.x_pos = m_pTimeX->value();
        timeStamp.y_pos = m_pTimeY->value();
    }
    timeStamp.show = m_pTimeStampSwitch->isChecked();
    // Without a selected corner, as with an empty list, sel keeps the value just read from the
    // document.
    if (m_pPositionBox->currentIndex() >= 0)
        timeStamp.sel = QString::number(m_pPositionBox->currentData().toInt());
    m_XmlParse.SetTimeStampInfoByChNum(channelIndex, timeStamp);
}

void DeviceMonitorSpotImgDisplayDlg::slot_copyTo()
{
    ChannelCopyChooser::Offer(m_pChannelChooser, m_pCopyBtn, m_dwChannelCount, m_dwChannelIndex);
}

void DeviceMonitorSpotImgDisplayDlg::slot_getAlarmOut()
{
    // The stamps are copied as a save would send them: checked first, nothing copied if refused.
    if (!CheckCoordinates())
        return;
    DEVICE::ALARM_OUT_LIST entries;
    m_pChannelChooser->GetAlarmOut(entries);
    // The own channel is written first, because GetDisplayParamer starts from its records for each
    // target. With channels 0 and 3 checked, the loop then writes 0 and 3 from the up-to-date
    // page.
    GetDisplayParamer(static_cast<int>(m_dwChannelIndex));
    // A camera's copy writes its time stamp only.
    const QStringList stamps = m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC
                                   ? QStringList{QStringLiteral("time_stamp")}
                                   : QStringList{QStringLiteral("name_stamp"), QStringLiteral("time_stamp")};
    for (int channel : ChannelCopyChooser::Checked(entries, m_dwChannelCount, m_dwChannelIndex)) {
        GetDisplayParamer(channel);
        MarkCopied(channel, stamps);
    }
}

void DeviceMonitorSpotImgDisplayDlg::slot_apply()
{
    Save(0);
}

void DeviceMonitorSpotImgDisplayDlg::slot_Enter()
{
    Save(1);
}

bool DeviceMonitorSpotImgDisplayDlg::CheckCoordinates()
{
    // A camera's coordinates are not on its page, and GetDisplayParamer sends none.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC)
        return true;
    // Typing cannot keep out a coordinate under the device's range, or none: refused here.
    const std::pair<PortLineEdit*, const char*> coordinates[] = {
        {m_pNameX, "IDCS_DEVC_HORIZONTAL_POSITION"}, {m_pNameY, "IDCS_DEVC_VERTICAL_POSTION"},
        {m_pTimeX, "IDCS_DEVC_HORIZONTAL_POSITION"}, {m_pTimeY, "IDCS_DEVC_VERTICAL_POSTION"}};
    // Stops at the first field refused, in the order name then time, horizontal then vertical. The
    // field's caption is passed along for checkRange to use.
    for (const auto& c : coordinates)
        if (!c.first->checkRange(Text(c.second), this))
            return false;
    return true;
}

void DeviceMonitorSpotImgDisplayDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // Applied: the device holds the coordinates sent, which a locked field gives back from now
    // on. (A camera was sent none.)
    if (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK &&
        m_nDeviceType != XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC)
        for (PortLineEdit* c : {m_pNameX, m_pNameY, m_pTimeX, m_pTimeY})
            c->setDeviceValue(c->value());
    // Each event goes on to the base, whatever was done with it above.
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
}

void DeviceMonitorSpotImgDisplayDlg::Save(int leaveAfterSave)
{
    // 0 keeps the page open after the save (apply), 1 leaves it (OK). It is set before the checks,
    // so each press replaces the choice of the press before.
    m_nLeaveAfterSave = leaveAfterSave;
    if (m_XmlParse.GetRootEment().isNull())
        return; // nothing loaded
    // The check comes before GetDisplayParamer, so a refused coordinate leaves the document as it
    // was.
    if (!CheckCoordinates())
        return;
    GetDisplayParamer(static_cast<int>(m_dwChannelIndex));
    // The settings were asked for with queryIPChlORChlOSD; an NVR takes them back under the
    // matching edit command. For other types the document's URL is left alone.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editIPChlORChlOSD"));
    SaveEdits();
}
