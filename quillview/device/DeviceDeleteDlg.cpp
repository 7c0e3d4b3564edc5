/*
 * Asks for confirmation and deletes the devices whose ids a jump hands over. SetExeParam copies
 * the ids and puts the device names into the title; slot_Enter packs the deletions into one commit
 * and keeps the ids in m_SavingIds until the result arrives. slot_saved receives that result
 * through the event loop and passes the ids on only if the save succeeded.
 */
#include "DeviceDeleteDlg.h"

#include "CDeviceLookup.h"
#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "ConfigPackStruct.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QDomDocument>
#include <QResizeEvent>

#include <cstring>
#include <list>

using UiText::Text;

namespace {

const unsigned int kManualTriggerItem = 268;
const unsigned int kManualTriggerBlock = 0x2000E;

} // namespace

DeviceDeleteDlg::DeviceDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, true)
{
    setMainTitle(Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QString()));
    setChildTitle(Text("IDCS_DELETE_ENCODE_DEVICE_ILLUSTRATE"));
    // Queued, so that even a result emitted while Commit is still running reaches slot_saved after
    // slot_Enter has filled m_SavingIds.
    connect(this, &CFuncPageWorkLayerWidget::SaveResult, this, &DeviceDeleteDlg::slot_saved,
            Qt::QueuedConnection);
}

bool DeviceDeleteDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(nodeId, param);
    // Cleared before the early return, so a replayed jump leaves no ids and slot_Enter then acts
    // like Cancel.
    m_DeleteIds.clear();
    // Only a fresh jump carries the list's address; a replay's is stale.
    if (param.dwReplay != 0 || param.dwCallerValue == 0)
        return true;
    const QList<unsigned int>* selected =
        reinterpret_cast<const QList<unsigned int>*>(param.dwCallerValue);
    // Copied, so the page does not depend on the caller's list once the jump is over.
    m_DeleteIds = *selected;
    setTitleNames();
    return true;
}

// Joins the names with semicolons until the title would get too wide, counting 20 pixels for each
// character of the whole formatted title. At a width of 850 there is room for 800 pixels, so 40
// characters fit and 41 do not.
void DeviceDeleteDlg::setTitleNames()
{
    const QString format = Text("IDCS_DELETE_ENCODE_DEVICE_S");
    QString names;
    for (unsigned int id : m_DeleteIds) {
        COneNodeIterator it(id);
        CLocalNode* node = it.GetNode();
        if (!node)
            continue; // gone between the selection and the jump
        const QString name = CDeviceLookup::Name(node);
        if (!names.isEmpty() && !name.isEmpty())
            names += QLatin1Char(';');
        // Taken after the separator is added, so a cut title reads like "A;......"; if the first
        // name is already too long, only the dots remain.
        const QString before = names;
        names += name;
        if (20 * format.arg(names).size() > width() - 50) {
            names = before + QStringLiteral("......");
            break;
        }
    }
    setMainTitle(format.arg(names));
}

void DeviceDeleteDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pOKBtn->setGeometry(605, 57, 90, 30);
    m_pCancelBtn->setGeometry(455, 57, 90, 30);
    // 87 is the lower edge of the buttons, 57 + 30.
    m_pBodyWidget->setMinimumSize(800, 87);
}

void DeviceDeleteDlg::slot_Enter()
{
    if (m_DeleteIds.isEmpty()) {
        slot_Cancel();
        return;
    }
    // Devices gone already append nothing: back to the list as Cancel does.
    const bool saving = Commit("IDCS_DELETING_DEVICE_INFO", [this](CConfigPack& pack) {
        // All deletions share one pack, so a single result answers for the whole selection.
        for (unsigned int id : m_DeleteIds)
            TESSEL_DelDev(pack, id);
        return true;
    });
    // Kept apart from m_DeleteIds because another jump may replace that list before the result
    // arrives. Without a running save it is emptied, so no old ids wait for a later result.
    m_SavingIds = saving ? m_DeleteIds : QList<unsigned int>();
}

void DeviceDeleteDlg::slot_saved(unsigned long, long stored)
{
    // The ids are taken out and the member is cleared whatever the result, so a further result
    // finds nothing to work on.
    const QList<unsigned int> ids = m_SavingIds;
    m_SavingIds.clear();
    if (stored == 1)
        ClearManualTriggerInfo(ids);
}

void DeviceDeleteDlg::ClearManualTriggerInfo(const QList<unsigned int>& ids)
{
    CCfgItemIterator items(kManualTriggerItem);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    if (!item) {
        DEBUG_ABNORMAL("the manual trigger setting is missing\n");
        return;
    }
    QDomDocument doc;
    unsigned long long current = 0;
    if (item->GetItemInfo(doc)) {
        const QDomNodeList found = doc.elementsByTagName(QStringLiteral("device_id"));
        if (!found.isEmpty())
            current = found.at(0).nodeValue().toULongLong();
    }
    if (current == 0)
        return;
    for (unsigned int id : ids) {
        if (id != current)
            continue;
        _tagAlarm_Manual_Trigger_Param reset;
        std::memset(&reset, 0, sizeof(reset));
        reset.nAlarmOutIndex = -1;
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_tagAlarm_Manual_Trigger_Param>{reset}, kManualTriggerBlock,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
        CSingleton<CLocalConfigManager>::GetInstance()->Update(&pack);
    }
}
