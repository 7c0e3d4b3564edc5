// The alarm inputs (sensors) of one device, edited remotely: per sensor enable, contact type,
// hold time, what it triggers (alarm outputs, recording, big screen, buzzer, e-mail, SMS, PTZ
// actions per channel) and its week schedule. One sensor is on screen; its settings go into
// the loaded document when another sensor is chosen and on save; the save sends the sensors
// the page changed, and every other one as the device has it then. GUI thread only.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "device/AlarmOutItem.h"
#include "scheme/SelectScheduleBox.h"

class QTreeWidgetItem;
class QWidget;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
class VistaTreeWidget;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceAlarmInTriggerAndScheduleConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceAlarmInTriggerAndScheduleConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    // The week of the sensor on screen, as the schedule box shows it.
    const DEVICE::WeekSchedule& Week() const { return m_Week; }
    DEVICE::MonitorSpotWnd* PopUp() const { return m_pPopUp; }

protected slots:
    void slot_Enter() override;

private slots:
    void slot_changeSensor(int index);
    void slot_scheduleClicked();
    void slot_alarmOutClicked();
    void slot_recordClicked();
    void slot_getResult();
    void slot_changePtzChannel(int index);
    void slot_changePtzType(int index);
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_itemSelectionChanged();

protected:
    void GetConfigInfo() override;

private:
    void initWidget();
    void initConnect();
    void initGeometry();
    QString SetRequestParamer() const;
    void ResetCtrlContext();
    void InitSensorRes(int sensor);
    void SetSensorRes(int sensor);
    void ShowPTZTriggerInfo(bool show);
    void InitPtzTriggerInfo();
    void SetTriggerType();
    void SetTriggerNum();
    void SavePtzTriggerInfo();
    void initSensorSchWeek(int sensor);
    void SetSensorSchWeek(int sensor);
    void ShowPopUp(int mode, QWidget* button);
    QString OutputName(int index) const;
    QString ChannelName(int index) const;

    int m_nCurSensor;
    int m_nSensorNum;
    int m_nChannelNum;
    int m_nAlarmOutNum;
    DEVICE::ALARM_OUT_LIST m_AlarmOutList;
    DEVICE::ALARM_OUT_LIST m_RecordList;
    int m_nPopMode;
    XML_DEVICE_INFO::PTZ_TRIGGER_MAP m_PtzMap;
    int m_nCurPtzChannel;
    bool m_bEmailDetail;
    int m_nTitleLimit;
    int m_nContentLimit;
    DEVICE::WeekSchedule m_Week;
    bool m_bSmsShown;
    int m_nCursor;

    QluLabel* m_pSensorLabel;
    QluComboBox* m_pSensor;
    QluCheckBox* m_pEnable;
    QluLabel* m_pScheduleLabel;
    QluPushButton* m_pSchedule;
    QluLabel* m_pTypeLabel;
    QluComboBox* m_pType;
    QluLabel* m_pHoldLabel;
    QluComboBox* m_pHold;
    QluLabel* m_pLinkageTitle;
    QWidget* m_pLine;
    QluLabel* m_pAlarmOutLabel;
    QluPushButton* m_pAlarmOut;
    QluLabel* m_pRecordLabel;
    QluPushButton* m_pRecord;
    QluLabel* m_pBigScreenLabel;
    QluComboBox* m_pBigScreen;
    QluCheckBox* m_pBuzzer;
    QluCheckBox* m_pEmail;
    QluCheckBox* m_pSms;
    QluLabel* m_pReceiverLabel;
    VistaTreeWidget* m_pReceivers;
    QluCheckBox* m_pHeaderCheck;
    QluCheckBox* m_pPicture;
    QluLabel* m_pSubjectLabel;
    QluLineEdit* m_pSubject;
    QluLabel* m_pContentLabel;
    QluLineEdit* m_pContent;
    QluLabel* m_pPtzTitle;
    QluLabel* m_pPtzChannelLabel;
    QluComboBox* m_pPtzChannel;
    QluLabel* m_pPtzTypeLabel;
    QluComboBox* m_pPtzType;
    QluLabel* m_pPtzNumberLabel;
    QluComboBox* m_pPtzNumber;
    DEVICE::MonitorSpotWnd* m_pPopUp;
};
