// Placeholder until the system settings subsystem lands: the pending configuration import
// request and the import itself. The request (element "resumeCfg" under "sysConfig" in
// "FuncPaneCfg.xml") carries the flag, the file and the user name, never a password, and the
// file is kept readable by its owner only. The import of an export file comes with that
// subsystem: until then every import reports failure and the request stays.
#pragma once

#include "CSingleton.h"

#include <QString>

struct _IMPORT_INFO_
{
    int nFlag = 0;
    QString strPath;
    QString strUserName;
};

class CExImportDataManager : public CSingleton<CExImportDataManager>
{
public:
    enum
    {
        IMPORT_SUCCESS = 271,
        IMPORT_FAIL = 272,
    };

    // True when a request is pending (flag set, path not empty).
    bool GetResumeCfg(_IMPORT_INFO_& info);
    // Writes the record as the request; an empty record clears it.
    bool WriteResumeCfg(const _IMPORT_INFO_& info);
    int ImportData(const QString& path);
    QString GetResultMsgByErrorCode(int code);

    static QString RequestFilePath();
};
