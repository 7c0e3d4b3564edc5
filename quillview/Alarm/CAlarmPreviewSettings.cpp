/*
 * Moves the alarm preview values between a struct and the local configuration. Read takes them
 * from the item's XML document and replaces just those it can parse, so callers fill the struct
 * with defaults first. Write packs the struct with Fill and passes the pack to
 * CLocalConfigManager, while CellCount limits the stored count to what a grid can hold.
 */
#include "CAlarmPreviewSettings.h"

#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "config/CLocalConfigManager.h"

#include "CConfigPack.h"
#include "ConfigPackItemID.h"

#include <QDomDocument>

#include <algorithm>
#include <list>

namespace {

// The first element of that name anywhere in the document counts. A missing element yields empty
// text, which toInt rejects just as it rejects "4x", and the fallback is returned.
int Value(const QDomDocument& doc, const char* name, int fallback)
{
    bool ok = false;
    const int value =
        doc.elementsByTagName(QString::fromLatin1(name)).item(0).toElement().text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

bool CAlarmPreviewSettings::Read(_tagAlarm_Preview_Param& param)
{
    CCfgItemIterator items(ITEM_ID);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    QDomDocument doc;
    if (item == nullptr || !item->GetItemInfo(doc))
        return false;
    param.nAutoPopPreview = Value(doc, "AutoPopPreview", param.nAutoPopPreview);
    param.nAutoFullScreen = Value(doc, "AutoFullScreen", param.nAutoFullScreen);
    param.nFullScreenMonitor = Value(doc, "FullScreenMonitor", param.nFullScreenMonitor);
    param.nImageDefaultCount = Value(doc, "ImageDefaultCount", param.nImageDefaultCount);
    param.nDelayTime = Value(doc, "DelayTime", param.nDelayTime);
    return true;
}

int CAlarmPreviewSettings::ClampCellCount(int count)
{
    // A stored 0 becomes 1 and 40 becomes 25.
    return std::min(std::max(count, 1), MAX_CELLS);
}

int CAlarmPreviewSettings::CellCount()
{
    _tagAlarm_Preview_Param param = {0, 0, -1, 4, 5};
    // The answer can be ignored: on failure param keeps the values set above.
    Read(param);
    return ClampCellCount(param.nImageDefaultCount);
}

void CAlarmPreviewSettings::Fill(CConfigPack& pack, const _tagAlarm_Preview_Param& param)
{
    pack.AddListItemInfo(std::list<_tagAlarm_Preview_Param>{param},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_PREVIEW_PARAM, CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
}

void CAlarmPreviewSettings::Write(const _tagAlarm_Preview_Param& param)
{
    CConfigPack pack;
    Fill(pack, param);
    CLocalConfigManager::GetInstance()->Update(&pack);
}
