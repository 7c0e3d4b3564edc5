// The common part of the preview and e-mail outputs: on open, when the logged-in user may act
// on the channel, a notice of the output's kind goes to the linkage notifier and the user is
// remembered; the close notice goes out only when that user is still the logged-in one.
#pragma once

#include "CAlarmOut.h"

#include "CLock.h"

#include <set>

class CAlarmNoticeOut : public CAlarmOut
{
public:
    ~CAlarmNoticeOut() override;

    bool OpenAlarmOut(const _net_alarm_state_info& info) override;
    void CloseAlarmOut() override;

protected:
    CAlarmNoticeOut(unsigned int kind, unsigned int channelId);

private:
    const unsigned int m_dwKind;
    unsigned int m_dwChannelID;
    CLock m_Lock;
    bool m_bOpened;
    _net_alarm_state_info m_Info;
    std::set<unsigned int> m_Users; // who received the open notice
};
