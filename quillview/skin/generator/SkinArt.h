// Drawing vocabulary of the skin: its colours and the few surfaces every picture is made of
// (raised faces, flat tool highlights, input fields, panels), plus strips and cut-outs.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QVector>

#include <functional>

class QPainter;

// The looks a control can take; a strip holds one frame per look in a fixed order.
enum class SkinState
{
    Normal,
    Hover,
    Pressed,
    Disabled,
};

class SkinArt
{
public:
    // Colours shared by every picture.
    static const QColor Window;     // window and dialog body
    static const QColor Panel;      // side panels, lists
    static const QColor Raised;     // bands and raised strips
    static const QColor Deep;       // recessed fields
    static const QColor Line;       // frames and separators
    static const QColor LineLight;  // frames of raised faces
    static const QColor Text;       // glyphs at rest
    static const QColor Bright;     // glyphs under the mouse
    static const QColor Dim;        // glyphs of disabled controls
    static const QColor Accent;     // selection and pressed faces
    static const QColor AccentLight;
    static const QColor AccentDark;
    static const QColor Danger;

    // A transparent ARGB canvas.
    static QImage canvas(int width, int height);
    // Frames of one size side by side, drawn by `paint` in the order given.
    static QImage strip(QSize frame, const QVector<SkinState>& order,
                        const std::function<void(QPainter&, const QRectF&, SkinState)>& paint);
    // A canvas filled with a vertical gradient.
    static QImage gradient(int width, int height, const QColor& top, const QColor& bottom);
    // A canvas holding one panel (see panel()) in `box`.
    static QImage panelImage(int width, int height, const QRectF& box, const QColor& top,
                             const QColor& bottom, const QColor& frame, qreal radius);
    // A piece of a larger drawing.
    static QImage cut(const QImage& image, const QRect& rect);
    // `count` copies of one column or row of `image` laid side by side (a stretchable middle).
    static QImage repeatColumn(const QImage& image, int x, int count);
    static QImage repeatRow(const QImage& image, int y, int count);

    // A raised push-button face.
    static void face(QPainter& p, const QRectF& r, SkinState state, qreal radius = 4);
    // The flat highlight of tool buttons: nothing at rest, a soft plate on hover, the accent
    // when pressed or selected.
    static void toolFace(QPainter& p, const QRectF& r, SkinState state, qreal radius = 4);
    // A recessed input field.
    static void field(QPainter& p, const QRectF& r, bool enabled, qreal radius = 4);
    // A filled rounded panel with a vertical gradient and a one-pixel frame.
    static void panel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom,
                      const QColor& frame, qreal radius);
    // The program's emblem: a lens on a blue tile.
    static void emblem(QPainter& p, const QRectF& r);
    // The colour of a glyph on a control in a state.
    static QColor glyphColor(SkinState state);
};
