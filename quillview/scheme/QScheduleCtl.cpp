/*
 * Draws one day as a 24-hour bar on which time sections are brushed in or erased, by mouse or by
 * call. m_Sections is a flat list of boundaries, a start at each even index and its end right
 * after, and each boundary holds both a pixel and a time. Additions go through AddRange and
 * erasures through ErasePixels, and the pairs are then sorted, because merging and reverse rely on
 * ascending order. Changed then announces the new list and asks for a repaint. During a drag only
 * the press and move points change; the sections follow on release.
 */
#include "QScheduleCtl.h"

#include "skin/SkinPictures.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const int kDaySeconds = 86400;
const QColor kBarColour(0x6D, 0x6D, 0x6D);
const QColor kSectionColour(0x64, 0x90, 0xA1);
const QColor kBrushDragColour(0x2C, 0x4D, 0x5A);
const QColor kScaleColour(0x30, 0x31, 0x33);

int Seconds(QTime time)
{
    return time.hour() * 3600 + time.minute() * 60;
}

// A typed end of 23:59 stands for the end of the day: the time box offers no 24:00.
int EndSeconds(QTime time)
{
    // 22:00 to 23:59 therefore becomes 79200 to 86400, a section that reaches the right edge.
    const int seconds = Seconds(time);
    return time.hour() == 23 && time.minute() == 59 ? kDaySeconds : seconds;
}

void FillRect(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawRect(rect);
}

} // namespace

QScheduleCtl::QScheduleCtl(QWidget* parent, ScheduleType type)
    : QFrame(parent)
    , m_Type(type)
{
    const QPixmap picture(SkinPicture::schedulectl);
    // Without the picture the widget keeps its current size, and the scale is fitted to that.
    if (!picture.isNull())
        setFixedSize(picture.size());
    SetGeometryFromWidth(width());
}

// Divides the width into 24 hour columns plus one column's worth of margin, which also takes the
// remainder. A width of 640 gives a unit of 25, a margin of (25 + 15) / 2 = 20 and a right edge at
// 620. The unit is at least 1 because timeAt divides by it.
void QScheduleCtl::SetGeometryFromWidth(int width)
{
    m_nUnit = qMax(1, width / 25);
    m_nMargin = (m_nUnit + width % 25) / 2;
    m_nRight = m_nMargin + 24 * m_nUnit;
}

void QScheduleCtl::resizeItem(int width, int height)
{
    setFixedSize(width, height);
    SetGeometryFromWidth(width);
    // The times stay as they are and the pixels are derived from them again under the new scale.
    for (tagPairPointAndTime& boundary : m_Sections)
        boundary.pt.setX(xAt(boundary.time));
    update();
}

// Expects x between m_nMargin and m_nRight, so callers clamp first. The result is a whole minute,
// rounded down: with unit 25 and margin 20, x = 33 is 13 pixels into the first hour, 31.2 minutes,
// which gives 00:31 or 1860.
int QScheduleCtl::timeAt(int x) const
{
    const int offset = x - m_nMargin;
    const float fraction = static_cast<float>(offset % m_nUnit) / static_cast<float>(m_nUnit) * 60.0f;
    return (offset / m_nUnit) * 3600 + static_cast<int>(fraction) * 60;
}

int QScheduleCtl::xAt(int seconds) const
{
    // Anything from 24:00 on lands on the right edge. Below that, 5400 with unit 25 and margin 20
    // is 12.5 + 25 + 20, cut to 57.
    if (seconds >= kDaySeconds)
        return m_nRight;
    const int hour = seconds / 3600;
    const int minute = (seconds % 3600) / 60;
    return static_cast<int>(m_nUnit * (minute / 60.0) + (hour * m_nUnit + m_nMargin));
}

// Keeps the given point and does not work x out again from the time. Both conversions round down,
// so pixel 33 of the example in timeAt means 00:31, and xAt would place that at 32.
tagPairPointAndTime QScheduleCtl::PixelBoundary(const QPoint& point) const
{
    tagPairPointAndTime boundary;
    boundary.pt = point;
    boundary.time = timeAt(point.x());
    return boundary;
}

// The counterpart for edits given as times: the time is kept exactly and only the pixel is
// rounded.
tagPairPointAndTime QScheduleCtl::TimeBoundary(int seconds) const
{
    tagPairPointAndTime boundary;
    boundary.pt = QPoint(xAt(seconds), 0);
    boundary.time = seconds;
    return boundary;
}

QString QScheduleCtl::TimeTick2String(int fromSeconds, int toSeconds)
{
    const QTime from(fromSeconds / 3600 % 24, (fromSeconds % 3600) / 60);
    const int toHour = toSeconds / 3600;
    const int toMinute = (toSeconds % 3600) / 60;
    // The end of the day, 86400, is written as 23:59, the reverse of EndSeconds, so 32400 to 86400
    // shows 09:00 and 23:59.
    const QString end = (toHour % 24 == 0 && toMinute == 0)
                            ? QStringLiteral("23:59")
                            : QTime(toHour, toMinute).toString(QStringLiteral("HH:mm"));
    return from.toString(QStringLiteral("HH:mm")) + QChar(0xFF5E) + end;
}

QString QScheduleCtl::sectionListText() const
{
    QString text;
    // Writes out the first three sections and marks a fourth with dots; further ones add nothing,
    // so the text stays short.
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        const int index = i / 2;
        const QString section = TimeTick2String(m_Sections[i].time, m_Sections[i + 1].time);
        if (text.isEmpty())
            text += section;
        else if (index == 1 || index == 2)
            text += QStringLiteral(",    ") + section;
        else if (index == 3)
            text += QStringLiteral("     ....");
    }
    return text;
}

void QScheduleCtl::Changed()
{
    emit signal_setTime(sectionListText());
    update();
}

// Orders the sections by their starts and swaps both boundaries together, so a start never loses
// its end. The key should be the one the edit used: pixels for the mouse and erasing, seconds for
// addVectorPt.
void QScheduleCtl::Sort(bool byPixel)
{
    auto key = [byPixel](const tagPairPointAndTime& b) { return byPixel ? b.pt.x() : b.time; };
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        for (int j = i + 2; j + 1 < m_Sections.size(); j += 2) {
            if (key(m_Sections[i]) > key(m_Sections[j])) {
                std::swap(m_Sections[i], m_Sections[j]);
                std::swap(m_Sections[i + 1], m_Sections[j + 1]);
            }
        }
    }
}

// Merges a range into sorted sections and compares either pixels or times throughout. Covered
// sections go first, so at most one section is left that the range's start reaches into and one
// that its end reaches into. Ends that merely touch are joined too.
void QScheduleCtl::AddRange(const tagPairPointAndTime& s, const tagPairPointAndTime& e, bool byPixel)
{
    auto key = [byPixel](const tagPairPointAndTime& b) { return byPixel ? b.pt.x() : b.time; };
    const int from = key(s);
    const int to = key(e);
    // Sections the new range covers go.
    for (int i = 0; i + 1 < m_Sections.size();) {
        if (from <= key(m_Sections[i]) && key(m_Sections[i + 1]) <= to)
            m_Sections.remove(i, 2);
        else
            i += 2;
    }
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        const int start = key(m_Sections[i]);
        const int end = key(m_Sections[i + 1]);
        if (start <= from && to <= end)
            return; // inside
        if (start <= from && from <= end && end < to) {
            // The section grows to the new end and may now reach the next one. With 8-10 and
            // 12-14, adding 9-13 first makes 8-13, then takes over the end 14 and drops the second
            // pair, leaving 8-14.
            m_Sections[i + 1] = e;
            if (i + 3 < m_Sections.size() && key(m_Sections[i + 2]) != key(m_Sections[i + 3]) &&
                to >= key(m_Sections[i + 2])) {
                m_Sections[i + 1] = m_Sections[i + 3];
                m_Sections.remove(i + 2, 2);
            }
            return;
        }
        if (from < start && start <= to && to <= end) {
            m_Sections[i] = s;
            return;
        }
    }
    // No section was touched. The pair goes at the end whatever its time, which is why callers
    // sort afterwards.
    m_Sections << s << e;
}

// Works on pixels in three passes: remove covered sections, trim those that overlap one end, then
// split one that holds the whole range. New boundaries take their time from their pixel.
void QScheduleCtl::ErasePixels(int s, int e)
{
    for (int i = 0; i + 1 < m_Sections.size();) {
        if (s <= m_Sections[i].pt.x() && m_Sections[i + 1].pt.x() <= e)
            m_Sections.remove(i, 2);
        else
            i += 2;
    }
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        const int start = m_Sections[i].pt.x();
        const int end = m_Sections[i + 1].pt.x();
        if (start <= s && s <= end && end <= e)
            m_Sections[i + 1] = PixelBoundary(QPoint(s, 0));
        else if (s < start && start <= e && e <= end)
            m_Sections[i] = PixelBoundary(QPoint(e, 0));
    }
    // A range inside one section splits it.
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        if (m_Sections[i].pt.x() <= s && e <= m_Sections[i + 1].pt.x()) {
            // Saved first because the pair is about to be overwritten or removed. Erasing 150 to
            // 200 from a section 100 to 300 leaves 100 to 150 and appends 200 to 300, which the
            // sort below puts in place.
            const int oldEnd = m_Sections[i + 1].pt.x();
            if (s == m_Sections[i].pt.x())
                m_Sections.remove(i, 2);
            else
                m_Sections[i + 1] = PixelBoundary(QPoint(s, 0));
            m_Sections << PixelBoundary(QPoint(e, 0)) << PixelBoundary(QPoint(oldEnd, 0));
            break;
        }
    }
    if (!m_Sections.isEmpty())
        Sort(true);
}

int QScheduleCtl::addVectorPt(int startSecond, int endSecond)
{
    // An empty or backward range is ignored without a signal; the return value is the number of
    // sections either way.
    if (startSecond < endSecond) {
        AddRange(TimeBoundary(startSecond), TimeBoundary(endSecond), false);
        Sort(false);
        Changed();
    }
    return m_Sections.size() / 2;
}

int QScheduleCtl::addVectorPt(QTime start, QTime end)
{
    return addVectorPt(Seconds(start), EndSeconds(end));
}

int QScheduleCtl::earseVectorPt(QTime start, QTime end)
{
    // Erasing up to 23:59 must not leave the day's last minute behind.
    const int from = xAt(Seconds(start));
    const int to = xAt(EndSeconds(end));
    // Compared as pixels, so a range whose ends fall on the same pixel erases nothing.
    if (from < to) {
        ErasePixels(from, to);
        Changed();
    }
    return m_Sections.size() / 2;
}

void QScheduleCtl::selectAll()
{
    m_Sections.clear();
    m_Sections << TimeBoundary(0) << TimeBoundary(kDaySeconds);
    Changed();
}

// Collects the gaps between sections, with last as the end of the previous one. Sections 8-10 and
// 12-24 become 0-8 and 10-12. Touching sections leave no gap, and an empty list turns into the
// whole day.
void QScheduleCtl::reverse()
{
    QVector<int> bounds;
    int last = 0;
    for (int i = 0; i + 1 < m_Sections.size(); i += 2) {
        if (m_Sections[i].time > last)
            bounds << last << m_Sections[i].time;
        last = m_Sections[i + 1].time;
    }
    if (last < kDaySeconds)
        bounds << last << kDaySeconds;
    m_Sections.clear();
    for (int seconds : bounds)
        m_Sections << TimeBoundary(seconds);
    Changed();
}

void QScheduleCtl::clear()
{
    m_Sections.clear();
    emit signal_setTmpTime(QString());
    Changed();
}

int QScheduleCtl::getMyTime(QVector<tagPairPointAndTime>& out) const
{
    out = m_Sections;
    return m_Sections.size() / 2;
}

// Gives the dragged span in ascending order, or false when there is none: both points at x 0, no
// width, or both beyond the same edge. It also writes the clamped values back to m_ptPress and
// m_ptMove. With margin 20, a drag from 5 to 200 yields 20 to 200.
bool QScheduleCtl::DragRange(int& from, int& to)
{
    int o = m_ptPress.x();
    int e = m_ptMove.x();
    if ((o == 0 && e == 0) || o == e || (o < m_nMargin && e < m_nMargin) ||
        (o > m_nRight && e > m_nRight))
        return false;
    if (o < m_nMargin)
        o = m_nMargin;
    if (e > m_nRight)
        e = m_nRight;
    if (e < m_nMargin)
        e = m_nMargin;
    if (o > m_nRight)
        o = m_nRight;
    m_ptPress.setX(o);
    m_ptMove.setX(e);
    if (o == e)
        return false;
    from = qMin(o, e);
    to = qMax(o, e);
    return true;
}

void QScheduleCtl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Painting goes from back to front: bar, sections, drag preview, then the scale, so the ticks
    // and numbers stay readable over everything.
    FillRect(painter, QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), kBarColour);
    for (int i = 0; i + 1 < m_Sections.size(); i += 2)
        FillRect(painter, QRect(QPoint(m_Sections[i].pt.x(), 0), QPoint(m_Sections[i + 1].pt.x() - 1, h - 1)),
                 kSectionColour);
    int from = 0;
    int to = 0;
    // An erasing drag is previewed in the bar colour, so the span already looks empty although
    // m_Sections is unchanged.
    if (m_bDragging && DragRange(from, to))
        FillRect(painter, QRect(QPoint(from, 0), QPoint(to - 1, 39)),
                 m_bErase ? kBarColour : kBrushDragColour);

    QFont font = QApplication::font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(kScaleColour);
    for (int hour = 0; hour <= 24; ++hour) {
        const int x = m_nMargin + hour * m_nUnit;
        // Even hours get the longer tick and a number; the number is shifted left by 7 pixels for
        // two digits and 4 for one, to sit about centred on its tick.
        const int tick = hour % 2 == 0 ? 8 : 4;
        painter.drawLine(x, 0, x, tick);
        painter.drawLine(x, h, x, h - tick);
        if (hour % 2 == 0)
            painter.drawText(QPoint(hour >= 10 ? x - 7 : x - 4, h / 2 + 6), QString::number(hour));
    }
}

void QScheduleCtl::setReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    // Also abandons a drag under way, so its span is no longer painted and the later release is
    // ignored.
    if (readOnly) {
        unsetCursor();
        m_bDragging = false;
        m_ptPress = QPoint();
        m_ptMove = QPoint();
    }
}

void QScheduleCtl::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    if (m_bReadOnly)
        return;
    const QPixmap picture(m_bErase ? SkinPicture::erase : SkinPicture::brush);
    // The hot spot is the middle of the picture's left edge, so that point marks the time being
    // drawn.
    setCursor(QCursor(picture, 0, picture.height() / 2));
}

void QScheduleCtl::mousePressEvent(QMouseEvent* event)
{
    if (m_bReadOnly || event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->pos();
    m_bDragging = true;
}

void QScheduleCtl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bReadOnly || !m_bDragging)
        return;
    m_ptMove = event->pos();
    int from = 0;
    int to = 0;
    // DragRange clamps both points, so timeAt gets values on the scale. An empty string tells the
    // receiver that there is no span to show.
    emit signal_setTmpTime(DragRange(from, to) ? TimeTick2String(timeAt(from), timeAt(to)) : QString());
    repaint();
}

void QScheduleCtl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bReadOnly || event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    int o = m_ptPress.x();
    int e = event->pos().x();
    // The same tests as in DragRange, but on the release position, which may differ from the last
    // move.
    const bool nothing = (o == 0 && e == 0) || o == e || (o < m_nMargin && e < m_nMargin) ||
                         (o > m_nRight && e > m_nRight);
    if (!nothing) {
        o = qBound(m_nMargin, o, m_nRight);
        e = qBound(m_nMargin, e, m_nRight);
        m_ptPress.setX(o);
        if (o != e) {
            const QPoint release(e, event->pos().y());
            // A drag may run either way: pressing at 300 and releasing at 100 gives 100 to 300.
            const QPoint start = o < e ? m_ptPress : release;
            const QPoint end = o < e ? release : m_ptPress;
            if (!m_Sections.isEmpty()) {
                if (m_bErase) {
                    ErasePixels(start.x(), end.x());
                } else {
                    AddRange(PixelBoundary(start), PixelBoundary(end), true);
                    Sort(true);
                }
            } else if (!m_bErase) {
                m_Sections << PixelBoundary(start) << PixelBoundary(end);
            }
            Changed();
        }
    }
    // Both points at the origin is the state DragRange reads as no drag.
    m_ptPress = QPoint();
    m_ptMove = QPoint();
    emit signal_setTmpTime(QString());
}
