// The left side panel of the synchronised playback page: a calendar for the day, the record
// types to look for, the area and channel tree and the record search button. A search, a
// double-click or a drop on a window opens recordings through the view's synchronised
// controller; each first checks the operator's playback right on the channel. A channel opened
// while others play joins them at their common time. The panel keeps no search state: every
// action reads the calendar and the boxes at that moment.
//
// User-interface thread only.
#pragma once

#include "funcpage/GatherCtrlWnd.h"

#include "BaseTypes.h"

class AreaChannelTree;
class CDevSynPlaybackOPCtrl;
class CViewElement;
class DevSynPBVideoDisplay;
class PlaybackTimeSlider;
class QluCalendarWidget;
class QTreeWidgetItem;

namespace PLAYBACK {
class DSRecordTypeGroup;
class SearchButton;
} // namespace PLAYBACK

class DevSynPBResourceCtrl : public GatherCtrlWnd
{
    Q_OBJECT
public:
    DevSynPBResourceCtrl(unsigned int viewId, QWidget* parent = nullptr);

    void addItem(const QString& iconPath, const QString& caption, QWidget* widget) override;

    void ResetCtrlState();
    tuint32 GetEventMask() const;
    // Shows why when the logged-in user lacks the playback right on the node.
    static bool CheckPlaybackRight(unsigned int node);
    // The day chosen in the calendar: its local 00:00:00 and 23:59:59 as Unix seconds.
    void GetDayRange(tuint64& start, tuint64& end) const;
    CViewElement* GetViewElement() const;

    QluCalendarWidget* Calendar() const { return m_pCalendar; }
    PLAYBACK::DSRecordTypeGroup* RecordTypes() const { return m_pRecordType; }
    AreaChannelTree* ChannelTree() const { return m_pTree; }
    PLAYBACK::SearchButton* SearchButton() const { return m_pSearchButton; }
    // A panel outside a view (a tool or a test) is given its controller, time scale and pane.
    void SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider,
                      DevSynPBVideoDisplay* video);

public slots:
    void slot_RecordTypeChange();
    void slot_RecordSearch();
    void slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_OpenChannelRecord(tuint32 dwChannelID, int nIndex);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CDevSynPlaybackOPCtrl* Controller() const;
    PlaybackTimeSlider* TimeSlider() const;
    DevSynPBVideoDisplay* Video() const;
    // Warns and answers true when the channel already plays in a window other than nIndex.
    bool OpenElsewhere(tuint32 channel, int nIndex) const;

    QluCalendarWidget* m_pCalendar;
    PLAYBACK::DSRecordTypeGroup* m_pRecordType;
    AreaChannelTree* m_pTree;
    QWidget* m_pContainer;
    PLAYBACK::SearchButton* m_pSearchButton;
    unsigned int m_dwViewID;
    CDevSynPlaybackOPCtrl* m_pOwnCtrl;
    PlaybackTimeSlider* m_pOwnSlider;
    DevSynPBVideoDisplay* m_pOwnVideo;
};
