// The left side panel of the playback page: a calendar for the day, the record types to look
// for, the area and channel tree, the record search button and the synchronous-playback box.
// A search, a double-click or a drop on a window opens recordings through the view's playback
// controller; each first checks the operator's playback right on the channel. The bar keeps no
// search state: every action reads the calendar and the boxes at that moment.
//
// User-interface thread only.
#pragma once

#include "funcpage/GatherCtrlWnd.h"

#include "BaseTypes.h"

class AreaChannelTree;
class CCompatiblePlaybackOPCtrl;
class CViewElement;
class PlaybackTimeSlider;
class QluCalendarWidget;
class QTreeWidgetItem;

namespace PLAYBACK {
class RecordTypeGroup;
class SearchButton;
} // namespace PLAYBACK

class PlaybackControlBar : public GatherCtrlWnd
{
    Q_OBJECT
public:
    PlaybackControlBar(unsigned int viewId, QWidget* parent = nullptr);

    void addItem(const QString& iconPath, const QString& caption, QWidget* widget) override;

    void ResetCtrlState();
    tuint32 GetEventMask() const;
    // Shows why when the logged-in user lacks the playback right on the node.
    static bool CheckPlaybackRight(unsigned int nodeId);
    // The logged-in user's right on the channel; a refusal shows the text (%1 the channel).
    static bool CheckChannelRight(unsigned int nodeId, unsigned long long right, const char* deniedText);
    // The day chosen in the calendar: its local 00:00:00 and 23:59:59 as Unix seconds.
    void GetDayRange(tuint64& start, tuint64& end) const;
    CViewElement* GetViewElement() const;

    QluCalendarWidget* Calendar() const { return m_pCalendar; }
    PLAYBACK::RecordTypeGroup* RecordTypes() const { return m_pRecordType; }
    AreaChannelTree* ChannelTree() const { return m_pTree; }
    PLAYBACK::SearchButton* SearchButton() const { return m_pSearchButton; }
    // A bar outside a view (a tool or a test) is given its controller and time scale.
    void SetViewParts(CCompatiblePlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider);

public slots:
    void slot_RecordSearch();
    void slot_RecordTypeChange();
    void slot_SynchPlayback(int state);
    void slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column);
    bool slot_OpenChannelRecord(tuint32 dwChannelID, int nIndex);

private:
    CCompatiblePlaybackOPCtrl* Controller() const;
    PlaybackTimeSlider* TimeSlider() const;
    QWidget* Page() const;

    QluCalendarWidget* m_pCalendar;
    PLAYBACK::RecordTypeGroup* m_pRecordType;
    AreaChannelTree* m_pTree;
    QWidget* m_pContainer;
    PLAYBACK::SearchButton* m_pSearchButton;
    unsigned int m_dwViewID;
    CCompatiblePlaybackOPCtrl* m_pOwnCtrl;
    PlaybackTimeSlider* m_pOwnSlider;
};
