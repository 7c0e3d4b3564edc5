// Creates and destroys the settings items the local configuration manager owns.
#pragma once

#include <map>

class CConfigItemBase;

class CCfgItem_AbstractFactoryBase
{
public:
    virtual ~CCfgItem_AbstractFactoryBase();
    virtual int CreateCfgItems(std::map<unsigned int, CConfigItemBase*>& items) = 0;
    virtual void DestroyCfgItems(std::map<unsigned int, CConfigItemBase*>& items) = 0;
};
