/*
 * Looks an item id up in the configuration manager's map once, at construction, and hands out the
 * pointer found.
 */
#include "CCfgItemIterator.h"

#include "CLocalConfigManager.h"
#include "QvAssert.h"

CCfgItemIterator::CCfgItemIterator(unsigned int dwItemID)
{
    CLocalConfigManager* manager = CSingleton<CLocalConfigManager>::GetInstance();
    auto found = manager->m_CfgItemMap.find(dwItemID);
    // An unknown id or a null entry leaves the list empty, so HasNext is false from the start.
    if (found != manager->m_CfgItemMap.end() && found->second)
        m_ItemList.push_back(found->second);
    m_Iter = m_ItemList.begin();
}

CCfgItemIterator::~CCfgItemIterator()
{
}

bool CCfgItemIterator::HasNext() const
{
    return m_Iter != m_ItemList.end();
}

CConfigItemBase* CCfgItemIterator::GetNext()
{
    QV_ASSERT(m_Iter != m_ItemList.end());
    if (m_Iter == m_ItemList.end())
        return nullptr;
    return *m_Iter++;
}
