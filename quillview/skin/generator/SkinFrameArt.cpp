// Frame pieces: each frame is drawn whole at one size and cut into the pieces that the
// widgets place, so that the pieces always meet.
#include "SkinArt.h"
#include "SkinCatalog.h"
#include "SkinGlyph.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using S = SkinState;

// Returns a copy whose pixels have their own alpha scaled by alpha/255, painted onto a transparent
// canvas: with 180 an opaque pixel ends at 180 and one of alpha 100 at about 71. Clear corners
// stay clear.
QImage withAlpha(const QImage& image, int alpha)
{
    QImage out = SkinArt::canvas(image.width(), image.height());
    QPainter p(&out);
    p.setOpacity(alpha / 255.0);
    p.drawImage(0, 0, image);
    return out;
}

// Drops the alpha channel without blending over a background, so it suits pictures that are
// already opaque throughout, as the ones passed below are. Those are the ones saved as .bmp.
QImage opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A title band over a dark body inside a rounded one-pixel frame.
QImage framedWindow(int w, int h, int band, qreal radius, const QColor& bandTop,
                    const QColor& bandBottom)
{
    QImage image = SkinArt::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half coordinates put the one-pixel outline exactly on the outermost pixels: for w = 480 it
    // runs from 0.5 to 479.5 and covers columns 0 and 479.
    const QRectF outline(0.5, 0.5, w - 1, h - 1);
    QPainterPath shape;
    shape.addRoundedRect(outline, radius, radius);
    // The fills below are plain rectangles; the clip rounds them off and leaves the corners
    // outside the frame transparent.
    p.setClipPath(shape);
    QLinearGradient g(0, 0, 0, band);
    g.setColorAt(0, bandTop);
    g.setColorAt(1, bandBottom);
    p.fillRect(QRect(0, 0, w, band), g);
    p.fillRect(QRect(0, band, w, h - band), SkinArt::Window);
    // The dark line is the last row of the band, row 34 for a band of 35, so a title piece cut to
    // the band's height carries it along.
    p.fillRect(QRect(0, band - 1, w, 1), QColor(10, 13, 16));
    // Row 1 and not row 0, because the outline drawn last covers row 0.
    p.fillRect(QRect(0, 1, w, 1), QColor(255, 255, 255, 22));
    // The outline is centred on the clip's edge, so with the clip still on, its outer half would
    // be cut away.
    p.setClipping(false);
    p.setPen(QPen(QColor(76, 90, 104), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return image;
}

void addDialogFrame(SkinCatalog& c)
{
    // The size matters little as long as the caps don't overlap and the repeated samples come from
    // plain stretches: with 480 the left cap ends at 280 and the right one starts at 339.
    const int w = 480, h = 200;
    QImage whole = framedWindow(w, h, 35, 6, QColor(54, 66, 79), QColor(34, 42, 51));
    {
        // An accent that fades along the left part of the title bar.
        QPainter p(&whole);
        // The colour reaches alpha 0 at x 260, inside the 280-pixel left cap. The middle column,
        // taken at 300, therefore has no accent that repetition would smear along the title bar.
        // The fill starts at 6, past most of the rounded corner.
        QLinearGradient accent(0, 0, 260, 0);
        accent.setColorAt(0, SkinArt::Accent);
        accent.setColorAt(1, QColor(43, 140, 214, 0));
        p.fillRect(QRect(6, 0, 254, 2), accent);
    }
    c.add(QStringLiteral("DlgTopLeft.png"), SkinArt::cut(whole, {0, 0, 280, 35}));
    // cut() returns a single column, so the index for repeatColumn() is 0 within that piece, not
    // 300. The other middles and sides work the same way.
    c.add(QStringLiteral("DlgTopMid.png"), SkinArt::repeatColumn(SkinArt::cut(whole, {300, 0, 1, 35}), 0, 8));
    c.add(QStringLiteral("DlgTopRight.png"), SkinArt::cut(whole, {w - 141, 0, 141, 35}));
    // Row 100 lies in the plain body, between the band that ends at 35 and the corner pieces that
    // start at 160.
    c.add(QStringLiteral("DlgLeftMid.png"), SkinArt::repeatRow(SkinArt::cut(whole, {0, 100, 6, 1}), 0, 8));
    c.add(QStringLiteral("DlgRightMid.png"), SkinArt::repeatRow(SkinArt::cut(whole, {w - 6, 100, 6, 1}), 0, 8));
    c.add(QStringLiteral("DlgBottomMid.png"), SkinArt::repeatColumn(SkinArt::cut(whole, {240, h - 9, 1, 9}), 0, 8));
    // The lower corners come in two pieces that form an L: this one is 9 high and starts at x 6,
    // where the side piece, 6 wide and 40 high, ends. The two meet without sharing a pixel.
    c.add(QStringLiteral("DlgLBottom.png"), SkinArt::cut(whole, {6, h - 9, 40, 9}));
    c.add(QStringLiteral("DlgRBottom.png"), SkinArt::cut(whole, {w - 46, h - 9, 40, 9}));
    c.add(QStringLiteral("DlgLeftBottom.png"), SkinArt::cut(whole, {0, h - 40, 6, 40}));
    c.add(QStringLiteral("DlgRightBottom.png"), SkinArt::cut(whole, {w - 6, h - 40, 6, 40}));

    // The close button: hover, pressed, normal (38-pixel frames).
    c.add(QStringLiteral("DlgClose.png"),
          SkinArt::strip(QSize(38, 26), {S::Hover, S::Pressed, S::Normal}, [](QPainter& p, const QRectF& r, S s) {
              const QRectF plate = r.adjusted(6, 3, -6, -3);
              if (s != S::Normal) {
                  const QColor top = s == S::Hover ? QColor(226, 84, 74) : QColor(160, 44, 38);
                  SkinArt::panel(p, plate, top, top.darker(118), top.darker(140), 4);
              }
              SkinGlyph::draw(p, QRectF(plate.center().x() - 9, plate.center().y() - 9, 18, 18),
                              Glyph::Close, s == S::Normal ? SkinArt::Text : QColor(255, 255, 255), 2.2);
          }));
}

void addAlertFrame(SkinCatalog& c)
{
    const int w = 300, h = 200;
    const QImage whole = framedWindow(w, h, 20, 5, QColor(58, 71, 85), QColor(38, 47, 57));
    // The pieces are kept in a table because each goes into the catalog twice. The edges aren't
    // symmetric: the left one is 4 pixels wide, the right one 3 and the bottom one 3 high. The 7
    // by 6 corners enclose the frame's radius of 5.
    const struct
    {
        const char* name;
        QImage piece;
    } pieces[] = {
        {"alertTopLeft", SkinArt::cut(whole, {0, 0, 140, 20})},
        {"alertTopMid", SkinArt::repeatColumn(SkinArt::cut(whole, {150, 0, 1, 20}), 0, 8)},
        {"alertTopRight", SkinArt::cut(whole, {w - 54, 0, 54, 20})},
        {"alertLeft", SkinArt::repeatRow(SkinArt::cut(whole, {0, 100, 4, 1}), 0, 8)},
        {"alertRight", SkinArt::repeatRow(SkinArt::cut(whole, {w - 3, 100, 3, 1}), 0, 8)},
        {"alertBtmMid", SkinArt::repeatColumn(SkinArt::cut(whole, {150, h - 3, 1, 3}), 0, 8)},
        {"alertBtmLeft", SkinArt::cut(whole, {0, h - 6, 7, 6})},
        {"alertBtmRight", SkinArt::cut(whole, {w - 7, h - 6, 7, 6})},
    };
    for (const auto& piece : pieces) {
        c.add(QStringLiteral("%1.png").arg(QLatin1String(piece.name)), piece.piece);
        // The look while the mouse is away lets the video behind show through.
        c.add(QStringLiteral("%1_transparent.png").arg(QLatin1String(piece.name)),
              withAlpha(piece.piece, 180));
    }
}

void addMainWindowFrame(SkinCatalog& c)
{
    // This frame has square corners, so it is built from whole-pixel rectangles without the clip
    // and outline of framedWindow().
    const int w = 1200, h = 300, band = 55;
    QImage whole = SkinArt::canvas(w, h);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, band);
        g.setColorAt(0, QColor(46, 56, 67));
        g.setColorAt(1, QColor(26, 32, 39));
        p.fillRect(QRect(0, 0, w, band), g);
        p.fillRect(QRect(0, band, w, h - band), QColor(30, 37, 44));
        p.fillRect(QRect(0, band - 1, w, 1), QColor(10, 13, 16));
        p.fillRect(QRect(0, 0, w, 1), QColor(84, 100, 116));
        // The edge lines follow the fills and the dark line under the band, so they run unbroken
        // over the full height.
        p.fillRect(QRect(0, 0, 1, h), QColor(62, 74, 86));
        p.fillRect(QRect(w - 1, 0, 1, h), QColor(62, 74, 86));
        p.fillRect(QRect(0, h - 1, w, 1), QColor(62, 74, 86));
        // The inner groove is placed to be the innermost line of the cut pieces: x 4 is the last
        // column of the 5-wide left edge, x 1195 the first of the right edge and y 295 the first
        // row of the bottom edge. Moving it without the cuts below would lose it.
        p.fillRect(QRect(4, band, 1, h - band - 4), QColor(12, 15, 18));
        p.fillRect(QRect(w - 5, band, 1, h - band - 4), QColor(12, 15, 18));
        p.fillRect(QRect(4, h - 5, w - 8, 1), QColor(12, 15, 18));
        SkinArt::emblem(p, QRectF(18, 10, 34, 34));
    }
    c.add(QStringLiteral("FrameLTop.png"), SkinArt::cut(whole, {0, 0, 500, band}));
    c.add(QStringLiteral("FrameMiddle.png"), SkinArt::repeatColumn(SkinArt::cut(whole, {600, 0, 1, band}), 0, 8));
    c.add(QStringLiteral("FrameRTop.png"), SkinArt::cut(whole, {w - 340, 0, 340, band}));
    c.add(QStringLiteral("FrameL.png"), SkinArt::repeatRow(SkinArt::cut(whole, {0, 150, 5, 1}), 0, 8));
    c.add(QStringLiteral("FrameR.png"), SkinArt::repeatRow(SkinArt::cut(whole, {w - 5, 150, 5, 1}), 0, 8));
    c.add(QStringLiteral("FrameBottom.bmp"),
          opaque(SkinArt::repeatColumn(SkinArt::cut(whole, {600, h - 5, 1, 5}), 0, 8)));
}

void addTabs(SkinCatalog& c)
{
    for (bool selected : {false, true}) {
        QImage tab = SkinArt::canvas(140, 46);
        QPainter p(&tab);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Taller than the 46-pixel picture, so the bottom outline and nearly all of the lower
        // rounding fall outside and the sides run down to the edge, open towards what lies below.
        const QRectF r(0.5, 0.5, 139, 50);
        shape.addRoundedRect(r, 6, 6);
        p.setClipRect(QRect(0, 0, 140, 46));
        QLinearGradient g(0, 0, 0, 46);
        g.setColorAt(0, selected ? QColor(58, 72, 86) : QColor(38, 47, 56));
        // The selected tab ends in the colour that fills TabBottom.png below, so no seam shows
        // between the two.
        g.setColorAt(1, selected ? SkinArt::Panel : QColor(28, 34, 41));
        p.setBrush(g);
        p.setPen(QPen(selected ? SkinArt::LineLight : SkinArt::Line, 1));
        p.drawPath(shape);
        if (selected) {
            // Set after the outline is drawn, to replace the rectangular clip: the accent bar then
            // follows the rounded top corners and covers the outline there.
            p.setClipPath(shape);
            p.fillRect(QRect(0, 0, 140, 3), SkinArt::Accent);
        }
        c.add(selected ? QStringLiteral("TabSelect.png") : QStringLiteral("TabNormal.png"), tab);
    }
    QImage bottom = SkinArt::gradient(8, 13, SkinArt::Panel, SkinArt::Panel);
    {
        QPainter p(&bottom);
        p.fillRect(QRect(0, 12, 8, 1), QColor(12, 15, 18));
    }
    c.add(QStringLiteral("TabBottom.png"), bottom);

    const struct
    {
        const char* suffix;
        S state;
    } states[] = {{"normal", S::Normal}, {"hover", S::Hover}, {"press", S::Pressed}};
    for (const auto& st : states) {
        QImage close = SkinArt::canvas(17, 17);
        {
            QPainter p(&close);
            p.setRenderHint(QPainter::Antialiasing);
            if (st.state != S::Normal) {
                p.setPen(Qt::NoPen);
                p.setBrush(st.state == S::Hover ? QColor(214, 76, 66) : QColor(150, 42, 36));
                p.drawEllipse(QRectF(0.5, 0.5, 16, 16));
            }
            SkinGlyph::draw(p, QRectF(1.5, 1.5, 14, 14), Glyph::Close,
                            st.state == S::Normal ? SkinArt::Text : QColor(255, 255, 255), 2.6);
        }
        c.add(QStringLiteral("tab_close_%1.png").arg(QLatin1String(st.suffix)), close);

        QImage add = SkinArt::canvas(43, 37);
        {
            QPainter p(&add);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            // The plate extends to y 42.5 in a picture 37 high, so as with the tabs its bottom is
            // cut off. Its lower rounding starts at 36.5, practically outside.
            shape.addRoundedRect(QRectF(3.5, 6.5, 36, 36), 6, 6);
            p.setClipRect(QRect(0, 0, 43, 37));
            const QColor top = st.state == S::Normal  ? QColor(38, 47, 56)
                               : st.state == S::Hover ? QColor(56, 70, 84)
                                                      : SkinArt::AccentDark;
            p.setBrush(top);
            p.setPen(QPen(st.state == S::Normal ? SkinArt::Line : SkinArt::LineLight, 1));
            p.drawPath(shape);
            SkinGlyph::draw(p, QRectF(12.5, 12, 18, 18), Glyph::Plus, SkinArt::glyphColor(st.state), 2.4);
        }
        c.add(QStringLiteral("tab_add_%1.png").arg(QLatin1String(st.suffix)), add);
    }
}

void addStatusBar(SkinCatalog& c)
{
    const int w = 1000, h = 30;
    QImage whole = SkinArt::gradient(w, h, QColor(42, 51, 61), QColor(24, 30, 36));
    {
        QPainter p(&whole);
        p.fillRect(QRect(0, 0, w, 1), QColor(76, 90, 104));
        p.fillRect(QRect(0, 1, w, 1), QColor(10, 13, 16, 120));
        // Grooves between the fields of the bar.
        for (int x : {114, 274, w - 705, w - 405, w - 305, w - 215, w - 55}) {
            // A dark line with a light one to its right reads as engraved. The first pair is at x
            // 114 and 115, rows 6 to 23, which leaves 6 pixels above and below.
            p.fillRect(QRect(x, 6, 1, h - 12), QColor(12, 15, 18));
            p.fillRect(QRect(x + 1, 6, 1, h - 12), QColor(70, 84, 98));
        }
    }
    // The left piece covers x 0 to 373 and the right one 720 to 999. Column 500, which is repeated
    // for the middle, has to stay clear of the grooves, or one would fill the whole stretch.
    c.add(QStringLiteral("StatusL.bmp"), opaque(SkinArt::cut(whole, {0, 0, 374, h})));
    c.add(QStringLiteral("StatusM.bmp"), opaque(SkinArt::repeatColumn(SkinArt::cut(whole, {500, 0, 1, h}), 0, 8)));
    c.add(QStringLiteral("StatusR.bmp"), opaque(SkinArt::cut(whole, {w - 280, 0, 280, h})));
}

void addIndicateButtons(SkinCatalog& c)
{
    const struct
    {
        char dir;
        Glyph glyph;
    } dirs[] = {{'U', Glyph::ChevronUp}, {'D', Glyph::ChevronDown}, {'L', Glyph::ChevronLeft},
                {'R', Glyph::ChevronRight}};
    const struct
    {
        const char* name;
        S state;
    } states[] = {{"Normal", S::Normal}, {"Hover", S::Hover}, {"Press", S::Pressed}};
    for (const auto& d : dirs) {
        for (const auto& st : states) {
            QImage image = SkinArt::canvas(25, 25);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            SkinArt::toolFace(p, QRectF(0, 0, 25, 25), st.state, 4);
            SkinGlyph::draw(p, QRectF(2.5, 2.5, 20, 20), d.glyph, SkinArt::glyphColor(st.state), 2.4);
            c.add(QStringLiteral("Indicate%1%2.png").arg(QChar::fromLatin1(d.dir)).arg(QLatin1String(st.name)), image);
        }
    }
}

void addPageBackgrounds(SkinCatalog& c)
{
    // Ends in the window colour, so the picture's lower edge runs into the body without a step;
    // funcPaneView.png below does the same.
    QImage top = SkinArt::gradient(64, 150, QColor(40, 50, 61), SkinArt::Window);
    {
        QPainter p(&top);
        p.fillRect(QRect(0, 0, 64, 1), QColor(84, 100, 116));
    }
    c.add(QStringLiteral("viewTop.png"), top);
    // The log page: the plate behind a chosen type toggle, and the strip over the user filter.
    c.add(QStringLiteral("LogSelect.png"), SkinArt::panelImage(64, 20, QRectF(0.5, 0.5, 63, 19),
                                                               QColor(52, 108, 160), QColor(38, 84, 128),
                                                               QColor(70, 130, 186), 4));
    c.add(QStringLiteral("LogStatic.png"), SkinArt::gradient(64, 34, QColor(46, 54, 62), QColor(34, 40, 47)));
    // Under a channel configuration page's preview and links: the page colour, darkening below.
    c.add(QStringLiteral("viewBottom.png"), SkinArt::gradient(64, 64, QColor(20, 25, 30), QColor(14, 18, 22)));
    c.add(QStringLiteral("funcPaneView.png"), SkinArt::gradient(64, 64, QColor(25, 31, 37), SkinArt::Window));

    for (const auto& [name, tint] : {std::pair<const char*, QColor>{"TaskPane.png", QColor(32, 40, 48)},
                                     {"TaskPane_1.png", QColor(28, 42, 56)}}) {
        QImage pane = SkinArt::gradient(200, 64, tint, tint.darker(135));
        QPainter p(&pane);
        p.fillRect(QRect(199, 0, 1, 64), QColor(10, 13, 16));
        p.fillRect(QRect(198, 0, 1, 64), QColor(255, 255, 255, 14));
        c.add(QString::fromLatin1(name), pane);
    }

    // The description box: a note with an accent edge, cut into caps and a middle.
    QImage note = SkinArt::canvas(300, 99);
    {
        QPainter p(&note);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::panel(p, QRectF(0.5, 0.5, 299, 98), QColor(40, 50, 61), QColor(32, 40, 49),
                       SkinArt::Line, 6);
        // panel() takes the outline as a rectangle and a radius, so the same shape is built again
        // as a clip; without it the 3-pixel accent edge would have square corners outside the
        // rounding.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0.5, 0.5, 299, 98), 6, 6);
        p.setClipPath(shape);
        p.fillRect(QRect(0, 0, 3, 99), SkinArt::Accent);
    }
    c.add(QStringLiteral("DescriptBoxLeft.png"), SkinArt::cut(note, {0, 0, 16, 99}));
    c.add(QStringLiteral("DescriptBoxMid.png"), SkinArt::repeatColumn(SkinArt::cut(note, {150, 0, 1, 99}), 0, 4));
    c.add(QStringLiteral("DescriptBoxRig.png"), SkinArt::cut(note, {284, 0, 16, 99}));
}

void addSidePanel(SkinCatalog& c)
{
    // Separator at the bottom of the body: a groove that fades in and out.
    QImage groove = SkinArt::canvas(200, 2);
    {
        QPainter p(&groove);
        QLinearGradient dark(0, 0, 200, 0), light(0, 0, 200, 0);
        // One loop sets up both lines. The transparent end is the base colour at alpha 0, so a
        // line fades in opacity without changing hue. The stops fit the cuts below: 0.19 of 200 is
        // 38, where the left piece ends, and 0.77 is 154, just before the right piece at 155, so
        // the middle has a constant colour.
        for (auto* g : {&dark, &light}) {
            const QColor base = g == &dark ? QColor(8, 10, 12) : QColor(70, 84, 98);
            QColor clear = base;
            clear.setAlpha(0);
            g->setColorAt(0, clear);
            g->setColorAt(0.19, base);
            g->setColorAt(0.77, base);
            g->setColorAt(1, clear);
        }
        p.fillRect(QRect(0, 0, 200, 1), dark);
        p.fillRect(QRect(0, 1, 200, 1), light);
    }
    c.add(QStringLiteral("View_Left_Separation_Left.png"), SkinArt::cut(groove, {0, 0, 38, 2}));
    c.add(QStringLiteral("View_Left_Separation_Middle.png"), SkinArt::repeatColumn(SkinArt::cut(groove, {100, 0, 1, 2}), 0, 8));
    c.add(QStringLiteral("View_Left_Separation_Right.png"), SkinArt::cut(groove, {155, 0, 45, 2}));
    c.add(QStringLiteral("View_Left_Area_Edge.png"), SkinArt::gradient(1, 16, QColor(12, 15, 18), QColor(12, 15, 18)));

    // Title bar and header buttons: left 50, middle, right 40 pixels of one band.
    auto band = [](int h, const QColor& top, const QColor& bottom, const QColor& edge) {
        // 98 pixels are 50 for the left piece, 8 spare ones from which the middle is sampled, and
        // 40 for the right piece.
        QImage image = SkinArt::gradient(98, h, top, bottom);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 98, 1), QColor(255, 255, 255, 26));
        p.fillRect(QRect(0, h - 1, 98, 1), QColor(10, 13, 16));
        // An invalid colour means no edge strip; the focused button is the one band below that
        // asks for an edge.
        if (edge.isValid())
            p.fillRect(QRect(0, 0, 3, h), edge);
        return image;
    };
    auto addBand = [&c](const QImage& image, const QString& l, const QString& m, const QString& r) {
        c.add(l, SkinArt::cut(image, {0, 0, 50, image.height()}));
        c.add(m, SkinArt::repeatColumn(SkinArt::cut(image, {55, 0, 1, image.height()}), 0, 8));
        c.add(r, SkinArt::cut(image, {58, 0, 40, image.height()}));
    };
    addBand(band(30, QColor(54, 66, 79), QColor(36, 45, 54), QColor()), QStringLiteral("PaneHeadL.png"),
            QStringLiteral("PaneHeadM.png"), QStringLiteral("PaneHeadR.png"));
    addBand(band(35, QColor(38, 47, 56), QColor(29, 36, 43), QColor()), QStringLiteral("PaneBtnNL.png"),
            QStringLiteral("PaneBtnNM.png"), QStringLiteral("PaneBtnNR.png"));
    addBand(band(35, QColor(50, 62, 74), QColor(38, 47, 56), QColor()), QStringLiteral("PaneBtn_OL.png"),
            QStringLiteral("PaneBtn_OM.png"), QStringLiteral("PaneBtn_OR.png"));
    addBand(band(35, QColor(36, 78, 116), QColor(28, 58, 88), SkinArt::AccentLight),
            QStringLiteral("PaneBtn_Focus_L.png"), QStringLiteral("PaneBtn_Focus_M.png"),
            QStringLiteral("PaneBtn_Focus_R.png"));

    for (bool pressed : {false, true}) {
        // Both looks are translucent, so whatever they are drawn over shows through: the pressed
        // top at 60 of 255 covers about 24 percent, the hover top at 22 about 9.
        QImage overlay = SkinArt::canvas(64, 31);
        QPainter p(&overlay);
        p.setRenderHint(QPainter::Antialiasing);
        if (pressed)
            SkinArt::panel(p, QRectF(0.5, 0.5, 63, 30), QColor(92, 172, 234, 60),
                           QColor(43, 140, 214, 40), QColor(92, 172, 234, 130), 4);
        else
            SkinArt::panel(p, QRectF(0.5, 0.5, 63, 30), QColor(255, 255, 255, 22),
                           QColor(255, 255, 255, 10), QColor(255, 255, 255, 36), 4);
        c.add(pressed ? QStringLiteral("SideBtnPress.png") : QStringLiteral("SideBtnHover.png"), overlay);
    }
}

void addShortCutStrip(SkinCatalog& c)
{
    // Button background: hover, selected, normal, 243 pixels each. The selected frame has the
    // colour of the page area, into which it runs.
    const QColor page(39, 48, 56);
    QImage back = SkinArt::canvas(729, 38);
    {
        QPainter p(&back);
        // Index 0 is hover, 1 selected and 2 normal; the tests on i below depend on this order.
        const QColor fills[] = {QColor(48, 59, 70), page, QColor(30, 37, 44)};
        for (int i = 0; i < 3; ++i) {
            const QRect r(243 * i, 0, 243, 38);
            p.fillRect(r, fills[i]);
            // The selected frame gets no top or bottom line, since these would part it from the
            // page area of the same colour.
            if (i != 1) {
                p.fillRect(QRect(r.left(), 37, 243, 1), QColor(12, 15, 18));
                p.fillRect(QRect(r.left(), 0, 243, 1), QColor(255, 255, 255, 14));
            }
            if (i == 0)
                p.fillRect(QRect(r.left(), 0, 3, 38), SkinArt::LineLight);
            if (i == 1)
                p.fillRect(QRect(r.left(), 0, 3, 38), SkinArt::Accent);
        }
    }
    c.add(QStringLiteral("ShortCutBtnBg.png"), back);

    // Corner pieces that round the joint of the selected button and the page area.
    for (bool top : {true, false}) {
        QImage corner = SkinArt::canvas(11, 12);
        QPainter p(&corner);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addRect(QRectF(0, 0, 11, 12));
        QPainterPath bite;
        // The ellipse is centred on the upper left corner for the top piece and on the lower left
        // one for the bottom piece, with radii equal to the picture's size. Taking it out of the
        // rectangle leaves a concave wedge in the page colour against the opposite corner.
        bite.addEllipse(QPointF(0, top ? 0 : 12), 11, 12);
        p.fillPath(area.subtracted(bite), page);
        c.add(top ? QStringLiteral("shortCut_btn_top.png") : QStringLiteral("shortCut_btn_btm.png"), corner);
    }
    // The fill repeats the colour of the normal button frame above, so the button and the column
    // join without a step.
    QImage column = SkinArt::gradient(200, 14, QColor(30, 37, 44), QColor(30, 37, 44));
    {
        QPainter p(&column);
        p.fillRect(QRect(199, 0, 1, 14), QColor(12, 15, 18));
    }
    c.add(QStringLiteral("shortCutWnd_BK.png"), column);
}

void addVideoFrames(SkinCatalog& c)
{
    QImage frame = SkinArt::canvas(64, 64);
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::panel(p, QRectF(0.5, 0.5, 63, 63), QColor(44, 54, 64), QColor(30, 37, 44),
                       QColor(70, 84, 98), 4);
        // The inner line runs along 7.5 and 56.5, covering pixels 7 and 56. Cut at 8 and 56, the
        // pieces therefore carry it on their innermost row or column.
        p.setPen(QPen(QColor(10, 13, 16), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(7.5, 7.5, 49, 49));
    }
    c.add(QStringLiteral("DisplayFrame_LeftTop.png"), SkinArt::cut(frame, {0, 0, 8, 8}));
    c.add(QStringLiteral("DisplayFrame_RightTop.png"), SkinArt::cut(frame, {56, 0, 8, 8}));
    c.add(QStringLiteral("DisplayFrame_LeftBottom.png"), SkinArt::cut(frame, {0, 56, 8, 8}));
    c.add(QStringLiteral("DisplayFrame_RightBottom.png"), SkinArt::cut(frame, {56, 56, 8, 8}));
    c.add(QStringLiteral("DisplayFrame_Top.png"), SkinArt::repeatColumn(SkinArt::cut(frame, {32, 0, 1, 8}), 0, 8));
    c.add(QStringLiteral("DisplayFrame_Bottom.png"), SkinArt::repeatColumn(SkinArt::cut(frame, {32, 56, 1, 8}), 0, 8));
    c.add(QStringLiteral("DisplayFrame_Left.png"), SkinArt::repeatRow(SkinArt::cut(frame, {0, 32, 8, 1}), 0, 8));
    c.add(QStringLiteral("DisplayFrame_Right.png"), SkinArt::repeatRow(SkinArt::cut(frame, {56, 32, 8, 1}), 0, 8));

    QImage toolbar = SkinArt::gradient(16, 40, QColor(44, 54, 64), QColor(26, 32, 39));
    {
        QPainter p(&toolbar);
        p.fillRect(QRect(0, 0, 16, 1), QColor(76, 90, 104));
        p.fillRect(QRect(0, 39, 16, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("Video_Display_Fun_Section.png"), toolbar);
}

void addStrips(SkinCatalog& c)
{
    QImage menu = SkinArt::gradient(16, 33, QColor(48, 59, 70), QColor(33, 41, 49));
    {
        QPainter p(&menu);
        p.fillRect(QRect(0, 0, 16, 1), QColor(255, 255, 255, 26));
        p.fillRect(QRect(0, 32, 16, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("MenuMiddle.png"), menu);

    // The tool strip of the real-time alarm list, stretched over its width.
    QImage alarmTools = SkinArt::gradient(16, 35, QColor(52, 63, 75), QColor(30, 37, 45));
    {
        QPainter p(&alarmTools);
        p.fillRect(QRect(0, 0, 16, 1), QColor(255, 255, 255, 30));
        p.fillRect(QRect(0, 34, 16, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("outputWndTM.png"), alarmTools);

    QImage header = SkinArt::canvas(40, 24);
    {
        QPainter p(&header);
        p.setRenderHint(QPainter::Antialiasing);
        // The panel is 50 wide on a 40-pixel canvas, so its right edge and corners fall outside;
        // just a left cap and a middle are cut from it.
        SkinArt::panel(p, QRectF(0.5, 0.5, 50, 23), QColor(56, 68, 81), QColor(38, 47, 56),
                       SkinArt::Line, 3);
        p.fillRect(QRect(0, 23, 40, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("userRigBarLeft.png"), SkinArt::cut(header, {0, 0, 12, 24}));
    c.add(QStringLiteral("userRigBarMid.png"), SkinArt::repeatColumn(SkinArt::cut(header, {20, 0, 1, 24}), 0, 8));
}

} // namespace

// Runs the helpers on one catalog. Each draws on its own canvases, so one can be changed or moved
// without touching the others. File names have to stay distinct: add() doesn't look for
// duplicates, and a repeated name would be stored twice.
void addFramePictures(SkinCatalog& catalog)
{
    addDialogFrame(catalog);
    addAlertFrame(catalog);
    addMainWindowFrame(catalog);
    addTabs(catalog);
    addStatusBar(catalog);
    addIndicateButtons(catalog);
    addPageBackgrounds(catalog);
    addSidePanel(catalog);
    addShortCutStrip(catalog);
    addVideoFrames(catalog);
    addStrips(catalog);
}
