// The recording a device does for one channel: scheduled recording on or off, audio, the
// pre-record time, the record duration, how many days recordings are kept and the weekly
// record schedule, read from the device and written back; the values can be copied to other
// channels of the device before Save.
//
// GUI thread only.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"
#include "scheme/SelectScheduleBox.h"

class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluPushButton;

namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceMonitorSpotRecordSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    static const int SECONDS_PER_DAY = 86400;

    explicit DeviceMonitorSpotRecordSetupDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    const DEVICE::WeekSchedule& Week() const { return m_Week; }

public slots:
    void slot_scheduleClicked();
    void slot_copyTo();
    void slot_getAlarmOut();

protected slots:
    void slot_Enter() override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;

private:
    void initWidget();
    void initStyleSheet();
    QString SetRequestParamer() const;
    void ShowDVRorIPCCtrl(int deviceType);
    void InitRecordConfig();
    void initMotionSchWeek();
    void GetRecordParamer(int channelIndex);
    void SetMotionSchWeek(int channelIndex);
    // The channel's recording and schedule as the widgets show them, into m_XmlParse.
    void WriteChannel(int channel);

    QluLabel* m_pHeading;
    QLabel* m_pHeadingBar;
    QluCheckBox* m_pEnable;
    QluPushButton* m_pSchedule;
    QluCheckBox* m_pAudio;
    QluLabel* m_pPreLabel;
    QluComboBox* m_pPre;
    QluLabel* m_pDurationLabel;
    QluComboBox* m_pDuration;
    QluLabel* m_pKeepLabel;
    QluComboBox* m_pKeep;
    QluPushButton* m_pCopy;
    DEVICE::MonitorSpotWnd* m_pCopyPopup;

    DEVICE::WeekSchedule m_Week;
};
