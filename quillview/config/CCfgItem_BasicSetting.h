// Settings item 262: the client's basic settings document, kept whole in the ini file.
#pragma once

#include "CConfigItemBase.h"

#include <QDomDocument>

class CCfgItem_BasicSetting : public CConfigItemBase
{
public:
    CCfgItem_BasicSetting();
    ~CCfgItem_BasicSetting() override;

    // A shared copy of the loaded document, or a newly built default one.
    bool GetItemInfo(QDomDocument& doc) const override;
    // Returns false in every case; a stored text that does not parse leaves no document.
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    // The item takes no block.
    bool UpdateData(const CConfigPack& pack) override;

    static QDomDocument CreateDefaultDocument();

private:
    QDomDocument m_BasicDoc;
};
