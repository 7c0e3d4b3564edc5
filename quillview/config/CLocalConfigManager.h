// Owns the settings items by item id and drives them all, always in ascending id order.
// Called on the user-interface thread; an Update from another thread is handed to it.
#pragma once

#include "CSingleton.h"
#include "Observer.h"

#include <QStringList>

#include <map>

class CConfigItemBase;
class CConfigPack;
class CCfgItem_AbstractFactoryBase;
class QDomDocument;

class CLocalConfigManager : public CSingleton<CLocalConfigManager>
{
    friend class CSingleton<CLocalConfigManager>;
    friend class CCfgItemIterator;

public:
    ~CLocalConfigManager() override;

    // Creates the items through the factory (kept, not owned). -1 for a null factory.
    int Initial(CCfgItem_AbstractFactoryBase* pFactory);
    void Quit();
    void Ready() {}
    void UnReady() {}

    int LoadConfig();
    int LoadUserDataConfig();
    // 1 when every file was written; 0 when one could not be (the items keep their values),
    // with the files that were not written in unwritten when it is given.
    int SaveAllConfig(QStringList* unwritten = nullptr);
    // The files a save of all items could not write now, judged by writing each file again
    // as it stands: no value in a file changes, and the items' values reach it only with a
    // save of all items.
    QStringList UnwritableFiles() const;
    int SetUserID(unsigned int dwUserID);
    // Applies the pack to every item; neither copies nor frees it. On a thread other than the
    // user-interface thread a copy is applied there instead, when its event loop next runs.
    int Update(CConfigPack* pPack);

    int AddObserver(CSyncObserver<QDomDocument&>* pObserver);
    void DeleteObserver(CSyncObserver<QDomDocument&>* pObserver);

private:
    CLocalConfigManager();
    void ApplyPack(const CConfigPack& pack);

    std::map<unsigned int, CConfigItemBase*> m_CfgItemMap;
    CCfgItem_AbstractFactoryBase* m_pFactory;
};
