/*
 * Turns the operator's choice of day, record types and channel into calls on the synchronised
 * playback controller. A search only looks up the day's events for the selected window, while a
 * double-click goes on to slot_OpenChannelRecord, which opens a stream. Changing the record types
 * applies the new mask to the windows that already hold a port. The controller, time scale and
 * video pane are looked up at each use and may be null, so the slots test them before they act.
 */
#include "DevSynPBResourceCtrl.h"

#include "CDevSynPlaybackOPCtrl.h"
#include "CDevSynPlaybackViewWnd.h"
#include "DSRecordTypeGroup.h"
#include "DevSynPBVideoDisplay.h"
#include "PlaybackControlBar.h"
#include "PlaybackTimeSlider.h"
#include "SearchButton.h"
#include "device/AreaChannelTree.h"
#include "funcpage/GButtonTop.h"
#include "funcpage/GMiddleView.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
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

// An id that finds no node counts as no channel, so callers need no separate check for a stale id.
bool IsChannelNode(unsigned int node)
{
    COneNodeIterator nodes(node);
    CLocalNode* found = nodes.GetNode();
    return found && CTypeCheck::IsChannel_s(found->GetNodeType());
}

} // namespace

DevSynPBResourceCtrl::DevSynPBResourceCtrl(unsigned int viewId, QWidget* parent)
    : GatherCtrlWnd(parent), m_pCalendar(new QluCalendarWidget),
      m_pRecordType(new PLAYBACK::DSRecordTypeGroup), m_pTree(new AreaChannelTree(nullptr, false, true)),
      m_pContainer(new QWidget), m_pSearchButton(nullptr), m_dwViewID(viewId), m_pOwnCtrl(nullptr),
      m_pOwnSlider(nullptr), m_pOwnVideo(nullptr)
{
    setObjectName(QStringLiteral("devSynResourceCtrl"));
    m_pCalendar->setFixedHeight(265);
    m_pRecordType->setFixedHeight(109);
    QVBoxLayout* column = new QVBoxLayout(m_pContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pCalendar);
    column->addWidget(m_pRecordType);
    column->addSpacing(15);
    // Stretch 1 gives the tree the height left over by the fixed 265, 109 and 15 pixels above it.
    column->addWidget(m_pTree, 1);
    // This call creates m_pSearchButton, which slot_ChannelSelect dereferences, so it has to come
    // before the tree's signals are connected. Being a virtual call in a constructor, it runs this
    // class's version even for a derived object.
    addItem(QString(), QString(), m_pContainer);
    titleBar()->setText(Text("IDCS_PLAYBACK"));
    connect(m_pRecordType, &PLAYBACK::DSRecordTypeGroup::sig_RecordTypeChange, this,
            &DevSynPBResourceCtrl::slot_RecordTypeChange);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &DevSynPBResourceCtrl::slot_ChannelSelect);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &DevSynPBResourceCtrl::slot_TreeDoubleClicked);
}

// The icon path is not used. The button starts disabled and is enabled by slot_ChannelSelect once
// a channel is the current item. A further call would point m_pSearchButton at the newer button.
void DevSynPBResourceCtrl::addItem(const QString&, const QString& caption, QWidget* widget)
{
    m_pSearchButton = new PLAYBACK::SearchButton(this);
    m_pSearchButton->setFixedHeight(30);
    m_pSearchButton->setEnabled(false);
    appendItem(m_pSearchButton, caption, widget);
    connect(m_pSearchButton, &GButtonDown::sig_SelChanged, this, &DevSynPBResourceCtrl::slot_RecordSearch);
    body()->setMidView(widget);
}

// The pointers are kept but not owned, so they must outlive their use here. Each one that is not
// null takes precedence over the lookup through the view; a null one leaves that lookup in force.
void DevSynPBResourceCtrl::SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider,
                                        DevSynPBVideoDisplay* video)
{
    m_pOwnCtrl = ctrl;
    m_pOwnSlider = slider;
    m_pOwnVideo = video;
}

CViewElement* DevSynPBResourceCtrl::GetViewElement() const
{
    return CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
}

// Answers null when the view id is unknown or the view's controller is of another type.
CDevSynPlaybackOPCtrl* DevSynPBResourceCtrl::Controller() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = GetViewElement();
    return element ? dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

// Null when the view has no user interface yet or the element is not a time slider; callers then
// go on without a cursor.
PlaybackTimeSlider* DevSynPBResourceCtrl::TimeSlider() const
{
    if (m_pOwnSlider)
        return m_pOwnSlider;
    CViewElement* element = GetViewElement();
    return element && element->m_pViewUI
               ? qobject_cast<PlaybackTimeSlider*>(element->m_pViewUI->GetViewWndElement(
                     CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER))
               : nullptr;
}

DevSynPBVideoDisplay* DevSynPBResourceCtrl::Video() const
{
    if (m_pOwnVideo)
        return m_pOwnVideo;
    CViewElement* element = GetViewElement();
    return element && element->m_pViewUI
               ? qobject_cast<DevSynPBVideoDisplay*>(
                     element->m_pViewUI->GetViewWndElement(CDevSynPlaybackViewWnd::ELEMENT_VIDEO))
               : nullptr;
}

void DevSynPBResourceCtrl::ResetCtrlState()
{
    m_pCalendar->m_pCalendar->setSelectedDate(QDate::currentDate());
    // Blocks the group's relayed signal while the boxes change. Without it each changed box would
    // run slot_RecordTypeChange, which reopens or searches the occupied windows.
    const QSignalBlocker block(m_pRecordType);
    m_pRecordType->ResetCtrlState();
}

tuint32 DevSynPBResourceCtrl::GetEventMask() const { return m_pRecordType->GetEventMask(); }

// Both ends belong to the range, so an ordinary day gives end - start = 86399. On a day when the
// clocks change the difference is larger or smaller by the shift.
void DevSynPBResourceCtrl::GetDayRange(tuint64& start, tuint64& end) const
{
    const QDate day = m_pCalendar->selectedDate();
    start = static_cast<tuint64>(QDateTime(day, QTime(0, 0, 0)).toSecsSinceEpoch());
    end = static_cast<tuint64>(QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch());
}

bool DevSynPBResourceCtrl::CheckPlaybackRight(unsigned int node)
{
    return PlaybackControlBar::CheckPlaybackRight(node);
}

// Opening a channel again in its own window is allowed. With the channel in window 2, a target of
// 2 answers false silently, while a target of 0 warns and answers true.
bool DevSynPBResourceCtrl::OpenElsewhere(tuint32 channel, int nIndex) const
{
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    int open = -1;
    if (!ctrl || !ctrl->IsChannelHasOpen(channel, open) || open == nIndex)
        return false;
    Vyre_MessageBox::Warning(Text("IDCS_ONLY_PLAY_ONE_FOR_SINGLECHANNEL"), nullptr);
    return true;
}

void DevSynPBResourceCtrl::slot_RecordSearch()
{
    // Node 0 means that nothing is selected in the tree.
    const unsigned int node = m_pTree->curItemNodeID();
    if (node == 0 || !CheckPlaybackRight(node))
        return;
    const tuint32 mask = GetEventMask();
    if (mask == 0) {
        Vyre_MessageBox::Warning(Text("IDCS_RECORD_TYPE_EMPTY"), nullptr);
        return;
    }
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl || !IsChannelNode(node))
        return;
    // A negative selection means no target window, so the search ends without a message.
    const int window = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (window < 0 || OpenElsewhere(node, window))
        return;
    tuint64 start = 0;
    tuint64 end = 0;
    GetDayRange(start, end);
    ctrl->FindRecEventInfo(window, node, start, end, mask);
}

void DevSynPBResourceCtrl::slot_OpenChannelRecord(tuint32 dwChannelID, int nIndex)
{
    if (nIndex < 0 || !CheckPlaybackRight(dwChannelID))
        return;
    const tuint32 mask = GetEventMask();
    if (mask == 0) {
        Vyre_MessageBox::Warning(Text("IDCS_RECORD_TYPE_EMPTY"), nullptr);
        return;
    }
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl || OpenElsewhere(dwChannelID, nIndex))
        return;
    tuint64 dayStart = 0;
    tuint64 dayEnd = 0;
    GetDayRange(dayStart, dayEnd);
    // A channel joins the running playback at the common time; alone it starts at its row.
    int row = nIndex;
    // The first window with a picture supplies the time row, as synchronised windows share one
    // time. If window 0 plays and the channel goes to window 3, the cursor is read from row 0.
    if (ctrl->HasValidVideoStream()) {
        CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
        while (windows.HasNext()) {
            windows.GetNext();
            if (windows.IsHasImage()) {
                row = windows.GetIndex();
                break;
            }
        }
    }
    PlaybackTimeSlider* slider = TimeSlider();
    // The cursor counts seconds from the start of the day: 36000 opens the stream at 10:00:00 on
    // an ordinary day. Without a time scale the stream starts at midnight.
    const int cursor = slider ? slider->GetChannelCurTime(row) : 0;
    ctrl->OpenRecStream(nIndex, dwChannelID, dayStart + static_cast<tuint64>(cursor), dayEnd, mask);
    // The pane keeps the mask for each window, and its download later asks for it by window
    // number.
    if (DevSynPBVideoDisplay* video = Video())
        video->SetEventMask(nIndex, static_cast<int>(mask));
}

// Only channels are passed on, so a double-click on an area or a device opens nothing. The right,
// the mask and the duplicate check are left to slot_OpenChannelRecord.
void DevSynPBResourceCtrl::slot_TreeDoubleClicked(QTreeWidgetItem* item, int)
{
    const unsigned int node = AreaChannelTree::itemNodeID(item);
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl || !IsChannelNode(node))
        return;
    const int window = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (window >= 0)
        slot_OpenChannelRecord(node, window);
}

void DevSynPBResourceCtrl::slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // The current item is null when the tree loses its selection, for example when it is cleared;
    // the button is then disabled.
    m_pSearchButton->setEnabled(current && CTypeCheck::IsChannel_s(AreaChannelTree::itemNodeType(current)));
}

void DevSynPBResourceCtrl::slot_RecordTypeChange()
{
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const tuint32 mask = GetEventMask();
    if (mask == 0) {
        // With no type ticked there is nothing left to play, so the streams are closed without a
        // warning.
        ctrl->CloseAllStream();
        return;
    }
    struct Window
    {
        unsigned int channel;
        int index;
        bool playing;
    };
    // The windows are listed first and acted on afterwards, so that opening streams does not
    // change the set while the iterator walks it.
    std::vector<Window> windows;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator it(ctrl);
    while (it.HasNext()) {
        it.GetNext();
        int port = -1;
        if (!it.GetPortID(port))
            continue;
        Window w{0, it.GetIndex(), false};
        it.GetChannelID(w.channel);
        // A recording that has played to its end may still show a picture. It counts as not
        // playing, so it is searched again but not reopened.
        w.playing = it.IsHasImage() && !ctrl->IsStreamNormalEnd(w.index);
        windows.push_back(w);
    }
    tuint64 start = 0;
    tuint64 end = 0;
    GetDayRange(start, end);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    const int selected = grid->GetCurSel();
    bool selectedFound = false;
    DevSynPBVideoDisplay* video = Video();
    for (const Window& w : windows) {
        selectedFound = selectedFound || w.index == selected;
        // The right may have been taken away since the window was opened.
        if (!CheckPlaybackRight(w.channel))
            continue;
        // The range begins at the day's start, so a reopened window does not resume at its former
        // cursor.
        if (w.playing)
            ctrl->OpenRecStream(w.index, w.channel, start, end, mask);
        else
            ctrl->FindRecEventInfo(w.index, w.channel, start, end, mask);
        if (video)
            video->SetEventMask(w.index, static_cast<int>(mask));
    }
    if (!selectedFound)
        return;
    // The selection was read before the loop and is set again here, so it ends on the same window
    // even if opening streams moved it.
    grid->SetCurSel(selected);
    if (PlaybackTimeSlider* slider = TimeSlider()) {
        // The cursor goes to the first event that matches the new mask, and the scale is then
        // scrolled so that both the row and that time can be seen.
        const int first = slider->GetChannelEventFirstTime(selected);
        slider->UpdateCurrentTimeByFrame(selected, static_cast<unsigned int>(first));
        slider->AdjustChannelVisible(selected);
        slider->AdjustPosTimeVisible(first);
    }
}

// The choices are reset only when no window holds a port. A single occupied window keeps the day
// and the boxes as they are, so returning to the page does not disturb a running playback.
void DevSynPBResourceCtrl::showEvent(QShowEvent* event)
{
    GatherCtrlWnd::showEvent(event);
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        int port = -1;
        if (windows.GetPortID(port))
            return;
    }
    ResetCtrlState();
}
