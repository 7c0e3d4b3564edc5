// The channel page of what a device does by itself on motion in one of its channels: the alarm
// on or off, its hold time and weekly schedule, the buzzer, the alarm outputs, the channels it
// records, the big-view channel, the e-mail and the PTZ action; the settings can be copied to
// the device's other channels and travel with the next save. Which rows a device shows follows
// its type and the elements its reply holds: a missing element hides its row and is never
// written.
#pragma once

#include "DeviceMonitorSpotConfigBaseDlg.h"

#include "device/AlarmOutItem.h"
#include "scheme/SelectScheduleBox.h"

class CPtzTriggerEditor;
class QLabel;
class QTreeWidgetItem;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
class VistaTreeWidget;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceMonitorSpotMotionAlarmDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum POPUP_MODE { POPUP_ALARM_OUT = 0, POPUP_RECORD = 1, POPUP_COPY_TO = 2 };

    explicit DeviceMonitorSpotMotionAlarmDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // What tests look at.
    const DEVICE::ALARM_OUT_LIST& AlarmOutList() const { return m_AlarmOuts; }
    const DEVICE::ALARM_OUT_LIST& RecordList() const { return m_Records; }
    const DEVICE::WeekSchedule& Schedule() const { return m_Schedule; }
    DEVICE::MonitorSpotWnd* PopUp() const { return m_pPopUp; }
    CPtzTriggerEditor* PtzEditor() const { return m_pPtz; }
    QWidget* Body() const { return m_pBodyWidget; }

public slots:
    void slot_scheduleClicked();
    void slot_alarmOutClicked();
    void slot_recordClicked();
    void slot_copyToClicked();
    void slot_getResult();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_itemSelectionChanged();

protected slots:
    void slot_Enter() override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;

private:
    void initWidget();
    void initGeometry();
    void SetMontionAlarmInfo();
    void initMotionSchWeek();
    void SetMotionSchWeek(int channel);
    void GetAlarmParamer(int channel);
    // The channel's schedule and alarm settings as the widgets show them, into m_XmlParse.
    void WriteChannel(int channel);
    void ShowPopUp(QWidget* button, const DEVICE::ALARM_OUT_LIST& items);
    QString SetRequestParamer() const;

    QluCheckBox* m_pEnable;
    QluPushButton* m_pSchedule;
    QluLabel* m_pHoldLabel;
    QluComboBox* m_pHoldCombo;
    QluCheckBox* m_pBuzzer;
    QluPushButton* m_pAlarmOut;
    QluPushButton* m_pRecord;
    QluLabel* m_pBigViewLabel;
    QluComboBox* m_pBigViewCombo;
    QluCheckBox* m_pEmail;
    QluLabel* m_pReceiverLabel;
    VistaTreeWidget* m_pReceivers;
    QluCheckBox* m_pSelectAll;
    QluCheckBox* m_pAttachment;
    QluLabel* m_pSubjectLabel;
    QluLineEdit* m_pSubject;
    QluLabel* m_pContentLabel;
    QluLineEdit* m_pContent;
    QLabel* m_pPtzRule;
    CPtzTriggerEditor* m_pPtz;
    QluPushButton* m_pCopyTo;
    DEVICE::MonitorSpotWnd* m_pPopUp;

    DEVICE::ALARM_OUT_LIST m_AlarmOuts;
    DEVICE::ALARM_OUT_LIST m_Records;
    DEVICE::WeekSchedule m_Schedule;
    QString m_strLoadedAlarmOut;
    QString m_strLoadedSwitch;
    int m_nPopUpMode;
    bool m_bEmailDetailShown;
};
