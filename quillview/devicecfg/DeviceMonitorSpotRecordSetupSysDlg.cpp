/*
 * Sets which stream of a channel the system itself records and by which schedule, working on the
 * local node and the database instead of asking the device. SetExeParam reads the current schedule
 * and streams from the node and shows the body at once, with no reply to wait for. Choices stay in
 * m_dwChosenSchedule and the stream list until SaveSysRecordConfig packs them for
 * CommitToDatabase. m_dwStoredSchedule keeps the schedule as loaded, so that only a real change is
 * packed.
 */
#include "DeviceMonitorSpotRecordSetupSysDlg.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "scheme/ScheduleSelectLocalDlg.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Tessel.h"
#include "funcpage/PageTitleStyle.h"

#include <QFontMetrics>
#include <QSignalBlocker>

using UiText::Text;

namespace {

const int kStreamInfoBytes = 64;

} // namespace

DeviceMonitorSpotRecordSetupSysDlg::DeviceMonitorSpotRecordSetupSysDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pHeading(nullptr), m_dwChosenSchedule(0), m_dwStoredSchedule(0)
{
    initWidget();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_SET_MP_RECORD_SYS_S"));
    setChildTitle(Text("IDCS_SET_MP_RECORD_SYS"));
    connect(m_pSchedule, &QluPushButton::clicked, this, &DeviceMonitorSpotRecordSetupSysDlg::slot_scheduleClicked);
    connect(m_pStream, QOverload<int>::of(&QluComboBox::currentIndexChanged), this,
            &DeviceMonitorSpotRecordSetupSysDlg::slot_changeStream);
    m_pBodyWidget->hide();
    adjustPosition();
}

void DeviceMonitorSpotRecordSetupSysDlg::initWidget()
{
    m_pHeading = new QluLabel(Text("IDCS_DEVC_SYSTEM_LOCAL_RECORD"), m_pBodyWidget);
    m_pHeadingBar = new QLabel(m_pBodyWidget);
    PageTitleStyle::SectionRule(m_pHeadingBar);
    m_pStreamLabel = new QluLabel(Text("IDCS_DEVC_RECORD_STREAM"), m_pBodyWidget);
    m_pStream = new QluComboBox(m_pBodyWidget);
    m_pStream->setObjectName(QStringLiteral("recordStream"));
    m_pSchedule = new QluPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_pBodyWidget);
    m_pSchedule->setObjectName(QStringLiteral("recordSchedule"));
}

// Leaves m_dwStoredSchedule alone; SetExeParam zeroes that one itself before it reads the node.
void DeviceMonitorSpotRecordSetupSysDlg::ResetParamer()
{
    m_dwChosenSchedule = 0;
    m_dwChannelNodeID = 0;
}

bool DeviceMonitorSpotRecordSetupSysDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    SetChannelTitle("IDCS_SET_MP_RECORD_SYS_S", node);
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwStoredSchedule = 0;
    {
        // The block limits how long the iterator and the node taken from it are in use. If the
        // node is missing or is no channel, both schedule ids remain 0 and SetSysStream leaves the
        // list empty.
        COneNodeIterator nodes(node);
        CLocalNode* channel = nodes.GetNode();
        if (channel && CTypeCheck::IsChannel_s(channel->GetNodeType())) {
            tuint32 schedule = 0;
            m_dwStoredSchedule = channel->GetRecordSchedule(schedule) ? schedule : 0;
            m_dwChosenSchedule = m_dwStoredSchedule;
        }
        SetSysStream(channel);
    }
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotRecordSetupSysDlg::SetSysStream(CLocalNode* channel)
{
    // Filling the list changes its current index, which would otherwise run slot_changeStream and
    // could raise its bandwidth question while the page is merely loading.
    const QSignalBlocker blocker(m_pStream);
    m_pStream->clear();
    if (!channel || !CTypeCheck::IsChannel_s(channel->GetNodeType()))
        return;
    const int count = channel->GetChStreamCount();
    // One stream is the sub stream; with more, the first is the main stream.
    const int first = count >= 2 ? ZORM_DEFINE::ULMO_STREAM_MAIN : ZORM_DEFINE::ULMO_STREAM_SUB;
    for (int i = 0; i < count; ++i) {
        // One byte longer than the size passed on and filled with zeros, so a text that uses all
        // 64 bytes still ends in a zero.
        char info[kStreamInfoBytes + 1] = {};
        channel->GetChStreamInfo(i, info, kStreamInfoBytes);
        QString text = QString::fromUtf8(info);
        if (text.contains(QLatin1String("MAINSTREAM")))
            text = Text("IDCS_MAIN_STREAM_TIP");
        if (text.contains(QLatin1String("SUBSTREAM")))
            text = Text("IDCS_SUB_STREAM_TIP");
        // The item data is the stream type, which the save reads back. A single stream is stored
        // as the sub stream, while with two the data is the main stream's value and that value
        // plus 1; this relies on the types being numbered in stream order.
        m_pStream->addItem(text, first + i);
    }
    const int current = m_pStream->findData(static_cast<int>(channel->GetRecordStream()));
    // If the node's recording stream is not in the list, the first entry is selected, and a save
    // then stores that entry. Without streams nothing is selected and the save leaves the stream
    // out.
    m_pStream->setCurrentIndex(current >= 0 ? current : (count > 0 ? 0 : -1));
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_changeStream(int index)
{
    // Recording the main stream of a two-stream channel may fail for lack of bandwidth.
    if (m_pStream->count() == 2 && index == 0)
        Vyre_MessageBox::Question(Text("IDCS_PROMPT_RECODE_STREAM_MAY_FAILED"));
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_scheduleClicked()
{
    ScheduleSelectLocalDlg picker(m_dwChosenSchedule, nullptr);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The picker can also be accepted with a wish for a new schedule. The page for that is opened
    // then, and the schedule chosen so far stays.
    if (picker.m_iCreateSchedule == 1) {
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(CREATE_SCHEDULE_CMD, 0, _tagFunc_Page_Jump_Param());
        return;
    }
    // Held in memory only; the database sees it when the operator saves.
    m_dwChosenSchedule = picker.m_dwScheduleID;
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_Enter()
{
    SaveSysRecordConfig();
}

void DeviceMonitorSpotRecordSetupSysDlg::SaveSysRecordConfig()
{
    // Without a channel there is nothing to write to, so the page is left just as with Cancel.
    if (m_dwChannelNodeID == 0) {
        slot_Cancel();
        return;
    }
    CommitToDatabase(
        [this](CConfigPack& pack) {
            // With 5 stored and 5 chosen nothing is packed for the schedule; with 5 stored and 0
            // chosen the 0 is applied.
            if (m_dwChosenSchedule != m_dwStoredSchedule)
                TESSEL_ApplyRecSchedule(pack, m_dwChannelNodeID, m_dwChosenSchedule);
            // Sent also when unchanged: the stored stream is made what the page shows.
            if (m_pStream->currentIndex() >= 0 && m_pStream->currentData().toInt() >= 0)
                TESSEL_SetRecStream(pack, m_dwChannelNodeID,
                                    static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(
                                        m_pStream->currentData().toInt()));
            return true;
        },
        [this] { slot_Cancel(); });
}

void DeviceMonitorSpotRecordSetupSysDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pHeading)
        return;
    // Positions follow the width of the translated texts: the stream list starts at 465 + w2,
    // exactly where its label ends (455 + w2 + 10).
    const int w1 = m_pHeading->fontMetrics().horizontalAdvance(m_pHeading->text());
    const int w2 = m_pStreamLabel->fontMetrics().horizontalAdvance(m_pStreamLabel->text());
    m_pHeading->setGeometry(425, 10, w1 + 10, 30);
    m_pHeadingBar->setGeometry(435 + w1, 25, 500, 1);
    m_pStreamLabel->setGeometry(455, 46, w2 + 10, 30);
    m_pStream->setGeometry(465 + w2, 50, 150, 26);
    m_pSchedule->setGeometry(455, 100, 90, 32);
    m_pOKBtn->setGeometry(745, 210, 90, 32);
    m_pCancelBtn->setGeometry(645, 210, 90, 32);
}
