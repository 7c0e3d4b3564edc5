/*
 * Walks a list of shared schedule pointers copied from the store at construction, so reading takes
 * no lock and a schedule withdrawn meanwhile stays alive as long as the iterator. It starts before
 * the first item: GetNext must succeed before the getters give anything.
 */
#include "CSchItemIterator.h"

#include "CScheduleStore.h"
#include "CUtf8Text.h"

CSchItemIterator::CSchItemIterator()
    : m_Items(CScheduleStore::Instance().All()), m_Next(0), m_pCurrent(nullptr)
{
}

CSchItemIterator::CSchItemIterator(unsigned int scheduleID)
    : m_Items(CScheduleStore::Instance().ByID(scheduleID)), m_Next(0), m_pCurrent(nullptr)
{
}

CSchItemIterator::~CSchItemIterator() {}

bool CSchItemIterator::HasNext() const
{
    return m_Next < m_Items.size();
}

bool CSchItemIterator::GetNext()
{
    // Running past the end also drops the current item, so getters after a failed GetNext report
    // nothing rather than the last schedule.
    m_pCurrent = m_Next < m_Items.size() ? m_Items[m_Next++].get() : nullptr;
    return m_pCurrent != nullptr;
}

unsigned int CSchItemIterator::GetItemID() const
{
    return m_pCurrent ? m_pCurrent->GetID() : 0;
}

bool CSchItemIterator::GetItemName(char* buffer, int size) const
{
    if (m_pCurrent == nullptr) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return false;
    }
    const std::string& name = m_pCurrent->GetName();
    return CUtf8Text::CopyOut(buffer, size, name.c_str(), name.size() + 1);
}

bool CSchItemIterator::GetSchTimeSection(
    std::list<CONFIGPACK_STRUCT::_schedule_time_section>& out) const
{
    if (m_pCurrent == nullptr)
        return false;
    out.insert(out.end(), m_pCurrent->GetSections().begin(), m_pCurrent->GetSections().end());
    return true;
}
