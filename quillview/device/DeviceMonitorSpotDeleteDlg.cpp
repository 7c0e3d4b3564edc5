/*
 * Asks for confirmation and then takes one channel out of its area. SetExeParam keeps the channel
 * id and puts the channel's name into the title; slot_Enter uses that id later, so the page has to
 * be set up before OK is pressed. The constructor sets the right the page needs.
 */
#include "DeviceMonitorSpotDeleteDlg.h"

#include "CAreaHelper.h"

#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Tessel.h"

using UiText::Text;

DeviceMonitorSpotDeleteDlg::DeviceMonitorSpotDeleteDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwChannelID(0)
{
    // Registered without a mask, but it changes the area tree.
    SetOpenRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE);
    setMainTitle(Text("IDCS_SURE_TO_REMOVE_MONITOR_POINT"));
    setChildTitle(Text("IDCS_REMOVE_MONITOR_POINT_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(800, 72);
}

bool DeviceMonitorSpotDeleteDlg::SetExeParam(unsigned int channelId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(channelId, param);
    m_dwChannelID = channelId;
    QString name;
    // The lookup fills the name as well as telling whether the channel is in the area tree; the id
    // above is kept in either case.
    if (CAreaHelper::FindInAreaTree(channelId, name))
        setMainTitle(Text("IDCS_SURE_TO_REMOVE_MONITOR_POINT").arg(name));
    return true;
}

void DeviceMonitorSpotDeleteDlg::slot_Enter()
{
    // A channel already out of every area appends nothing: the page goes back.
    Commit("IDCS_REMOVING_MONITOR_POINT", [this](CConfigPack& pack) {
        // Area 0 stands for no area, so this is a removal, not a move.
        TESSEL_ChangeAreaOfChannel(pack, m_dwChannelID, 0);
        return true;
    });
}

void DeviceMonitorSpotDeleteDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pOKBtn->setGeometry(600, 150 + 50, 90, 30);
    m_pCancelBtn->setGeometry(463, 150 + 50, 90, 30);
}
