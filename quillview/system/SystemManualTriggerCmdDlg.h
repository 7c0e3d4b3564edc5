// The one device alarm output that can be switched by hand (item 268): a device, one of its
// outputs, a name and the enable switch. The page stores the choice only; it sends nothing to
// a device.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "config/LocalCfgStruct.h"

#include <QDomDocument>

class MonitorSpotAlarmOutWnd;
class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;

class SystemManualTriggerCmdDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit SystemManualTriggerCmdDlg(QWidget* parent);

    QluCheckBox* enableBox() const { return m_pEnable; }
    QluLineEdit* nameEdit() const { return m_pName; }
    QluComboBox* deviceList() const { return m_pDevices; }
    MonitorSpotAlarmOutWnd* alarmOutBox() const { return m_pAlarmOut; }
    QluLabel* infoLabel() const { return m_pInfo; }

protected slots:
    void slot_Enter() override;
    void slot_CheckableChange(int state);
    void slot_DeviceChange(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initDeviceList();
    void initAlarmOutParam(_tagAlarm_Manual_Trigger_Param& record);
    static bool xmlExplain(_tagAlarm_Manual_Trigger_Param& record, QDomDocument doc);
    void resetAlarmOutWnd(unsigned int nodeId);

    QluCheckBox* m_pEnable;
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pName;
    QluLabel* m_pDeviceLabel;
    QluComboBox* m_pDevices;
    QluLabel* m_pAlarmOutLabel;
    MonitorSpotAlarmOutWnd* m_pAlarmOut;
    QluLabel* m_pInfo;
};
