/*
 * Holds a single number of days and carries it between the ini file, an XML document and incoming
 * change records. Load bounds the value read from the file; UpdateData changes the one in memory
 * and announces it, and the file follows when SaveTo runs.
 */
#include "CCfgItem_LogMaintainInfo.h"

#include <QDomDocument>
#include <QSettings>

CCfgItem_LogMaintainInfo::CCfgItem_LogMaintainInfo() : m_nLogLiveDays(7)
{
}

CCfgItem_LogMaintainInfo::~CCfgItem_LogMaintainInfo()
{
}

bool CCfgItem_LogMaintainInfo::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendTextElement(doc, "LogLiveDays", QString::number(m_nLogLiveDays));
    return true;
}

bool CCfgItem_LogMaintainInfo::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    // At least a day, at most ten years.
    m_nLogLiveDays =
        ReadIntIn(*settings, QStringLiteral("LOG_MAINTAIN_CONFIG/LogLiveDays"), 7, 1, 3650);
    return true;
}

bool CCfgItem_LogMaintainInfo::SaveTo(QSettings& settings)
{
    // Group and key together must spell the path that Load reads.
    settings.beginGroup(QStringLiteral("LOG_MAINTAIN_CONFIG"));
    settings.setValue(QStringLiteral("LogLiveDays"), QString::number(m_nLogLiveDays));
    settings.endGroup();
    return true;
}

bool CCfgItem_LogMaintainInfo::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagLocal_Log_Maintian_Param>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_LOCAL_LOG_MAINTAIN,
        [this](const _tagLocal_Log_Maintian_Param& record, int) {
            // A record repeating the current value ends here, so it raises no notice.
            if (record.nLogLiveDays == m_nLogLiveDays)
                return;
            m_nLogLiveDays = record.nLogLiveDays;
            SendModifyNotice("Local_Log_Maintian_Param");
        });
    return true;
}
