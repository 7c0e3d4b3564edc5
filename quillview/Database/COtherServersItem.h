// One row of T_OTHER_SERVERS (an alarm, e-map or other server) and its column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class COtherServersItem
{
public:
    enum : tuint32
    {
        MASK_SERVERS_ID = 1,
        MASK_SERVERS_NAME = 2,
        MASK_USER_PWD = 4,
        MASK_NODE_TYPE = 8,
        MASK_AUTHENTICATION_SERVER_ID = 16,
        MASK_RESERVED = 32,
        MASK_ALL = 255,
        MASK_KEY = MASK_SERVERS_ID,
    };
    static const tuint16 NODE_TYPE_ALARM_SERVER = 11;

    COtherServersItem();

    // RESERVED stays as it was.
    COtherServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record);
    // Fills a record the caller has zeroed: no addresses, port 0, field mask 255.
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_other_server_info& record) const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<COtherServersItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwServerID;
    QString m_strName;
    QString m_strPassword;
    tuint16 m_usNodeType;
    tuint32 m_dwAuthServerID;
    tuint32 m_dwReserved;
    tuint32 m_dwMask;
};
