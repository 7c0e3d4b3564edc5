/*
 * Hands preview notices from one thread to another: Receive filters and appends them, TakeHead
 * removes the front one once its caller agrees.
 */
#include "CAlarmPreviewQueue.h"

#include "CAlarmUserCheck.h"
#include "live/CLiveVideoOPCtrl.h"

#include "CMySingleLock.h"

bool CAlarmPreviewQueue::Receive(const Notice& notice)
{
    if (notice.kind != KIND_PREVIEW || !notice.open)
        return false;
    // User and live right are checked once, on arrival; TakeHead does not ask again.
    if (CAlarmUserCheck::LoggedInUser() == 0 || !CLiveVideoOPCtrl::LoginUserHasLiveRight(notice.nodeId))
        return false;
    Append(notice);
    return true;
}

void CAlarmPreviewQueue::Append(const Notice& notice)
{
    CMySingleLock lock(&m_Lock);
    // With 500 waiting, one goes and the new notice makes it 500 again.
    while (!m_Notices.empty() && m_Notices.size() >= MAX_NOTICES)
        m_Notices.pop_front();
    m_Notices.push_back(notice);
}

bool CAlarmPreviewQueue::TakeHead(const std::function<bool()>& mayOpen, Notice& head)
{
    CMySingleLock lock(&m_Lock);
    // mayOpen is asked only when a notice is waiting; if it answers false, the head stays first
    // for the next call.
    if (m_Notices.empty() || !mayOpen())
        return false;
    head = m_Notices.front();
    m_Notices.pop_front();
    return true;
}

size_t CAlarmPreviewQueue::Size()
{
    CMySingleLock lock(&m_Lock);
    return m_Notices.size();
}

std::vector<unsigned int> CAlarmPreviewQueue::Nodes()
{
    CMySingleLock lock(&m_Lock);
    std::vector<unsigned int> nodes;
    for (const Notice& n : m_Notices)
        nodes.push_back(n.nodeId);
    return nodes;
}
