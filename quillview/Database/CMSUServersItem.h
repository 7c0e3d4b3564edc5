// One row of T_STORAGE_SERVERS (a storage server) and its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CMSUServersItem
{
public:
    enum : tuint32
    {
        MASK_STROAGE_ID = 1,
        MASK_STROAGE_NAME = 2,
        MASK_USER_PWD = 4,
        MASK_PB_DISP_SERV_ID = 8,
        MASK_AUTHENTICATION_NODE_ID = 16,
        MASK_ALL = 255,
        MASK_KEY = MASK_STROAGE_ID,
    };

    CMSUServersItem();

    CMSUServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_storage_info& record);
    // Fills a record the caller has zeroed: no addresses, port 0, field mask 255.
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_storage_info& record) const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CMSUServersItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwStorageID;
    QString m_strName;
    QString m_strPassword;
    tuint32 m_dwPbDispServID;
    tuint32 m_dwAuthNodeID;
    tuint32 m_dwMask;
};
