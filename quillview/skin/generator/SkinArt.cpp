/*
 * Draws the pieces of a skin: button faces, input fields, panels, the emblem and the colours they
 * share. The painting methods work on a caller's painter and restore its state, while the image
 * methods make a transparent canvas and paint or copy onto it. Most filled shapes go through
 * panel, which draws a vertical gradient with an optional frame. strip joins the two kinds by
 * calling a paint function once per state, side by side in one image.
 */
#include "SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

const QColor SkinArt::Window(20, 25, 30);
const QColor SkinArt::Panel(28, 35, 41);
const QColor SkinArt::Raised(39, 48, 56);
const QColor SkinArt::Deep(13, 17, 21);
const QColor SkinArt::Line(58, 70, 82);
const QColor SkinArt::LineLight(86, 100, 115);
const QColor SkinArt::Text(192, 193, 194);
const QColor SkinArt::Bright(240, 243, 245);
const QColor SkinArt::Dim(86, 92, 98);
const QColor SkinArt::Accent(43, 140, 214);
const QColor SkinArt::AccentLight(92, 172, 234);
const QColor SkinArt::AccentDark(26, 96, 152);
const QColor SkinArt::Danger(200, 62, 54);

// The fill is needed because a new QImage holds uninitialised pixels. A width or height of zero
// gives a null image.
QImage SkinArt::canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Cells follow the order given, so whoever cuts the strip up must count in the same order. Four
// states of 20 x 16 make an image of 80 x 16, with the third state starting at x = 40.
QImage SkinArt::strip(QSize frame, const QVector<SkinState>& order,
                      const std::function<void(QPainter&, const QRectF&, SkinState)>& paint)
{
    QImage image = canvas(frame.width() * order.size(), frame.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < order.size(); ++i) {
        const QRectF cell(frame.width() * i, 0, frame.width(), frame.height());
        p.save();
        // Keeps a stroke or soft edge from spilling into the neighbouring state; save and restore
        // also undo whatever paint changes on the painter.
        p.setClipRect(cell);
        paint(p, cell, order.at(i));
        p.restore();
    }
    return image;
}

QImage SkinArt::gradient(int width, int height, const QColor& top, const QColor& bottom)
{
    QImage image = canvas(width, height);
    QPainter p(&image);
    // The invalid colour means no frame, so the gradient reaches the image's edges.
    panel(p, QRectF(0, 0, width, height), top, bottom, QColor(), 0);
    return image;
}

// The box may be smaller than the image; what lies outside it stays transparent.
QImage SkinArt::panelImage(int width, int height, const QRectF& box, const QColor& top,
                           const QColor& bottom, const QColor& frame, qreal radius)
{
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, box, top, bottom, frame, radius);
    return image;
}

QImage SkinArt::cut(const QImage& image, const QRect& rect)
{
    // Parts of rect outside the image come out transparent, and the result keeps the size of rect.
    return image.copy(rect);
}

// Stretches a one pixel wide slice to count columns, for a middle part that must look the same at
// any width.
QImage SkinArt::repeatColumn(const QImage& image, int x, int count)
{
    QImage out = canvas(count, image.height());
    QPainter p(&out);
    // Source mode copies the pixels with their alpha instead of blending them with the canvas.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < count; ++i)
        p.drawImage(i, 0, image, x, 0, 1, image.height());
    return out;
}

// The same for a row: line y of the image, repeated downwards count times.
QImage SkinArt::repeatRow(const QImage& image, int y, int count)
{
    QImage out = canvas(image.width(), count);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < count; ++i)
        p.drawImage(0, i, image, 0, y, image.width(), 1);
    return out;
}

// A raised button. The state picks the gradient and the frame colour; Pressed runs from darker to
// lighter, the reverse of Normal and Hover, so the face looks pushed in.
void SkinArt::face(QPainter& p, const QRectF& r, SkinState state, qreal radius)
{
    QColor top, bottom, frame;
    switch (state) {
    case SkinState::Normal:
        top = QColor(62, 75, 88);
        bottom = QColor(42, 51, 61);
        frame = LineLight;
        break;
    case SkinState::Hover:
        top = QColor(74, 92, 110);
        bottom = QColor(50, 63, 76);
        frame = AccentLight;
        break;
    case SkinState::Pressed:
        top = QColor(28, 74, 112);
        bottom = QColor(36, 98, 148);
        frame = Accent;
        break;
    case SkinState::Disabled:
        top = QColor(38, 43, 48);
        bottom = QColor(34, 39, 44);
        frame = QColor(54, 60, 66);
        break;
    }
    // A 1 pixel pen is centred on its path, so the half pixel inset makes the frame fill whole
    // pixels: for a cell from 0 to 20 the box runs from 0.5 to 19.5 and the left stroke covers 0
    // to 1.
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    panel(p, box, top, bottom, frame, radius);
    if (state == SkinState::Normal || state == SkinState::Hover) {
        // A faint inner highlight along the top edge gives the face its lift.
        p.save();
        p.setPen(QPen(QColor(255, 255, 255, 28), 1));
        // One pixel below the frame's centre line, so just inside it, and shortened by the radius
        // at both ends to keep clear of the rounded corners.
        p.drawLine(QPointF(box.left() + radius, box.top() + 1),
                   QPointF(box.right() - radius, box.top() + 1));
        p.restore();
    }
}

// A flat button that shows a face only under the mouse or when pressed; Normal and Disabled paint
// nothing, leaving the background visible.
void SkinArt::toolFace(QPainter& p, const QRectF& r, SkinState state, qreal radius)
{
    // One pixel more than in face(), which leaves a clear margin of a pixel around the frame.
    const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
    p.save();
    switch (state) {
    case SkinState::Normal:
    case SkinState::Disabled:
        break;
    case SkinState::Hover:
        p.setPen(QPen(QColor(255, 255, 255, 46), 1));
        p.setBrush(QColor(255, 255, 255, 26));
        p.drawRoundedRect(box, radius, radius);
        break;
    case SkinState::Pressed: {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        // The shared colours are opaque, so they are rebuilt here with an alpha that lets some of
        // the background through.
        g.setColorAt(0, QColor(Accent.red(), Accent.green(), Accent.blue(), 200));
        g.setColorAt(1, QColor(AccentDark.red(), AccentDark.green(), AccentDark.blue(), 220));
        p.setPen(QPen(AccentLight, 1));
        p.setBrush(g);
        p.drawRoundedRect(box, radius, radius);
        break;
    }
    }
    p.restore();
}

// An input box, sunk where face() is raised: the line under the top edge is a dark shadow instead
// of a highlight. A disabled field is one flat colour without the shadow.
void SkinArt::field(QPainter& p, const QRectF& r, bool enabled, qreal radius)
{
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    if (enabled) {
        panel(p, box, QColor(10, 13, 16), QColor(17, 22, 27), QColor(74, 88, 102), radius);
        p.save();
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.drawLine(QPointF(box.left() + radius, box.top() + 1),
                   QPointF(box.right() - radius, box.top() + 1));
        p.restore();
    } else {
        panel(p, box, QColor(30, 35, 40), QColor(30, 35, 40), QColor(50, 56, 62), radius);
    }
}

// Fills r from top to bottom colour. The rectangle is used as given, so a caller that wants a
// crisp frame insets it by half a pixel first.
void SkinArt::panel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom,
                    const QColor& frame, qreal radius)
{
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    // An invalid colour stands for no frame; without NoPen the painter's current pen would outline
    // the shape.
    p.setPen(frame.isValid() ? QPen(frame, 1) : QPen(Qt::NoPen));
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
    p.restore();
}

// Drawn in a square of 64 units and scaled to r, so the numbers below are not pixels: in a 32 x 32
// rectangle the tile from 2 to 62 covers 1 to 31. A rectangle that is not square stretches the
// picture. Later shapes cover earlier ones, so the order matters.
void SkinArt::emblem(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.topLeft());
    p.scale(r.width() / 64.0, r.height() / 64.0);
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(70, 170, 238));
    tile.setColorAt(1, QColor(22, 88, 150));
    p.setPen(QPen(QColor(14, 60, 104), 1.5));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    // The lens: a white ring, a dark pupil and a glint.
    p.setPen(QPen(QColor(255, 255, 255), 5));
    p.setBrush(QColor(18, 40, 64));
    p.drawEllipse(QPointF(32, 33), 16, 16);
    p.setPen(Qt::NoPen);
    // The gradient's radius of 9 exceeds the circle's 8, so the rim stops just short of the darker
    // end colour.
    QRadialGradient iris(QPointF(32, 33), 9);
    iris.setColorAt(0, QColor(120, 210, 255));
    iris.setColorAt(1, QColor(30, 110, 180));
    p.setBrush(iris);
    p.drawEllipse(QPointF(32, 33), 8, 8);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(28.5, 29.5), 2.6, 2.6);
    // A sheen over the upper half of the tile.
    QLinearGradient sheen(0, 2, 0, 30);
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    // Fully clear at y = 30, where the sheen's shape ends, so no lower edge shows.
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(4, 4, 56, 26), 12, 12);
    p.restore();
}

// Colour for a symbol drawn on a face, brighter as the state goes from Disabled through Normal and
// Hover to Pressed.
QColor SkinArt::glyphColor(SkinState state)
{
    switch (state) {
    case SkinState::Normal:
        return Text;
    case SkinState::Hover:
        return Bright;
    case SkinState::Pressed:
        return QColor(255, 255, 255);
    case SkinState::Disabled:
        return Dim;
    }
    // Reached only by a value outside the four states.
    return Text;
}
