/*
 * Builds a menu of links from a table and opens the chosen page for the schedule given in
 * SetExeParam. A link sends its command name to slot_CMDIDSel, which looks up the shortcut id and
 * runs it with m_dwItemID.
 */
#include "ScheduleModifyDlg.h"

#include "skin/SkinPictures.h"
#include "CScheduleNames.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/LinkButton.h"

#include <Lexa.h>

namespace {

// The constructor appends one link for each row in this order, and resizeEvent pairs m_Links[i]
// with kLinks[i]; the two must keep the same length and order.
const struct
{
    const char* caption;
    const char* command;
    int y;
} kLinks[] = {
    {"IDCS_CHANGE_SCHEDULE_NAME", "CMDID_CHANGE_SCHEDULE_NAME", 20},
    {"IDCS_CHANGE_SCHEDULE_TIME", "CMDID_CHANGE_SCHEDULE_TIMESECTION", 50},
    {"IDCS_VIEW_CHANGE_OTHER_SCHEDULE", "CMDID_CHANGE_AND_DELETE_SCHEDULE", 140},
};

} // namespace

ScheduleModifyDlg::ScheduleModifyDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_SCHEDULE"), parent), m_dwItemID(0)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_INFO"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_INFO_ILLUSTRATE"));
    m_pDescription->setIcon(SkinPicture::Schedule_Description);
    for (const auto& spec : kLinks) {
        auto* link = new LinkButton(LANGUAGE_SRC_GetResourceString(spec.caption),
                                    QLatin1String(spec.command), m_pContentWidget);
        link->setObjectName(QLatin1String(spec.command));
        link->setLinkLook("menu");
        connect(link, &LinkButton::sig_CMDIDSel, this, &ScheduleModifyDlg::slot_CMDIDSel);
        m_Links << link;
    }
}

bool ScheduleModifyDlg::SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(scheduleId, param);
    m_dwItemID = scheduleId;
    return true;
}

void ScheduleModifyDlg::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    // If the schedule no longer exists, the description keeps its earlier text.
    if (CScheduleNames::Exists(m_dwItemID))
        m_pDescription->setText(CScheduleNames::NameOf(m_dwItemID));
}

void ScheduleModifyDlg::slot_CMDIDSel(const QString& commandName)
{
    CFunPageShortcutManager::CShortcutIterator command(commandName);
    // A command name without a shortcut entry is ignored, so the click does nothing.
    if (!command.HasItem())
        return;
    // The schedule id goes along with each command, the link to the list included.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(command.GetShortcutID(), m_dwItemID,
                                                            _tagFunc_Page_Jump_Param());
}

void ScheduleModifyDlg::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    for (int i = 0; i < m_Links.size(); ++i)
        m_Links[i]->setGeometry(50, kLinks[i].y, 230, 20);
    m_pDescription->setGeometry(300, 40, 300, m_pDescription->boxHeight());
    // The lowest link starts at 140 and is 20 high, so 160 is the least height that shows it
    // whole.
    m_pContentWidget->setMinimumSize(800, 160);
}
