/*
 * Loads a device's ports, address mode and five addresses into a form and writes them back after
 * checks and a question. SetExeParam sends the request and GetConfigInfo fills the fields from the
 * reply. ReadAddresses turns the address fields into text and WriteShown puts the whole form into
 * m_XmlParse; this pair serves both the snapshot taken on loading and the save in slot_Enter. The
 * address fields, the texts and the form rows are matched by position, so their order has to agree
 * throughout.
 */
#include "DeviceModifyNetworkConfigDlg.h"

#include "CDeviceRequest.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QButtonGroup>
#include <QFontMetrics>

using UiText::Text;

namespace {

// These are the button ids in m_pModeGroup, which slot_radioClicked receives.
enum { MODE_STATIC = 0, MODE_AUTO = 1 };
// Positions in m_pAddress and in the text arrays; the tables in the constructor and in
// GetConfigInfo follow the same order.
enum { ADDRESS, SUBMASK, GATEWAY, DNS1, DNS2 };

// The field's top; the label is 30 high from 4 above it.
const FormRow::Columns kRows = {0, 340, 370, 200, 0, 0, 26, 30, -4};
// One top for each entry of m_Rows, in the order the constructor adds them; resizeEvent indexes
// this table by row, so a new row needs a top here. The gap between 70 and 170 holds the radio
// buttons at 116.
const int kRowTops[] = {25, 70, 170, 215, 260, 305, 350};

} // namespace

DeviceModifyNetworkConfigDlg::DeviceModifyNetworkConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    QWidget* body = m_pBodyWidget;
    m_pHttpPort = new PortLineEdit(body);
    m_pHttpPort->setObjectName(QStringLiteral("httpPortEdit"));
    m_Rows.emplace_back(FormRow::Label("IDCS_HTTP_PORT", body), m_pHttpPort);
    m_pServerPort = new PortLineEdit(body);
    m_pServerPort->setObjectName(QStringLiteral("serverPortEdit"));
    m_Rows.emplace_back(FormRow::Label("IDCS_SERVER_PORT", body), m_pServerPort);
    m_pStatic = new QluRadioButton(Text("IDCS_STATIC_ADDRESS"), body);
    m_pStatic->setObjectName(QStringLiteral("staticRadio"));
    m_pAuto = new QluRadioButton(Text("IDCS_AUTO_GET_ADDRESS"), body);
    m_pAuto->setObjectName(QStringLiteral("dhcpRadio"));
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->addButton(m_pStatic, MODE_STATIC);
    m_pModeGroup->addButton(m_pAuto, MODE_AUTO);
    m_pStatic->setChecked(true);
    const struct {
        const char* label;
        const char* name;
    } addresses[] = {{"IDCS_NETWORK_ADDRESS", "addressEdit"},
                     {"IDCS_SUBNET_MASK", "submaskEdit"},
                     {"IDCS_GATEWAY", "gatewayEdit"},
                     {"IDCS_FIRST_DOMAIN_SERVER", "dns1Edit"},
                     {"IDCS_SECOND_DOMAIN_SERVER", "dns2Edit"}};
    // The two ports are already rows 0 and 1, so address i becomes row 2 + i, which ReadAddresses
    // relies on to find its label.
    for (int i = 0; i < 5; ++i) {
        m_pAddress[i] = new MyIpAddrEdit(body);
        m_pAddress[i]->setObjectName(QString::fromLatin1(addresses[i].name));
        m_Rows.emplace_back(FormRow::Label(addresses[i].label, body), m_pAddress[i]);
    }
    for (const FormRow& row : m_Rows)
        static_cast<QLabel*>(row.label())->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignHCenter);

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_DEVICE_NET_CONFIG"));
    setChildTitle(Text("IDCS_DEVC_DEVICE_NET_CONFIG_ILLUSTRATE"));
    // idClicked answers to clicks and not to setChecked, so code that sets the mode has to call
    // EnableAddresses itself.
    connect(m_pModeGroup, &QButtonGroup::idClicked, this, &DeviceModifyNetworkConfigDlg::slot_radioClicked);
    body->setMinimumSize(1024, 452);
    body->hide();
}

bool DeviceModifyNetworkConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    m_nDeviceType = -1;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_DEVC_DEVICE_NET_CONFIG", node));
    const QString corvale = CDeviceRequest::CorvaleQuery("queryNetCfg");
    QString request = CDeviceRequest::ForNode(node, corvale, SetRequestParamer(), m_nDeviceType);
    GetConfig(node, request);
    return true;
}

QString DeviceModifyNetworkConfigDlg::SetRequestParamer()
{
    return CDeviceRequest::Skeleton({QStringLiteral("network/http_port"), QStringLiteral("network/server_port"),
                                     QStringLiteral("network/addr_info"), QStringLiteral("network/dns1"),
                                     QStringLiteral("network/dns2")},
                                    true);
}

void DeviceModifyNetworkConfigDlg::EnableAddresses(bool enabled)
{
    for (MyIpAddrEdit* edit : m_pAddress)
        edit->setEnabled(enabled);
}

void DeviceModifyNetworkConfigDlg::GetConfigInfo()
{
    // Emptied first, so nothing of the device shown before stays in a field.
    m_pHttpPort->clear();
    m_pServerPort->clear();
    for (MyIpAddrEdit* edit : m_pAddress)
        edit->setText(QString());

    XML_DEVICE_INFO::_NETWORK_INFO_ info;
    m_XmlParse.GetNetWorkInfo(info);
    m_pHttpPort->setDeviceValue(info.http_port);
    m_pHttpPort->selectAll();
    m_pHttpPort->setFocus();
    m_pServerPort->setDeviceValue(info.server_port);
    (info.dhcp ? m_pAuto : m_pStatic)->setChecked(true);
    // Under DHCP the addresses are shown but cannot be edited.
    EnableAddresses(!info.dhcp);
    const QString texts[] = {info.ipaddr, info.submask, info.gateway, info.dns1, info.dns2};
    for (int i = 0; i < 5; ++i)
        m_pAddress[i]->setText(texts[i]);
    m_pBodyWidget->show();
    // Quiet reading keeps an incomplete address from the device from raising an error box on
    // loading; in that case nothing is written into the document either.
    CountAsRead([this] {
        QString addresses[5];
        if (ReadAddresses(addresses, true))
            WriteShown(addresses);
    });
}

void DeviceModifyNetworkConfigDlg::slot_radioClicked(int id)
{
    if (id == MODE_AUTO)
        EnableAddresses(false);
    else if (id == MODE_STATIC)
        EnableAddresses(true);
}

bool DeviceModifyNetworkConfigDlg::ReadAddresses(QString (&addresses)[5], bool quiet)
{
    // Checks all five fields in either mode, the disabled ones under DHCP included, and stops at
    // the first incomplete one.
    for (int i = 0; i < 5; ++i) {
        MyIpAddrEdit* edit = m_pAddress[i];
        // A field left blank is accepted and is not an error: an empty second DNS server is passed
        // on as 0.0.0.0.
        if (edit->isBlank()) {
            addresses[i] = QStringLiteral("0.0.0.0");
            continue;
        }
        if (!edit->GetAddress(addresses[i])) {
            if (quiet)
                return false;
            // The message names the field by its row label: for the gateway i is 2, so the caption
            // comes from m_Rows[4].
            const QString caption = static_cast<QLabel*>(m_Rows[2 + i].label())->text();
            Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_ADDRESS_INCOMPLETE_S").arg(caption), this);
            // A field disabled by DHCP cannot take the focus.
            if (edit->isEnabled())
                edit->setFocus();
            return false;
        }
    }
    return true;
}

void DeviceModifyNetworkConfigDlg::slot_Enter()
{
    // Before the question, as the form reads: a port out of range never reaches the device.
    const std::pair<PortLineEdit*, const char*> ports[] = {{m_pHttpPort, "IDCS_HTTP_PORT"},
                                                           {m_pServerPort, "IDCS_SERVER_PORT"}};
    for (const auto& port : ports)
        if (!port.first->checkRange(Text(port.second), this))
            return;
    QString addresses[5];
    if (!ReadAddresses(addresses))
        return;
    // Asked after both checks and before WriteShown, so answering anything but yes leaves the
    // loaded document as it was.
    if (Vyre_MessageBox::Choice(Text("IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG"), this) != Vyre_MessageBox::Yes)
        return;
    WriteShown(addresses);
    // A Corvale device is told by url what the document is for: it was queried with queryNetCfg
    // and is saved with editNetCfg.
    if (CDeviceRequest::IsCorvale(m_dwNodeID))
        m_XmlParse.SetUrl(QStringLiteral("editNetCfg"));
    SaveEdits();
}

void DeviceModifyNetworkConfigDlg::WriteShown(const QString (&addresses)[5])
{
    // Starts from an empty record rather than the loaded one, so each field the page handles has
    // to be set here.
    XML_DEVICE_INFO::_NETWORK_INFO_ info;
    info.http_port = m_pHttpPort->value();
    info.server_port = m_pServerPort->value();
    // DHCP leaves the fields disabled, but the device still gets them back as they were.
    info.dhcp = m_pAuto->isChecked();
    info.ipaddr = addresses[ADDRESS];
    info.submask = addresses[SUBMASK];
    info.gateway = addresses[GATEWAY];
    info.dns1 = addresses[DNS1];
    info.dns2 = addresses[DNS2];
    m_XmlParse.SetNetWorkInfo(info);
}

void DeviceModifyNetworkConfigDlg::resizeEvent(QResizeEvent* event)
{
    DeviceBaseDlg::resizeEvent(event);
    for (size_t i = 0; i < m_Rows.size(); ++i)
        m_Rows[i].Place(kRows, kRowTops[i]);
    // The widths follow the translated texts, with 60 pixels added for the button's mark and
    // margins. The second button starts where the first ends: a text 100 wide gives a width of 160
    // and puts the other at 530.
    const int staticWidth = QFontMetrics(m_pStatic->font()).horizontalAdvance(m_pStatic->text()) + 60;
    const int autoWidth = QFontMetrics(m_pAuto->font()).horizontalAdvance(m_pAuto->text()) + 60;
    m_pStatic->setGeometry(370, 116, staticWidth, 30);
    m_pAuto->setGeometry(370 + staticWidth, 116, autoWidth, 30);
    m_pOKBtn->setGeometry(680, 420, 90, 32);
    m_pCancelBtn->setGeometry(550, 420, 90, 32);
}
