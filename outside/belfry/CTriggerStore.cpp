#include "CTriggerStore.h"

#include "CConfigPack.h"
#include "ConfigPackItemID.h"

#include <algorithm>
#include <cstring>
#include <list>

using namespace CONFIGPACK_STRUCT;

namespace {

const unsigned int TRIGGER_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER;

bool Same(const _alarm_trigger_info& a, const _alarm_trigger_info& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

CTriggerStore& CTriggerStore::Instance()
{
    static CTriggerStore store;
    return store;
}

void CTriggerStore::SetNodeType(unsigned int nodeType)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_dwNodeType = nodeType;
}

void CTriggerStore::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Rules.clear();
    m_dwNodeType = 0;
}

_alarm_trigger_info CTriggerStore::Stored(const _alarm_trigger_info& rule)
{
    _alarm_trigger_info stored;
    std::memset(&stored, 0, sizeof(stored));
    stored.indexID = static_cast<tuint32>(rule.indexID);
    stored.aduNodeID = static_cast<tuint32>(rule.aduNodeID);
    stored.nodeID = static_cast<tuint32>(rule.nodeID);
    stored.alarmType = rule.alarmType;
    stored.triggerType = rule.triggerType;
    stored.triggerInfo1 = static_cast<tuint32>(rule.triggerInfo1);
    stored.triggerInfo2 = static_cast<tuint32>(rule.triggerInfo2);
    return stored;
}

void CTriggerStore::Apply(const CConfigPack& pack)
{
    CBlockInfoIterator blocks(pack, static_cast<int>(TRIGGER_ITEM));
    std::lock_guard<std::mutex> guard(m_Lock);
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        const tuint16 operation = block.GetItemHead().operatorType;
        while (const _alarm_trigger_info* rule = block.GetNext<_alarm_trigger_info>()) {
            const _alarm_trigger_info stored = Stored(*rule);
            if (operation == OPERATOR_ADD) {
                m_Rules.push_back(stored);
            } else if (operation == OPERATOR_DELETE) {
                m_Rules.erase(std::remove_if(m_Rules.begin(), m_Rules.end(),
                                             [&](const _alarm_trigger_info& r) {
                                                 return Same(r, stored);
                                             }),
                              m_Rules.end());
            }
        }
    }
}

void CTriggerStore::AppendAll(CConfigPack& pack) const
{
    std::list<_alarm_trigger_info> rules;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        rules.assign(m_Rules.begin(), m_Rules.end());
    }
    pack.AddListItemInfo(rules, TRIGGER_ITEM, OPERATOR_ADD, 0);
}
