/*
 * Holds the proportion and title format numbers and moves them between the ini file, configuration
 * packs and XML. Load fills both from the VIDEO_PARAMETER group, SaveTo writes them back under the
 * same keys, and UpdateData takes them from pack records. GetItemInfo and xmlExplain are a pair:
 * the element names written by one must match those sought by the other.
 */
#include "CCfgItem_VideoParam.h"

#include <QDomDocument>
#include <QSettings>

// The same defaults that Load falls back to, so an item that was never loaded behaves like one
// with an empty file.
CCfgItem_VideoParam::CCfgItem_VideoParam() : m_nDisplayProportion(3), m_nTitleFormat(1)
{
}

CCfgItem_VideoParam::~CCfgItem_VideoParam()
{
}

bool CCfgItem_VideoParam::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendValueElement(doc, "Video_Display_Proportion", QString::number(m_nDisplayProportion));
    AppendValueElement(doc, "Video_Display_Title_Format", QString::number(m_nTitleFormat));
    return true;
}

// The field of a missing element keeps what the caller put there; text that is no unsigned number
// gives 0.
bool CCfgItem_VideoParam::xmlExplain(_tagVideo_Display_Param& record, QDomDocument doc)
{
    bool all = true;
    QString value;
    if (FindValueElement(doc, "Video_Display_Proportion", value))
        record.nDisplayProportion = static_cast<tint32>(value.toUInt(nullptr, 10));
    else
        all = false;
    if (FindValueElement(doc, "Video_Display_Title_Format", value))
        record.nTitleFormat = static_cast<tint32>(value.toUInt(nullptr, 10));
    else
        all = false;
    return all;
}

bool CCfgItem_VideoParam::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    // 3 fills the cell, 4 keeps the picture's proportion.
    m_nDisplayProportion =
        ReadIntOf(*settings, QStringLiteral("VIDEO_PARAMETER/Video_Display_Proportion"), 3, {3, 4});
    // Any 32-bit integer is accepted here; the default 1 covers a missing or unparsable entry.
    m_nTitleFormat = ReadInt(*settings, QStringLiteral("VIDEO_PARAMETER/Video_Display_Title_Format"),
                             1, [](int) { return true; });
    return true;
}

bool CCfgItem_VideoParam::SaveTo(QSettings& settings)
{
    settings.setValue(QStringLiteral("VIDEO_PARAMETER/Video_Display_Proportion"),
                       m_nDisplayProportion);
    settings.setValue(QStringLiteral("VIDEO_PARAMETER/Video_Display_Title_Format"),
                       m_nTitleFormat);
    return true;
}

bool CCfgItem_VideoParam::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagVideo_Display_Param>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_VIDEO_DISPLAY_PARAM,
        [this](const _tagVideo_Display_Param& record, int) {
            // An unchanged record ends here, so observers get no notice for it.
            if (record.nDisplayProportion == m_nDisplayProportion &&
                record.nTitleFormat == m_nTitleFormat)
                return;
            // Both fields are set before the notice goes out, so an observer that asks the item
            // sees the new pair.
            m_nDisplayProportion = record.nDisplayProportion;
            m_nTitleFormat = record.nTitleFormat;
            SendModifyNotice("Video_Display_Param");
        });
    return true;
}
