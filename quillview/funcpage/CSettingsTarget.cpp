#include "CSettingsTarget.h"

#include "CConfigPack.h"
#include "CLocalConfigManager.h"

#include <memory>

bool CSettingsTarget::Save(const CConfigPack& pack, bool writeFile, const CSaveAnswer& answer)
{
    CLocalConfigManager* settings = CLocalConfigManager::GetInstance();
    if (pack.GetBlockBufLen() != 0) {
        const std::unique_ptr<CConfigPack> copy(pack.GetSelfCopy());
        settings->Update(copy.get());
    }
    // Without a write the change reaches the file with the next one: a file that one could
    // not write now would lose it.
    answer.Give(writeFile ? settings->SaveAllConfig() != 0 : settings->UnwritableFiles().isEmpty());
    return true;
}
