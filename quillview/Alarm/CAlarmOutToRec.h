// Record output (trigger kind 1): on open, when the logged-in user may act on the channel, a
// record notice goes to the linkage notifier; its close notice goes out whoever is logged in
// by then. Nothing in this program records on it.
#pragma once

#include "CAlarmOut.h"

#include "CLock.h"

class CAlarmOutToRec : public CAlarmOut
{
public:
    explicit CAlarmOutToRec(unsigned int channelId);
    ~CAlarmOutToRec() override;

    bool OpenAlarmOut(const _net_alarm_state_info& info) override;
    void CloseAlarmOut() override;
    // The work of an open: keeps the state and sends the notice when the user check passes.
    void ToRecordProc(const _net_alarm_state_info& info);

private:
    unsigned int m_dwChannelID;
    CLock m_Lock;
    bool m_bOpened;
    bool m_bSent; // an open notice went out and no close has followed
    _net_alarm_state_info m_Info;
};
