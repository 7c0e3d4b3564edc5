// Pictures of the style sheet's controls: push buttons, indicators, arrows, scroll bars,
// sliders, item views, menus, header views, calendar, and the three-slice edit background.
#include "SkinArt.h"
#include "SkinCatalog.h"
#include "SkinGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using S = SkinState;
// The position of a state in these lists fixes its place in the picture: with 15-pixel frames and
// the first list, Pressed is frame 2 and starts at x 30. Whatever cuts the strip relies on this,
// so reordering a list changes which look a control shows.
const QVector<S> kNormalHoverPressedDisabled = {S::Normal, S::Hover, S::Pressed, S::Disabled};
const QVector<S> kHoverPressedNormalDisabled = {S::Hover, S::Pressed, S::Normal, S::Disabled};
const QVector<S> kNormalHoverPressed = {S::Normal, S::Hover, S::Pressed};

// What a box carries. None also selects the unfilled colours in checkBox(), so it is more than a
// missing glyph.
enum class Mark
{
    None,
    Check,
    Partial,
};

// A check-box square; marked boxes are filled with the accent.
void checkBox(QPainter& p, const QRectF& cell, S state, Mark mark)
{
    // Taken relative to the cell, so the same code serves a frame anywhere in a strip. A 15-pixel
    // cell at the origin gives a box from 1.5 to 13.5: a one-pixel line centred on a half
    // coordinate covers one whole pixel, here pixels 1 and 13, and stays sharp under antialiasing.
    const QRectF box(cell.left() + 1.5, cell.top() + 1.5, cell.width() - 3, cell.height() - 3);
    if (mark == Mark::None) {
        QColor fill = SkinArt::Deep, frame = SkinArt::LineLight;
        if (state == S::Hover) {
            fill = QColor(22, 30, 38);
            frame = SkinArt::AccentLight;
        } else if (state == S::Pressed) {
            fill = SkinArt::AccentDark;
            frame = SkinArt::Accent;
        } else if (state == S::Disabled) {
            fill = QColor(30, 35, 40);
            frame = QColor(56, 62, 68);
        }
        // The same colour at both ends of the gradient gives a flat fill. Returning here keeps
        // None away from the glyph choice below, which knows two marks.
        SkinArt::panel(p, box, fill, fill, frame, 2.5);
        return;
    }
    QColor top = SkinArt::AccentLight, bottom = SkinArt::Accent, frame = SkinArt::AccentLight;
    QColor glyph(255, 255, 255);
    if (state == S::Hover) {
        top = QColor(128, 196, 246);
        bottom = SkinArt::AccentLight;
        frame = QColor(160, 210, 250);
    } else if (state == S::Pressed) {
        top = SkinArt::AccentDark;
        bottom = SkinArt::AccentDark;
        frame = SkinArt::Accent;
    } else if (state == S::Disabled) {
        top = bottom = QColor(52, 58, 64);
        frame = QColor(62, 68, 74);
        glyph = SkinArt::Dim.lighter(130);
    }
    SkinArt::panel(p, box, top, bottom, frame, 2.5);
    // The glyph square is half a pixel larger than the box on each side, 13 against 12 in a
    // 15-pixel cell. Mark::None has returned already, so whatever is not Check is Partial here.
    SkinGlyph::draw(p, box.adjusted(-0.5, -0.5, 0.5, 0.5),
                    mark == Mark::Check ? Glyph::Check : Glyph::Dash, glyph, 3.2);
}

// Draws the ring and, when checked, a dot of half its radius, so the two strips differ by the dot
// alone. In an 18-pixel cell the ring reaches 6.6 plus half of the 1.2 pen, 7.2 from the centre,
// which leaves 1.8 pixels to the cell's edge.
void radio(QPainter& p, const QRectF& cell, S state, bool checked)
{
    const QPointF c = cell.center();
    QColor fill = SkinArt::Deep, frame = SkinArt::LineLight, dot = SkinArt::AccentLight;
    if (state == S::Hover) {
        fill = QColor(22, 30, 38);
        frame = SkinArt::AccentLight;
        dot = QColor(140, 200, 246);
    } else if (state == S::Pressed) {
        fill = SkinArt::AccentDark;
        frame = SkinArt::Accent;
        dot = QColor(255, 255, 255);
    } else if (state == S::Disabled) {
        fill = QColor(30, 35, 40);
        frame = QColor(56, 62, 68);
        dot = SkinArt::Dim;
    }
    p.save();
    p.setPen(QPen(frame, 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, 6.6, 6.6);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(c, 3.3, 3.3);
    }
    p.restore();
}

// A small arrow button: a plate under the mouse, the accent when pressed.
void arrowButton(QPainter& p, const QRectF& cell, S state, Glyph glyph, const QRectF& glyphBox,
                 qreal radius, qreal weight)
{
    // The plate is laid out one pixel beyond the cell on each side: a 21 by 21 cell becomes a 23
    // by 23 plate, whose outer pixels fall outside the cell.
    SkinArt::toolFace(p, cell.adjusted(-1, -1, 1, 1), state, radius);
    // glyphBox is given relative to the cell's corner; in a cell that starts at x 21, a box at 2.5
    // lands at 23.5.
    SkinGlyph::draw(p, glyphBox.translated(cell.topLeft()), glyph, SkinArt::glyphColor(state),
                    weight);
}

// Builds one arrow strip without a disabled frame. Each frame is filled edge to edge before the
// glyph is drawn, in place of the rounded plate of arrowButton().
QImage scrollArrow(Glyph glyph)
{
    return SkinArt::strip(QSize(16, 16), kNormalHoverPressed,
                          [glyph](QPainter& p, const QRectF& r, S s) {
                              QColor back = s == S::Normal    ? QColor(30, 37, 44)
                                            : s == S::Hover   ? QColor(48, 59, 70)
                                                              : SkinArt::AccentDark;
                              p.fillRect(r, back);
                              SkinGlyph::draw(p, r.adjusted(2, 2, -2, -2), glyph,
                                              SkinArt::glyphColor(s));
                          });
}

// Pressed has no test of its own: whatever is neither Normal nor Hover gets the accent. The strips
// that use this pass three states.
QColor handleColor(S s)
{
    return s == S::Normal ? QColor(80, 94, 108) : s == S::Hover ? QColor(110, 128, 146)
                                                                : SkinArt::Accent;
}

// The three pieces of the edit background: left 49, middle 2 and right 44 pixels of a
// 26-pixel-high field.
void addEditSlices(SkinCatalog& catalog, bool enabled)
{
    // The width is the sum of the three slices, 49 + 2 + 44 = 95; a change to one slice has to
    // change this and the cut offsets below.
    QImage whole = SkinArt::canvas(95, 26);
    {
        // The block ends the painter, so drawing is finished before the slices are read.
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::field(p, QRectF(0, 0, 95, 26), enabled, 4);
    }
    const QString infix = enabled ? QString() : QStringLiteral("dis_");
    // The slices cover x 0 to 48, 49 to 50 and 51 to 94, with no gap and no overlap. The rounded
    // corners, 4 pixels in radius, lie well inside the end slices, so the middle holds straight
    // edges and can be stretched.
    catalog.add(QStringLiteral("edit_uniline_%1left.png").arg(infix), SkinArt::cut(whole, {0, 0, 49, 26}));
    catalog.add(QStringLiteral("edit_uniline_%1mid.png").arg(infix), SkinArt::cut(whole, {49, 0, 2, 26}));
    catalog.add(QStringLiteral("edit_uniline_%1right.png").arg(infix), SkinArt::cut(whole, {51, 0, 44, 26}));
}

void addButtons(SkinCatalog& c)
{
    // Push buttons: 116-pixel frames in the order hover, pressed, normal, disabled.
    c.add(QStringLiteral("LogBtn.png"),
          SkinArt::strip(QSize(116, 32), kHoverPressedNormalDisabled,
                         [](QPainter& p, const QRectF& r, S s) { SkinArt::face(p, r, s, 4); }));

    // The custom button's backgrounds: hover in x 0 to 61, pressed in x 62 to 123.
    QImage back = SkinArt::canvas(124, 28);
    {
        QPainter p(&back);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::toolFace(p, QRectF(0, 0, 62, 28), S::Hover, 5);
        SkinArt::toolFace(p, QRectF(62, 0, 62, 28), S::Pressed, 5);
    }
    c.add(QStringLiteral("toolbar_btn_background.png"), back);

    // The first element spells out the pair type; the list takes its type from it and the other
    // braces convert to it.
    for (const auto& [name, state] : {std::pair<const char*, S>{"tab_list_normal.png", S::Normal},
                                      {"tab_list_hover.png", S::Hover},
                                      {"tab_list_press.png", S::Pressed}}) {
        // Declared before the painter, so it is destroyed after it. add() runs while the painter
        // is still active; QImage makes a deep copy in that case, so the catalog gets pixels of
        // its own.
        QImage image = SkinArt::canvas(29, 24);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::toolFace(p, QRectF(0, 0, 29, 24), state, 4);
        SkinGlyph::draw(p, QRectF(6.5, 2, 16, 20), Glyph::ListMenu, SkinArt::glyphColor(state), 2);
        c.add(QString::fromLatin1(name), image);
    }
}

void addIndicators(SkinCatalog& c)
{
    const struct
    {
        const char* name;
        Mark mark;
    } boxes[] = {{"ckb_unchecked.png", Mark::None},
                 {"ckb_checked.png", Mark::Check},
                 {"item_partiallyChecked.png", Mark::Partial}};
    for (const auto& b : boxes) {
        const Mark mark = b.mark;
        c.add(QString::fromLatin1(b.name),
              SkinArt::strip(QSize(15, 15), kNormalHoverPressedDisabled,
                             [mark](QPainter& p, const QRectF& r, S s) { checkBox(p, r, s, mark); }));
    }
    for (bool checked : {false, true}) {
        c.add(checked ? QStringLiteral("rb_checked.png") : QStringLiteral("rb_unchecked.png"),
              SkinArt::strip(QSize(18, 18), kNormalHoverPressedDisabled,
                             [checked](QPainter& p, const QRectF& r, S s) { radio(p, r, s, checked); }));
    }
    QImage check = SkinArt::canvas(22, 22);
    {
        QPainter p(&check);
        SkinGlyph::draw(p, QRectF(2, 2, 18, 18), Glyph::Check, SkinArt::AccentLight, 2.6);
    }
    c.add(QStringLiteral("menu_check.png"), check);
}

void addArrows(SkinCatalog& c)
{
    // Combo-box drop-down: normal, hover, open, disabled.
    c.add(QStringLiteral("combox_arrow.png"),
          SkinArt::strip(QSize(21, 21), kNormalHoverPressedDisabled, [](QPainter& p, const QRectF& r, S s) {
              arrowButton(p, r, s, Glyph::ChevronDown, QRectF(2.5, 2.5, 16, 16), 3, 2.2);
          }));
    // The spin arrows use a 12-pixel glyph box in a 12-pixel-high cell, shifted by half a pixel:
    // the up box is centred at y 6.5 and the down box at 5.5. With the up button above, the two
    // arrows thus move a little closer.
    c.add(QStringLiteral("spinBox_up_arrow.png"),
          SkinArt::strip(QSize(15, 12), kNormalHoverPressedDisabled, [](QPainter& p, const QRectF& r, S s) {
              arrowButton(p, r, s, Glyph::ChevronUp, QRectF(1.5, 0.5, 12, 12), 2, 2.6);
          }));
    c.add(QStringLiteral("spinBox_down_arrow.png"),
          SkinArt::strip(QSize(15, 12), kNormalHoverPressedDisabled, [](QPainter& p, const QRectF& r, S s) {
              arrowButton(p, r, s, Glyph::ChevronDown, QRectF(1.5, -0.5, 12, 12), 2, 2.6);
          }));

    // Tree branches (also the sub-menu arrow).
    const struct
    {
        const char* name;
        Glyph glyph;
        QColor color;
    } branches[] = {{"treeview_item.png", Glyph::ChevronRight, SkinArt::Text},
                    {"treeview_item_hover.png", Glyph::ChevronRight, SkinArt::AccentLight},
                    {"treeview_item_open.png", Glyph::ChevronDown, SkinArt::Text},
                    {"treeview_item_open_hover.png", Glyph::ChevronDown, SkinArt::AccentLight}};
    // These looks are separate files rather than frames of a strip: the glyph tells closed from
    // open and the colour tells rest from hover.
    for (const auto& b : branches) {
        QImage image = SkinArt::canvas(12, 12);
        QPainter p(&image);
        SkinGlyph::draw(p, QRectF(0, 0, 12, 12), b.glyph, b.color, 2.8);
        c.add(QString::fromLatin1(b.name), image);
    }
}

void addScrollBars(SkinCatalog& c)
{
    c.add(QStringLiteral("scrollbar_left_arrow.png"), scrollArrow(Glyph::ArrowLeft));
    c.add(QStringLiteral("scrollbar_right_arrow.png"), scrollArrow(Glyph::ArrowRight));
    c.add(QStringLiteral("scrollbar_up_arrow.png"), scrollArrow(Glyph::ArrowUp));
    c.add(QStringLiteral("scrollbar_down_arrow.png"), scrollArrow(Glyph::ArrowDown));

    // Handles: 16-pixel frames, stretched along the bar.
    c.add(QStringLiteral("scrollbar_horizontal_handle.png"),
          SkinArt::strip(QSize(16, 17), kNormalHoverPressed, [](QPainter& p, const QRectF& r, S s) {
              // The bar is inset by 4 pixels across and by half a pixel along the scroll
              // direction, so a 16 by 17 frame holds a 15 by 9 bar. Pen and brush are set anew for
              // each frame.
              p.setPen(Qt::NoPen);
              p.setBrush(handleColor(s));
              p.drawRoundedRect(r.adjusted(0.5, 4, -0.5, -4), 3, 3);
          }));
    c.add(QStringLiteral("scrollbar_vertical_handle.png"),
          SkinArt::strip(QSize(16, 32), kNormalHoverPressed, [](QPainter& p, const QRectF& r, S s) {
              // The same bar turned: 8 pixels wide and 31 long in a 16 by 32 frame.
              p.setPen(Qt::NoPen);
              p.setBrush(handleColor(s));
              p.drawRoundedRect(r.adjusted(4, 0.5, -4, -0.5), 3, 3);
          }));

    QImage horizontal = SkinArt::gradient(16, 17, QColor(17, 21, 26), QColor(22, 27, 32));
    {
        QPainter p(&horizontal);
        p.fillRect(QRect(0, 0, 16, 1), QColor(40, 48, 56));
    }
    c.add(QStringLiteral("scrollbar_horizontal_bg.png"), horizontal);
    // gradient() is vertical, so two different colours would shade a vertical bar along its
    // length; equal ones give a flat fill.
    QImage vertical = SkinArt::gradient(17, 16, QColor(19, 24, 29), QColor(19, 24, 29));
    {
        QPainter p(&vertical);
        p.fillRect(QRect(0, 0, 1, 16), QColor(40, 48, 56));
    }
    c.add(QStringLiteral("scrollbar_vertical_bg.png"), vertical);
}

void addSliders(SkinCatalog& c)
{
    const QImage line = SkinArt::panelImage(40, 20, QRectF(0.5, 7.5, 39, 5), SkinArt::Deep, QColor(24, 30, 36), SkinArt::Line, 2.5);
    // The groove lies from y 7.5 to 12.5, centred on the 20-pixel height; its radius of 2.5 is
    // half its height, which makes the ends round.
    c.add(QStringLiteral("slider_line.png"), line);

    // Knob: normal, hover, pressed (19-pixel frames).
    c.add(QStringLiteral("slider_handle.png"),
          SkinArt::strip(QSize(19, 19), kNormalHoverPressed, [](QPainter& p, const QRectF& r, S s) {
              const QRectF knob = r.adjusted(2, 2, -2, -2);
              QColor top(208, 214, 220), bottom(150, 160, 170), frame(60, 72, 84);
              if (s == S::Hover) {
                  top = QColor(235, 242, 248);
                  bottom = QColor(170, 190, 210);
                  frame = SkinArt::AccentLight;
              } else if (s == S::Pressed) {
                  top = SkinArt::AccentLight;
                  bottom = SkinArt::Accent;
                  frame = SkinArt::AccentDark;
              }
              // Half the width as radius turns the 15-pixel square into a circle.
              SkinArt::panel(p, knob, top, bottom, frame, knob.width() / 2);
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(40, 48, 56, 120));
              p.drawEllipse(knob.center(), 2, 2);
          }));

    // The play-speed slider's groove and its 7-pixel thumb (hover, pressed, normal, disabled).
    const QImage groove = SkinArt::panelImage(220, 11, QRectF(0.5, 3.5, 219, 4), SkinArt::Deep, QColor(26, 32, 38), SkinArt::Line, 2);
    c.add(QStringLiteral("slider_video_speed.png"), groove);
    c.add(QStringLiteral("sliderThumb.png"),
          SkinArt::strip(QSize(7, 11), kHoverPressedNormalDisabled, [](QPainter& p, const QRectF& r, S s) {
              const QColor fill = s == S::Hover      ? QColor(235, 242, 248)
                                  : s == S::Pressed  ? SkinArt::AccentLight
                                  : s == S::Disabled ? QColor(80, 86, 92)
                                                     : QColor(196, 202, 208);
              // darker(125) divides the brightness by 1.25, so the disabled fill of 80, 86, 92
              // ends near 64, 69, 74 at the bottom.
              SkinArt::panel(p, r.adjusted(0.5, 0.5, -0.5, -0.5), fill, fill.darker(125),
                             QColor(20, 25, 30), 2);
          }));
}

void addItemViews(SkinCatalog& c)
{
    // List and menu frames (cut at 4 and 3 pixels by the style sheet's border widths).
    const QImage list = SkinArt::panelImage(24, 24, QRectF(0.5, 0.5, 23, 23), QColor(26, 32, 38), QColor(24, 30, 36), SkinArt::Line, 3);
    c.add(QStringLiteral("comboBox-bg.png"), list);
    const QImage menu = SkinArt::panelImage(24, 24, QRectF(0.5, 0.5, 23, 23), QColor(34, 42, 50), QColor(28, 35, 42), SkinArt::LineLight, 3);
    c.add(QStringLiteral("popmenu-bg.png"), menu);

    // Row highlights, 94 x 25, cut by the tree delegates into 11, 72 and 11 pixels.
    const QImage selected = SkinArt::panelImage(94, 25, QRectF(0.5, 0.5, 93, 24), QColor(54, 150, 222), SkinArt::AccentDark, SkinArt::AccentLight, 3);
    c.add(QStringLiteral("item_selected.png"), selected);
    const QImage hover = SkinArt::panelImage(94, 25, QRectF(0.5, 0.5, 93, 24), QColor(255, 255, 255, 34), QColor(255, 255, 255, 20), QColor(255, 255, 255, 40), 3);
    // White at low alpha rather than a solid colour: 34 of 255 is about 13 percent, so what lies
    // behind the row shows through.
    c.add(QStringLiteral("item_hover.png"), hover);

    // Row highlights of the tree delegates, cut into a left cap of 25, a stretched middle of
    // 21 and a right cap of 32 pixels, 28 pixels high.
    for (bool isSelected : {true, false}) {
        QImage row = SkinArt::canvas(78, 28);
        {
            QPainter p(&row);
            p.setRenderHint(QPainter::Antialiasing);
            if (isSelected)
                SkinArt::panel(p, QRectF(0.5, 0.5, 77, 27), QColor(54, 150, 222), SkinArt::AccentDark,
                               SkinArt::AccentLight, 4);
            else
                SkinArt::panel(p, QRectF(0.5, 0.5, 77, 27), QColor(255, 255, 255, 34),
                               QColor(255, 255, 255, 20), QColor(255, 255, 255, 40), 4);
        }
        const QString prefix = isSelected ? QStringLiteral("Selected") : QStringLiteral("Hover");
        // The cuts start at 0, 25 and 46, where the previous piece ends, and add up to the canvas
        // width of 78. The corner radius of 4 stays within the caps, so the middle can stretch
        // without bending an edge.
        c.add(prefix + QStringLiteral("Left.png"), SkinArt::cut(row, {0, 0, 25, 28}));
        c.add(prefix + QStringLiteral("Mid.png"), SkinArt::cut(row, {25, 0, 21, 28}));
        c.add(prefix + QStringLiteral("Right.png"), SkinArt::cut(row, {46, 0, 32, 28}));
    }

    // Menu items: a plain row with a faint rule, and the selected row.
    QImage item = SkinArt::canvas(24, 25);
    {
        QPainter p(&item);
        // The rule takes the last row, y 24, and x 2 to 21, so it stops 2 pixels short of both
        // sides.
        p.fillRect(QRect(2, 24, 20, 1), QColor(255, 255, 255, 10));
    }
    c.add(QStringLiteral("livefunc_btn.png"), item);
    // The frame colour passed here is an invalid QColor(), so panel() has to accept one;
    // addCalendar() relies on the same.
    const QImage itemHover = SkinArt::panelImage(24, 25, QRectF(0.5, 0.5, 23, 24), QColor(54, 150, 222), SkinArt::AccentDark, QColor(), 2);
    c.add(QStringLiteral("livemode_btn_hover.png"), itemHover);

    // Header views: a light band (the section text is black).
    QImage header = SkinArt::gradient(32, 25, QColor(222, 226, 230), QColor(186, 193, 200));
    {
        QPainter p(&header);
        p.fillRect(QRect(0, 24, 32, 1), QColor(140, 148, 156));
        p.fillRect(QRect(0, 0, 32, 1), QColor(244, 246, 248));
    }
    c.add(QStringLiteral("funcpagetreeheaderview.png"), header);
}

void addEdits(SkinCatalog& c)
{
    addEditSlices(c, true);
    addEditSlices(c, false);

    // Stretched whole over multi-line edits and the wait box: large, so that its corners
    // stay round when it shrinks.
    QImage big = SkinArt::canvas(320, 160);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::field(p, QRectF(0, 0, 320, 160), true, 6);
    }
    c.add(QStringLiteral("bigEditBK.png"), big);
    QImage small = SkinArt::canvas(48, 22);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::field(p, QRectF(0, 0, 48, 22), true, 3);
    }
    c.add(QStringLiteral("smallEdit.png"), small);
}

void addSplitters(SkinCatalog& c)
{
    c.add(QStringLiteral("HorizBK.png"), SkinArt::gradient(16, 16, SkinArt::Window, SkinArt::Window));
    QImage vertical = SkinArt::canvas(6, 40);
    QImage horizontal = SkinArt::canvas(40, 6);
    {
        // Two painters may be active at once because they draw on different images; both end with
        // the block, before the pictures are added.
        QPainter pv(&vertical);
        QPainter ph(&horizontal);
        pv.setRenderHint(QPainter::Antialiasing);
        ph.setRenderHint(QPainter::Antialiasing);
        pv.setPen(Qt::NoPen);
        ph.setPen(Qt::NoPen);
        pv.setBrush(SkinArt::LineLight);
        ph.setBrush(SkinArt::LineLight);
        // Four dots, 5 pixels apart, at 12.5, 17.5, 22.5 and 27.5: their middle is 20, half of the
        // 40-pixel length, and 3 is half of the 6-pixel width. The second picture swaps x and y.
        for (int i = 0; i < 4; ++i) {
            pv.drawEllipse(QPointF(3, 12.5 + 5 * i), 1.3, 1.3);
            ph.drawEllipse(QPointF(12.5 + 5 * i, 3), 1.3, 1.3);
        }
    }
    c.add(QStringLiteral("VerticalBar.png"), vertical);
    c.add(QStringLiteral("HorizeBar.png"), horizontal);
}

void addCalendar(SkinCatalog& c)
{
    const QImage big = SkinArt::panelImage(64, 64, QRectF(0.5, 0.5, 63, 63), SkinArt::Panel, SkinArt::Window, QColor(), 6);
    c.add(QStringLiteral("CalendarBigBK.png"), big);

    QImage frame = SkinArt::canvas(250, 250);
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::panel(p, QRectF(0.5, 0.5, 249, 249), QColor(34, 42, 50), SkinArt::Panel,
                       SkinArt::Line, 5);
        p.fillRect(QRect(12, 219, 226, 1), QColor(255, 255, 255, 24));
    }
    c.add(QStringLiteral("CalendarBK.png"), frame);

    QImage header = SkinArt::canvas(260, 47);
    {
        QPainter p(&header);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::panel(p, QRectF(0.5, 0.5, 259, 46), QColor(58, 71, 84), QColor(40, 49, 58),
                       SkinArt::LineLight, 5);
        // The accent line covers rows 44 and 45 and leaves the last row to the frame. Starting at
        // x 6 keeps it off the rounded corners of radius 5.
        p.fillRect(QRect(6, 44, 248, 2), SkinArt::Accent);
    }
    c.add(QStringLiteral("CalendarHeader.png"), header);

    for (const auto& [name, glyph] : {std::pair<const char*, Glyph>{"CalMonthLeft.png", Glyph::ChevronLeft},
                                      {"CalMonthRight.png", Glyph::ChevronRight}}) {
        QImage image = SkinArt::canvas(26, 26);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A radius of 11.5 on a 23-pixel square draws a round button.
        SkinArt::panel(p, QRectF(1.5, 1.5, 23, 23), QColor(70, 86, 102), QColor(46, 57, 68),
                       SkinArt::LineLight, 11.5);
        SkinGlyph::draw(p, QRectF(3, 3, 20, 20), glyph, SkinArt::Bright, 2.4);
        c.add(QString::fromLatin1(name), image);
    }
}

} // namespace

// The one function here that other files can call. Each helper appends its own pictures and reads
// nothing the others added, so their order decides the order in the catalog and nothing else.
void addControlPictures(SkinCatalog& catalog)
{
    addButtons(catalog);
    addIndicators(catalog);
    addArrows(catalog);
    addScrollBars(catalog);
    addSliders(catalog);
    addItemViews(catalog);
    addEdits(catalog);
    addSplitters(catalog);
    addCalendar(catalog);
}
