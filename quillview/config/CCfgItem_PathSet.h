// Settings item 266: the backup, recording and snapshot folders.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_PathSet : public CConfigItemBase
{
public:
    CCfgItem_PathSet();
    ~CCfgItem_PathSet() override;

    // Elements "Backup_Path", "Record_Path", "Capture_Path" carrying node values.
    bool GetItemInfo(QDomDocument& doc) const override;
    // A missing, relative or too long folder gives the default under the home folder.
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

    // Fills the record from a GetItemInfo document; false when an element is missing (the
    // present ones are still read). Folders too long for their field are cut.
    static bool xmlExplain(_tagPath_Info& record, QDomDocument doc);
    // The snapshot folder used when none is configured: "Pictures" in the home folder,
    // ending in "/".
    static QString DefaultCaptureFolder();
    // The recording (download) folder used when none is configured: "Movies" in the home
    // folder, ending in "/".
    static QString DefaultRecordFolder();

private:
    _tagPath_Info m_PathInfo;
};
