// Settings item 263: per device, the stream number the live view's stream choice must not go
// below (0 = no restriction). The device auto-report reads it on a device SDK thread, so the
// table is guarded by a lock.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

#include "CLock.h"

#include <map>
#include <utility>

class CCfgItem_CHStreamSet : public CConfigItemBase
{
public:
    // The entry of one device, copied at construction.
    class CIterator
    {
    public:
        explicit CIterator(unsigned int dwDeviceID);
        virtual ~CIterator();
        CIterator(const CIterator&) = delete;
        CIterator& operator=(const CIterator&) = delete;

        bool HasNext() const;
        // Device id and stream number.
        std::pair<tuint32, tint32> GetNext();

    private:
        std::map<tuint32, tint32> m_StreamMap;
        std::map<tuint32, tint32>::const_iterator m_Iter;
    };

    CCfgItem_CHStreamSet();
    ~CCfgItem_CHStreamSet() override;

    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

private:
    std::map<tuint32, tint32> m_StreamMap;
    mutable CLock m_TableLock;
};
