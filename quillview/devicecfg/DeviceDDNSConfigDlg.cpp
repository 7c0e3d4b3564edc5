/*
 * Lets a user view and edit the dynamic DNS settings of one device. SetExeParam hides the form and
 * asks for the settings; GetConfigInfo takes the parsed reply into m_DDNSInfo, fills the widgets
 * from it and shows the form. The record stays in use behind the form: its protocol list decides
 * through EnableCtrl which fields can be edited, and its limits apply again when WriteShown copies
 * the widgets back. slot_Enter runs its checks first, so input that fails one is not written, then
 * hands over to WriteShown and SaveEdits.
 */
#include "DeviceDDNSConfigDlg.h"

#include "CDeviceRequest.h"
#include "config/CAppHelper.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

using UiText::Text;
using XML_DEVICE_INFO::CXmlParse;

namespace {

// Indexes into m_Rows. The order has to match the rows array in the constructor, since
// GetConfigInfo finds the server and port labels by ROW_SERVER and ROW_PORT.
enum { ROW_PROTOCOL, ROW_SERVER, ROW_USER, ROW_PASSWORD, ROW_CONFIRM, ROW_DOMAIN, ROW_PORT };
const FormRow::Columns kRows = {0, 300, 320, 200, 0, 0, 26};
const int kDefaultPasswordLength = 32;

// Trimmed and cut to the device's limit in UTF-8 bytes; a reply without a limit cuts nothing.
QString Cut(const QString& text, int limit)
{
    // Trimming comes first so that surrounding blanks do not use up the byte limit. With a limit
    // of 8, six letters of two bytes each make 12 bytes and are cut, although a field limited to 8
    // characters accepts them.
    QString cut = text.trimmed();
    if (limit > 0)
        CAppHelper::StringCutBytesByUTF8(cut, limit);
    return cut;
}

} // namespace

DeviceDDNSConfigDlg::DeviceDDNSConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    QWidget* body = m_pBodyWidget;
    m_pEnable = new QluCheckBox(Text("IDCS_DEVC_ENABEL_DDNS"), body);
    m_pEnable->setObjectName(QStringLiteral("ddnsEnableBox"));
    m_pProtocol = new QluComboBox(body);
    m_pProtocol->setObjectName(QStringLiteral("protocolCombo"));
    m_pServer = new QluLineEdit(body);
    m_pServer->setObjectName(QStringLiteral("serverEdit"));
    m_pUser = new QluLineEdit(body);
    m_pUser->setObjectName(QStringLiteral("userEdit"));
    m_pPassword = new QluLineEdit(body);
    m_pPassword->setObjectName(QStringLiteral("passwordEdit"));
    m_pConfirm = new QluLineEdit(body);
    m_pConfirm->setObjectName(QStringLiteral("confirmEdit"));
    m_pDomain = new QluLineEdit(body);
    m_pDomain->setObjectName(QStringLiteral("domainEdit"));
    m_pPort = new PortLineEdit(body);
    m_pPort->setObjectName(QStringLiteral("portEdit"));
    for (QluLineEdit* edit : {m_pPassword, m_pConfirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kDefaultPasswordLength);
    }
    const std::pair<const char*, QWidget*> rows[] = {
        {"IDCS_DEVC_PROTOCOL_TYPE", m_pProtocol}, {"IDCS_DEVC_SERVER_ADDRESS", m_pServer},
        {"IDCS_DEVC_USER_NAME", m_pUser},         {"IDCS_DEVC_USER_PSW", m_pPassword},
        {"IDCS_DEVC_CONFIRM_PSW", m_pConfirm},    {"IDCS_DEVC_DEVICE_DOMAIN_NAME", m_pDomain},
        {"IDCS_DEVC_SERVER_PORT", m_pPort}};
    for (const auto& row : rows)
        m_Rows.emplace_back(FormRow::Label(row.first, body), row.second);

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_ILLUSTRATE"));
    connect(m_pEnable, &QluCheckBox::toggled, this, &DeviceDDNSConfigDlg::slot_changeUseDDNS);
    connect(m_pProtocol, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceDDNSConfigDlg::slot_selectProtocol);
    initGeometry();
    initStyleSheet();
    body->hide();
}

void DeviceDDNSConfigDlg::initGeometry()
{
    m_pEnable->setGeometry(320, 20, 200, 26);
    // Rows step by 40 from 70: the protocol row at index 0 sits at 70, the port row at index 6 at
    // 70 + 240 = 310.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        m_Rows[i].Place(kRows, 70 + 40 * static_cast<int>(i));
    m_pOKBtn->setGeometry(600, 390, 90, 30);
    m_pCancelBtn->setGeometry(470, 390, 90, 30);
    m_pBodyWidget->setMinimumSize(1024, 420);
}

void DeviceDDNSConfigDlg::initStyleSheet()
{
    for (const FormRow& row : m_Rows)
        static_cast<QLabel*>(row.label())->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool DeviceDDNSConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    // Stays hidden until GetConfigInfo has filled the form, so the values of a device opened
    // earlier are not seen under the new title.
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_S", node));
    m_nDeviceType = -1;
    const QString corvale = CDeviceRequest::CorvaleQuery("queryDDNSCfg");
    QString request = CDeviceRequest::ForNode(node, corvale, SetRequestParamer(), m_nDeviceType);
    GetConfig(node, request);
    return true;
}

QString DeviceDDNSConfigDlg::SetRequestParamer()
{
    return CDeviceRequest::Skeleton({QStringLiteral("ddns")}, true);
}

void DeviceDDNSConfigDlg::GetConfigInfo()
{
    m_pEnable->setChecked(false);
    for (QluLineEdit* edit : {m_pUser, m_pConfirm, m_pDomain, m_pPassword, m_pServer})
        edit->clear();
    {
        // Filling the list runs the protocol slot, which must find the new protocols.
        const QSignalBlocker block(m_pProtocol);
        m_pProtocol->clear();
    }
    m_DDNSInfo = XML_DEVICE_INFO::_DDNS_INFO_();
    m_XmlParse.GetDDNSInfo(m_DDNSInfo);

    // Lives to the end of the method, so setChecked does not run slot_changeUseDDNS before the
    // protocols are in the list. The branch on enable further down sets the field states instead.
    const QSignalBlocker blockEnable(m_pEnable);
    m_pEnable->setChecked(m_DDNSInfo.enable);
    {
        // The rows are added with the edits still to be filled: no edit is cleared by it.
        const QSignalBlocker block(m_pProtocol);
        // FillChoices gets only ids and names; the support flags stay in m_DDNSInfo, where
        // EnableCtrl looks them up by id.
        XML_DEVICE_INFO::ID_VALUE_LIST protocols;
        for (const XML_DEVICE_INFO::_DDNS_PROTOCOL_INFO_& p : m_DDNSInfo.protocols)
            protocols.push_back({p.id, p.name});
        CDeviceRequest::FillChoices(m_pProtocol, protocols, m_DDNSInfo.protocol_sel);
    }

    // The marker means that the reply had no server address at all; an empty address still shows
    // the field.
    const bool hasServer = m_DDNSInfo.server_addr != QLatin1String(CXmlParse::NODE_NOT_EXIST);
    m_Rows[ROW_SERVER].label()->setVisible(hasServer);
    m_pServer->setVisible(hasServer);
    if (hasServer)
        m_pServer->setText(m_DDNSInfo.server_addr);

    m_Rows[ROW_PORT].label()->setVisible(m_DDNSInfo.has_server_port);
    m_pPort->setVisible(m_DDNSInfo.has_server_port);
    if (m_DDNSInfo.has_server_port) {
        // A reply without a top keeps the field's own range, never one another device gave.
        if (m_DDNSInfo.server_port_max > 0)
            m_pPort->setRange(m_DDNSInfo.server_port_min, m_DDNSInfo.server_port_max);
        else
            m_pPort->setRange(PortLineEdit::MIN_PORT, PortLineEdit::MAX_PORT);
        m_pPort->setDeviceValue(m_DDNSInfo.server_port);
    } else {
        // The hidden field still goes through checkRange in slot_Enter, so it gets a range and a
        // value that lies in it: 0 within 0 to 1.
        m_pPort->setRange(0, 1);
        m_pPort->setText(QStringLiteral("0"));
    }

    // The password fills both password fields, so an untouched page passes the comparison in
    // slot_Enter. The text members are references into m_DDNSInfo, which outlives this array.
    const struct {
        QluLineEdit* edit;
        const QString& text;
        int limit;
    } texts[] = {{m_pUser, m_DDNSInfo.username, m_DDNSInfo.username_max_len},
                 {m_pPassword, m_DDNSInfo.password, m_DDNSInfo.password_max_len},
                 {m_pConfirm, m_DDNSInfo.password, m_DDNSInfo.password_max_len},
                 {m_pDomain, m_DDNSInfo.domain, m_DDNSInfo.domain_max_len}};
    for (const auto& t : texts) {
        t.edit->setText(t.text == QLatin1String(CXmlParse::NODE_NOT_EXIST) ? QString() : t.text);
        if (t.limit > 0)
            t.edit->setMaxLength(t.limit);
    }

    if (m_DDNSInfo.enable) {
        m_pProtocol->setEnabled(true);
        EnableCtrl();
    } else {
        slot_changeUseDDNS(false);
    }
    m_pBodyWidget->show();
    CountAsRead([this] { WriteShown(); });
}

// Finds the chosen protocol among those of the reply and applies its support flags; the
// confirmation follows the password's flag. If no id matches, the fields keep the states they had.
void DeviceDDNSConfigDlg::EnableCtrl()
{
    int id = 0;
    CDeviceRequest::CurrentData(m_pProtocol, id);
    for (const XML_DEVICE_INFO::_DDNS_PROTOCOL_INFO_& p : m_DDNSInfo.protocols) {
        if (p.id != id)
            continue;
        m_pServer->setEnabled(p.support_serveraddr);
        m_pUser->setEnabled(p.support_username);
        m_pPassword->setEnabled(p.support_password);
        m_pConfirm->setEnabled(p.support_password);
        m_pDomain->setEnabled(p.support_domain);
        m_pPort->setEnabled(p.support_serverport);
    }
}

// EnableCtrl looks only at the protocol, so switching off has to disable the fields after it; the
// other way round, supported fields would be enabled again. The texts stay in the fields.
void DeviceDDNSConfigDlg::slot_changeUseDDNS(bool on)
{
    m_pProtocol->setEnabled(on);
    EnableCtrl();
    if (!on)
        for (QWidget* edit : {static_cast<QWidget*>(m_pServer), static_cast<QWidget*>(m_pUser),
                              static_cast<QWidget*>(m_pPassword), static_cast<QWidget*>(m_pConfirm),
                              static_cast<QWidget*>(m_pDomain), static_cast<QWidget*>(m_pPort)})
            edit->setEnabled(false);
}

void DeviceDDNSConfigDlg::slot_selectProtocol(int)
{
    for (QluLineEdit* edit : {m_pUser, m_pConfirm, m_pDomain, m_pPassword, m_pServer})
        edit->clear();
    EnableCtrl();
}

void DeviceDDNSConfigDlg::slot_Enter()
{
    if (!m_pPort->checkRange(Text("IDCS_DEVC_SERVER_PORT"), this))
        return;
    // Compared trimmed because WriteShown stores the trimmed text: a trailing blank in one field
    // is no mismatch.
    const QString password = m_pPassword->text().trimmed();
    if (password != m_pConfirm->text().trimmed()) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PASSWORD_NOT_SAME"), this);
        return;
    }
    // Tested in the form in which it would be stored, so a name of blanks counts as empty. The
    // field is disabled when DDNS is off or the protocol takes no user name, and then the test is
    // skipped.
    if (m_pUser->isEnabled() && Cut(m_pUser->text(), m_DDNSInfo.username_max_len).isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_USER_NAME_EMPTY"), this);
        return;
    }
    WriteShown();
    // The record's copy of the password is not kept once it is in the document.
    m_DDNSInfo.password.clear();
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editDDNSCfg"));
    SaveEdits();
}

// Serves both the state handed to CountAsRead after loading and the save, so the two go through
// the same trimming and cutting. The limits and the protocol list in the record stay as the reply
// gave them.
void DeviceDDNSConfigDlg::WriteShown()
{
    m_DDNSInfo.enable = m_pEnable->isChecked();
    // A list without a current row keeps the protocol the device reported.
    CDeviceRequest::CurrentData(m_pProtocol, m_DDNSInfo.protocol_sel);
    m_DDNSInfo.password = Cut(m_pPassword->text().trimmed(), m_DDNSInfo.password_max_len);
    m_DDNSInfo.username = Cut(m_pUser->text(), m_DDNSInfo.username_max_len);
    m_DDNSInfo.server_addr = Cut(m_pServer->text(), m_DDNSInfo.server_addr_max_len);
    m_DDNSInfo.domain = Cut(m_pDomain->text(), m_DDNSInfo.domain_max_len);
    m_DDNSInfo.server_port = m_pPort->value();
    m_XmlParse.SetDDNSInfo(m_DDNSInfo);
}

void DeviceDDNSConfigDlg::hideEvent(QHideEvent* event)
{
    // The password stays on the page no longer than the page is shown.
    m_pPassword->clear();
    m_pConfirm->clear();
    // GetConfigInfo put the password here too, and leaving without saving does not pass the
    // clearing in slot_Enter.
    m_DDNSInfo.password.clear();
    DeviceBaseDlg::hideEvent(event);
}
