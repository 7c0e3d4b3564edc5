/*
 * Each constructor copies shared pointers out of the store once, so walking the snapshot takes no
 * lock. The cursor moves forward only, and there is no rewind.
 */
#include "CUserIterator.h"

#include "CUserStore.h"

CUserIterator::CUserIterator() : m_Nodes(CUserStore::Instance().All()), m_Cursor(0) {}

CUserIterator::CUserIterator(unsigned int userID)
    : m_Nodes(CUserStore::Instance().ByID(userID)), m_Cursor(0)
{
}

CUserIterator::CUserIterator(const char* name)
    : m_Nodes(CUserStore::Instance().ByName(name)), m_Cursor(0)
{
}

CUserIterator::~CUserIterator() {}

bool CUserIterator::HasUser() const
{
    return m_Cursor < m_Nodes.size();
}

CUserNode* CUserIterator::GetNext()
{
    return m_Cursor < m_Nodes.size() ? m_Nodes[m_Cursor++].get() : nullptr;
}
