// The alarm trigger rules (item 1539) as the database keeps them: the seven stored fields of
// each rule, in the order the rules arrived. Every call takes the store's lock; any thread.
#pragma once

#include "DatabaseRecords.h"

#include <mutex>
#include <vector>

class CConfigPack;

class CTriggerStore
{
public:
    static CTriggerStore& Instance();

    void SetNodeType(unsigned int nodeType);
    void Clear();
    // An add appends each rule; a delete removes every rule equal to it in all stored fields;
    // a modify, which names a rule by all its fields, changes nothing (as in the database).
    void Apply(const CConfigPack& pack);
    void AppendAll(CConfigPack& pack) const;

    // The rule as the database stores it: ids in 32 bits, reserved bytes zero.
    static CONFIGPACK_STRUCT::_alarm_trigger_info Stored(
        const CONFIGPACK_STRUCT::_alarm_trigger_info& rule);

private:
    CTriggerStore() : m_dwNodeType(0) {}

    mutable std::mutex m_Lock;
    std::vector<CONFIGPACK_STRUCT::_alarm_trigger_info> m_Rules;
    unsigned int m_dwNodeType;
};
