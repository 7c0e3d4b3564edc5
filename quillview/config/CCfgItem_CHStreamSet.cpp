/*
 * Keeps a table from device id to stream number, stored in the ini file as two packed arrays that
 * pair up by index. Load and UpdateData fill the table, and SaveTo writes it out. Readers go
 * through CIterator, which finds the registered item and copies one device's entry, so they walk a
 * private copy without holding the lock. Each access to the shared table takes m_TableLock.
 */
#include "CCfgItem_CHStreamSet.h"

#include "CCfgItemIterator.h"
#include "CCfgLE32Array.h"
#include "CMySingleLock.h"

#include <QSettings>

#include <algorithm>
#include <vector>

CCfgItem_CHStreamSet::CIterator::CIterator(unsigned int dwDeviceID)
{
    CCfgItemIterator it(263);
    if (it.HasNext()) {
        // An item of another type under this id gives null here, and the iterator then stays
        // empty, as it does when no item is registered.
        CCfgItem_CHStreamSet* pCHStreamCfgItem = dynamic_cast<CCfgItem_CHStreamSet*>(it.GetNext());
        QV_ASSERT(nullptr != pCHStreamCfgItem);
        if (pCHStreamCfgItem) {
            CMySingleLock guard(&pCHStreamCfgItem->m_TableLock);
            auto found = pCHStreamCfgItem->m_StreamMap.find(dwDeviceID);
            if (found != pCHStreamCfgItem->m_StreamMap.end())
                m_StreamMap.insert(*found);
        }
    }
    // Must follow the insert: begin() of the still empty map equals end() and would not move to
    // the new entry.
    m_Iter = m_StreamMap.begin();
}

CCfgItem_CHStreamSet::CIterator::~CIterator()
{
}

bool CCfgItem_CHStreamSet::CIterator::HasNext() const
{
    return m_Iter != m_StreamMap.end();
}

std::pair<tuint32, tint32> CCfgItem_CHStreamSet::CIterator::GetNext()
{
    QV_ASSERT(HasNext());
    if (!HasNext())
        return std::make_pair(0u, 0);
    return *m_Iter++;
}

CCfgItem_CHStreamSet::CCfgItem_CHStreamSet()
{
}

CCfgItem_CHStreamSet::~CCfgItem_CHStreamSet()
{
}

bool CCfgItem_CHStreamSet::GetItemInfo(QDomDocument&) const
{
    return false;
}

bool CCfgItem_CHStreamSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    settings->beginGroup(QStringLiteral("CH_STREAM_INFO"));
    const tuint32 count = settings->value(QStringLiteral("ItemNumber"), 0).toUInt();
    if (count > 0) {
        const std::vector<tuint32> states = CCfgLE32Array::Unpack(
            settings->value(QStringLiteral("SubItemState"), QByteArray("0")).toByteArray());
        const std::vector<tuint32> ids = CCfgLE32Array::Unpack(
            settings->value(QStringLiteral("SubItemID"), QByteArray("0")).toByteArray());
        // Only entries present in both arrays are taken.
        size_t usable = std::min<size_t>(count, std::min(states.size(), ids.size()));
        // With an ItemNumber of 5 and arrays of 4 and 3 entries, usable is 3 and the shortfall is
        // logged. With an ItemNumber of 2 and longer arrays, only the first 2 pairs are read and
        // nothing is logged.
        if (usable < count)
            LogIniSkip(QStringLiteral("CH_STREAM_INFO: ItemNumber %1 but %2 complete entries; "
                                      "the rest skipped")
                           .arg(count)
                           .arg(usable));
        CMySingleLock guard(&m_TableLock);
        for (size_t i = 0; i < usable; ++i) {
            // Streams 1 to 3, or 0 for no restriction.
            tint32 stream = static_cast<tint32>(states[i]);
            // The file holds unsigned numbers, so a stored 4294967295 arrives here as -1 and is
            // caught by the lower bound.
            if (stream < 0 || stream > 3) {
                LogIniSkip(QStringLiteral("CH_STREAM_INFO: stream %1 of device %2 outside 0 to 3; "
                                          "0 taken instead")
                               .arg(stream)
                               .arg(ids[i]));
                stream = 0;
            }
            // insert keeps an entry that is already there, so of two pairs with the same device id
            // the first one counts.
            m_StreamMap.insert(std::make_pair(ids[i], stream));
        }
    }
    settings->endGroup();
    return true;
}

bool CCfgItem_CHStreamSet::SaveTo(QSettings& settings)
{
    // The table is copied under the lock and written after its release, so a reader on another
    // thread does not wait for the settings calls. Filling both arrays in one loop keeps index i
    // on the same device in each.
    std::vector<tuint32> states;
    std::vector<tuint32> ids;
    {
        CMySingleLock guard(&m_TableLock);
        for (const auto& entry : m_StreamMap) {
            ids.push_back(entry.first);
            states.push_back(static_cast<tuint32>(entry.second));
        }
    }
    settings.beginGroup(QStringLiteral("CH_STREAM_INFO"));
    settings.setValue(QStringLiteral("ItemNumber"), static_cast<tuint32>(ids.size()));
    // With an empty table the arrays are not written; the ItemNumber of 0 makes Load skip whatever
    // arrays the file still holds.
    if (!ids.empty()) {
        settings.setValue(QStringLiteral("SubItemState"), CCfgLE32Array::Pack(states));
        settings.setValue(QStringLiteral("SubItemID"), CCfgLE32Array::Pack(ids));
    }
    settings.endGroup();
    return true;
}

bool CCfgItem_CHStreamSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagDevice_Stream_Info>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_STREAM_INFO,
        [this](const _tagDevice_Stream_Info& record, int operation) {
            // The lock is taken per record, so a reader can see the table between two records of
            // the same pack.
            CMySingleLock guard(&m_TableLock);
            switch (operation) {
            case CONFIGPACK_STRUCT::OPERATOR_ADD:
            case CONFIGPACK_STRUCT::OPERATOR_MODIFY:
                // Add and modify do the same: either creates a missing entry and overwrites an
                // existing one.
                m_StreamMap[record.dwDeviceID] = record.nStream;
                break;
            case CONFIGPACK_STRUCT::OPERATOR_DELETE:
                m_StreamMap.erase(record.dwDeviceID);
                break;
            default:
                QV_ASSERT(0);
                break;
            }
        });
    return true;
}
