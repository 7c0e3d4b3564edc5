// The channel page of what a device does by itself when one of its channels loses its video:
// the alarm on or off, the buzzer, the alarm outputs, the big-screen channel, e-mail, SMS, a
// pop-up message and the PTZ action; the settings can be copied to the device's other channels
// and travel with the next save. A row whose element the reply lacks is hidden and never
// written.
#pragma once

#include "DeviceMonitorSpotConfigBaseDlg.h"

#include "device/AlarmOutItem.h"

class CPtzTriggerEditor;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluPushButton;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceMonitorSpotVideoLossDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum POPUP_MODE { POPUP_ALARM_OUT = 0, POPUP_COPY_TO = 1 };

    explicit DeviceMonitorSpotVideoLossDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // What tests look at.
    const DEVICE::ALARM_OUT_LIST& AlarmOutList() const { return m_AlarmOuts; }
    DEVICE::MonitorSpotWnd* PopUp() const { return m_pPopUp; }
    CPtzTriggerEditor* PtzEditor() const { return m_pPtz; }
    QWidget* Body() const { return m_pBodyWidget; }

public slots:
    void slot_alarmOutClicked();
    void slot_copyToClicked();
    void slot_getResult();

protected slots:
    void slot_Enter() override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;

private:
    void initWidget();
    void initGeometry(bool smsShown);
    void GetVideoLossParamer(int channelIndex);
    void ShowPopUp(QWidget* button, const DEVICE::ALARM_OUT_LIST& items);

    QluCheckBox* m_pEnable;
    QluCheckBox* m_pBuzzer;
    QluPushButton* m_pAlarmOut;
    QluLabel* m_pBigViewLabel;
    QluComboBox* m_pBigViewCombo;
    QluCheckBox* m_pEmail;
    QluCheckBox* m_pSms;
    QluCheckBox* m_pPopMsg;
    CPtzTriggerEditor* m_pPtz;
    QluPushButton* m_pCopyTo;
    DEVICE::MonitorSpotWnd* m_pPopUp;

    DEVICE::ALARM_OUT_LIST m_AlarmOuts;
    QString m_strLoadedAlarmOut;
    int m_nPopUpMode;
};
