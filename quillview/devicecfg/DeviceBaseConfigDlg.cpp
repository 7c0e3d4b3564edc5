/*
 * Shows one device's basic settings and turns the user's changes into a save. The base loads a
 * reply and calls GetConfigInfo, which empties the fields, picks a layout by device type, fills
 * what the reply holds and hides the rows it lacks. The hidden state of a row is then shared
 * knowledge: the checks, the write-back and the save read it to tell whether the user saw a value.
 * On OK, slot_Enter checks the fields, WriteShown puts them into m_XmlParse and SaveEdits starts
 * the save, which comes back to ApplyEdits with a fresh document.
 */
#include "DeviceBaseConfigDlg.h"

#include "CDeviceRequest.h"
#include "config/CAppHelper.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QFontMetrics>

using UiText::Text;
using XML_DEVICE_INFO::CXmlParse;

namespace {

// The first two numbers add up to 350 in both sets (260 + 90 and 200 + 150) and the others are
// equal, so a change to one set usually needs the same change in the other.
const FormRow::Columns kRows = {260, 90, 360, 200, 0, 0, 26};
// The network users' label is wider.
const FormRow::Columns kUsersRow = {200, 150, 360, 200, 0, 0, 26};
const int kRowTop = 15;
const int kRowStep = 50;

// Compare with the marker before any toInt: once converted, an absent value could no longer be
// told from a number.
bool Missing(const QString& text)
{
    return text == QLatin1String(CXmlParse::NODE_NOT_EXIST);
}

// Label and field change together, because later code asks the field alone whether the row is
// shown.
void ShowRow(const FormRow& row, bool shown)
{
    row.label()->setVisible(shown);
    row.field()->setVisible(shown);
}

} // namespace

DeviceBaseConfigDlg::DeviceBaseConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nNameMaxLen(0), m_nVideoFormat(0), m_nResolution(-1)
{
    QWidget* body = m_pBodyWidget;
    m_pNameEdit = new QluLineEdit(body);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_NameRow = FormRow(FormRow::Label("IDCS_DEVICE_NAME", body), m_pNameEdit);
    m_pIdEdit = new PortLineEdit(body);
    m_pIdEdit->setObjectName(QStringLiteral("idEdit"));
    m_pIdEdit->setRange(0, 65535);
    // Five characters are enough for the largest id, 65535.
    m_pIdEdit->setMaxLength(5);
    m_IdRow = FormRow(FormRow::Label("IDCS_DEVICE_ID", body), m_pIdEdit);
    m_pVideoFormat = new QluComboBox(body);
    m_pVideoFormat->setObjectName(QStringLiteral("videoFormatCombo"));
    m_VideoFormatRow = FormRow(FormRow::Label("IDCS_VIDEO_FORMAT", body), m_pVideoFormat);
    m_pUsers = new QluComboBox(body);
    m_pUsers->setObjectName(QStringLiteral("usersCombo"));
    m_UsersRow = FormRow(FormRow::Label("IDCS_MAX_NETWORK_USER", body), m_pUsers);
    m_pOutput = new QluComboBox(body);
    m_pOutput->setObjectName(QStringLiteral("outputCombo"));
    m_OutputRow = FormRow(FormRow::Label("IDCS_OUTPUT", body), m_pOutput);
    m_pPermission = new QluCheckBox(Text("IDCS_PERMISSION_CHECK"), body);
    m_pPermission->setObjectName(QStringLiteral("permissionBox"));
    m_pRecycle = new QluCheckBox(Text("IDCS_RECORD_COVERAGE"), body);
    m_pRecycle->setObjectName(QStringLiteral("recycleBox"));

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_CHANGE_DEVICE_BASIC_CONFIG_S"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_BASIC_CONFIG_ILLUSTRATE"));
    // Gives the widgets a first placement; the body stays hidden until GetConfigInfo has filled it
    // from a reply.
    initDVRGeometry();
    body->hide();
}

bool DeviceBaseConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    // The page can be opened for one device after another, so the former device's values are
    // hidden until the new reply is in.
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    // Reset before ForNode gets it, so the type of the device shown before does not carry over;
    // GetConfigInfo sets it from the reply.
    m_nDeviceType = -1;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_CHANGE_DEVICE_BASIC_CONFIG_S", node));
    const QString corvale = CDeviceRequest::CorvaleQuery("queryBasicCfg");
    QString request = CDeviceRequest::ForNode(node, corvale, SetRequestParamer(), m_nDeviceType);
    GetConfig(node, request);
    return true;
}

// The base keeps this request for the read that precedes a save, so a field added to the page
// needs its node here for both the first read and the save.
QString DeviceBaseConfigDlg::SetRequestParamer()
{
    return CDeviceRequest::Skeleton({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("video_format"),
                                     QStringLiteral("max_client_num"), QStringLiteral("vga_resolution"),
                                     QStringLiteral("authorization"), QStringLiteral("rec_recycle")},
                                    true);
}

void DeviceBaseConfigDlg::GetConfigInfo()
{
    m_pNameEdit->clear();
    m_pIdEdit->clear();
    m_pVideoFormat->clear();
    m_pUsers->clear();
    m_pOutput->clear();
    m_pPermission->setChecked(false);
    m_pRecycle->setChecked(false);

    m_nDeviceType = m_XmlParse.GetDeviceType();
    // A Corvale recorder is handled as an NVR whatever type its reply states, so this comes after
    // GetDeviceType and before the layout is chosen.
    if (CDeviceRequest::IsCorvale(m_dwNodeID))
        m_nDeviceType = CXmlParse::DEVICE_TYPE_NVR;
    const bool nvr = m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    // The layout first; the rows the reply lacks are then hidden.
    initGeometry();

    QString name;
    m_nNameMaxLen = m_XmlParse.GetDeviceName(name);
    ShowRow(m_NameRow, !Missing(name));
    if (!Missing(name)) {
        m_pNameEdit->setText(name);
        if (m_nNameMaxLen > 0)
            m_pNameEdit->setMaxBytes(m_nNameMaxLen);
        m_pNameEdit->selectAll();
        m_pNameEdit->setFocus();
    }

    int min = 0, max = 0;
    const QString id = m_XmlParse.GetDeviceID(min, max);
    // Other types hide the id even when the reply holds one, which also keeps slot_Enter from
    // checking it and WriteDeviceID from writing it.
    const bool idShown = !Missing(id) && nvr;
    ShowRow(m_IdRow, idShown);
    if (idShown) {
        if (max > 0)
            m_pIdEdit->setMaxLength(max);
        m_pIdEdit->setText(id);
    }

    XML_DEVICE_INFO::ID_VALUE_LIST formats;
    const QString format = m_XmlParse.GetVideoFormat(formats);
    ShowRow(m_VideoFormatRow, !Missing(format));
    if (!Missing(format)) {
        // Kept as the device's own value: VideoFormatChanged compares the shown choice with it.
        m_nVideoFormat = format.toInt();
        // Set in both directions, since the page may have shown another kind of device before.
        m_pVideoFormat->setEnabled(!nvr);
        m_pOutput->setEnabled(!nvr);
        CDeviceRequest::FillChoices(m_pVideoFormat, formats, m_nVideoFormat);
    }

    const struct {
        QluCheckBox* box;
        QString value;
    } switches[] = {{m_pPermission, m_XmlParse.GetAuthorization()}, {m_pRecycle, m_XmlParse.GetRecRecycle()}};
    // An absent value leaves its box hidden and unchecked, and WriteShown skips a hidden box; a
    // value other than exactly "on" shows as unchecked.
    for (const auto& s : switches) {
        s.box->setVisible(!Missing(s.value));
        s.box->setChecked(s.value == QLatin1String("on"));
    }

    XML_DEVICE_INFO::ID_VALUE_LIST outputs;
    const QString output = m_XmlParse.GetResolution(outputs);
    // Cleared first, so a reply without a resolution is not compared with the one of an earlier
    // device.
    m_nResolution = -1;
    ShowRow(m_OutputRow, !Missing(output));
    if (!Missing(output)) {
        m_nResolution = output.toInt();
        CDeviceRequest::FillChoices(m_pOutput, outputs, m_nResolution);
    }

    const QString users = m_XmlParse.GetUserNumber(min, max);
    ShowRow(m_UsersRow, !Missing(users));
    if (!Missing(users)) {
        // Each number is its own id: a range of 1 to 4 gives the choices 1, 2, 3 and 4, and a
        // minimum above the maximum gives none.
        XML_DEVICE_INFO::ID_VALUE_LIST numbers;
        // A range a device would never give is not turned into thousands of rows.
        for (int n = min; n <= max && n - min < CXmlParse::MAX_RANGE_OPTIONS; ++n)
            numbers.push_back({n, QString::number(n)});
        CDeviceRequest::FillChoices(m_pUsers, numbers, users.toInt());
    }

    // A camera's layout places no more than its two rows, whatever the reply holds.
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_IPC)
        HideUnplacedRows();
    m_pBodyWidget->show();
    // Comes last, because WriteShown depends on the final texts and hidden rows. It trims the
    // name, for example, so a device name "Gate " is written back as "Gate"; counted as read, that
    // is no edit.
    CountAsRead([this] { WriteShown(); });
}

// Runs twice for a camera: with its layout, and again after the fields are filled, because filling
// shows each row whose value the reply holds.
void DeviceBaseConfigDlg::HideUnplacedRows()
{
    ShowRow(m_IdRow, false);
    ShowRow(m_VideoFormatRow, false);
    ShowRow(m_OutputRow, false);
    m_pPermission->hide();
    m_pRecycle->hide();
}

// An NVR, or a type not named here, gets the DVR places without the DVR layout's show calls;
// GetConfigInfo then sets the visibility of each row.
void DeviceBaseConfigDlg::initGeometry()
{
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_IPC) {
        initIPCGeomotry();
    } else if (m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR) {
        initDVRGeometry();
    } else {
        PlaceRows();
        // Not left disabled by a camera shown before.
        m_pUsers->setEnabled(true);
    }
}

void DeviceBaseConfigDlg::PlaceRows()
{
    const FormRow* rows[] = {&m_NameRow, &m_IdRow, &m_VideoFormatRow, &m_UsersRow, &m_OutputRow};
    // The tops are 15, 65, 115, 165 and 215. A hidden row keeps its place, so the rows below it do
    // not move up.
    int top = kRowTop;
    for (const FormRow* row : rows) {
        row->Place(row == &m_UsersRow ? kUsersRow : kRows, top);
        top += kRowStep;
    }
    // 15 + 5 * 50 = 265, one step below the last row.
    const int boxTop = kRowTop + 5 * kRowStep;
    // Measured from the translated text, so a longer language widens the first box and pushes the
    // second one to the right.
    const int permissionWidth = QFontMetrics(m_pPermission->font()).horizontalAdvance(m_pPermission->text()) + 60;
    const int recycleWidth = QFontMetrics(m_pRecycle->font()).horizontalAdvance(m_pRecycle->text()) + 60;
    m_pPermission->setGeometry(kRows.fieldX, boxTop, permissionWidth, 26);
    m_pRecycle->setGeometry(kRows.fieldX + permissionWidth, boxTop, recycleWidth, 26);
    m_pCancelBtn->setGeometry(kRows.fieldX, 345, 90, 32);
    m_pOKBtn->setGeometry(kRows.fieldX + 110, 345, 90, 32);
    // The buttons end at 345 + 32 = 377, which leaves 20 below them.
    m_pBodyWidget->setMinimumSize(1024, 397);
}

void DeviceBaseConfigDlg::initDVRGeometry()
{
    PlaceRows();
    // A camera shown before has hidden most of these, so they are shown again; GetConfigInfo
    // afterwards hides what the reply lacks.
    for (QWidget* w : {m_NameRow.label(), m_NameRow.field(), m_IdRow.label(), m_IdRow.field(),
                       m_VideoFormatRow.label(), m_VideoFormatRow.field(), m_UsersRow.label(),
                       m_UsersRow.field(), m_OutputRow.label(), m_OutputRow.field(),
                       static_cast<QWidget*>(m_pPermission), static_cast<QWidget*>(m_pRecycle)})
        w->show();
    m_pUsers->setEnabled(true);
}

void DeviceBaseConfigDlg::initIPCGeomotry()
{
    m_NameRow.Place(kRows, kRowTop);
    m_UsersRow.Place(kUsersRow, kRowTop + kRowStep);
    ShowRow(m_NameRow, true);
    ShowRow(m_UsersRow, true);
    // A camera's user number is shown for reading; WriteShown does not write it for this type.
    m_pUsers->setEnabled(false);
    HideUnplacedRows();
    m_pCancelBtn->setGeometry(kRows.fieldX, 145, 90, 32);
    m_pOKBtn->setGeometry(kRows.fieldX + 110, 145, 90, 32);
    m_pBodyWidget->setMinimumSize(1024, 197);
}

bool DeviceBaseConfigDlg::VideoFormatChanged(int& format) const
{
    // isHidden gives the row's own state. isVisible would also be false while a parent is not on
    // screen, and a real change would be missed.
    return !m_pVideoFormat->isHidden() && CDeviceRequest::CurrentData(m_pVideoFormat, format) &&
           format != m_nVideoFormat;
}

// Compares with the value read, not with the last choice: with 3 on the device, picking 5 and then
// 3 again is no change.
bool DeviceBaseConfigDlg::ResolutionChanged(int& resolution) const
{
    return CDeviceRequest::CurrentData(m_pOutput, resolution) && resolution != m_nResolution;
}

void DeviceBaseConfigDlg::WriteVideoFormat()
{
    int format = 0;
    if (VideoFormatChanged(format))
        m_XmlParse.SetVideoFormat(format);
}

void DeviceBaseConfigDlg::WriteDeviceID()
{
    // A hidden row holds no id the user saw: the device keeps its own.
    if (!m_pIdEdit->isHidden())
        m_XmlParse.SetDeviceID(m_pIdEdit->value());
}

void DeviceBaseConfigDlg::slot_Enter()
{
    // Only the id that is sent (WriteDeviceID) is checked.
    if (!m_pIdEdit->isHidden() && !m_pIdEdit->checkRange(Text("IDCS_DEVICE_ID"), this))
        return;
    // The checks come before WriteShown, so a refused entry leaves m_XmlParse as it was.
    if (!m_pNameEdit->isHidden() && m_pNameEdit->text().trimmed().isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_NAME_EMPTY"), this);
        return;
    }
    int format = 0;
    const bool formats = m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR || m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    // Asked just for a format that really changed; an answer other than Yes stops the save with
    // the fields untouched.
    if (formats && VideoFormatChanged(format) &&
        Vyre_MessageBox::Choice(Text("IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT"), this) != Vyre_MessageBox::Yes)
        return;
    WriteShown();
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editBasicCfg"));
    SaveEdits();
}

// Serves both the reference written after a read and the write on OK, so it must give the same
// result for the same fields; otherwise untouched values would count as edits.
void DeviceBaseConfigDlg::WriteShown()
{
    if (!m_pNameEdit->isHidden()) {
        QString name = m_pNameEdit->text().trimmed();
        // The limit counts UTF-8 bytes, not characters: four characters of three bytes each take
        // 12 and do not fit a limit of 10.
        if (m_nNameMaxLen > 0)
            CAppHelper::StringCutBytesByUTF8(name, m_nNameMaxLen);
        // slot_Enter refuses an empty name, but the write after a read has no such check, and the
        // cut may shorten the name too.
        if (!name.isEmpty())
            m_XmlParse.SetDeviceName(name);
    }

    int value = 0;
    // A camera, or an unknown type, gets no further than the name; an NVR writes neither the user
    // number nor the two switches.
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR) {
        WriteDeviceID();
        WriteVideoFormat();
        if (!m_pPermission->isHidden())
            m_XmlParse.SetAuthorization(m_pPermission->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        if (!m_pRecycle->isHidden())
            m_XmlParse.SetRecRecycle(m_pRecycle->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        // Written even when unchanged: it then equals the value counted as read and makes no edit.
        if (CDeviceRequest::CurrentData(m_pOutput, value))
            m_XmlParse.SetResolution(value);
        if (CDeviceRequest::CurrentData(m_pUsers, value))
            m_XmlParse.SetUserNum(value);
    } else if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR) {
        WriteDeviceID();
        WriteVideoFormat();
        if (ResolutionChanged(value))
            m_XmlParse.SetResolution(value);
    }
}

bool DeviceBaseConfigDlg::ApplyEdits(CXmlParse& fresh, QString& refusal)
{
    if (!DeviceBaseDlg::ApplyEdits(fresh, refusal))
        return false;
    // Unchanged, the video format is not sent, so the device does not restart its video for
    // nothing, and a recorder's output resolution neither: the device's own value is left out too.
    int value = 0;
    const bool dvr = m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR;
    const bool nvr = m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    // Must follow the base's call, which may have put a format in. Say the device has 1, the user
    // picks 2, the save fails and the user goes back to 1: WriteVideoFormat skips the unchanged
    // choice, m_XmlParse still holds 2, and this removal keeps it from being sent.
    if ((dvr || nvr) && !m_pVideoFormat->isHidden() && !VideoFormatChanged(value))
        fresh.RemoveVideoFormat();
    // Left out for an NVR alone; a DVR's document goes out with its resolution.
    if (nvr && !ResolutionChanged(value))
        fresh.RemoveResolution();
    return true;
}
