// The configuration export file and the pending import.
//
// File: a 56-byte header (u64 56, u64 format version 2, u64 total length = file size, the
// identify text in 32 NUL-padded bytes), then one serialised configuration pack holding, in
// this order, item 257 (the application's ini file), 260 ("AppBasicCfg.ini"), 262
// ("NodeIDValue.dat"), each byte for byte, and 258: a nested pack with the node tree,
// schedules, alarm triggers and users as the database stores them (so the users' password
// hashes and the devices' passwords as the database keeps them). Exported files are owner-only.
//
// CheckFile bounds every size before it is used: the header, the pack header, each block head
// and payload and the nested pack; a body that runs past its end gives 268 and nothing past it
// is read. ImportData checks the whole file first, writes the three files to temporary files
// beside their targets, clears and fills the database in one transaction and only after it
// committed moves the files into place: a failure changes nothing and gives 277 (files) or 279
// (database).
//
// The pending request (element "resumeCfg" under "sysConfig" in "FuncPaneCfg.xml") carries
// the flag, the file and the user name, never a password.
//
// One object per operation, on the caller's thread; the import runs at start-up before the
// database manager starts its worker.
#pragma once

#include "CConfigPack.h"

#include <QByteArray>
#include <QString>

class QWidget;

struct _IMPORT_INFO_
{
    int nFlag = 0;
    QString strPath;
    QString strUserName;
};

class CExImportDataManager
{
public:
    enum RESULT
    {
        HEADER_UNREADABLE = -1,
        FILE_PATH_NULL = 256,
        FILE_NOT_EXIST = 257,
        FILE_NAME_NULL = 259,
        FILE_TYPE_ERROR = 261,
        OPEN_FILE_FAILED = 267,
        FILE_ILLEGALITY = 268,
        FILE_LENGTH_ILLEGALITY = 269,
        IMPORT_SUCCESS = 271,
        VERSION_UNKNOWN = 273,
        BODY_UNREADABLE = 274,
        EXPORT_SUCCESS = 275,
        ALLOCATION_BUFF_FAIL = 276,
        IMPORT_SYSTEM_FILE_FAIL = 277,
        IMPORT_SYSTEM_DB_FAIL = 279,
        IMPORT_SYSTEM_EMAP_DB_FAIL = 280,
        IMPORT_EMAP_FILE_FAIL = 281,
        UNEXIMPORT = 282,
    };

    enum ITEM
    {
        ITEM_APP_INI = 257,
        ITEM_DATABASE = 258,
        ITEM_BASIC_CFG = 260,
        ITEM_NODE_ID_VALUE = 262,
    };

    static const int HEADER_LEN = 56;
    static const int FORMAT_VERSION = 2;
    static const char* const IDENTIFY_TEXT;

    CExImportDataManager() = default;
    CExImportDataManager(const CExImportDataManager&) = delete;
    CExImportDataManager& operator=(const CExImportDataManager&) = delete;

    // 275 when written; 267 when the target or the application's ini cannot be opened or
    // written (no file is left at path then); 276 for a configuration too large for the format.
    int ExportData(const QString& path);
    // 271 and the body loaded into this object, or the failure's code.
    int CheckFile(const QString& path);
    // CheckFile, then the restore: 271, 277 or 279, or CheckFile's code.
    int ImportData(const QString& path);

    // True when a request is pending (flag set, path not empty).
    bool GetResumeCfg(_IMPORT_INFO_& info);
    // Writes the record as the request; an empty record clears it.
    bool WriteResumeCfg(const _IMPORT_INFO_& info);

    // The text of a result, empty for a code without one.
    static QString GetResultMsgByErrorCode(int code);
    // A warning box with the result's text; nothing for a code without one.
    static void ShowResultMessage(int code, QWidget* parent = nullptr);

    static QString RequestFilePath();
    // The files the export carries: item id and path in the application directory.
    static QString SourceFilePath(int itemId);

    // The loaded body (after a CheckFile that gave 271).
    const CConfigPack& Body() const { return m_Body; }
    // The first block's payload of the item in the loaded body; false when there is none.
    bool Payload(int itemId, QByteArray& payload) const;

private:

    CConfigPack m_Body;
};
