/*
 * Paints one row's events and backup range and turns mouse input into a cursor time. Conversions
 * between seconds and pixels go through ScaleHeaderItem with the row's copy of the scale, which
 * slot_ResetScale replaces. slot_UpdateTime is the common way to move the cursor, for presses,
 * drags, typed times and outside callers; it emits nothing, and the seek request is sent
 * separately on release or after the dialog. A non-empty tips text switches the row from showing
 * the clock time to showing that text, and turns the context menu off.
 */
#include "ScaleChannelItem.h"

#include "ChannelHandle.h"
#include "PB_InputTimeDlg.h"
#include "widgets/QluMenu.h"
#include "widgets/SkinStyleSheet.h"

#include "Lexa.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace PLAYBACK {

namespace {

QString ClockText(int seconds)
{
    return QString::asprintf("%.2d:%.2d:%.2d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

} // namespace

ScaleChannelItem::ScaleChannelItem(int index, QWidget* parent)
    : QLabel(parent), m_pHandle(new ChannelHandle(this)), m_pMenu(new QluMenu(this)),
      m_pSetTime(nullptr), m_bSelected(false), m_bDragging(false),
      m_pTipLabel(new QLabel(nullptr, Qt::ToolTip))
{
    setObjectName(QStringLiteral("scaleRow%1").arg(index));
    // Without tracking, move events would come only with a button held, and the tips text could
    // not follow a hovering pointer.
    setMouseTracking(true);
    m_Param.index = index;
    // A usable scale until slot_ResetScale brings the ruler's, so that the position arithmetic has
    // no zero divisor.
    m_Scale.pixelsPerUnit = 1.0;
    m_Scale.minutesPerUnit = 1;
    m_Scale.unitCount = 100;
    m_Scale.leftMargin = 0;
    m_pHandle->resize(3, height());
    m_pSetTime = m_pMenu->addAction(
        LANGUAGE_SRC_GetResourceString("IDCS_SET_CHANNEL_PALY_TIME_D").arg(index + 1));
    connect(m_pSetTime, &QAction::triggered, this, &ScaleChannelItem::slot_SetPlayTime);
    connect(m_pHandle, &ChannelHandle::sig_enter, this, &ScaleChannelItem::slot_EnterHandle);
    connect(m_pHandle, &ChannelHandle::sig_leave, this, &ScaleChannelItem::slot_LeaveHandle);
    m_pTipLabel->setObjectName(QStringLiteral("scaleTip"));
    m_pTipLabel->setText(QStringLiteral("00:00:00"));
    // Gives the handle its first look; row 0 starts as the selected one.
    slot_SelectChange(0);
}

// The tip label is a window without a parent, so Qt does not delete it with the row.
ScaleChannelItem::~ScaleChannelItem() { delete m_pTipLabel; }

void ScaleChannelItem::SetHandleEnabled(bool enabled)
{
    m_pHandle->setEnabled(enabled);
    PlaceHandle();
}

void ScaleChannelItem::SetTips(const QString& tips)
{
    m_Param.tips = tips;
    m_pTipLabel->setText(tips);
    m_pTipLabel->adjustSize();
}

void ScaleChannelItem::PlaceHandle()
{
    const int x = ScaleHeaderItem::TimeToPos(m_Scale, m_Param.cursorTime);
    // The handle is 3 pixels wide; x - 1 puts its middle column on the cursor time.
    m_pHandle->move(x - 1, 0);
    const bool inside = m_Scale.leftMargin <= x
                        && x <= m_Scale.leftMargin + ScaleHeaderItem::VISIBLE_UNITS * m_Scale.pixelsPerUnit;
    m_pHandle->setVisible(m_pHandle->isEnabled() && inside);
}

void ScaleChannelItem::slot_ResetScale(ScaleHeaderItem::ScaleParam param)
{
    m_Scale = param;
    PlaceHandle();
    repaint();
}

void ScaleChannelItem::slot_UpdateTime(int seconds)
{
    m_Param.cursorTime = std::min(std::max(seconds, 0), ScaleHeaderItem::DAY_SECONDS);
    // With a tips text set, the label must keep it, so the clock time is not written.
    if (m_Param.tips.isEmpty()) {
        m_pTipLabel->setText(ClockText(m_Param.cursorTime));
        m_pTipLabel->adjustSize();
    }
    PlaceHandle();
}

void ScaleChannelItem::slot_SelectChange(int index)
{
    m_bSelected = index == m_Param.index;
    SkinStyleSheet::setLook(m_pHandle, "selected", m_bSelected);
}

void ScaleChannelItem::slot_EnterHandle()
{
    // The handle shows the clock time on hover; a tips text is shown by mouseMoveEvent anywhere on
    // the row instead.
    if (m_Param.tips.isEmpty())
        m_pTipLabel->show();
}

void ScaleChannelItem::slot_LeaveHandle() { m_pTipLabel->hide(); }

void ScaleChannelItem::slot_SetPlayTime()
{
    PB_InputTimeDlg dialog(this);
    dialog.setTitle(
        LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_SET_CHANNEL_TIME").arg(m_Param.index + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row is selected and its cursor moved before the seek request goes out, so a receiver
    // finds both up to date. A typed 01:02:05 is sent as 3725; a cancelled dialog changes nothing.
    emit sig_Selected(m_Param.index);
    const QTime time = dialog.time();
    const int seconds = time.hour() * 3600 + time.minute() * 60 + time.second();
    slot_UpdateTime(seconds);
    emit sig_HandSetPlayPos(static_cast<tuint32>(seconds), m_Param.index);
}

void ScaleChannelItem::TakeTimeFromColumn(int x)
{
    const int right = ScaleHeaderItem::RightEnd(m_Scale);
    // During a drag the pointer may be outside the row; clamping holds the cursor at the nearer
    // end of the visible span.
    x = std::min(std::max(x, m_Scale.leftMargin), right);
    slot_UpdateTime(ScaleHeaderItem::PosToTime(m_Scale, x));
}

void ScaleChannelItem::ShowTimeTip()
{
    m_pTipLabel->setText(ClockText(m_Param.cursorTime));
    m_pTipLabel->adjustSize();
}

void ScaleChannelItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        TakeTimeFromColumn(event->x());
        if (m_Param.tips.isEmpty()) {
            ShowTimeTip();
            // The tip is placed 20 pixels below the pointer so that it does not lie under it.
            m_pTipLabel->move(event->globalPos() + QPoint(0, 20));
            m_pTipLabel->show();
        }
        emit sig_Selected(m_Param.index);
    } else if (event->button() == Qt::RightButton && m_Param.tips.isEmpty()) {
        m_pMenu->popup(event->globalPos());
    }
    QLabel::mousePressEvent(event);
}

void ScaleChannelItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        TakeTimeFromColumn(event->x());
    m_pTipLabel->move(event->globalPos() + QPoint(0, 20));
    if (!m_Param.tips.isEmpty())
        m_pTipLabel->show();
    QLabel::mouseMoveEvent(event);
}

void ScaleChannelItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
        // Any left release asks for the seek, a plain click included; moves during a drag only
        // shift the handle.
        emit sig_HandSetPlayPos(static_cast<tuint32>(m_Param.cursorTime), m_Param.index);
    }
    QLabel::mouseReleaseEvent(event);
}

void ScaleChannelItem::leaveEvent(QEvent* event)
{
    m_pTipLabel->hide();
    QLabel::leaveEvent(event);
}

// Gives the first and last pixel column of a time span, both inclusive. With no margin, first unit
// 0, one minute per unit and 5 pixels per unit, 600 to 1200 seconds map to 50 and 100, so left is
// 50 and right 99. A span that starts and ends in the same column, such as 600 to 605, returns
// false and is not drawn. left and right are set only on true.
bool ScaleChannelItem::SpanOf(int start, int end, int& left, int& right) const
{
    const int bandRight = ScaleHeaderItem::RightEnd(m_Scale);
    const int x1 = ScaleHeaderItem::TimeToPos(m_Scale, start);
    if (x1 >= bandRight)
        return false;
    const int x2 = ScaleHeaderItem::TimeToPos(m_Scale, end);
    if (x2 <= m_Scale.leftMargin || x1 >= x2)
        return false;
    left = std::max(x1, m_Scale.leftMargin);
    right = std::min(x2, bandRight) - 1;
    return true;
}

void ScaleChannelItem::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(200, 200, 200));
    const int m = m_Scale.leftMargin;
    const int bandRight = ScaleHeaderItem::RightEnd(m_Scale);
    const int bandHeight = BAND_BOTTOM - BAND_TOP + 1;
    painter.fillRect(QRect(m, BAND_TOP, bandRight - m, bandHeight), QColor(51, 51, 51));
    // Later types cover earlier ones; overlapping events are drawn as they came.
    static const tuint32 passes[] = {0x1, 0x2, 0x4, 0x8, 0x10};
    // An event with several type bits is painted once per matching pass, each time in the one
    // colour EventColor picks: 0xC is red in both the 0x4 and the 0x8 pass. An event with none of
    // these five bits is not painted.
    for (tuint32 pass : passes) {
        for (const MV_INTERACTION_DEF::_event_info& e : m_Param.events) {
            if (!(e.dwRecordType & pass))
                continue;
            int left = 0;
            int right = 0;
            if (SpanOf(e.nStartTime, e.nEndTime, left, right))
                painter.fillRect(QRect(QPoint(left, BAND_TOP), QPoint(right, BAND_BOTTOM)),
                                 ScaleHeaderItem::EventColor(e.dwRecordType));
        }
    }
    const int begin = m_Param.backupBegin;
    const int end = m_Param.backupEnd;
    int left = 0;
    int right = 0;
    // A begin of 0 counts as no backup range.
    if (0 < begin && begin < end && SpanOf(begin, end, left, right)) {
        // The mark takes rows 2 to 11, the upper half of the 20-row band, so the recordings stay
        // visible below it.
        const QRect upper(QPoint(left, BAND_TOP), QPoint(right, 11));
        // The cross pattern leaves gaps between its lines; the white fill keeps the event colours
        // from showing through.
        painter.fillRect(upper, Qt::white);
        painter.fillRect(upper, QBrush(Qt::red, Qt::DiagCrossPattern));
    }
}

void ScaleChannelItem::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_pHandle->resize(3, height());
}

} // namespace PLAYBACK
