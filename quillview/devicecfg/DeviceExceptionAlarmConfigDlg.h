// How one device reacts to its own exceptions (disk full, address conflict, network lost, disk
// faults, illegal access ...), edited remotely: per kind the device offers, the buzzer, the
// alarm outputs and the e-mail, and for a full disk the free-space threshold. The kind on
// screen is written into the loaded document when another is chosen and on save; the save
// sends the kinds the page changed, every other one as the device has it then. GUI thread
// only.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

#include "device/AlarmOutItem.h"

class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluPushButton;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceExceptionAlarmConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceExceptionAlarmConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    DEVICE::MonitorSpotWnd* PopUp() const { return m_pPopUp; }

protected slots:
    void slot_Enter() override;

private slots:
    void slot_changeItem(int index);
    void slot_alarmOutputClicked();
    void slot_getAlarmOut();

protected:
    void GetConfigInfo() override;

private:
    void initWidget();
    void initGeometry();
    QString SetRequestParamer() const;
    void InitOtherAlarmRes(int kind);
    void SetOtherAlarmRes(int kind);
    void SetAlarmOutInfo(unsigned long long mask);
    unsigned long long GetAlarmOutInfo() const;
    // The e-mail row goes below the free-space row while that is shown, else in its place.
    void PlaceEmail(bool freeSpaceShown, int belowFreeSpace);

    int m_nAlarmOutNum;
    int m_nCurKind;
    DEVICE::ALARM_OUT_LIST m_AlarmOutList;

    QluLabel* m_pKindLabel;
    QluComboBox* m_pKind;
    QluCheckBox* m_pBuzzer;
    QluLabel* m_pAlarmOutLabel;
    QluPushButton* m_pAlarmOut;
    QluLabel* m_pFreeSpaceLabel;
    QluComboBox* m_pFreeSpace;
    QluCheckBox* m_pEmail;
    DEVICE::MonitorSpotWnd* m_pPopUp;
};
