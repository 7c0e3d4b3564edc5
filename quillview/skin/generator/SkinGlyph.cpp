/*
 * Draws small vector icons and a split-layout thumbnail with a QPainter owned by the caller. Each
 * icon is laid out on a 24 by 24 grid: draw() maps that grid onto the target box, sets an unfilled
 * round pen, and picks shapes through one switch. The helpers in the unnamed namespace inherit
 * that transform, pen and brush, so they make sense only after draw() has set them up. Solid parts
 * come from switching the brush on partway through a case, which makes the drawing order matter.
 * drawSplit() stands apart: it works in whole units of the caller's coordinates with antialiasing
 * off. Both entry points save the painter state first and restore it last.
 */
#include "SkinGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Strokes an open chain of points, but drawPath() also fills with the current brush. Callers rely
// on this: with a brush set, a list that repeats its first point at the end becomes a solid, fully
// outlined shape. With no brush it stays a line. An empty list gives an empty path and draws
// nothing.
void polyline(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    p.drawPath(path);
}

// Uses its own pen width of 1.2 rather than the weight passed to draw(), so solid arrows keep
// their proportions whatever the line weight. The pen and brush changes are undone on return.
void filledTriangle(QPainter& p, const QColor& color, qreal angleDegrees)
{
    // A triangle pointing up, turned about the centre.
    p.save();
    // Moving the origin to the grid centre first makes the rotation turn about that centre. Since
    // y grows downwards, positive angles turn clockwise: at 90 the apex (0, -5) lands at (5, 0)
    // and points right.
    p.translate(12, 12);
    p.rotate(angleDegrees);
    p.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    QPainterPath path;
    path.moveTo(0, -5);
    path.lineTo(5.5, 3.5);
    path.lineTo(-5.5, 3.5);
    path.closeSubpath();
    p.drawPath(path);
    p.restore();
}

void camera(QPainter& p, qreal dx, qreal dy, qreal s)
{
    // A bullet camera on a wall bracket.
    p.save();
    p.translate(dx, dy);
    p.scale(s, s);
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 6, 13, 7.5), 1.8, 1.8);
    p.drawPath(body);
    polyline(p, {{16, 8}, {20.5, 6.2}, {20.5, 13.3}, {16, 11.5}});
    polyline(p, {{8, 13.5}, {8, 18.5}});
    polyline(p, {{4.5, 18.5}, {11.5, 18.5}});
    p.restore();
}

// The figure is centred on x = 10, so dx = 2 centres it on the grid, while dx = -1 moves the
// shoulders to 2..16 and frees the right side for a badge.
void person(QPainter& p, qreal dx)
{
    p.save();
    p.translate(dx, 0);
    p.drawEllipse(QPointF(10, 8), 3.6, 3.6);
    QPainterPath shoulders;
    shoulders.moveTo(3, 20);
    // With both control points at y = 13.5 the curve peaks at 0.25 * 20 + 0.75 * 13.5, about 15.1,
    // which leaves a gap below the head, whose lowest point is 11.6.
    shoulders.cubicTo(3, 13.5, 17, 13.5, 17, 20);
    p.drawPath(shoulders);
    p.restore();
}

void shield(QPainter& p)
{
    QPainterPath path;
    path.moveTo(12, 3);
    path.lineTo(19.5, 6);
    path.cubicTo(19.5, 13, 16.5, 18.5, 12, 21);
    path.cubicTo(7.5, 18.5, 4.5, 13, 4.5, 6);
    // Closing draws the upper left edge, from (4.5, 6) back to the top point (12, 3).
    path.closeSubpath();
    p.drawPath(path);
}

// Angles are in degrees, with zero at three o'clock and positive values running counterclockwise,
// so a negative span gives a clockwise arrow. The outline uses the current pen; color only fills
// the head.
void circularArrow(QPainter& p, qreal startDeg, qreal spanDeg, const QColor& color)
{
    // An arc about the centre ending in an arrow head.
    const QRectF ring(5, 5, 14, 14);
    // drawArc() takes sixteenths of a degree, hence the factor of 16.
    p.drawArc(ring, int(startDeg * 16), int(spanDeg * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    // The ring has centre 12 and radius 7. Sine is subtracted because y grows downwards while the
    // angles run counterclockwise. For start 120 and span -280 the end is -160 degrees, giving a
    // tip near (5.4, 14.4).
    const QPointF tip(12 + 7 * qCos(end), 12 - 7 * qSin(end));
    // The head points along the arc's direction of travel.
    const qreal dir = end + (spanDeg > 0 ? M_PI / 2 : -M_PI / 2);
    const QPointF along(qCos(dir), -qSin(dir));
    // The along vector turned by a quarter, still of unit length. The head is therefore 4.4 long
    // (3.2 ahead of the arc's end, 1.2 behind) and 6 wide in any direction.
    const QPointF across(-along.y(), along.x());
    p.save();
    p.setBrush(color);
    QPainterPath head;
    head.moveTo(tip + along * 3.2);
    head.lineTo(tip - along * 1.2 + across * 3);
    head.lineTo(tip - along * 1.2 - across * 3);
    head.closeSubpath();
    p.drawPath(head);
    p.restore();
}

} // namespace

// The switch has no default, so a value without a case draws nothing. Cases must leave through
// break, not return, or the restore() at the end would be skipped and the caller's painter left
// changed.
void SkinGlyph::draw(QPainter& p, const QRectF& box, Glyph glyph, const QColor& color,
                     qreal weight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Width and height scale separately, so a box that isn't square stretches the icon. The pen
    // scales too: weight is in grid units, and 1.5 in a 48 by 48 box comes out 3 units thick.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    const QPen pen(color, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    switch (glyph) {
    case Glyph::Close:
        polyline(p, {{7, 7}, {17, 17}});
        polyline(p, {{17, 7}, {7, 17}});
        break;
    case Glyph::Plus:
        polyline(p, {{12, 6}, {12, 18}});
        polyline(p, {{6, 12}, {18, 12}});
        break;
    case Glyph::Minus:
        polyline(p, {{6, 12}, {18, 12}});
        break;
    case Glyph::ChevronUp:
        polyline(p, {{7, 14.5}, {12, 9.5}, {17, 14.5}});
        break;
    case Glyph::ChevronDown:
        polyline(p, {{7, 9.5}, {12, 14.5}, {17, 9.5}});
        break;
    case Glyph::ChevronLeft:
        polyline(p, {{14.5, 7}, {9.5, 12}, {14.5, 17}});
        break;
    case Glyph::ChevronRight:
        polyline(p, {{9.5, 7}, {14.5, 12}, {9.5, 17}});
        break;
    case Glyph::ArrowUp:
        filledTriangle(p, color, 0);
        break;
    case Glyph::ArrowRight:
        filledTriangle(p, color, 90);
        break;
    case Glyph::ArrowDown:
        filledTriangle(p, color, 180);
        break;
    case Glyph::ArrowLeft:
        filledTriangle(p, color, 270);
        break;
    case Glyph::ArrowUpRight:
        filledTriangle(p, color, 45);
        break;
    case Glyph::ArrowDownRight:
        filledTriangle(p, color, 135);
        break;
    case Glyph::ArrowDownLeft:
        filledTriangle(p, color, 225);
        break;
    case Glyph::ArrowUpLeft:
        filledTriangle(p, color, 315);
        break;
    case Glyph::Check:
        polyline(p, {{5.5, 12.5}, {10, 17}, {18.5, 7.5}});
        break;
    case Glyph::Dash:
        polyline(p, {{7, 12}, {17, 12}});
        break;
    case Glyph::Dot:
        p.setBrush(color);
        // Without a pen the dot's radius stays at exactly 4.5, whatever the weight.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
        break;
    case Glyph::ListMenu:
        polyline(p, {{5, 7}, {19, 7}});
        polyline(p, {{5, 11.5}, {19, 11.5}});
        // From here on closed polylines are filled, so the repeated first point below yields a
        // solid triangle under the two lines.
        p.setBrush(color);
        polyline(p, {{8.5, 15.5}, {15.5, 15.5}, {12, 19}, {8.5, 15.5}});
        break;
    case Glyph::Camera:
        camera(p, 0, 1, 1);
        break;
    case Glyph::CameraGroup:
        camera(p, 5, -1.5, 0.78);
        camera(p, -0.5, 6.5, 0.78);
        break;
    case Glyph::CameraOff:
        camera(p, 0, 1, 1);
        polyline(p, {{3, 3}, {21, 21}});
        break;
    // The braces are needed because the case declares a variable, and later case labels may not
    // jump over its initialisation. The local path hides the box parameter, which is no longer
    // needed once the transform is set.
    case Glyph::Recorder: {
        QPainterPath box;
        box.addRoundedRect(QRectF(2.5, 7, 19, 10), 2, 2);
        p.drawPath(box);
        polyline(p, {{12, 12}, {18, 12}});
        p.setBrush(color);
        p.drawEllipse(QPointF(6, 12), 1.1, 1.1);
        p.drawEllipse(QPointF(9, 12), 1.1, 1.1);
        p.setBrush(Qt::NoBrush);
        polyline(p, {{5, 17}, {5, 19}});
        polyline(p, {{19, 17}, {19, 19}});
        break;
    }
    case Glyph::Home:
        polyline(p, {{3.5, 12}, {12, 4.5}, {20.5, 12}});
        polyline(p, {{6.5, 10}, {6.5, 19.5}, {17.5, 19.5}, {17.5, 10}});
        polyline(p, {{10.2, 19.5}, {10.2, 14.5}, {13.8, 14.5}, {13.8, 19.5}});
        break;
    case Glyph::Folder: {
        QPainterPath path;
        path.moveTo(3, 6.5);
        path.lineTo(9, 6.5);
        path.lineTo(11, 8.5);
        path.lineTo(21, 8.5);
        path.lineTo(21, 19);
        path.lineTo(3, 19);
        path.closeSubpath();
        p.drawPath(path);
        polyline(p, {{3, 11}, {21, 11}});
        break;
    }
    case Glyph::Matrix:
        p.drawRoundedRect(QRectF(4, 4, 7, 7), 1.2, 1.2);
        p.drawRoundedRect(QRectF(13, 4, 7, 7), 1.2, 1.2);
        p.drawRoundedRect(QRectF(4, 13, 7, 7), 1.2, 1.2);
        // Set after three cells are drawn, so that just the fourth is solid.
        p.setBrush(color);
        p.drawRoundedRect(QRectF(13, 13, 7, 7), 1.2, 1.2);
        break;
    case Glyph::Gear: {
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(i * 45.0);
            // Each tooth is a spoke from radius 6.2, where it meets the rim circle, out to 8.6.
            // For i = 1 it runs from about (16.4, 16.4) to (18.1, 18.1).
            polyline(p, {{12 + 6.2 * qCos(a), 12 + 6.2 * qSin(a)},
                         {12 + 8.6 * qCos(a), 12 + 8.6 * qSin(a)}});
        }
        p.drawEllipse(QPointF(12, 12), 6.2, 6.2);
        p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        break;
    }
    case Glyph::Person:
        person(p, 2);
        break;
    case Glyph::PersonAdd:
        person(p, -1);
        polyline(p, {{19, 6}, {19, 12}});
        polyline(p, {{16, 9}, {22, 9}});
        break;
    case Glyph::PersonEdit:
        person(p, -1);
        polyline(p, {{14.5, 19.5}, {15, 16.5}, {20.5, 11}, {23, 13.5}, {17.5, 19}, {14.5, 19.5}});
        break;
    case Glyph::PersonRemove:
        person(p, -1);
        polyline(p, {{16.5, 6.5}, {21.5, 11.5}});
        polyline(p, {{21.5, 6.5}, {16.5, 11.5}});
        break;
    case Glyph::ShieldCheck:
        shield(p);
        polyline(p, {{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
        break;
    case Glyph::ShieldCross:
        shield(p);
        polyline(p, {{9.5, 9.5}, {14.5, 14.5}});
        polyline(p, {{14.5, 9.5}, {9.5, 14.5}});
        break;
    case Glyph::Restore:
        circularArrow(p, 120, -280, color);
        break;
    case Glyph::AutoScan:
        // Two clockwise arcs half a turn apart. The first runs from 100 to -50 and the second from
        // 280 to 130, leaving 30 degrees between the end of one and the start of the other.
        circularArrow(p, 100, -150, color);
        circularArrow(p, 280, -150, color);
        break;
    case Glyph::Bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.cubicTo(7, 15, 6.5, 12, 6.5, 10);
        bell.cubicTo(6.5, 6.5, 9, 4.5, 12, 4.5);
        bell.cubicTo(15, 4.5, 17.5, 6.5, 17.5, 10);
        bell.cubicTo(17.5, 12, 17, 15, 19, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        // Starting at 180 and sweeping 180 counterclockwise passes through the bottom, so this is
        // the lower half of the ellipse, from y = 19.25 down to 21, hanging below the bell's rim
        // at 17.
        p.drawArc(QRectF(9.8, 17.5, 4.4, 3.5), 180 * 16, 180 * 16);
        break;
    }
    case Glyph::Film:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        polyline(p, {{6.5, 5}, {6.5, 19}});
        polyline(p, {{17.5, 5}, {17.5, 19}});
        // The brush comes on after the frame; set earlier, it would fill the whole frame and hide
        // the triangle.
        p.setBrush(color);
        polyline(p, {{10.5, 9.5}, {14.5, 12}, {10.5, 14.5}, {10.5, 9.5}});
        break;
    case Glyph::Document:
        polyline(p, {{6, 3.5}, {14, 3.5}, {18.5, 8}, {18.5, 20.5}, {6, 20.5}, {6, 3.5}});
        polyline(p, {{14, 3.5}, {14, 8}, {18.5, 8}});
        polyline(p, {{9, 12}, {15.5, 12}});
        polyline(p, {{9, 15}, {15.5, 15}});
        polyline(p, {{9, 18}, {13, 18}});
        break;
    case Glyph::Monitor:
        p.drawRoundedRect(QRectF(2.5, 4, 19, 12.5), 1.5, 1.5);
        polyline(p, {{12, 16.5}, {12, 19.5}});
        polyline(p, {{7.5, 20}, {16.5, 20}});
        p.setBrush(color);
        polyline(p, {{10.3, 7.6}, {14.6, 10.2}, {10.3, 12.8}, {10.3, 7.6}});
        break;
    case Glyph::Tiles:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7.5, 7.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 3.5, 7.5, 7.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 13, 7.5, 7.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 13, 7.5, 7.5), 1.5, 1.5);
        break;
    case Glyph::MapPin: {
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(7, 15.5, 5, 12.5, 5, 9.5);
        pin.cubicTo(5, 5.5, 8.2, 3, 12, 3);
        pin.cubicTo(15.8, 3, 19, 5.5, 19, 9.5);
        pin.cubicTo(19, 12.5, 17, 15.5, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.6, 2.6);
        break;
    }
    case Glyph::Snapshot:
        polyline(p, {{3, 8}, {7.5, 8}, {9, 5.5}, {15, 5.5}, {16.5, 8}, {21, 8}, {21, 19}, {3, 19},
                     {3, 8}});
        p.drawEllipse(QPointF(12, 13), 3.8, 3.8);
        break;
    case Glyph::Microphone:
        p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
        // The lower half of an ellipse: it starts level with y = 12 and bottoms out at 17.5,
        // exactly where the stem begins.
        p.drawArc(QRectF(5.5, 6.5, 13, 11), 180 * 16, 180 * 16);
        polyline(p, {{12, 17.5}, {12, 20.5}});
        polyline(p, {{8.5, 20.5}, {15.5, 20.5}});
        break;
    case Glyph::Speaker:
    case Glyph::SpeakerOn:
    case Glyph::SpeakerOff:
        polyline(p, {{3.5, 9.5}, {7.5, 9.5}, {12, 5.5}, {12, 18.5}, {7.5, 14.5}, {3.5, 14.5},
                     {3.5, 9.5}});
        // The three speaker glyphs share the body above. Speaker itself matches neither branch and
        // stays plain.
        if (glyph == Glyph::SpeakerOn) {
            // From -60 to 60 degrees, an arc bulging to the right and symmetrical about y = 12.
            p.drawArc(QRectF(10, 8.5, 6, 7), -60 * 16, 120 * 16);
            p.drawArc(QRectF(9, 5.5, 11.5, 13), -60 * 16, 120 * 16);
        } else if (glyph == Glyph::SpeakerOff) {
            polyline(p, {{15, 9.5}, {20, 14.5}});
            polyline(p, {{20, 9.5}, {15, 14.5}});
        }
        break;
    case Glyph::Magnifier:
    case Glyph::ZoomIn:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        polyline(p, {{15, 15}, {20, 20}});
        if (glyph == Glyph::ZoomIn) {
            polyline(p, {{10.5, 7.8}, {10.5, 13.2}});
            polyline(p, {{7.8, 10.5}, {13.2, 10.5}});
        }
        break;
    case Glyph::FitSize:
        polyline(p, {{4, 9}, {4, 4}, {9, 4}});
        polyline(p, {{15, 4}, {20, 4}, {20, 9}});
        polyline(p, {{20, 15}, {20, 20}, {15, 20}});
        polyline(p, {{9, 20}, {4, 20}, {4, 15}});
        p.drawRect(QRectF(8.5, 8.5, 7, 7));
        break;
    case Glyph::PtzPad:
        p.save();
        // Halves the grid so that four full-size triangles fit. The translations below are in
        // these halved units and add up, because filledTriangle() restores the transform it was
        // given. The triangle centres land at (12, 6), (12, 18), (6, 12) and (18, 12), so changing
        // or reordering one step moves those after it.
        p.scale(0.5, 0.5);
        p.translate(12, 0);
        filledTriangle(p, color, 0);
        p.translate(0, 24);
        filledTriangle(p, color, 180);
        p.translate(-12, -12);
        filledTriangle(p, color, 270);
        p.translate(24, 0);
        filledTriangle(p, color, 90);
        p.restore();
        p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
        break;
    case Glyph::Focus:
        p.drawEllipse(QPointF(12, 12), 5, 5);
        polyline(p, {{12, 2.5}, {12, 6}});
        polyline(p, {{12, 18}, {12, 21.5}});
        polyline(p, {{2.5, 12}, {6, 12}});
        polyline(p, {{18, 12}, {21.5, 12}});
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 1.2, 1.2);
        break;
    case Glyph::Iris:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        for (int i = 0; i < 6; ++i) {
            const qreal a = qDegreesToRadians(i * 60.0);
            // The inner end sits 75 degrees further round than the outer one, which slants the
            // blades instead of aiming them at the centre. Blade 0 runs from (20.5, 12) to about
            // (12.9, 15.3).
            const qreal b = qDegreesToRadians(i * 60.0 + 75);
            polyline(p, {{12 + 8.5 * qCos(a), 12 + 8.5 * qSin(a)},
                         {12 + 3.4 * qCos(b), 12 + 3.4 * qSin(b)}});
        }
        break;
    case Glyph::Trajectory: {
        QPainterPath path;
        path.moveTo(5, 18);
        path.cubicTo(9, 18, 7, 6, 12, 6);
        // Both curves have horizontal control arms at (12, 6), so they join there without a kink.
        path.cubicTo(17, 6, 15, 14, 19, 14);
        p.drawPath(path);
        p.setBrush(color);
        p.drawEllipse(QPointF(4.5, 18), 1.8, 1.8);
        p.drawEllipse(QPointF(19.5, 14), 1.8, 1.8);
        break;
    }
    case Glyph::Wiper:
        // The rectangle's centre is (12, 19), the same point as the pivot dot below, so the sweep
        // is centred on the pivot. It runs from 20 to 160 degrees, over the top.
        p.drawArc(QRectF(3, 6, 18, 26), 20 * 16, 140 * 16);
        polyline(p, {{12, 19}, {6.5, 9}});
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 19), 1.6, 1.6);
        break;
    case Glyph::Bulb: {
        QPainterPath bulb;
        bulb.moveTo(9.5, 16);
        bulb.cubicTo(9.5, 13.5, 6.5, 12, 6.5, 9);
        bulb.cubicTo(6.5, 5.8, 9, 3.5, 12, 3.5);
        bulb.cubicTo(15, 3.5, 17.5, 5.8, 17.5, 9);
        bulb.cubicTo(17.5, 12, 14.5, 13.5, 14.5, 16);
        bulb.closeSubpath();
        p.drawPath(bulb);
        polyline(p, {{9.5, 18.5}, {14.5, 18.5}});
        polyline(p, {{10.5, 21}, {13.5, 21}});
        break;
    }
    case Glyph::Play:
        p.setBrush(color);
        polyline(p, {{8, 5.5}, {18.5, 12}, {8, 18.5}, {8, 5.5}});
        break;
    case Glyph::Stop:
        p.setBrush(color);
        p.drawRoundedRect(QRectF(7, 7, 10, 10), 1.5, 1.5);
        break;
    case Glyph::Sliders:
        polyline(p, {{4, 7}, {20, 7}});
        polyline(p, {{4, 12}, {20, 12}});
        polyline(p, {{4, 17}, {20, 17}});
        p.setBrush(color);
        p.drawEllipse(QPointF(15, 7), 2.2, 2.2);
        p.drawEllipse(QPointF(8, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(13, 17), 2.2, 2.2);
        break;
    case Glyph::ClosePreview:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
        polyline(p, {{8.5, 8.5}, {15.5, 15.5}});
        polyline(p, {{15.5, 8.5}, {8.5, 15.5}});
        break;
    case Glyph::Siren: {
        QPainterPath dome;
        dome.moveTo(6.5, 18);
        dome.lineTo(6.5, 12);
        dome.cubicTo(6.5, 8.5, 9, 6.5, 12, 6.5);
        dome.cubicTo(15, 6.5, 17.5, 8.5, 17.5, 12);
        dome.lineTo(17.5, 18);
        p.drawPath(dome);
        polyline(p, {{4.5, 19.5}, {19.5, 19.5}});
        polyline(p, {{12, 2}, {12, 3.5}});
        polyline(p, {{4, 5}, {5.2, 6.2}});
        polyline(p, {{20, 5}, {18.8, 6.2}});
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 13), 1.8, 1.8);
        break;
    }
    case Glyph::Info:
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 6.5), 1.9, 1.9);
        p.drawRoundedRect(QRectF(10.3, 10, 3.4, 9.5), 1.2, 1.2);
        break;
    case Glyph::Question: {
        p.setPen(QPen(color, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath q;
        q.moveTo(8, 8.5);
        q.cubicTo(8, 5.5, 10, 4.2, 12.2, 4.2);
        q.cubicTo(14.6, 4.2, 16.3, 5.8, 16.3, 8);
        q.cubicTo(16.3, 11, 12.2, 11.2, 12.2, 14.5);
        p.drawPath(q);
        // The hook must be stroked before this point: with a brush set, its open curve would be
        // filled. The dot then drops the pen, so its size doesn't depend on weight.
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12.2, 18.8), 1.9, 1.9);
        break;
    }
    case Glyph::Exclamation:
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(10.3, 4.5, 3.4, 10.5), 1.4, 1.4);
        p.drawEllipse(QPointF(12, 18.6), 1.9, 1.9);
        break;
    case Glyph::Cross:
        polyline(p, {{8, 8}, {16, 16}});
        polyline(p, {{16, 8}, {8, 16}});
        break;
    }
    p.restore();
}

// Block bounds are zero-based cell indices and include both ends; a negative blockTop means there
// is no block. With a block, rows and columns must be nonzero because its edges divide by them.
void SkinGlyph::drawSplit(QPainter& p, const QRectF& box, int rows, int columns, int blockTop,
                          int blockLeft, int blockBottom, int blockRight, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Converting to int drops fractions, which keeps the fills and lines on whole coordinates.
    const int x0 = int(box.left());
    const int y0 = int(box.top());
    const int w = int(box.width());
    const int h = int(box.height());
    // Multiplying before dividing spreads the remainder over the cells and makes the last edge
    // land exactly on w. With w = 100 and 3 columns the edges are 0, 33, 66 and 100. Fills and
    // borders share these functions, so they line up.
    auto xAt = [&](int c) { return x0 + (w * c) / columns; };
    auto yAt = [&](int r) { return y0 + (h * r) / rows; };
    const bool hasBlock = blockTop >= 0;
    auto blockRows = [&](int r) { return hasBlock && r >= blockTop && r <= blockBottom; };
    auto blockColumns = [&](int c) { return hasBlock && c >= blockLeft && c <= blockRight; };

    QColor wash = color;
    // Scales the caller's alpha instead of replacing it: 255 gives 50, and 128 gives 25.
    wash.setAlpha(color.alpha() * 50 / 255);
    p.fillRect(QRect(x0, y0, w, h), wash);
    if (hasBlock) {
        QColor strong = color;
        strong.setAlpha(color.alpha() * 140 / 255);
        // The far edge is the start of the cell after the block, hence the + 1. With edges 0, 33,
        // 66 and 100, columns 0 to 1 give a width of 66.
        p.fillRect(QRect(xAt(blockLeft), yAt(blockTop), xAt(blockRight + 1) - xAt(blockLeft),
                         yAt(blockBottom + 1) - yAt(blockTop)),
                   strong);
    }
    // Cell borders, left out inside the merged block.
    p.setPen(QPen(color, 1));
    for (int c = 1; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (blockRows(r) && blockColumns(c) && blockColumns(c - 1))
                continue;
            p.drawLine(xAt(c), yAt(r), xAt(c), yAt(r + 1));
        }
    }
    // The same test for horizontal lines, comparing rows r - 1 and r. Starting at 1 leaves the
    // outer edge to the final rectangle.
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (blockColumns(c) && blockRows(r) && blockRows(r - 1))
                continue;
            p.drawLine(xAt(c), yAt(r), xAt(c + 1), yAt(r));
        }
    }
    // Clears any brush the caller had set, which would otherwise fill the rectangle and cover the
    // cells.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(x0, y0, w, h));
    p.restore();
}
