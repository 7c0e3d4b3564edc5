/*
 * Tells the trigger control when an alarm opens and closes, for one kind and channel. The open
 * records the state info and the user notified, and the close relies on both.
 */
#include "CAlarmNoticeOut.h"

#include "CAlarmUserCheck.h"
#include "CAppNetTriggerCtrl.h"

#include "CMySingleLock.h"

CAlarmNoticeOut::CAlarmNoticeOut(unsigned int kind, unsigned int channelId)
    : m_dwKind(kind), m_dwChannelID(channelId), m_bOpened(false), m_Info()
{
}

CAlarmNoticeOut::~CAlarmNoticeOut()
{
    CloseAlarmOut();
}

bool CAlarmNoticeOut::OpenAlarmOut(const _net_alarm_state_info& info)
{
    CMySingleLock guard(&m_Lock);
    m_Info = info;
    const unsigned int user = CAlarmUserCheck::NotifiableUser(m_dwChannelID);
    if (user != 0) {
        CAppNetTriggerCtrl::GetInstance()->SetAlarmTrigger(info, m_dwKind, m_dwChannelID, 0, 1);
        m_Users.insert(user);
    }
    // Opened also when nothing went out, so that the close finds nobody to tell.
    m_bOpened = true;
    return true;
}

void CAlarmNoticeOut::CloseAlarmOut()
{
    CMySingleLock guard(&m_Lock);
    if (!m_bOpened)
        return;
    m_bOpened = false;
    m_Info.byState = 0;
    // Only a user told of the open hears of the close: if user 7 was notified and user 9 is logged
    // in now, nothing is sent.
    if (m_Users.count(CAlarmUserCheck::LoggedInUser()) != 0)
        CAppNetTriggerCtrl::GetInstance()->SetAlarmTrigger(m_Info, m_dwKind, m_dwChannelID, 0, 0);
    m_Users.clear();
}
