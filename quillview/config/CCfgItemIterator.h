// The settings item registered under one item id, if any. Does not own the item.
#pragma once

#include <list>

class CConfigItemBase;

class CCfgItemIterator
{
public:
    explicit CCfgItemIterator(unsigned int dwItemID);
    virtual ~CCfgItemIterator();
    CCfgItemIterator(const CCfgItemIterator&) = delete;
    CCfgItemIterator& operator=(const CCfgItemIterator&) = delete;

    bool HasNext() const;
    CConfigItemBase* GetNext();

private:
    std::list<CConfigItemBase*> m_ItemList;
    std::list<CConfigItemBase*>::iterator m_Iter;
};
