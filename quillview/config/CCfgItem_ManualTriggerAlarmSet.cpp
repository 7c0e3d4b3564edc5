/*
 * Keeps the choice of one device alarm output, with its name and on/off flag, and converts it
 * between four forms: members, ini keys, XML elements and change records. GetItemInfo writes the
 * document that the static xmlExplain turns back into a record, so their element names must match;
 * Load and SaveTo share their keys in the same way. UpdateData replaces the members and sends a
 * notice, without writing the file.
 */
#include "CCfgItem_ManualTriggerAlarmSet.h"

#include "CFieldText.h"

#include <QDomDocument>
#include <QSettings>

#include <cstring>
#include <limits>

namespace {

const char* const GROUP = "ALARM_MANUAL_TRIGGER";

} // namespace

CCfgItem_ManualTriggerAlarmSet::CCfgItem_ManualTriggerAlarmSet()
    : m_dwDeviceID(0), m_nAlarmOutIndex(-1), m_byEnable(0)
{
    // Zero bytes make the name an empty string until Load or a record fills it.
    std::memset(m_szAlarmName, 0, sizeof(m_szAlarmName));
}

CCfgItem_ManualTriggerAlarmSet::~CCfgItem_ManualTriggerAlarmSet()
{
}

bool CCfgItem_ManualTriggerAlarmSet::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendValueElement(doc, "device_id", QString::number(m_dwDeviceID));
    AppendValueElement(doc, "alarm_out_index", QString::number(m_nAlarmOutIndex));
    AppendValueElement(doc, "alarm_name", CFieldText::Read(m_szAlarmName));
    AppendValueElement(doc, "alarm_enable", QString::number(m_byEnable));
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    settings->beginGroup(QLatin1String(GROUP));
    m_dwDeviceID = settings->value(QStringLiteral("device_id"), 0).toUInt();
    // The lower bound is -1 and not 0, so that a stored "no output chosen" is kept.
    m_nAlarmOutIndex = ReadIntIn(*settings, QStringLiteral("alarm_out_index"), -1, -1,
                                 std::numeric_limits<int>::max());
    // The flag is limited to 0 and 1, with 0 (off) as the fallback.
    m_byEnable = static_cast<tint8>(ReadIntOf(*settings, QStringLiteral("alarm_enable"), 0, {0, 1}));
    CFieldText::Write(m_szAlarmName, settings->value(QStringLiteral("alarm_name")).toString());
    settings->endGroup();
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::SaveTo(QSettings& settings)
{
    settings.beginGroup(QLatin1String(GROUP));
    settings.setValue(QStringLiteral("device_id"), m_dwDeviceID);
    settings.setValue(QStringLiteral("alarm_out_index"), m_nAlarmOutIndex);
    settings.setValue(QStringLiteral("alarm_enable"), static_cast<int>(m_byEnable));
    settings.setValue(QStringLiteral("alarm_name"), CFieldText::Read(m_szAlarmName));
    settings.endGroup();
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagAlarm_Manual_Trigger_Param>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_MANUAL_TRIGGER,
        [this](const _tagAlarm_Manual_Trigger_Param& record, int) {
            // All four fields must match for the record to be passed over. One difference is
            // enough for the whole record to be taken, followed by a single notice.
            if (record.dwDeviceID == static_cast<tuint64>(m_dwDeviceID) &&
                record.nAlarmOutIndex == m_nAlarmOutIndex && record.nEnable == m_byEnable &&
                CFieldText::Equal(record.szAlarmName, m_szAlarmName))
                return;
            m_dwDeviceID = static_cast<tuint32>(record.dwDeviceID);
            m_nAlarmOutIndex = record.nAlarmOutIndex;
            m_byEnable = static_cast<tint8>(record.nEnable);
            CFieldText::Copy(m_szAlarmName, record.szAlarmName);
            SendModifyNotice("Alarm_Manual_Trigger_Param");
        });
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::xmlExplain(_tagAlarm_Manual_Trigger_Param& record, QDomDocument doc)
{
    // Starts true and can only drop to false, so one missing element decides the result while the
    // later ones are still looked up.
    bool all = true;
    QString value;
    if (FindValueElement(doc, "device_id", value))
        record.dwDeviceID = value.toULongLong();
    else
        all = false;
    if (FindValueElement(doc, "alarm_out_index", value))
        record.nAlarmOutIndex = value.toInt();
    else
        all = false;
    if (FindValueElement(doc, "alarm_name", value))
        CFieldText::Write(record.szAlarmName, value);
    else
        all = false;
    if (FindValueElement(doc, "alarm_enable", value))
        record.nEnable = value.toInt();
    else
        all = false;
    return all;
}
