// The record settings the client keeps for one channel: which of its streams the client
// records and which of the client's stored weekly schedules applies. Read from the node tree,
// saved as a configuration pack to the client's database; nothing goes to the device. Save
// hands the pack over and leaves; a database that does not store it says so when it answers.
//
// GUI thread only.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class CLocalNode;
class QluComboBox;
class QluLabel;
class QluPushButton;

class DeviceMonitorSpotRecordSetupSysDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // The schedule creation page the picker's create button leads to.
    static const unsigned int CREATE_SCHEDULE_CMD = 0x10203F;

    explicit DeviceMonitorSpotRecordSetupSysDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    unsigned int ChosenSchedule() const { return m_dwChosenSchedule; }

public slots:
    void slot_scheduleClicked();
    void slot_changeStream(int index);

protected slots:
    void slot_Enter() override;

protected:
    void ResetParamer() override;
    void adjustPosition() override;

private:
    void initWidget();
    void SetSysStream(CLocalNode* channel);
    void SaveSysRecordConfig();

    QluLabel* m_pHeading;
    QLabel* m_pHeadingBar;
    QluLabel* m_pStreamLabel;
    QluComboBox* m_pStream;
    QluPushButton* m_pSchedule;

    unsigned int m_dwChosenSchedule;
    unsigned int m_dwStoredSchedule;
};
