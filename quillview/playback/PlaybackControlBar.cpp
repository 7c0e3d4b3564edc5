/*
 * Turns the calendar day, the record type boxes and the selected tree node into searches and open
 * calls on the view's playback controller. Controller, TimeSlider and Page find the view's parts
 * anew at each use and may return null, which the slots test for. A search or an open asks for the
 * channel's right and a non-empty type mask before it touches a stream. A change of the types is
 * applied to the windows already in use, after which the time scale is moved to the selected
 * window's first recording.
 */
#include "PlaybackControlBar.h"

#include "CCompatiblePlaybackOPCtrl.h"
#include "CPlaybackViewWnd.h"
#include "PlaybackTimeSlider.h"
#include "PlaybackViewTopWnd.h"
#include "RecordTypeGroup.h"
#include "SearchButton.h"
#include "device/AreaChannelTree.h"
#include "funcpage/GButtonTop.h"
#include "funcpage/GMiddleView.h"
#include "live/CLiveProgramServices.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QVBoxLayout>

#include <vector>

using UiText::Text;

namespace {

// Both calls of OpenRecStream here pass this value, so a recording reopened after a type change is
// asked for with the same source as one opened from the tree.
const tuint32 kAnySource = 0xC05;

// The tree holds areas as well as channels. An id for which no node is found counts as not a
// channel.
bool IsChannelNode(unsigned int nodeId)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

} // namespace

PlaybackControlBar::PlaybackControlBar(unsigned int viewId, QWidget* parent)
    : GatherCtrlWnd(parent), m_pCalendar(new QluCalendarWidget), m_pRecordType(new PLAYBACK::RecordTypeGroup),
      m_pTree(new AreaChannelTree(nullptr, false, true)), m_pContainer(new QWidget),
      m_pSearchButton(nullptr), m_dwViewID(viewId), m_pOwnCtrl(nullptr), m_pOwnSlider(nullptr)
{
    setObjectName(QStringLiteral("playbackControlBar"));
    m_pCalendar->setFixedHeight(265);
    m_pRecordType->setFixedHeight(155);
    // The calendar, the type group and the tree are created without a parent; this layout makes
    // them children of m_pContainer, which then owns them.
    QVBoxLayout* column = new QVBoxLayout(m_pContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pCalendar);
    column->addWidget(m_pRecordType);
    column->addWidget(m_pTree, 1);
    // Creates m_pSearchButton, which slot_ChannelSelect uses without a null test, so it has to run
    // before the tree is connected.
    addItem(QString(), QString(), m_pContainer);
    titleBar()->setText(Text("IDCS_PLAYBACK"));
    connect(m_pRecordType, &PLAYBACK::RecordTypeGroup::sig_RecordTypeChange, this,
            &PlaybackControlBar::slot_RecordTypeChange);
    connect(m_pRecordType, &PLAYBACK::RecordTypeGroup::sig_SynchPlayback, this,
            &PlaybackControlBar::slot_SynchPlayback);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &PlaybackControlBar::slot_ChannelSelect);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &PlaybackControlBar::slot_TreeDoubleClicked);
    // The defaults are set before anything can act on them.
    const QSignalBlocker block(m_pRecordType);
    // The blocked signals keep whatever the reset changes from reaching slot_RecordTypeChange and
    // slot_SynchPlayback while the bar is still being built.
    ResetCtrlState();
}

void PlaybackControlBar::addItem(const QString&, const QString& caption, QWidget* widget)
{
    m_pSearchButton = new PLAYBACK::SearchButton(this);
    m_pSearchButton->setFixedHeight(30);
    // Stays disabled until slot_ChannelSelect sees a channel become the current node.
    m_pSearchButton->setEnabled(false);
    appendItem(m_pSearchButton, caption, widget);
    connect(m_pSearchButton, &GButtonDown::sig_SelChanged, this, &PlaybackControlBar::slot_RecordSearch);
    body()->setMidView(widget);
}

void PlaybackControlBar::SetViewParts(CCompatiblePlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider)
{
    // Parts set here take precedence over those of the view. The bar only borrows them, so they
    // must outlive it or be replaced.
    m_pOwnCtrl = ctrl;
    m_pOwnSlider = slider;
}

CViewElement* PlaybackControlBar::GetViewElement() const
{
    return CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
}

CCompatiblePlaybackOPCtrl* PlaybackControlBar::Controller() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = GetViewElement();
    // The cast gives null for a view whose controller is of another kind, so callers treat it like
    // a missing view.
    return element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

PlaybackTimeSlider* PlaybackControlBar::TimeSlider() const
{
    if (m_pOwnSlider)
        return m_pOwnSlider;
    CViewElement* element = GetViewElement();
    return element && element->m_pViewUI
               ? qobject_cast<PlaybackTimeSlider*>(
                     element->m_pViewUI->GetViewWndElement(CPlaybackViewWnd::ELEMENT_TIME_SLIDER))
               : nullptr;
}

QWidget* PlaybackControlBar::Page() const
{
    CViewElement* element = GetViewElement();
    return element && element->m_pViewUI
               ? element->m_pViewUI->GetViewWndElement(CPlaybackViewWnd::ELEMENT_PAGE)
               : nullptr;
}

void PlaybackControlBar::ResetCtrlState()
{
    m_pCalendar->m_pCalendar->setSelectedDate(QDate::currentDate());
    m_pRecordType->ResetCtrlState();
}

tuint32 PlaybackControlBar::GetEventMask() const { return m_pRecordType->GetEventMask(); }

void PlaybackControlBar::GetDayRange(tuint64& start, tuint64& end) const
{
    // Both ends are converted from local time separately, so their distance follows the clock
    // changes: 86399 seconds on a plain day, 82799 on a day that loses an hour to summer time. The
    // end is the last second of the day, not the next midnight.
    const QDate day = m_pCalendar->selectedDate();
    start = static_cast<tuint64>(QDateTime(day, QTime(0, 0, 0)).toMSecsSinceEpoch() / 1000);
    end = static_cast<tuint64>(QDateTime(day, QTime(23, 59, 59)).toMSecsSinceEpoch() / 1000);
}

bool PlaybackControlBar::CheckPlaybackRight(unsigned int nodeId)
{
    return CheckChannelRight(nodeId, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK,
                             "IDCS_NO_PERMISSION_MP_PLAYBACK");
}

bool PlaybackControlBar::CheckChannelRight(unsigned int nodeId, unsigned long long right,
                                           const char* deniedText)
{
    if (CLiveProgramServices::Instance()->CheckLoginUserRight(nodeId, right))
        return true;
    // Stays empty when the node is no longer found; the refusal is then shown without a name.
    char name[129] = {0};
    {
        COneNodeIterator nodes(nodeId);
        if (CLocalNode* node = nodes.GetNode())
            node->GetNodeFullName(name, 128);
    }
    Vyre_MessageBox::Error(Text(deniedText).arg(QString::fromUtf8(name)), nullptr);
    return false;
}

void PlaybackControlBar::slot_RecordSearch()
{
    // 0 means that no node is selected. The right is checked before the types, so a user without
    // it sees the refusal and not the warning about empty types.
    const unsigned int node = m_pTree->curItemNodeID();
    if (node == 0 || !CheckPlaybackRight(node))
        return;
    const tuint32 mask = GetEventMask();
    if (mask == 0) {
        Vyre_MessageBox::Warning(Text("IDCS_RECORD_TYPE_EMPTY"), nullptr);
        return;
    }
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (!ctrl || !IsChannelNode(node))
        return;
    // Reached only after every check has passed, so a refused search leaves the current recording
    // running.
    ctrl->CloseCurStream();
    tuint64 start = 0;
    tuint64 end = 0;
    GetDayRange(start, end);
    // -1 stands where slot_RecordTypeChange passes the index of a particular window.
    ctrl->FindRecEventInfo(node, start, end, mask, -1);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    grid->SetCurSel(grid->GetCurSel());
}

// Works in two passes: the attached windows are first noted in a vector, and only then reopened or
// searched again, because those calls act on the very windows the iterator walks over.
void PlaybackControlBar::slot_RecordTypeChange()
{
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const tuint32 mask = GetEventMask();
    // With no type left there is nothing to look for, so the streams are closed, without the
    // warning a search gives.
    if (mask == 0) {
        ctrl->CloseAllStream();
        return;
    }
    struct Window
    {
        unsigned int channel;
        int index;
        bool playing;
    };
    std::vector<Window> windows;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(ctrl);
    while (it.HasNext()) {
        it.GetNext();
        if (!it.IsAttached())
            continue;
        Window w{0, it.GetIndex(), false};
        it.GetChannelID(w.channel);
        // A window that still shows the last picture of a finished recording has an image but also
        // a normal end, so it counts as not playing and only its search is renewed.
        w.playing = it.IsHasImage() && !ctrl->IsStreamNormalEnd(w.index);
        windows.push_back(w);
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    // Noted before the loop, since opening streams may move the selection; it is put back below if
    // that window was among the attached ones.
    const int remembered = grid->GetCurSel();
    tuint64 start = 0;
    tuint64 end = 0;
    GetDayRange(start, end);
    bool rememberedFound = false;
    for (const Window& w : windows) {
        rememberedFound = rememberedFound || w.index == remembered;
        // The right may have been taken away since the window was opened.
        if (!CheckPlaybackRight(w.channel))
            continue;
        // A playing window starts again from the beginning of the day, not from its cursor as in
        // slot_OpenChannelRecord.
        if (w.playing)
            ctrl->OpenRecStream(w.channel, start, end, w.index, mask, kAnySource);
        else
            ctrl->FindRecEventInfo(w.channel, start, end, mask, w.index);
    }
    if (rememberedFound)
        grid->SetCurSel(remembered);
    const int selected = rememberedFound ? remembered : grid->GetCurSel();
    if (PlaybackTimeSlider* slider = TimeSlider()) {
        // Read after the loop, so that it reflects the searches just renewed.
        const int first = slider->GetChannelEventFirstTime(selected);
        slider->UpdateCurrentTimeByFrame(selected, static_cast<unsigned int>(first));
        slider->AdjustChannelVisible(selected);
        slider->AdjustPosTimeVisible(first);
    }
}

void PlaybackControlBar::slot_SynchPlayback(int state)
{
    // Only a full check counts as on; a partial check state would switch synchronous playback off.
    const bool on = state == Qt::Checked;
    if (CCompatiblePlaybackOPCtrl* ctrl = Controller())
        ctrl->SwitchSynPlayback(on);
    if (PlaybackViewTopWnd* page = qobject_cast<PlaybackViewTopWnd*>(Page()))
        page->SwitchSynPlayback(on);
}

void PlaybackControlBar::slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // The current item is null when the tree loses its selection, which disables the button too.
    m_pSearchButton->setEnabled(current
                                && CTypeCheck::IsChannel_s(AreaChannelTree::itemNodeType(current)));
}

void PlaybackControlBar::slot_TreeDoubleClicked(QTreeWidgetItem* item, int)
{
    const unsigned int node = AreaChannelTree::itemNodeID(item);
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    // A double-click on an area ends here, without a message.
    if (!ctrl || !IsChannelNode(node))
        return;
    slot_OpenChannelRecord(node, ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

bool PlaybackControlBar::slot_OpenChannelRecord(tuint32 dwChannelID, int nIndex)
{
    if (!CheckPlaybackRight(dwChannelID))
        return false;
    const tuint32 mask = GetEventMask();
    if (mask == 0) {
        Vyre_MessageBox::Warning(Text("IDCS_RECORD_TYPE_EMPTY"), nullptr);
        return false;
    }
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return false;
    tuint64 start = 0;
    tuint64 end = 0;
    GetDayRange(start, end);
    PlaybackTimeSlider* slider = TimeSlider();
    // The cursor is added as seconds since midnight: at 3600 the recording is opened from 01:00:00
    // to 23:59:59 of the chosen day. Without a time scale it starts at midnight.
    const int cursor = slider ? slider->GetChannelCurTime(nIndex) : 0;
    return ctrl->OpenRecStream(dwChannelID, start + static_cast<tuint64>(cursor), end, nIndex, mask,
                               kAnySource);
}
