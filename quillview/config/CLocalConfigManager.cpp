/*
 * Runs loading, saving, user switching, pack updates and observer registration over one map of
 * settings items, which the factory fills in Initial and destroys in Quit. Calls made before
 * Initial find an empty map and do nothing, so Initial comes first; observers attach just to the
 * items present at that moment. Saving groups the items by ini file, so those sharing a file write
 * through one settings object. The map has no lock, which is why Update moves work from other
 * threads to the application's thread.
 */
#include "CLocalConfigManager.h"

#include "CAppHelper.h"
#include "CCfgItem_AbstractFactoryBase.h"
#include "CConfigItemBase.h"
#include "CConfigPack.h"
#include "CDebugLog.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QSettings>
#include <QThread>

#include <map>
#include <memory>

CLocalConfigManager::CLocalConfigManager() : m_pFactory(nullptr)
{
}

CLocalConfigManager::~CLocalConfigManager()
{
    // Drops the raw pointers without deleting the items; destroying them is left to the factory,
    // so Quit has to run first.
    m_CfgItemMap.clear();
}

int CLocalConfigManager::Initial(CCfgItem_AbstractFactoryBase* pFactory)
{
    // Stored before the null check, so after a failed Initial the member is null and Quit does
    // nothing.
    m_pFactory = pFactory;
    if (!pFactory)
        return -1;
    pFactory->CreateCfgItems(m_CfgItemMap);
    return 0;
}

void CLocalConfigManager::Quit()
{
    if (m_pFactory)
        m_pFactory->DestroyCfgItems(m_CfgItemMap);
}

int CLocalConfigManager::LoadConfig()
{
    for (auto& entry : m_CfgItemMap)
        entry.second->Load();
    return 1;
}

int CLocalConfigManager::LoadUserDataConfig()
{
    for (auto& entry : m_CfgItemMap)
        entry.second->LoadUserData();
    return 1;
}

int CLocalConfigManager::SaveAllConfig(QStringList* unwritten)
{
    // Items sharing an ini file set their groups in one settings object, written once.
    std::map<QString, std::unique_ptr<QSettings>> files;
    for (auto& entry : m_CfgItemMap) {
        CConfigItemBase* item = entry.second;
        // A path seen for the first time gets a null entry here. It stays in the map when no item
        // can open the file, so the second loop counts that file as unwritten.
        std::unique_ptr<QSettings>& settings = files[item->GetCfgFile()];
        if (!settings)
            settings = item->OpenSettings();
        if (settings)
            item->SaveTo(*settings);
    }
    int written = 1;
    // The loop goes on after a failure, so the remaining files are still closed and each failing
    // path is listed once.
    for (auto& file : files)
        if (!file.second || !CConfigItemBase::CloseSettings(file.second)) {
            written = 0;
            if (unwritten)
                unwritten->append(file.first);
        }
    return written;
}

QStringList CLocalConfigManager::UnwritableFiles() const
{
    // Items sharing a file are judged once, as SaveAllConfig writes it once.
    QStringList judged;
    QStringList files;
    for (const auto& entry : m_CfgItemMap) {
        const QString file = entry.second->GetCfgFile();
        if (judged.contains(file))
            continue;
        judged.append(file);
        // Opened as the save opens it, so that the values written again read as they were.
        const std::unique_ptr<QSettings> settings = entry.second->OpenSettings();
        if (settings && CAppHelper::RewriteSettingsOwnerOnly(*settings))
            continue;
        DEBUG_ABNORMAL(
            QStringLiteral("settings file refuses writes: %1\n").arg(file).toUtf8().constData());
        files.append(file);
    }
    return files;
}

int CLocalConfigManager::SetUserID(unsigned int dwUserID)
{
    for (auto& entry : m_CfgItemMap)
        entry.second->SetUserID(dwUserID);
    return 1;
}

int CLocalConfigManager::Update(CConfigPack* pPack)
{
    if (!pPack)
        return 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The items are used without locks on the user-interface thread.
        if (pPack->GetBlockBufLen() == 0)
            return 0;
        // The caller may free its pack as soon as Update returns, before the queued call runs, so
        // the lambda shares ownership of a copy, which is freed with the lambda.
        std::shared_ptr<CConfigPack> copy(pPack->GetSelfCopy());
        QMetaObject::invokeMethod(
            app,
            [copy]() {
                // The manager may be gone by the time the event loop gets here.
                if (CSingleton<CLocalConfigManager>::HasInstance())
                    CSingleton<CLocalConfigManager>::GetInstance()->ApplyPack(*copy);
            },
            Qt::QueuedConnection);
        return 0;
    }
    ApplyPack(*pPack);
    return 0;
}

void CLocalConfigManager::ApplyPack(const CConfigPack& pack)
{
    for (auto& entry : m_CfgItemMap)
        entry.second->UpdateData(pack);
}

int CLocalConfigManager::AddObserver(CSyncObserver<QDomDocument&>* pObserver)
{
    if (!pObserver)
        return 1;
    for (auto& entry : m_CfgItemMap)
        entry.second->GetObservable()->AddObserver(pObserver);
    return 1;
}

void CLocalConfigManager::DeleteObserver(CSyncObserver<QDomDocument&>* pObserver)
{
    if (!pObserver)
        return;
    for (auto& entry : m_CfgItemMap)
        entry.second->GetObservable()->DeleteObserver(pObserver);
}
