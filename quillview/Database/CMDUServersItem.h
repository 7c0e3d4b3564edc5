// One row of T_DISPATCH_SERVERS (a transfer server, among them the client's own node) and its
// column mask.
#pragma once

#include "CSqlText.h"
#include "NodeConfigStruct.h"

#include <QString>

template <class Item>
class CTableColumns;

class CMDUServersItem
{
public:
    enum : tuint32
    {
        MASK_NODE_ID = 1,
        MASK_NODE_NAME = 2,
        MASK_USER_PWD = 4,
        MASK_NODE_TYPE = 8,
        MASK_USER_NAME = 16,
        MASK_NODE_IP = 32,
        MASK_NODE_PORT = 64,
        MASK_RESERVED = 128,
        MASK_ALL = 65535,
        MASK_KEY = MASK_NODE_ID,
    };

    CMDUServersItem();

    // NODE_IP becomes empty (the record's address lists are not stored); RESERVED stays.
    CMDUServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_transfer_info& record);
    // Fills a record the caller has zeroed: no addresses, field mask 255.
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_transfer_info& record) const;

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CMDUServersItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const;

    tuint32 m_dwNodeID;
    QString m_strNodeName;
    QString m_strPassword;
    tuint16 m_usNodeType;
    QString m_strUserName;
    QString m_strNodeIP;
    tuint16 m_usNodePort;
    tuint32 m_dwReserved;
    tuint32 m_dwMask;
};
