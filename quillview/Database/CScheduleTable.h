// The three node-schedule tables; SetTableName chooses one by data item id.
#pragma once

#include "CScheduleColBinding.h"
#include "CScheduleItem.h"
#include "CTableBase.h"

#include <QString>

class CScheduleTable : public CTableBase
{
public:
    explicit CScheduleTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    // 771 T_RECORD_SCHEDULE_INFO, 1537 T_MOTION_SCHEDULE_INFO, 1538 T_SENSOR_SCHEDULE_INFO;
    // any other id keeps the name. An empty name afterwards is logged, and every statement
    // then fails.
    void SetTableName(int dataItemId);
    const QString& GetTableName() const { return m_strTableName; }

    int QueryRecord(const CScheduleItem& filter, std::list<CScheduleItem>& rows);
    // The select of the filter's rows.
    CSqlText SelectText(const CScheduleItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CScheduleItem& filter, Each each)
    {
        return ReadRows<CScheduleColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CScheduleItem& filter);
    bool ModifyRecord(const CScheduleItem& key, const CScheduleItem& item);
    // Inserts the node and schedule of item; key plays no part.
    bool AddRecord(const CScheduleItem& key, const CScheduleItem& item);
    bool AddRecord(std::list<CScheduleItem>& items);

private:
    QString QuotedName() const;

    QString m_strTableName;
};
