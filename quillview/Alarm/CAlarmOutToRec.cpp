/*
 * Sends a record notice on open and the matching notice on close, with m_Info keeping the latest
 * alarm state for the close to send. m_bSent decides whether a close notice is owed; m_bOpened
 * alone marks an open whose notice was withheld by the user check.
 */
#include "CAlarmOutToRec.h"

#include "CAlarmUserCheck.h"
#include "CAppNetTriggerCtrl.h"

#include "AlarmTriggerDefine.h"
#include "CDebugLog.h"
#include "CMySingleLock.h"

CAlarmOutToRec::CAlarmOutToRec(unsigned int channelId)
    : m_dwChannelID(channelId), m_bOpened(false), m_bSent(false), m_Info()
{
}

CAlarmOutToRec::~CAlarmOutToRec()
{
    // An output destroyed while still open sends its close notice here.
    CloseAlarmOut();
}

bool CAlarmOutToRec::OpenAlarmOut(const _net_alarm_state_info& info)
{
    // ToRecordProc takes m_Lock again, so the lock must let the thread that holds it in a second
    // time.
    CMySingleLock guard(&m_Lock);
    ToRecordProc(info);
    m_bOpened = true;
    return true;
}

void CAlarmOutToRec::ToRecordProc(const _net_alarm_state_info& info)
{
    CMySingleLock guard(&m_Lock);
    m_Info = info;
    if (CAlarmUserCheck::NotifiableUser(m_dwChannelID) == 0)
        return;
    CAppNetTriggerCtrl::GetInstance()->SetAlarmTrigger(info, ZORM_DEFINE::ALARM_TRIGGER_RECORD,
                                                       m_dwChannelID, 0, 1);
    m_bSent = true;
}

void CAlarmOutToRec::CloseAlarmOut()
{
    CMySingleLock guard(&m_Lock);
    if (m_bSent) {
        m_bOpened = false;
        m_Info.byState = 0;
        CAppNetTriggerCtrl::GetInstance()->SetAlarmTrigger(
            m_Info, ZORM_DEFINE::ALARM_TRIGGER_RECORD, m_dwChannelID, 0, 0);
        m_bSent = false;
    } else if (m_bOpened) {
        CDebugLog::NormalLog("联动录像信息发送成功, 但是没有发送关闭!\n", __FILE__, __LINE__);
        m_bOpened = false;
    }
}
