// The channel page of what the device writes over the channel's video: the channel's name,
// the name stamp and the time stamp with their switches and places. Recorders place both
// stamps by coordinates; IP cameras put the time stamp in a corner the device offers. The
// stamps can be copied to other channels of the device (never the name); apply saves and
// stays, OK saves and leaves.
//
// GUI thread only; the reply reaches the page through the base's queued signal.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class ChannelPageContent;
class PortLineEdit;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceMonitorSpotImgDisplayDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotImgDisplayDlg(QWidget* parent);
    ~DeviceMonitorSpotImgDisplayDlg() override;

    bool SetExeParam(unsigned int channel, _tagFunc_Page_Jump_Param param) override;

    // What tests look at and press.
    QluLineEdit* NameEdit() const { return m_pNameEdit; }
    QluCheckBox* NameStampSwitch() const { return m_pNameStampSwitch; }
    PortLineEdit* NameX() const { return m_pNameX; }
    PortLineEdit* NameY() const { return m_pNameY; }
    QluCheckBox* TimeStampSwitch() const { return m_pTimeStampSwitch; }
    PortLineEdit* TimeX() const { return m_pTimeX; }
    PortLineEdit* TimeY() const { return m_pTimeY; }
    QluComboBox* PositionBox() const { return m_pPositionBox; }
    QluPushButton* CopyButton() const { return m_pCopyBtn; }
    QluPushButton* ApplyButton() const { return m_pApplyBtn; }
    DEVICE::MonitorSpotWnd* ChannelChooser() const { return m_pChannelChooser; }
    QWidget* Content() const;

protected slots:
    void slot_checkDisplayNameOsd(bool on);
    void slot_checkDisplayTime(bool on);
    void slot_copyTo();
    void slot_getAlarmOut();
    void slot_apply();
    void slot_Enter() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;
    void resizeEvent(QResizeEvent* event) override;

    void initWidget();
    void ShowDVRorIPCCtrl(int deviceType);
    void InitDisplayConfig();
    // The coordinates a save or a copy would send, refused where out of range (checkRange).
    bool CheckCoordinates();
    void GetDisplayParamer(int channelIndex);
    void Save(int leaveAfterSave);

private:
    int m_nNameLength;
    ChannelPageContent* m_pContent;
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QluCheckBox* m_pNameStampSwitch;
    QluLabel* m_pNameXLabel;
    PortLineEdit* m_pNameX;
    QluLabel* m_pNameYLabel;
    PortLineEdit* m_pNameY;
    QluCheckBox* m_pTimeStampSwitch;
    QluLabel* m_pTimeXLabel;
    PortLineEdit* m_pTimeX;
    QluLabel* m_pTimeYLabel;
    PortLineEdit* m_pTimeY;
    QluLabel* m_pPositionLabel;
    QluComboBox* m_pPositionBox;
    QluPushButton* m_pCopyBtn;
    QluPushButton* m_pApplyBtn;
    DEVICE::MonitorSpotWnd* m_pChannelChooser;
};
