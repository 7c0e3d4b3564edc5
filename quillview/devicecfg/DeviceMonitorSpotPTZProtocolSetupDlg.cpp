/*
 * Shows one channel's PTZ control settings as its device reports them and writes the operator's
 * changes back. SetExeParam hides the body, opens a wait box and requests four values;
 * InitialParamer turns the reply in m_XmlParse into widget contents and reveals the body. Saving
 * runs the other way: slot_Enter checks the address, WriteProtocol puts the widgets' values into
 * m_XmlParse, and SaveEdits takes over from there. m_bSwitchShown ties both directions together,
 * as it decides whether the radio buttons count when values are written.
 */
#include "DeviceMonitorSpotPTZProtocolSetupDlg.h"

#include "CChannelRequest.h"
#include "CChoiceList.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "devicexml/CFG_CMD_DEFINE.h"

#include <QButtonGroup>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using UiText::Text;

DeviceMonitorSpotPTZProtocolSetupDlg::DeviceMonitorSpotPTZProtocolSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pEnable(nullptr), m_bSwitchShown(false)
{
    m_pEnable = new QluRadioButton(Text("IDCS_DEVC_ENABLE_PTZ"), m_pBodyWidget);
    m_pEnable->setObjectName(QStringLiteral("ptzOn"));
    m_pDisable = new QluRadioButton(Text("IDCS_DEVC_DISABLE_PTZ"), m_pBodyWidget);
    m_pDisable->setObjectName(QStringLiteral("ptzOff"));
    // A QButtonGroup is exclusive by default, so checking one button clears the other and
    // WriteProtocol needs to look at m_pEnable alone.
    m_pSwitchGroup = new QButtonGroup(this);
    m_pSwitchGroup->addButton(m_pEnable);
    m_pSwitchGroup->addButton(m_pDisable);
    m_pEnable->setChecked(true);
    const Qt::Alignment labels = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
    m_pProtocolLabel = new QluLabel(Text("IDCS_DEVC_PROTOCOL"), m_pBodyWidget);
    m_pProtocolLabel->setAlignment(labels);
    m_pProtocol = new QluComboBox(m_pBodyWidget);
    m_pProtocol->setObjectName(QStringLiteral("protocol"));
    m_pBaudRateLabel = new QluLabel(Text("IDCS_DEVC_BAUD_RATE"), m_pBodyWidget);
    m_pBaudRateLabel->setAlignment(labels);
    m_pBaudRate = new QluComboBox(m_pBodyWidget);
    m_pBaudRate->setObjectName(QStringLiteral("baudRate"));
    m_pAddressLabel = new QluLabel(Text("IDCS_DEVC_ADDRESS"), m_pBodyWidget);
    m_pAddressLabel->setAlignment(labels);
    m_pAddress = new PortLineEdit(m_pBodyWidget);
    m_pAddress->setObjectName(QStringLiteral("address"));
    // Only 0 to 255 can be typed.
    m_pAddress->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")), m_pAddress));

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_PTZ_PROTOCOL_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_PTZ_PROTOCOL_ILLUSTRATE"));
    m_pBodyWidget->hide();
    adjustPosition();
}

void DeviceMonitorSpotPTZProtocolSetupDlg::ResetParamer()
{
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
}

bool DeviceMonitorSpotPTZProtocolSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // Clears the ids before the base call, so that the device id of an earlier channel is not
    // mistaken for this one's in the test for a missing device below.
    ResetParamer();
    SetChannelTitle("IDCS_DEVC_SET_MP_PTZ_PROTOCOL_S", node);
    m_pBodyWidget->hide();
    ShowWaitWnd(Text("IDCS_REQUESTING_DATA"));
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    RequestChannel(CFG_CMD_DEFINE::HTTP_CMD_QUERY_CHL_PTZ_PROTOCOL, false, SetRequestParamer());
    // No device to ask: nothing to wait for.
    if (m_dwDeviceNodeID == 0)
        HiddenWaitWnd();
    return true;
}

QString DeviceMonitorSpotPTZProtocolSetupDlg::SetRequestParamer() const
{
    return CChannelRequest::Skeleton(m_dwChannelIndex,
                                     {QStringLiteral("ptz/switch"), QStringLiteral("ptz/address"),
                                      QStringLiteral("ptz/protocol"), QStringLiteral("ptz/baudrate")});
}

bool DeviceMonitorSpotPTZProtocolSetupDlg::InitialParamer()
{
    XML_DEVICE_INFO::_PTZ_PRO_CONFIG_ config;
    m_XmlParse.GetPTZProtocolInfoByChNum(static_cast<int>(m_dwChannelIndex), config);
    CChoiceList::Fill(m_pProtocol, config.protocols, config.protocol);
    CChoiceList::Fill(m_pBaudRate, config.baudrates, config.baudrate);
    // Kept in a member because isVisible() would be false at this point, with the body still
    // hidden. An NVR does not get the switch even if its reply carries one.
    m_bSwitchShown = config.switch_text != QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST) &&
                             m_nDeviceType != XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
    m_pEnable->setVisible(m_bSwitchShown);
    m_pDisable->setVisible(m_bSwitchShown);
    // Only the exact text "on" selects the enable button; any other value selects disable. While
    // the switch is hidden the buttons keep their last state, which WriteProtocol then ignores.
    if (m_bSwitchShown)
        (config.switch_text == QLatin1String("on") ? m_pEnable : m_pDisable)->setChecked(true);
    m_pAddress->setText(QString::number(static_cast<quint32>(config.address)));
    m_pAddress->setRange(config.address_min, config.address_max);
    // Has to follow the filling of the widgets and of m_bSwitchShown, since WriteProtocol reads
    // them all.
    CountAsRead([this] { WriteProtocol(); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotPTZProtocolSetupDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pEnable)
        return;
    // The three rows repeat every 50 pixels. Label and field share a bottom edge, as 66 + 30 and
    // 70 + 26 both give 96.
    m_pEnable->setGeometry(460, 20, 150, 30);
    m_pDisable->setGeometry(610, 20, 150, 30);
    m_pProtocolLabel->setGeometry(390, 66, 120, 30);
    m_pProtocol->setGeometry(520, 70, 150, 26);
    m_pBaudRateLabel->setGeometry(390, 116, 120, 30);
    m_pBaudRate->setGeometry(520, 120, 150, 26);
    m_pAddressLabel->setGeometry(390, 166, 120, 30);
    m_pAddress->setGeometry(520, 170, 150, 26);
    m_pOKBtn->setGeometry(715, 270, 90, 32);
    m_pCancelBtn->setGeometry(615, 270, 90, 32);
}

void DeviceMonitorSpotPTZProtocolSetupDlg::slot_Enter()
{
    bool number = false;
    const unsigned int address = m_pAddress->text().trimmed().toUInt(&number);
    // The validator restricts typing, not text set by code, so the limit is tested here too: 300
    // ends with a message. Text that is no number, such as an empty field, passes and becomes
    // address 0 in WriteProtocol.
    if (number && address > MAX_ADDRESS) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_NUM_IN_RANGE"));
        return;
    }
    WriteProtocol();
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QString::fromLatin1(CFG_CMD_DEFINE::HTTP_CMD_EDIT_CHL_PTZ_PROTOCOL));
    SaveEdits();
}

void DeviceMonitorSpotPTZProtocolSetupDlg::WriteProtocol()
{
    bool number = false;
    const unsigned int address = m_pAddress->text().trimmed().toUInt(&number);
    XML_DEVICE_INFO::_PTZ_PRO_CONFIG_ config;
    // Starts from the values already in m_XmlParse, so members without a widget of their own, such
    // as the address limits, reach the set call as they were read.
    m_XmlParse.GetPTZProtocolInfoByChNum(static_cast<int>(m_dwChannelIndex), config);
    // A switch the page does not show is not the operator's to change.
    config.switch_text = m_bSwitchShown
                             ? QString::fromLatin1(m_pEnable->isChecked() ? "on" : "off")
                             : QString::fromLatin1(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    config.protocol = CChoiceList::Chosen(m_pProtocol, config.protocol);
    config.baudrate = CChoiceList::Chosen(m_pBaudRate, config.baudrate);
    // A number up to 255 is kept, so 12 stays 12; 256 or an empty field gives 0.
    config.address = static_cast<int>(number && address <= MAX_ADDRESS ? address : 0);
    m_XmlParse.SetPTZProtocolInfoByChNum(static_cast<int>(m_dwChannelIndex), config);
}
