// The alarm (relay) outputs of one device, edited remotely: per output its name, hold time and
// (not on an IP camera) week schedule, and the device buzzer with its own hold time. Every
// change of the shown output writes it into the loaded document; save sends the outputs (and
// the buzzer) the page changed, every other one as the device has it then. GUI thread only.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "scheme/SelectScheduleBox.h"

class QWidget;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class DeviceAlarmOutputConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceAlarmOutputConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    const DEVICE::WeekSchedule& Week() const { return m_Week; }

protected slots:
    void slot_Enter() override;

private slots:
    void slot_selectItem(int index);
    void slot_scheduleClicked();
    void slot_soundAlarmClicked(bool on);

protected:
    void GetConfigInfo() override;

private:
    void initWidget();
    void initDVRGeometry();
    void initIPCGeometry();
    void PlaceBuzzer();
    QString SetRequestParamer() const;
    void updateConfig();
    void InitAlarmOutRes(int index);
    void SetAlarmOutRes(int index);
    void initAlarmOutSchWeek(int index);
    void SetAlarmOutSchWeek(int index);
    bool IsIPC() const;

    int m_nCurOutput;
    DEVICE::WeekSchedule m_Week;
    bool m_bBuzzer;

    QluLabel* m_pOutputLabel;
    QluComboBox* m_pOutput;
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pName;
    QluLabel* m_pHoldLabel;
    QluComboBox* m_pHold;
    QluLabel* m_pScheduleLabel;
    QluPushButton* m_pSchedule;
    QluLabel* m_pBuzzerHeading;
    QWidget* m_pBuzzerLine;
    QluCheckBox* m_pBuzzer;
    QluLabel* m_pBuzzerTimeLabel;
    QluComboBox* m_pBuzzerTime;
};
