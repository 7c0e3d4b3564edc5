/*
 * Keeps one picture count and passes it between the ini file, an XML element and change records.
 * GetItemInfo and xmlExplain are the two directions of the XML form and share the element name.
 * UpdateData changes the value in memory and sends a notice; SaveTo puts it in the file.
 */
#include "CCfgItem_SnapFrameCount.h"

#include <QDomDocument>
#include <QSettings>

CCfgItem_SnapFrameCount::CCfgItem_SnapFrameCount() : m_dwSnapNum(5)
{
}

CCfgItem_SnapFrameCount::~CCfgItem_SnapFrameCount()
{
}

bool CCfgItem_SnapFrameCount::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendValueElement(doc, "Snap_Frame_Count", QString::number(m_dwSnapNum));
    return true;
}

bool CCfgItem_SnapFrameCount::xmlExplain(_tagSnap_Frame_Num& record, QDomDocument doc)
{
    QString value;
    // Returns before touching the record, so its earlier count stays.
    if (!FindValueElement(doc, "Snap_Frame_Count", value))
        return false;
    // Text that is not a decimal number gives 0, and the result is still true.
    record.dwSnapNum = value.toUInt(nullptr, 10);
    return true;
}

bool CCfgItem_SnapFrameCount::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    // The file's value is held to 1 to 10; the fallback 5 equals the constructor's start value.
    m_dwSnapNum =
        static_cast<tuint32>(ReadIntIn(*settings, QStringLiteral("SNAP_CONFIG/SnapNumber"), 5, 1, 10));
    return true;
}

bool CCfgItem_SnapFrameCount::SaveTo(QSettings& settings)
{
    settings.setValue(QStringLiteral("SNAP_CONFIG/SnapNumber"), m_dwSnapNum);
    return true;
}

bool CCfgItem_SnapFrameCount::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagSnap_Frame_Num>(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SNAP_FRAME_NUM,
                                      [this](const _tagSnap_Frame_Num& record, int) {
                                          // An unchanged count raises no notice.
                                          if (record.dwSnapNum == m_dwSnapNum)
                                              return;
                                          m_dwSnapNum = record.dwSnapNum;
                                          SendModifyNotice("Snap_Frame_Count");
                                      });
    return true;
}
