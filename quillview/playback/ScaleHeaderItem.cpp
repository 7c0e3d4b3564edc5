/*
 * Holds the scale of the time axis, draws its ticks and labels, and supplies the conversions
 * between seconds and pixels that the rows use too. The static functions work on a ScaleParam
 * passed in and touch no widget. Buttons, drags, resizes and AdjustPosTimeVisible change m_Param
 * and then emit sig_ResetScale, which carries the scale to the rows; a change without that signal
 * would leave them out of step with the ruler.
 */
#include "ScaleHeaderItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace PLAYBACK {

ScaleHeaderItem::ScaleHeaderItem(QWidget* parent)
    : QLabel(parent), m_bDragging(false), m_nPressFirstUnit(0)
{
    // Registration lets the struct travel through queued connections; the name is the fully
    // qualified one that slot_ResetScale is declared with.
    qRegisterMetaType<ScaleParam>("PLAYBACK::ScaleHeaderItem::ScaleParam");
    setObjectName(QStringLiteral("scaleRuler"));
}

int ScaleHeaderItem::TimeToPos(const ScaleParam& param, int seconds)
{
    const int unit = param.minutesPerUnit * 60;
    const double p = param.pixelsPerUnit;
    // Whole units and the rest are added separately and the sum is cut to a pixel. With margin 15,
    // first unit 0, 5 minutes and 4.75 pixels per unit, 3750 seconds are 12 units (57) plus half a
    // unit (2.375), so x is 74. Times outside the visible span give columns outside it.
    return static_cast<int>(param.leftMargin + (seconds / unit - param.firstUnit) * p
                            + (seconds % unit) * p / unit);
}

int ScaleHeaderItem::PosToTime(const ScaleParam& param, int x)
{
    const double p = param.pixelsPerUnit;
    const int d = x - param.leftMargin;
    const int whole = static_cast<int>(p);
    double t = std::trunc(param.minutesPerUnit * (d / p + param.firstUnit) * 60);
    // Below one whole pixel per unit (a ruler under 150 pixels) there is no remainder to add.
    if (whole > 0)
        t += ((d % whole) * 60) / p;
    const int seconds = static_cast<int>(t);
    const int last = (param.firstUnit + VISIBLE_UNITS) * param.minutesPerUnit * 60;
    // The result stays between midnight and the end of the visible span.
    return std::min(std::max(seconds, 0), last);
}

int ScaleHeaderItem::RightEnd(const ScaleParam& param)
{
    return static_cast<int>(param.leftMargin + VISIBLE_UNITS * param.pixelsPerUnit);
}

void ScaleHeaderItem::FixParam(ScaleParam& param)
{
    if (param.firstUnit < 0)
        param.firstUnit = 0;
    // The right end is corrected last and so wins: with 1440 units and 120 visible, a first unit
    // of 1325 becomes 1320.
    if (param.firstUnit + VISIBLE_UNITS > param.unitCount)
        param.firstUnit = param.unitCount - VISIBLE_UNITS;
    param.minutesPerUnit = std::min(std::max(param.minutesPerUnit, 1), 12);
}

void ScaleHeaderItem::Zoom(ScaleParam& param, int delta)
{
    // The minute in the middle of the span is kept across the zoom. With 120 visible units
    // starting at 600 and one minute each, the centre is 660; at 3 minutes per unit the day has
    // 480 units and the first becomes (660 - 180) / 3 = 160, again centred on 660.
    const int centre = (param.firstUnit + VISIBLE_UNITS / 2) * param.minutesPerUnit;
    const int minutes = std::min(std::max(param.minutesPerUnit + delta, 1), 12);
    param.minutesPerUnit = minutes;
    param.unitCount = 1440 / minutes;
    param.firstUnit = std::max((centre - VISIBLE_UNITS / 2 * minutes) / minutes, 0);
    if (param.firstUnit + VISIBLE_UNITS > param.unitCount)
        param.firstUnit = param.unitCount - VISIBLE_UNITS;
}

bool ScaleHeaderItem::Centre(ScaleParam& param, int seconds)
{
    const int unit = param.minutesPerUnit * 60;
    // A time already in view, both ends included, leaves the scale alone, so a moving cursor does
    // not scroll the ruler at every step.
    if (param.firstUnit * unit <= seconds && seconds <= (param.firstUnit + VISIBLE_UNITS) * unit)
        return false;
    const int u = (seconds / 60) / param.minutesPerUnit;
    const int half = VISIBLE_UNITS / 2;
    param.firstUnit = u >= half ? u - half : 0;
    const int end = u >= half ? u + half : VISIBLE_UNITS;
    if (end > param.unitCount)
        param.firstUnit = param.unitCount - VISIBLE_UNITS;
    param.minutesPerUnit = std::min(std::max(param.minutesPerUnit, 1), 12);
    return true;
}

QColor ScaleHeaderItem::EventColor(tuint32 type)
{
    // The order of the tests decides the colour of a combined type: 0x5 is yellow, not green. A
    // type with none of the tested bits is blue.
    if (type & 0x8)
        return QColor(255, 0, 0);
    if (type & 0x4)
        return QColor(255, 255, 0);
    if (type & 0x10)
        return QColor(0, 255, 255);
    if (type & 0x2)
        return QColor(0, 128, 255);
    if (type & 0x1)
        return QColor(0, 255, 0);
    return QColor(0, 0, 255);
}

void ScaleHeaderItem::AdjustPosTimeVisible(int seconds)
{
    if (Centre(m_Param, seconds))
        Changed();
}

void ScaleHeaderItem::Changed()
{
    repaint();
    emit sig_ResetScale(m_Param);
}

void ScaleHeaderItem::MoveBy(int units)
{
    m_Param.firstUnit += units;
    FixParam(m_Param);
    Changed();
}

// The step is ten units, not a fixed time: half an hour at 3 minutes per unit.
void ScaleHeaderItem::slot_ScaleMoveLeft() { MoveBy(-10); }

void ScaleHeaderItem::slot_ScaleMoveRight() { MoveBy(10); }

void ScaleHeaderItem::slot_ZoomInScale()
{
    // Two more minutes per unit, up to 12, so the same width covers a longer time.
    Zoom(m_Param, 2);
    Changed();
    // Sent after sig_ResetScale, so directly connected receivers already have the new scale.
    emit sig_Zoom();
}

void ScaleHeaderItem::slot_ZoomOutScale()
{
    Zoom(m_Param, -2);
    Changed();
    emit sig_Zoom();
}

void ScaleHeaderItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_PressPos = event->pos();
        m_nPressFirstUnit = m_Param.firstUnit;
        setCursor(Qt::ClosedHandCursor);
    }
    QLabel::mousePressEvent(event);
}

void ScaleHeaderItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    QLabel::mouseReleaseEvent(event);
}

void ScaleHeaderItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && event->buttons() == Qt::LeftButton) {
        // The shift is measured from the press, not from the last move, so cut-off fractions do
        // not add up. At 4.75 pixels per unit, 23 pixels to the right are 4 units, and a first
        // unit of 100 becomes 96: dragging right shows earlier times.
        m_Param.firstUnit = m_nPressFirstUnit
                            - static_cast<int>((event->x() - m_PressPos.x()) / m_Param.pixelsPerUnit);
        FixParam(m_Param);
        emit sig_ResetScale(m_Param);
        repaint();
    }
    QLabel::mouseMoveEvent(event);
}

void ScaleHeaderItem::enterEvent(QEvent* event)
{
    setCursor(Qt::OpenHandCursor);
    QLabel::enterEvent(event);
}

void ScaleHeaderItem::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void ScaleHeaderItem::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(200, 200, 200));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    painter.setFont(font);
    const int h = height();
    // x stays a double and is cut only for drawing, so fractional unit widths do not drift along
    // the ruler.
    double x = m_Param.leftMargin;
    for (int i = m_Param.firstUnit; i <= m_Param.firstUnit + VISIBLE_UNITS; ++i) {
        // Every tenth unit has a label and every fifth a longer tick; unit 20 at 3 minutes per
        // unit reads 01:00.
        if (i % 10 == 0) {
            const int minutes = i * m_Param.minutesPerUnit;
            painter.drawText(static_cast<int>(x - 13), h - 18,
                             QString::asprintf("%.2d:%.2d", minutes / 60, minutes % 60));
        }
        const int top = (i % 5 == 0) ? h - 15 : h - 10;
        painter.drawLine(static_cast<int>(x), top, static_cast<int>(x), h);
        x += m_Param.pixelsPerUnit;
    }
}

void ScaleHeaderItem::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // 30 pixels are kept free of units and the rest is shared by 120: a width of 600 gives 4.75.
    // First unit and zoom stay as they were.
    m_Param.pixelsPerUnit = (width() - 30) / 120.0;
    emit sig_ResetScale(m_Param);
}

} // namespace PLAYBACK
