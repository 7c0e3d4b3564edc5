/*
 * Keeps the alarm preview values in memory and moves them between ini keys, XML elements and the
 * records of a config pack. Load replaces the constructor's values with those of the ini file, and
 * UpdateData overwrites them with a received record. SaveTo and GetItemInfo write out whatever the
 * fields hold at that moment. The fields are read and written here without a lock.
 */
#include "CCfgItem_AlarmPreviewSet.h"

#include <QDomDocument>
#include <QSettings>

#include <limits>

// These values hold until Load gets settings to read. They are not the fallbacks Load passes:
// popping up is 1 here but falls back to 0 there, and the monitor is 0 here but falls back to -1.
CCfgItem_AlarmPreviewSet::CCfgItem_AlarmPreviewSet()
    : m_byAutoPopPreview(1), m_byAutoFullScreen(0), m_nFullScreenMonitor(0),
      m_nImageDefaultCount(4), m_nDelayTime(5)
{
}

CCfgItem_AlarmPreviewSet::~CCfgItem_AlarmPreviewSet()
{
}

bool CCfgItem_AlarmPreviewSet::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendTextElement(doc, "AutoPopPreview", QString::number(m_byAutoPopPreview));
    AppendTextElement(doc, "AutoFullScreen", QString::number(m_byAutoFullScreen));
    AppendTextElement(doc, "FullScreenMonitor", QString::number(m_nFullScreenMonitor));
    AppendTextElement(doc, "ImageDefaultCount", QString::number(m_nImageDefaultCount));
    AppendTextElement(doc, "DelayTime", QString::number(m_nDelayTime));
    return true;
}

bool CCfgItem_AlarmPreviewSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    m_byAutoPopPreview = static_cast<tint8>(
        ReadIntOf(*settings, QStringLiteral("AlarmPreviewSet/AutoPopPreview"), 0, {0, 1}));
    m_byAutoFullScreen = static_cast<tint8>(
        ReadIntOf(*settings, QStringLiteral("AlarmPreviewSet/AutoFullScreen"), 0, {0, 1}));
    m_nFullScreenMonitor = ReadIntIn(*settings, QStringLiteral("AlarmPreviewSet/FullScreenMonitor"),
                                     -1, -1, std::numeric_limits<int>::max());
    // The grids the alarm preview can build.
    m_nImageDefaultCount = ReadIntOf(*settings, QStringLiteral("AlarmPreviewSet/ImageDefaultCount"),
                                     4, {1, 4, 9, 16});
    // The 5 applies only when the key is missing; text that is no number becomes 0 through toInt.
    m_nDelayTime = settings->value(QStringLiteral("AlarmPreviewSet/DelayTime"), 5).toInt();
    return true;
}

bool CCfgItem_AlarmPreviewSet::SaveTo(QSettings& settings)
{
    settings.setValue(QStringLiteral("AlarmPreviewSet/AutoPopPreview"),
                       static_cast<int>(m_byAutoPopPreview));
    settings.setValue(QStringLiteral("AlarmPreviewSet/AutoFullScreen"),
                       static_cast<int>(m_byAutoFullScreen));
    settings.setValue(QStringLiteral("AlarmPreviewSet/FullScreenMonitor"), m_nFullScreenMonitor);
    settings.setValue(QStringLiteral("AlarmPreviewSet/ImageDefaultCount"), m_nImageDefaultCount);
    settings.setValue(QStringLiteral("AlarmPreviewSet/DelayTime"), m_nDelayTime);
    return true;
}

bool CCfgItem_AlarmPreviewSet::UpdateData(const CConfigPack& pack)
{
    // The operation passed with a record is ignored: an add, a modify and a delete would all
    // overwrite the fields. With several records in a pack, the last one handled decides the
    // values.
    ForEachRecord<_tagAlarm_Preview_Param>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_PREVIEW_PARAM,
        [this](const _tagAlarm_Preview_Param& record, int) {
            // A record equal to the current values ends here, so sending the same settings again
            // causes no notice.
            if (record.nAutoPopPreview == m_byAutoPopPreview &&
                record.nAutoFullScreen == m_byAutoFullScreen &&
                record.nFullScreenMonitor == m_nFullScreenMonitor &&
                record.nImageDefaultCount == m_nImageDefaultCount &&
                record.nDelayTime == m_nDelayTime)
                return;
            m_byAutoPopPreview = static_cast<tint8>(record.nAutoPopPreview);
            m_byAutoFullScreen = static_cast<tint8>(record.nAutoFullScreen);
            m_nFullScreenMonitor = record.nFullScreenMonitor;
            m_nImageDefaultCount = record.nImageDefaultCount;
            m_nDelayTime = record.nDelayTime;
            // Sent after all five fields are set, so a receiver that reads the item back gets the
            // new values together. Each record that changes something sends its own notice.
            SendModifyNotice("Alarm_Preview_Param");
        });
    return true;
}
