// One row of the playback time scale: the recordings of one playback window on its date as
// coloured bars, the backup range chosen by the user, and the play-position handle. A left
// press or drag moves the handle and, on release, asks for playback from there
// (sig_HandSetPlayPos); the context menu takes a typed time. Rows paint at once on every change
// and keep no cache: positions come from the scale parameters on every paint.
//
// User-interface thread only.
#pragma once

#include "ScaleHeaderItem.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"

#include <QDate>
#include <QLabel>
#include <QList>

class QAction;
class QluMenu;

namespace PLAYBACK {

class ChannelHandle;

class ScaleChannelItem : public QLabel
{
    Q_OBJECT
public:
    struct ChannelParam
    {
        int index = 0;
        QDate date;
        int cursorTime = 0;
        int backupBegin = 0;
        int backupEnd = 0;
        tuint32 nodeId = 0;
        QList<MV_INTERACTION_DEF::_event_info> events;
        QString tips;
    };
    // Band rows inside the 24-pixel row.
    static constexpr int BAND_TOP = 2;
    static constexpr int BAND_BOTTOM = 21;

    ScaleChannelItem(int index, QWidget* parent = nullptr);
    ~ScaleChannelItem() override;

    int index() const { return m_Param.index; }
    ChannelParam& Param() { return m_Param; }
    const ChannelParam& Param() const { return m_Param; }
    const ScaleHeaderItem::ScaleParam& Scale() const { return m_Scale; }
    bool IsSelected() const { return m_bSelected; }
    bool IsDragging() const { return m_bDragging; }
    ChannelHandle* Handle() const { return m_pHandle; }
    QLabel* TipLabel() const { return m_pTipLabel; }
    QAction* SetTimeAction() const { return m_pSetTime; }
    // A disabled handle is never shown.
    void SetHandleEnabled(bool enabled);
    void SetTips(const QString& tips);
    // Places the handle at the cursor time: shown only inside the visible span.
    void PlaceHandle();

signals:
    void sig_Selected(int index);
    void sig_HandSetPlayPos(tuint32 posTime, int index);

public slots:
    void slot_ResetScale(PLAYBACK::ScaleHeaderItem::ScaleParam param);
    void slot_UpdateTime(int seconds);
    void slot_SelectChange(int index);
    void slot_EnterHandle();
    void slot_LeaveHandle();
    // The context menu's action: a typed time for this row.
    void slot_SetPlayTime();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cursor taken from a pixel column (clamped to the visible span).
    void TakeTimeFromColumn(int x);
    void ShowTimeTip();
    // Fills [x1, x2) of the band, clipped to the visible span; false when nothing is left.
    bool SpanOf(int start, int end, int& left, int& right) const;

    ChannelHandle* m_pHandle;
    ChannelParam m_Param;
    ScaleHeaderItem::ScaleParam m_Scale;
    QluMenu* m_pMenu;
    QAction* m_pSetTime;
    bool m_bSelected;
    bool m_bDragging;
    QLabel* m_pTipLabel;
};

} // namespace PLAYBACK
