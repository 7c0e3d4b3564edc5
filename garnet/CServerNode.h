// What the three server kinds share over their records: the modification mask, two tables of
// eight addresses with their count, the port, name and password.
#pragma once

#include "CLocalNode.h"
#include "NodeText.h"

#include <cstring>

namespace ServerRecord
{

// Mask bit 2 carries the password; a transfer server's user name goes with it.
template <typename Record>
inline void CopySecret(Record& to, const Record& from)
{
    // Copies the whole field, bytes after the terminator included. Both sides have the same type,
    // so the sizes agree.
    std::memcpy(to.password, from.password, sizeof(to.password));
}

// Overload resolution prefers this plain function to the template for transfer records, so
// ModifyNode can use one call for all record types.
inline void CopySecret(CONFIGPACK_STRUCT::_ncfg_transfer_info& to,
                       const CONFIGPACK_STRUCT::_ncfg_transfer_info& from)
{
    std::memcpy(to.userName, from.userName, sizeof(to.userName));
    std::memcpy(to.password, from.password, sizeof(to.password));
}

// The count byte keeps what the writer gave (readers clamp it); only 0..255 fits it.
inline tuint8 CountByte(int count)
{
    // -3 becomes 0 and 300 becomes 255; a bare cast would wrap 300 to 44.
    return static_cast<tuint8>(count < 0 ? 0 : (count > 255 ? 255 : count));
}

inline void FillTable(CONFIGPACK_STRUCT::NCFG_SERVER_ADDRESS_TABLE& table, const char** texts,
                      int count)
{
    // The table is passed by reference, so sizeof covers all its entries. Clearing first removes
    // addresses left from a longer earlier list, and null texts leave the table empty.
    std::memset(table, 0, sizeof(table));
    if (texts == nullptr)
        return;
    // Both limits matter: a count of 10 copies only eight texts, while the stored count byte says
    // 10. A negative count copies none.
    for (int i = 0; i < count && i < CONFIGPACK_STRUCT::NCFG_SERVER_ADDRESS_NUM; ++i)
        NodeText::CopyIn(table[i], texts[i]);
}

} // namespace ServerRecord

// Record must have the nodeID, fieldMask, name, password, address and port members used below.
// Derived classes supply the node type and CreateSameNode.
template <typename Record>
class CServerNode : public CLocalNode
{
public:
    bool ModifyNode(const void* record) override
    {
        if (record == nullptr)
            return false;
        const Record& from = *static_cast<const Record*>(record);
        // Tested for equality, not bit by bit: the full mask replaces the entire record, including
        // fields that no single bit below covers. The node id in the base is not changed by it.
        if (from.fieldMask == CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL) {
            m_Info = from;
            return true;
        }
        if (from.fieldMask & CONFIGPACK_STRUCT::NCFG_SERVER_MASK_NAME)
            std::memcpy(m_Info.name, from.name, sizeof(m_Info.name));
        // One bit moves both tables, their count and the port together, so the count stays in step
        // with the tables.
        if (from.fieldMask & CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ADDRESS) {
            std::memcpy(m_Info.addressList, from.addressList, sizeof(m_Info.addressList));
            std::memcpy(m_Info.addressList2, from.addressList2, sizeof(m_Info.addressList2));
            m_Info.addressCount = from.addressCount;
            m_Info.port = from.port;
        }
        if (from.fieldMask & CONFIGPACK_STRUCT::NCFG_SERVER_MASK_PASSWORD)
            ServerRecord::CopySecret(m_Info, from);
        // A mask that reaches this point with none of the three bits set changes nothing and still
        // gives true.
        return true;
    }

    bool SetServerIPPort(const char** addressList, const char** addressList2, int count,
                         tuint16 port) override
    {
        m_Info.addressCount = ServerRecord::CountByte(count);
        ServerRecord::FillTable(m_Info.addressList, addressList, count);
        ServerRecord::FillTable(m_Info.addressList2, addressList2, count);
        m_Info.port = port;
        return true;
    }

    bool SetNodePassword(const char* password) override
    {
        NodeText::CopyIn(m_Info.password, password);
        return true;
    }

    bool SetNodeName(const char* name) override
    {
        NodeText::CopyIn(m_Info.name, name);
        return true;
    }

    // Points into the node, so the caller must keep its reference for as long as it reads the
    // record.
    const void* GetNodeInfo() const override { return &m_Info; }
    tuint32 GetNodeInfoLen() const override { return sizeof(m_Info); }

    bool GetConnectIP(char* address, int len, char* address2, int len2) const override
    {
        // Only the first entry of each table is given out. The first buffer decides the result; a
        // second one that cannot be filled is not reported.
        if (!NodeText::CopyOut(address, len, m_Info.addressList[0]))
            return false;
        if (address2 != nullptr)
            NodeText::CopyOut(address2, len2, m_Info.addressList2[0]);
        return true;
    }

    bool GetPort(tuint16& port) const override
    {
        port = m_Info.port;
        return true;
    }

    bool GetNodeName(char* buffer, int len) const override
    {
        return NodeText::CopyOut(buffer, len, m_Info.name);
    }

    bool GetPassword(char* buffer, int len) const override
    {
        return NodeText::CopyOut(buffer, len, m_Info.password);
    }

protected:
    // The type is a separate argument because a derived kind may fix it as a constant or read it
    // from its record.
    CServerNode(const Record& info, tuint32 nodeType)
        : CLocalNode(static_cast<tuint32>(info.nodeID), nodeType), m_Info(info)
    {
    }

    // Protected so that derived kinds can build their copies from it and reach fields that only
    // their record has.
    Record m_Info;
};
