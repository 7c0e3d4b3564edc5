// How one channel drives its PTZ unit: PTZ on or off, the protocol, the baud rate and the
// unit's address on the control bus (0 to 255), read from the device and written back.
//
// GUI thread only.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class PortLineEdit;
class QButtonGroup;
class QluComboBox;
class QluLabel;
class QluRadioButton;

class DeviceMonitorSpotPTZProtocolSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // The highest address the control bus takes.
    static const unsigned int MAX_ADDRESS = 255;

    explicit DeviceMonitorSpotPTZProtocolSetupDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;

private:
    // The switch, protocol, baud rate and address as shown, into m_XmlParse.
    void WriteProtocol();
    QString SetRequestParamer() const;

    QluRadioButton* m_pEnable;
    QluRadioButton* m_pDisable;
    QButtonGroup* m_pSwitchGroup;
    QluLabel* m_pProtocolLabel;
    QluComboBox* m_pProtocol;
    QluLabel* m_pBaudRateLabel;
    QluComboBox* m_pBaudRate;
    QluLabel* m_pAddressLabel;
    PortLineEdit* m_pAddress;
    // Whether the reply's switch is shown (and so written back).
    bool m_bSwitchShown;
};
