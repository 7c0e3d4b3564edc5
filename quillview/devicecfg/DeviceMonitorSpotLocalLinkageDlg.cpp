/*
 * Edits two kinds of alarm rule for a channel, both for the one alarm type given at construction:
 * the channel to preview and whether audio is triggered. SetExeParam reads the existing rules
 * through FirstTarget and keeps them as the stored state, while the button and the check box
 * change the chosen state. On saving, slot_Enter hands both states to FillRules, which puts just
 * the differences into a config pack for CommitToDatabase. A preview id of 0 stands for no rule
 * throughout.
 */
#include "DeviceMonitorSpotLocalLinkageDlg.h"

#include "CChannelRequest.h"
#include "device/MonitorspotRecordResBox.h"
#include "funcpage/PageTitleStyle.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CAlarmTriggerIterator.h"
#include "CConfigPack.h"
#include "Tessel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

using UiText::Text;

namespace {

// Adds the delete of every rule of that kind the channel holds; true when there was one.
bool DeleteRules(CConfigPack& pack, unsigned int channel, ULMO_ALARM_TYPE alarmType,
                 ZORM_DEFINE::ALARM_TRIGGER_TYPE kind)
{
    bool any = false;
    CAlarmTriggerIterator rules(channel, alarmType, kind);
    // The delete stands left of the ||, so it runs for every rule. With any on the left, the first
    // success would short-circuit the rest and leave those rules in place.
    while (CTriggerNode* rule = rules.GetNext())
        any = TESSEL_DelAlarmTrigger(pack, rule->GetAlarmGroupID()) || any;
    return any;
}

} // namespace

// The alarm type, the titles and the positions all come from the creator, so one class can serve
// several pages. The body stays hidden until SetExeParam has read the rules of a channel.
DeviceMonitorSpotLocalLinkageDlg::DeviceMonitorSpotLocalLinkageDlg(QWidget* parent, ULMO_ALARM_TYPE alarmType,
                                                                   const Layout& layout)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_AlarmType(alarmType), m_Layout(layout), m_dwChosenPreview(0),
      m_dwStoredPreview(0), m_bStoredAudio(false)
{
    initWidget();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text(m_Layout.title));
    setChildTitle(Text(m_Layout.childTitle));
    connect(m_pBigScreen, &QPushButton::clicked, this, &DeviceMonitorSpotLocalLinkageDlg::slot_bigPageClicked);
    m_pBodyWidget->hide();
}

// Creates the widgets without placing them; resizeEvent gives them their geometry from m_Layout.
void DeviceMonitorSpotLocalLinkageDlg::initWidget()
{
    m_pHeading = new QluLabel(Text("IDCS_DEVC_SYSTEM_LOCAL_LINKAGE"), m_pBodyWidget);
    m_pHeading->setObjectName(QStringLiteral("linkageHeading"));
    m_pRule = new QLabel(m_pBodyWidget);
    m_pRule->setObjectName(QStringLiteral("linkageRule"));
    PageTitleStyle::SectionRule(m_pRule);
    m_pAudio = new QluCheckBox(Text("IDCS_DEVC_TRIGGER_AUDIO"), m_pBodyWidget);
    m_pAudio->setObjectName(QStringLiteral("audioBox"));
    m_pBigScreen = new QluPushButton(Text("IDCS_DEVC_TRIGGER_BIG_SCREEN"), m_pBodyWidget);
    m_pBigScreen->setObjectName(QStringLiteral("bigScreenButton"));
    m_pCurrent = new QluLabel(Text("IDCS_DEVC_CURRENT_TRIGGER_CHANNEL_NULL"), m_pBodyWidget);
    m_pCurrent->setObjectName(QStringLiteral("currentChannelLabel"));
}

// Clears the stored and the chosen state together, so that nothing from the previous channel
// counts as a difference on the next save.
void DeviceMonitorSpotLocalLinkageDlg::ResetParamer()
{
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_pAudio->setChecked(false);
    m_dwChosenPreview = 0;
    m_dwStoredPreview = 0;
    m_bStoredAudio = false;
}

// Reads the target of the first rule of a kind. The result 0 is ambiguous: it means no rule, or a
// rule without a target, as the audio rules created here are. Callers that need to tell them apart
// pass found.
unsigned int DeviceMonitorSpotLocalLinkageDlg::FirstTarget(unsigned int channel, ULMO_ALARM_TYPE alarmType,
                                                           ZORM_DEFINE::ALARM_TRIGGER_TYPE kind, bool* found)
{
    CAlarmTriggerIterator rules(channel, alarmType, kind);
    CTriggerNode* rule = rules.GetNext();
    if (found)
        *found = rule != nullptr;
    return rule ? rule->GetTriggerNodeID() : 0;
}

bool DeviceMonitorSpotLocalLinkageDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    bool channel = false;
    const QString name = CChannelRequest::FullName(node, 128, true, &channel);
    // The title takes the name just for a channel node; for other nodes it is left as it was.
    if (channel)
        setMainTitle(Text(m_Layout.title).arg(name));
    m_pBodyWidget->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    if (m_dwDeviceNodeID == 0) {
        // The channel went from the tree before the page opened.
        CheckNodeExists();
        return true;
    }
    m_dwChosenPreview = FirstTarget(m_dwChannelNodeID, m_AlarmType, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW);
    // The same value goes into both members, so an unchanged page adds no preview rule to the
    // pack.
    m_dwStoredPreview = m_dwChosenPreview;
    SetCurTriggerInfo(m_dwChosenPreview);
    // The returned target is of no use for audio, whose rules are created with target 0; what
    // counts is whether a rule exists.
    FirstTarget(m_dwChannelNodeID, m_AlarmType, ZORM_DEFINE::ALARM_TRIGGER_AUDIO, &m_bStoredAudio);
    m_pAudio->setChecked(m_bStoredAudio);
    StartPreview();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotLocalLinkageDlg::SetCurTriggerInfo(unsigned int nodeId)
{
    bool exists = false;
    const QString name = CChannelRequest::FullName(nodeId, 256, false, &exists);
    // An id with no node behind it, such as 0 for no choice, gives the text for "none".
    m_pCurrent->setText(exists ? Text("IDCS_CURRENT_TRIGGER_CHANNEL") + name
                               : Text("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"));
}

// Changes the choice on the page alone; the rule follows when slot_Enter saves.
void DeviceMonitorSpotLocalLinkageDlg::SetChosenPreview(unsigned int node)
{
    m_dwChosenPreview = node;
    SetCurTriggerInfo(node);
}

void DeviceMonitorSpotLocalLinkageDlg::slot_bigPageClicked()
{
    DEVICE::MonitorspotRecordResBox box(DEVICE::MonitorspotRecordResBox::BIG_SCREEN_MODE, this);
    box.setObjectName(QStringLiteral("channelChooser"));
    QList<unsigned int> ids;
    // The chooser opens on the current choice or, if there is none, on the page's own channel.
    ids.append(m_dwChosenPreview != 0 ? m_dwChosenPreview : m_dwChannelNodeID);
    box.SetRecordChIDList(ids);
    // Leaving the chooser without accepting keeps the earlier choice. Accepting an empty selection
    // sets 0, which removes the preview rule on the next save. If several ids come back, the first
    // one is used.
    if (box.exec() == 1) {
        QList<unsigned int> chosen;
        box.GetRecordChIDList(chosen);
        m_dwChosenPreview = chosen.isEmpty() ? 0 : chosen.first();
    }
    SetCurTriggerInfo(m_dwChosenPreview);
}

// Adds what differs between the stored and the chosen state to the pack and returns whether
// anything was added. It works on its arguments alone and reads no member of the page.
bool DeviceMonitorSpotLocalLinkageDlg::FillRules(CConfigPack& pack, unsigned int channel, ULMO_ALARM_TYPE alarmType,
                                                 unsigned int storedPreview, unsigned int chosenPreview,
                                                 bool storedAudio, bool audio)
{
    bool changed = false;
    // A changed target is a delete plus a create. From 12 to 30, the channel's preview rules go
    // and one for 30 is added; from 12 to 0 they just go; from 0 to 30 there is nothing to delete.
    if (chosenPreview != storedPreview) {
        changed = DeleteRules(pack, channel, alarmType, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW) || changed;
        if (chosenPreview != 0)
            changed = TESSEL_CreateAlarmTrigger(pack, channel, static_cast<unsigned char>(alarmType),
                                                ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, chosenPreview, 0) ||
                      changed;
    }
    if (audio != storedAudio) {
        if (audio) {
            // The create call stands before || changed, so it runs even when the preview part has
            // already set changed. Audio needs no target, hence the 0.
            changed = TESSEL_CreateAlarmTrigger(pack, channel, static_cast<unsigned char>(alarmType),
                                                ZORM_DEFINE::ALARM_TRIGGER_AUDIO, 0, 0) ||
                      changed;
        } else {
            changed = DeleteRules(pack, channel, alarmType, ZORM_DEFINE::ALARM_TRIGGER_AUDIO) || changed;
        }
    }
    return changed;
}

void DeviceMonitorSpotLocalLinkageDlg::slot_Enter()
{
    // The first callback fills the pack and returns true whether or not anything differed. The
    // second leaves the page in the same way as Cancel.
    CommitToDatabase(
        [this](CConfigPack& pack) {
            FillRules(pack, m_dwChannelNodeID, m_AlarmType, m_dwStoredPreview, m_dwChosenPreview,
                      m_bStoredAudio, m_pAudio->isChecked());
            m_dwStoredPreview = m_dwChosenPreview;
            return true;
        },
        [this] { slot_Cancel(); });
}

void DeviceMonitorSpotLocalLinkageDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    // The body sits in a scroll area: the rows end short of the page's right edge.
    const int width = event->size().width() - 60;
    // The heading's width depends on the translated text, so it is measured here and the rule
    // starts where the heading ends. With the heading at x 20 and a text 180 wide, the rule starts
    // at 210.
    const int w = m_pHeading->fontMetrics().horizontalAdvance(m_pHeading->text());
    m_pHeading->setGeometry(m_Layout.heading.x(), m_Layout.heading.y(), w + 10, m_Layout.headingHeight);
    m_pRule->setGeometry(m_Layout.heading.x() + w + 10, m_Layout.ruleY, 500, 1);
    // The box takes the space up to the right edge, but at least 200. A page 1000 wide gives 940;
    // with the box at x 40, 900 remain.
    m_pAudio->setGeometry(m_Layout.audio.x(), m_Layout.audio.y(), std::max(200, width - m_Layout.audio.x()), 30);
    m_pBigScreen->setGeometry(m_Layout.bigScreen.x(), m_Layout.bigScreen.y(), 145, 32);
    // The button is 145 wide, so the label starts 10 to the right of it.
    const int labelX = m_Layout.bigScreen.x() + 155;
    m_pCurrent->setGeometry(labelX, m_Layout.bigScreen.y(), std::max(200, width - labelX), 30);
    m_pOKBtn->setGeometry(m_Layout.ok.x(), m_Layout.ok.y(), 90, 32);
    m_pCancelBtn->setGeometry(m_Layout.cancel.x(), m_Layout.cancel.y(), 90, 32);
}
