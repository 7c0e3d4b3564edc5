// Icons (message, tile, menu, tree and button icons), the picture strips of the video tool
// bars and the PTZ panel, the week editor's pictures, and the wait animation.
#include "SkinArt.h"
#include "SkinCatalog.h"
#include "SkinGlyph.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

using S = SkinState;
// The order of the looks is the order of the frames in a strip, so whoever cuts a frame out has to
// count the same way: Normal is the third frame, at index 2, and not the first. The ruler buttons
// of the playback page use another order.
const QVector<S> kHoverPressedNormalDisabled = {S::Hover, S::Pressed, S::Normal, S::Disabled};

// The symbol goes into the largest square that fits, centred in the picture, so a picture that
// isn't square keeps the symbol undistorted and gets blank margins on its longer side.
QImage glyphIcon(int w, int h, Glyph glyph, const QColor& color, qreal weight = 1.8)
{
    QImage image = SkinArt::canvas(w, h);
    QPainter p(&image);
    // The side is a qreal, which makes the halving below a floating-point division. For 34 x 25
    // the side is 25 and the square starts at x = 4.5, y = 0; with integers it would start at x =
    // 4 and sit off centre.
    const qreal side = qMin(w, h);
    SkinGlyph::draw(p, QRectF((w - side) / 2, (h - side) / 2, side, side), glyph, color, weight);
    return image;
}

// A coloured tile with a white symbol: the icons of the function pane and the side panel.
QImage tile(int size, const QColor& hue, Glyph glyph)
{
    QImage image = SkinArt::canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on everything is given on a 64 x 64 grid, pen widths included. For a size of 48
    // the factor is 0.75, so the 36-unit symbol box comes out 27 pixels wide. The divisor has to
    // stay a floating-point number, since 48 / 64 in integers is 0 and nothing would be seen.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, hue.lighter(125));
    g.setColorAt(1, hue.darker(125));
    // The 1.5-unit outline is centred on the edge of the plate, which runs from 3 to 61, so it
    // reaches from 2.25 to 61.75 and stays within the 64-unit grid.
    p.setPen(QPen(hue.darker(170), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 13, 13);
    // The highlight fades to full transparency at y = 30, exactly where its rectangle (5 + 25)
    // ends, so no lower edge shows. If one of the two is moved, the other has to follow.
    QLinearGradient sheen(0, 3, 0, 30);
    sheen.setColorAt(0, QColor(255, 255, 255, 56));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    // The outline pen is still set from the plate and would draw a dark frame round the highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(5, 5, 54, 25), 11, 11);
    // The symbol comes last so that the highlight doesn't tint its upper part. Its box from 14 to
    // 50 is centred on 32, the middle of the grid.
    SkinGlyph::draw(p, QRectF(14, 14, 36, 36), glyph, QColor(255, 255, 255), 2.0);
    return image;
}

// A round badge with a bold mark: the message box icons.
QImage badge(int size, const QColor& hue, Glyph mark, bool triangle = false)
{
    QImage image = SkinArt::canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 48 x 48 grid. The message icons of 48 use it one to one, while
    // a size of 32 shrinks it by two thirds, which brings the 28-unit mark box down to about 18.7
    // pixels.
    p.scale(size / 48.0, size / 48.0);
    QLinearGradient g(0, 2, 0, 46);
    g.setColorAt(0, hue.lighter(130));
    g.setColorAt(1, hue.darker(115));
    p.setPen(QPen(hue.darker(160), 1.5));
    p.setBrush(g);
    // The outline is mirrored about x = 24: 28 pairs with 20, 45 with 3, 41.5 with 6.5. The three
    // quadTo pairs round the corners, and the last one returns to the starting point, which closes
    // the path. A point moved on one side needs its partner moved too.
    if (triangle) {
        QPainterPath path;
        path.moveTo(24, 4);
        path.quadTo(26.5, 4, 28, 6.5);
        path.lineTo(45, 38);
        path.quadTo(46.5, 43, 41.5, 43);
        path.lineTo(6.5, 43);
        path.quadTo(1.5, 43, 3, 38);
        path.lineTo(20, 6.5);
        path.quadTo(21.5, 4, 24, 4);
        p.drawPath(path);
        // The box is centred on y = 26, below the middle of the grid, because the triangle narrows
        // towards its top. The mark is dark here and white on the disc, so a hue for a triangle
        // should be a light one.
        SkinGlyph::draw(p, QRectF(12, 14, 24, 24), mark, QColor(40, 30, 10), 2.6);
    } else {
        // With the 1.5-unit pen the disc reaches 21.75 units from the centre, which leaves a
        // margin of 2.25 units inside the grid.
        p.drawEllipse(QPointF(24, 24), 21, 21);
        SkinGlyph::draw(p, QRectF(10, 10, 28, 28), mark, QColor(255, 255, 255), 3.4);
    }
    return image;
}

// Sprite of four looks for the tool bar buttons: a symbol or split grid over a tool face.
QImage toolStrip(QSize frame, const std::function<void(QPainter&, const QRectF&, const QColor&)>& symbol)
{
    // The callback holds symbol by reference, which is enough because the strip is finished before
    // this function returns. It must not be stored for later use.
    return SkinArt::strip(frame, kHoverPressedNormalDisabled, [&symbol](QPainter& p, const QRectF& r, S s) {
        // The face has to be painted before the symbol, which it would cover otherwise.
        SkinArt::toolFace(p, r, s, 4);
        // The symbol callback gets the colour for the state but not the state itself. A symbol
        // that has to look different when disabled can tell only by the colour, as the one of
        // closeAll.png does.
        symbol(p, r, SkinArt::glyphColor(s));
    });
}

// The block is given by inclusive 0-based rows and columns, and the defaults of -1 ask for a plain
// grid. All four have to be given together for a merged block.
QImage splitStrip(int rows, int columns, int top = -1, int left = -1, int bottom = -1, int right = -1)
{
    // The grid box is centred in the 43 x 36 frame: 9 + 25 + 9 across and 7 + 22 + 7 down. These
    // offsets fit this frame size only, so a change of the frame means new offsets.
    return toolStrip(QSize(43, 36), [=](QPainter& p, const QRectF& r, const QColor& color) {
        SkinGlyph::drawSplit(p, QRectF(r.left() + 9, r.top() + 7, 25, 22), rows, columns, top, left,
                             bottom, right, color);
    });
}

// The inset is taken off both ends of the shorter side. A 43 x 36 frame with an inset of 9 leaves
// a symbol box of 36 - 18 = 18, and a 16 x 16 frame with 1 leaves 14. It has to stay below half
// the shorter side, or no box is left.
QImage glyphStrip(QSize frame, Glyph glyph, qreal inset)
{
    return toolStrip(frame, [=](QPainter& p, const QRectF& r, const QColor& color) {
        const qreal side = qMin(r.width(), r.height()) - 2 * inset;
        SkinGlyph::draw(p, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                        glyph, color, 1.9);
    });
}

// A raised face with a symbol: the PTZ panel's plus, minus and toggle buttons.
QImage faceStrip(QSize frame, Glyph glyph, qreal glyphSide)
{
    // Unlike glyphStrip, this takes the side of the symbol box itself and not a margin, so the
    // symbol keeps its size when the frame is made wider: 15 in a frame of 50 x 23 leaves 17.5
    // pixels left and right and 4 above and below.
    return SkinArt::strip(frame, kHoverPressedNormalDisabled, [=](QPainter& p, const QRectF& r, S s) {
        // The half-pixel inset keeps a one-pixel outline centred on the edge of the face within
        // its own frame.
        SkinArt::face(p, r.adjusted(0.5, 0.5, -0.5, -0.5), s, 3);
        SkinGlyph::draw(p, QRectF(r.center().x() - glyphSide / 2, r.center().y() - glyphSide / 2,
                                  glyphSide, glyphSide),
                        glyph, SkinArt::glyphColor(s), 2.0);
    });
}

// Direction arrows of the PTZ pad: no plate, the arrow itself lights up.
QImage arrowStrip(QSize frame, Glyph glyph)
{
    return SkinArt::strip(frame, kHoverPressedNormalDisabled, [=](QPainter& p, const QRectF& r, S s) {
        // Hover is the brightest look and Pressed takes the accent colour. Normal has no test of
        // its own and is what remains after the other three, so a further state would look like
        // Normal until it gets a branch.
        const QColor color = s == S::Hover      ? QColor(255, 255, 255)
                             : s == S::Pressed  ? SkinArt::AccentLight
                             : s == S::Disabled ? SkinArt::Dim
                                                : SkinArt::Text;
        // The symbol box is deliberately larger than the frame, which makes the arrow larger than
        // a fitted one. A 13 x 16 frame gets a box of 17, two pixels over on the left and right; a
        // 16 x 16 frame gets 20. Only the blank margin of the symbol may lie in that overhang, so
        // a glyph that fills its box doesn't suit this function.
        const qreal side = qMin(r.width(), r.height()) + 4;
        SkinGlyph::draw(p, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                        glyph, color);
    });
}

void addAppIcons(SkinCatalog& c)
{
    QImage emblem = SkinArt::canvas(64, 64);
    {
        // The inner block ends the painter before the picture is handed to the catalogue, so the
        // drawing is complete by then. The other pictures painted in place below follow the same
        // pattern.
        QPainter p(&emblem);
        SkinArt::emblem(p, QRectF(0, 0, 64, 64));
    }
    c.add(QStringLiteral("Halvane.ico"), emblem);

    c.add(QStringLiteral("Warning.ico"), badge(48, QColor(236, 170, 36), Glyph::Exclamation, true));
    c.add(QStringLiteral("Error.ico"), badge(48, QColor(206, 58, 50), Glyph::Cross));
    c.add(QStringLiteral("Information.ico"), badge(48, QColor(40, 132, 206), Glyph::Info));
    c.add(QStringLiteral("Question.ico"), badge(48, QColor(38, 150, 150), Glyph::Question));
    c.add(QStringLiteral("TipInfo.ico"), badge(32, QColor(52, 150, 220), Glyph::Info));
    // The description tiles share one hue and differ only by symbol. Schedule_Description.ico,
    // added with the schedule pages, uses the same hue and size, so a new colour has to be set
    // there as well.
    c.add(QStringLiteral("user_des.ico"), tile(48, QColor(62, 120, 190), Glyph::PersonEdit));
    c.add(QStringLiteral("ecoder_des.ico"), tile(48, QColor(62, 120, 190), Glyph::Recorder));
    c.add(QStringLiteral("scheme_des.ico"), tile(48, QColor(62, 120, 190), Glyph::Matrix));
    c.add(QStringLiteral("ch_group_des.ico"), tile(48, QColor(62, 120, 190), Glyph::Folder));

    const struct
    {
        // The name is the key under which the picture is added, spelling and letter case included.
        // It is converted with fromLatin1, so it has to keep to Latin-1 characters.
        const char* name;
        QColor hue;
        Glyph glyph;
    } tiles[] = {
        {"Func_Pane_Live_Preview.ico", QColor(38, 128, 204), Glyph::Monitor},
        {"Func_Pane_Rec_Playback.ico", QColor(32, 150, 136), Glyph::Film},
        {"Func_Pane_Device_Manager.ico", QColor(84, 96, 190), Glyph::Recorder},
        {"Func_Pane_Account_And_Right.ico", QColor(140, 86, 186), Glyph::Person},
        {"Func_Pane_Alarm_Manager.ico", QColor(204, 70, 60), Glyph::Bell},
        {"Func_Pane_Basic_Setup.ico", QColor(96, 110, 126), Glyph::Gear},
        {"Func_Pane_Local_Log.ico", QColor(206, 140, 40), Glyph::Document},
        {"Func_Pane_EMap.ico", QColor(66, 160, 80), Glyph::MapPin},
        {"Func_Pane_Virtual_Matrix.ico", QColor(30, 150, 180), Glyph::Matrix},
        {"Btn_Camera.ico", QColor(38, 128, 204), Glyph::Camera},
        {"Btn_Camera_Group.ico", QColor(50, 150, 110), Glyph::CameraGroup},
    };
    for (const auto& t : tiles)
        c.add(QString::fromLatin1(t.name), tile(64, t.hue, t.glyph));
}

void addSmallIcons(SkinCatalog& c)
{
    // Main menu entries.
    const struct
    {
        const char* name;
        Glyph glyph;
    } menu[] = {{"menu_function_panel.png", Glyph::Tiles}, {"menu_live_preview.png", Glyph::Monitor},
                {"menu_record_replay.png", Glyph::Film},   {"menu_local_log.png", Glyph::Document},
                {"menu_alarm_preview.png", Glyph::Bell},   {"menu_user_manager.png", Glyph::Person},
                {"menu_basic_setup.png", Glyph::Gear},     {"menu_device_manager.png", Glyph::Recorder}};
    for (const auto& m : menu)
        c.add(QString::fromLatin1(m.name), glyphIcon(24, 24, m.glyph, SkinArt::Text, 1.9));

    // Tree items.
    const QColor device(150, 200, 240);
    c.add(QStringLiteral("home.png"), glyphIcon(20, 20, Glyph::Home, QColor(232, 186, 96), 2.0));
    c.add(QStringLiteral("camera.png"), glyphIcon(20, 20, Glyph::Camera, device, 2.0));
    // The disconnected camera is the tree's camera in grey with a red stroke across it, not the
    // CameraOff glyph, so both states keep the same outline and size in the tree.
    QImage off = glyphIcon(20, 20, Glyph::Camera, QColor(120, 126, 132), 2.0);
    {
        QPainter p(&off);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(226, 80, 70), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(17, 17));
    }
    c.add(QStringLiteral("camera_disconnect.png"), off);
    c.add(QStringLiteral("group.png"), glyphIcon(20, 20, Glyph::Folder, QColor(130, 204, 150), 2.0));
    c.add(QStringLiteral("user.png"), glyphIcon(16, 16, Glyph::Person, QColor(150, 200, 240), 1.6));
    c.add(QStringLiteral("scheme.png"), glyphIcon(20, 20, Glyph::Matrix, QColor(192, 156, 232), 2.0));
    // This is the same picture as camera.png under a second name, so the two can later be changed
    // apart. A change meant for both has to be made twice.
    c.add(QStringLiteral("broadcast_ipc.png"), glyphIcon(20, 20, Glyph::Camera, device, 2.0));
    c.add(QStringLiteral("broadcast_dvr.png"), glyphIcon(20, 20, Glyph::Recorder, device, 2.0));

    // Icons of the custom buttons on tool strips.
    const struct
    {
        // These are single pictures without looks for hover or disabled, unlike the strips of the
        // video tool bar. The names are keys and have to be spelled exactly as they are asked for,
        // odd spellings included.
        const char* name;
        Glyph glyph;
        QColor color;
    } buttons[] = {
        {"btn_add_resource.png", Glyph::Plus, QColor(120, 206, 130)},
        {"btn_remove_resource.png", Glyph::Minus, QColor(236, 118, 106)},
        {"btn_create_account.png", Glyph::PersonAdd, QColor(220, 224, 228)},
        {"btn_create_dev.png", Glyph::Plus, QColor(220, 224, 228)},
        {"btn_create_scheme.png", Glyph::Matrix, QColor(192, 156, 232)},
        {"btn_create_camera_group.png", Glyph::Folder, QColor(130, 204, 150)},
        {"btn_change.png", Glyph::PersonEdit, QColor(220, 224, 228)},
        {"btn_delete.png", Glyph::PersonRemove, QColor(220, 224, 228)},
        {"btn_set_account_right.png", Glyph::ShieldCheck, QColor(220, 224, 228)},
        {"btn_resotre_default_perssion.png", Glyph::Restore, QColor(220, 224, 228)},
        {"btn_clear_permission.png", Glyph::ShieldCross, QColor(220, 224, 228)},
        {"btn_clear_list.png", Glyph::Close, QColor(220, 224, 228)},
    };
    for (const auto& b : buttons)
        c.add(QString::fromLatin1(b.name), glyphIcon(22, 22, b.glyph, b.color, 2.0));

    // Icons of the rights strip (34 x 25).
    c.add(QStringLiteral("right_monitor_spot.png"), glyphIcon(34, 25, Glyph::Camera, QColor(255, 255, 255), 1.8));
    c.add(QStringLiteral("right_dev.png"), glyphIcon(34, 25, Glyph::Recorder, QColor(255, 255, 255), 1.8));
    c.add(QStringLiteral("right_system.png"), glyphIcon(34, 25, Glyph::Gear, QColor(255, 255, 255), 1.8));
}

void addToolBars(SkinCatalog& c)
{
    // Split buttons of the video tool bar and the split chooser (43 x 36 frames).
    c.add(QStringLiteral("1-1.png"), splitStrip(1, 1));
    c.add(QStringLiteral("1-4.png"), splitStrip(2, 2));
    c.add(QStringLiteral("1-9.png"), splitStrip(3, 3));
    c.add(QStringLiteral("1-16.png"), splitStrip(4, 4));
    c.add(QStringLiteral("1-25.png"), splitStrip(5, 5));
    c.add(QStringLiteral("1-36.png"), splitStrip(6, 6));
    // The merged block counts as one cell, which gives the number in the name. Here rows and
    // columns 0 to 2 of a 4 x 4 grid merge 9 cells, leaving 16 - 9 + 1 = 8. The next one merges 16
    // of 25 and leaves 10.
    c.add(QStringLiteral("1-8.png"), splitStrip(4, 4, 0, 0, 2, 2));
    c.add(QStringLiteral("1-10.png"), splitStrip(5, 5, 0, 0, 3, 3));
    // From here the merged block sits in the middle of the grid: 25 - 9 + 1 = 17, then 36 - 16 + 1
    // = 21, then 36 - 4 + 1 = 33. The block needs equal margins, such as 1 to 3 within 0 to 4, to
    // stay centred.
    c.add(QStringLiteral("1-17.png"), splitStrip(5, 5, 1, 1, 3, 3));
    c.add(QStringLiteral("1-21.png"), splitStrip(6, 6, 1, 1, 4, 4));
    c.add(QStringLiteral("1-33.png"), splitStrip(6, 6, 2, 2, 3, 3));
    c.add(QStringLiteral("1-49.png"), splitStrip(7, 7));
    c.add(QStringLiteral("1-64.png"), splitStrip(8, 8));
    c.add(QStringLiteral("1-100.png"), splitStrip(10, 10));
    c.add(QStringLiteral("other-frame.png"), toolStrip(QSize(43, 36), [](QPainter& p, const QRectF& r, const QColor& color) {
              SkinGlyph::drawSplit(p, QRectF(r.left() + 7, r.top() + 8, 20, 20), 3, 3, -1, -1, -1, -1, color);
              SkinGlyph::draw(p, QRectF(r.left() + 26, r.top() + 12, 13, 13), Glyph::ArrowDown, color);
          }));
    c.add(QStringLiteral("closeAll.png"), toolStrip(QSize(43, 36), [](QPainter& p, const QRectF& r, const QColor& color) {
              SkinGlyph::drawSplit(p, QRectF(r.left() + 8, r.top() + 7, 22, 19), 2, 2, -1, -1, -1, -1, color);
              // Only the colour reaches this callback, so Disabled is recognised by comparing it
              // with Dim. That holds as long as glyphColor returns Dim for Disabled and for no
              // other state; if that changes, the red disc shows in the wrong frames.
              QColor plate = color == SkinArt::Dim ? QColor(60, 64, 68) : SkinArt::Danger;
              p.setRenderHint(QPainter::Antialiasing);
              // The dark ring sets the disc off from the grid lines beneath it, as the disc
              // overlaps the lower right corner of the grid.
              p.setPen(QPen(QColor(20, 25, 30), 1.5));
              p.setBrush(plate);
              p.drawEllipse(QPointF(r.left() + 30, r.top() + 24), 7, 7);
              // The box of 13 has its centre at 23.5 + 6.5 = 30 and 17.5 + 6.5 = 24, the centre of
              // the disc. Both have to be moved together.
              SkinGlyph::draw(p, QRectF(r.left() + 23.5, r.top() + 17.5, 13, 13), Glyph::Close,
                              color == SkinArt::Dim ? SkinArt::Dim : QColor(255, 255, 255), 2.8);
          }));

    // Buttons of the cell tool bar (24 x 24 frames).
    const struct
    {
        const char* name;
        Glyph glyph;
    } cell[] = {{"Btn_Close_Preview.png", Glyph::ClosePreview},
                {"Btn_Snap_Image.png", Glyph::Snapshot},
                {"Btn_PTZ_Ctrl.png", Glyph::PtzPad},
                {"Btn_Audio_Talkback.png", Glyph::Microphone},
                {"Btn_Monitor_Spot_Cfg.png", Glyph::Sliders},
                {"Btn_Audio_Opend.png", Glyph::SpeakerOn},
                {"Btn_Audio_Closed.png", Glyph::SpeakerOff},
                {"Btn_Image_Zoom_Out.png", Glyph::ZoomIn},
                {"Btn_Image_Corrent_Size.png", Glyph::FitSize}};
    // An inset of 3 gives an 18-pixel symbol box in each 24 x 24 frame.
    for (const auto& b : cell)
        c.add(QString::fromLatin1(b.name), glyphStrip(QSize(24, 24), b.glyph, 3));

    // The status bar's manual alarm output (24 x 24 frames, a siren in red tones).
    c.add(QStringLiteral("manualAlarmOut.png"),
          SkinArt::strip(QSize(24, 24), kHoverPressedNormalDisabled, [](QPainter& p, const QRectF& r, S s) {
              // The strip is built directly and not through toolStrip, which would impose the
              // usual symbol colours. A pressed button borrows the hover face, so pressing shows
              // only in the stronger red of the siren.
              SkinArt::toolFace(p, r, s == S::Pressed ? S::Hover : s, 4);
              const QColor color = s == S::Hover      ? QColor(255, 120, 104)
                                   : s == S::Pressed  ? QColor(255, 70, 56)
                                   : s == S::Disabled ? SkinArt::Dim
                                                      : QColor(222, 96, 84);
              SkinGlyph::draw(p, r.adjusted(2, 2, -2, -2), Glyph::Siren, color, 1.9);
          }));
}

void addPtz(SkinCatalog& c)
{
    // Panel background: a title band of 35 pixels over the body.
    QImage panel = SkinArt::canvas(183, 544);
    {
        QPainter p(&panel);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle runs through pixel centres, from 0.5 to 182.5 across, so a one-pixel
        // border covers whole pixels and comes out sharp.
        SkinArt::panel(p, QRectF(0.5, 0.5, 182, 543), SkinArt::Panel, SkinArt::Window,
                       QColor(76, 90, 104), 5);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0.5, 0.5, 182, 543), 5, 5);
        // The clip is set after the panel so that it doesn't cut into the border. Without it the
        // square corners of the title band would stick out over the rounded corners of the panel.
        p.setClipPath(shape);
        QLinearGradient band(0, 0, 0, 35);
        band.setColorAt(0, QColor(58, 71, 85));
        band.setColorAt(1, QColor(38, 47, 57));
        // The band starts at pixel 1 and ends at pixel 181, leaving columns 0 and 182 and the top
        // row to the border. The dark line drawn next covers its last row, y = 34, and parts the
        // title from the body.
        p.fillRect(QRect(1, 1, 181, 34), band);
        p.fillRect(QRect(1, 34, 181, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("PTZCtrl_First_Floor_BK.png"), panel);

    QImage pad = SkinArt::canvas(143, 143);
    {
        QPainter p(&pad);
        p.setRenderHint(QPainter::Antialiasing);
        // The centre of the gradient lies at y = 60, above the middle of the disc at 71.5, so the
        // pad looks lit from above. The lower rim is 81.5 away from it, just past the radius of
        // 80, and simply keeps the last colour.
        QRadialGradient outer(QPointF(71.5, 60), 80);
        outer.setColorAt(0, QColor(70, 86, 102));
        outer.setColorAt(1, QColor(34, 42, 50));
        p.setPen(QPen(QColor(90, 106, 122), 1.2));
        p.setBrush(outer);
        p.drawEllipse(QPointF(71.5, 71.5), 70, 70);
        p.setPen(QPen(QColor(12, 15, 18), 1.5));
        p.setBrush(QColor(26, 32, 38));
        p.drawEllipse(QPointF(71.5, 71.5), 21, 21);
        p.setPen(QPen(QColor(255, 255, 255, 20), 1));
        // The brush of the hub is still set and the ring is drawn last, so without this the ring
        // would be filled and would cover the hub and the pad around it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(71.5, 71.5), 46, 46);
    }
    c.add(QStringLiteral("PTZ_Ctrl_Direction_BK.png"), pad);

    c.add(QStringLiteral("PTZ_Ctrl_Left.png"), arrowStrip(QSize(13, 16), Glyph::ArrowLeft));
    c.add(QStringLiteral("PTZ_Ctrl_Right.png"), arrowStrip(QSize(13, 16), Glyph::ArrowRight));
    c.add(QStringLiteral("PTZ_Ctrl_Top.png"), arrowStrip(QSize(16, 16), Glyph::ArrowUp));
    c.add(QStringLiteral("PTZ_Ctrl_Bottom.png"), arrowStrip(QSize(16, 16), Glyph::ArrowDown));
    c.add(QStringLiteral("PTZ_Ctrl_Left_Top.png"), arrowStrip(QSize(16, 16), Glyph::ArrowUpLeft));
    c.add(QStringLiteral("PTZ_Ctrl_Left_Bottom.png"), arrowStrip(QSize(16, 16), Glyph::ArrowDownLeft));
    c.add(QStringLiteral("PTZ_Ctrl_Right_Top.png"), arrowStrip(QSize(16, 16), Glyph::ArrowUpRight));
    c.add(QStringLiteral("PTZ_Ctrl_Right_Bottom.png"), arrowStrip(QSize(16, 16), Glyph::ArrowDownRight));
    c.add(QStringLiteral("PTZ_Ctrl_Stop.png"),
          SkinArt::strip(QSize(27, 26), kHoverPressedNormalDisabled, [](QPainter& p, const QRectF& r, S s) {
              // The corner radius of 11.5 is half the side of 23, which turns the rounded face
              // into a circle. The two values have to change together.
              QRectF disc(r.center().x() - 11.5, r.center().y() - 11.5, 23, 23);
              SkinArt::face(p, disc, s, 11.5);
              SkinGlyph::draw(p, disc.adjusted(3, 3, -3, -3), Glyph::Stop, SkinArt::glyphColor(s));
          }));

    QImage speed = SkinArt::canvas(175, 27);
    {
        QPainter p(&speed);
        p.setRenderHint(QPainter::Antialiasing);
        SkinArt::field(p, QRectF(0, 0, 175, 27), true, 5);
        // The signs belong to the background and leave the stretch from x = 18 to x = 157 free
        // between them. Their boxes are 4 pixels from either end, and 6.5 + 14 + 6.5 centres them
        // in the height of 27. A slider laid over this picture has to keep to that stretch, or it
        // covers them.
        SkinGlyph::draw(p, QRectF(4, 6.5, 14, 14), Glyph::Minus, SkinArt::Text, 2.4);
        SkinGlyph::draw(p, QRectF(157, 6.5, 14, 14), Glyph::Plus, SkinArt::Text, 2.4);
    }
    c.add(QStringLiteral("PTZ_Speed_Slider_BK.png"), speed);

    c.add(QStringLiteral("PTZ_Focus.png"), glyphIcon(23, 23, Glyph::Focus, SkinArt::Text, 1.9));
    c.add(QStringLiteral("PTZ_Iris.png"), glyphIcon(23, 23, Glyph::Iris, SkinArt::Text, 1.6));
    c.add(QStringLiteral("PTZ_Zoom.png"), glyphIcon(23, 23, Glyph::Magnifier, SkinArt::Text, 1.9));
    c.add(QStringLiteral("PTZ_Add.png"), faceStrip(QSize(50, 23), Glyph::Plus, 15));
    c.add(QStringLiteral("PTZ_Dec.png"), faceStrip(QSize(50, 23), Glyph::Minus, 15));
    c.add(QStringLiteral("PTZ_Trajectory.png"), faceStrip(QSize(29, 23), Glyph::Trajectory, 17));
    c.add(QStringLiteral("PTZ_AutoScan.png"), faceStrip(QSize(29, 23), Glyph::AutoScan, 17));
    c.add(QStringLiteral("PTZ_WindshieldWiper.png"), faceStrip(QSize(29, 23), Glyph::Wiper, 17));
    c.add(QStringLiteral("PTZ_Light.png"), faceStrip(QSize(29, 23), Glyph::Bulb, 17));
    c.add(QStringLiteral("PTZ_Ctrl_Preset_Go.png"), glyphStrip(QSize(16, 16), Glyph::Play, 1));
    c.add(QStringLiteral("PTZ_Ctrl_Cruise_Go.png"), glyphStrip(QSize(16, 16), Glyph::Play, 1));
    c.add(QStringLiteral("PTZ_Ctrl_Cruise_Stop.png"), glyphStrip(QSize(16, 16), Glyph::Stop, 1));

    // Preset and cruise tabs: hover, active, inactive, disabled (67 x 23 frames).
    c.add(QStringLiteral("ptz_btn_bk.png"),
          SkinArt::strip(QSize(67, 23), kHoverPressedNormalDisabled, [](QPainter& p, const QRectF& r, S s) {
              // The box reaches 4 pixels below the frame, as far as its corner radius. The lower
              // corners and the bottom border thus fall outside, and the tab looks open towards
              // the page beneath it.
              const QRectF box = r.adjusted(0.5, 0.5, -0.5, 4);
              // The starting values are the look of an inactive tab, so Normal needs no branch
              // below.
              QColor top(38, 47, 56), bottom(30, 37, 44), frame = SkinArt::Line;
              if (s == S::Hover) {
                  top = QColor(54, 67, 80);
                  bottom = QColor(40, 49, 58);
                  frame = SkinArt::LineLight;
              } else if (s == S::Pressed) {
                  top = QColor(58, 72, 86);
                  // The active tab fades into the panel colour, which joins it to the page below.
                  bottom = SkinArt::Panel;
                  frame = SkinArt::LineLight;
              } else if (s == S::Disabled) {
                  top = bottom = QColor(32, 37, 42);
                  frame = QColor(48, 54, 60);
              }
              SkinArt::panel(p, box, top, bottom, frame, 4);
              // The accent line comes after the panel, which would cover it, and stops 3 pixels
              // short on either side to stay clear of the rounded corners.
              if (s == S::Pressed)
                  p.fillRect(QRectF(r.left() + 3, r.top() + 1, r.width() - 6, 2), SkinArt::Accent);
          }));

    QImage list = SkinArt::canvas(32, 32);
    {
        QPainter p(&list);
        // Both gradient colours are the same, which gives a flat fill; the radius of 0 keeps the
        // corners square.
        SkinArt::panel(p, QRectF(0.5, 0.5, 31, 31), QColor(24, 30, 36), QColor(24, 30, 36), SkinArt::Line, 0);
    }
    c.add(QStringLiteral("PTZ_List_BK.png"), list);
    QImage header = SkinArt::canvas(8, 22);
    {
        QPainter p(&header);
        SkinArt::panel(p, QRectF(0, 0, 8, 22), QColor(58, 71, 84), QColor(40, 49, 58), QColor(), 0);
        // The bottom row, y = 21 of 22, is darkened over the gradient to part the header from the
        // list.
        p.fillRect(QRect(0, 21, 8, 1), QColor(10, 13, 16));
    }
    c.add(QStringLiteral("PTZ_List_Header_Mid.png"), header);
}

void addWaiting(SkinCatalog& c)
{
    // Twelve dots round a circle; the bright one walks round, the others fade behind it.
    QVector<QImage> frames;
    const int count = 12;
    for (int f = 0; f < count; ++f) {
        QImage image = SkinArt::canvas(64, 64);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            // The age tells how many frames ago dot i was the bright one: for f = 2 and i = 11 it
            // is (2 - 11 + 12) % 12 = 3. Adding count keeps the left side positive, since % on a
            // negative number gives a negative result. As the age wraps round, the last frame
            // leads into the first without a jump.
            const int age = (f - i + count) % count;
            // The -90 puts dot 0 at the top. Since y grows downwards, rising angles run clockwise:
            // dot 3 is at 0 degrees, on the right at (54, 32).
            const qreal a = qDegreesToRadians(i * 360.0 / count - 90);
            // This runs from 1 for the bright dot down to 1/12 for the oldest. The cast to qreal
            // matters: in integers age / count would be 0 for each dot and nothing would fade.
            const qreal t = 1.0 - age / qreal(count);
            // Squaring t makes the brightness drop quickly behind the leading dot: at age 6, t is
            // 0.5 but only a quarter of the extra brightness is left. Each start value and its
            // gain add up to less than 1, which fromRgbF needs.
            const QColor color = QColor::fromRgbF(0.17 + 0.55 * t * t, 0.33 + 0.50 * t * t,
                                                  0.42 + 0.50 * t * t);
            p.setBrush(color);
            // The radius shrinks with t as well, from 5.2 for the bright dot to about 3.4. The
            // largest reach is 32 + 22 + 5.2 = 59.2, within the 64 pixels.
            p.drawEllipse(QPointF(32 + 22 * qCos(a), 32 + 22 * qSin(a)), 3.2 + 2 * t, 3.2 + 2 * t);
        }
        frames.append(image);
    }
    c.addAnimation(QStringLiteral("waiting.gif"), frames, 80);
}

// The week editor: the day bar's background, the brush and eraser cursors and the add and
// erase mode buttons (32 x 32 frames).
void addSchedule(SkinCatalog& c)
{
    c.add(QStringLiteral("schedulectl.png"),
          SkinArt::gradient(780, 40, QColor(0x76, 0x76, 0x76), QColor(0x62, 0x62, 0x62)));

    QImage brush = SkinArt::canvas(24, 24);
    {
        QPainter p(&brush);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 25, 30), 1.2));
        p.setBrush(QColor(0x64, 0x90, 0xA1));
        QPainterPath tip;
        // The brush points to the left and its tip is at (1, 12), on the middle line of the
        // picture. A hot spot set for this cursor has to match that point, so the tip can't be
        // moved on its own.
        tip.moveTo(1, 12);
        tip.lineTo(8, 8.5);
        tip.lineTo(8, 15.5);
        tip.closeSubpath();
        p.drawPath(tip);
        p.setBrush(QColor(232, 186, 96));
        // The handle starts at x = 8 with the height of the tip's base, 8.5 to 15.5, so the two
        // parts join without a step.
        p.drawRoundedRect(QRectF(8, 8.5, 15, 7), 2, 2);
    }
    c.add(QStringLiteral("brush.png"), brush);
    QImage eraser = SkinArt::canvas(24, 24);
    {
        QPainter p(&eraser);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 25, 30), 1.2));
        p.setBrush(QColor(236, 118, 106));
        // The rubber and the grip meet at x = 10 and share the same height, 7 to 17. The working
        // end is on the left, as with the brush.
        p.drawRoundedRect(QRectF(1, 7, 9, 10), 2, 2);
        p.setBrush(QColor(220, 224, 228));
        p.drawRoundedRect(QRectF(10, 7, 13, 10), 2, 2);
    }
    c.add(QStringLiteral("erase.png"), eraser);

    c.add(QStringLiteral("Btn_Sch_Add_Section.png"), faceStrip(QSize(32, 32), Glyph::Plus, 16));
    c.add(QStringLiteral("Btn_Sch_Erase_Section.png"), faceStrip(QSize(32, 32), Glyph::Minus, 16));
}

// A tool-strip icon of 22 x 22: a symbol with a small mark in its lower right corner.
QImage markedIcon(Glyph glyph, Glyph mark, const QColor& markColor)
{
    // The symbol is finished first, and the corner is then painted over it, so the lower right
    // part of each symbol is lost under the mark.
    QImage image = glyphIcon(22, 22, glyph, QColor(220, 224, 228), 2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The disc blots out the symbol behind the mark, so their lines don't run into each other. It
    // is opaque, so it blends in only on a surface of about this dark colour; on a light one it
    // would show as a spot.
    p.setBrush(QColor(28, 35, 41));
    p.drawEllipse(QPointF(16, 16), 6, 6);
    // The mark's box from 11 to 21 is centred on 16, as is the disc, and stays inside its radius
    // of 6 along both axes.
    SkinGlyph::draw(p, QRectF(11, 11, 10, 10), mark, markColor, 2.2);
    return image;
}

// The area page: the tool strip, the device items of its trees and the link boards' tiles.
void addAreaPage(SkinCatalog& c)
{
    // Green stands for adding, red for removing and blue for changing. The schedule and sensor
    // pages repeat the same values on their own, so a new shade has to be set there too.
    const QColor add(120, 206, 130);
    const QColor remove(236, 118, 106);
    const QColor change(150, 200, 240);
    c.add(QStringLiteral("btn_create_area.png"), markedIcon(Glyph::Home, Glyph::Plus, add));
    c.add(QStringLiteral("btn_rename.png"), markedIcon(Glyph::Home, Glyph::Dot, change));
    c.add(QStringLiteral("btn_remove_camera.png"), markedIcon(Glyph::Camera, Glyph::Minus, remove));
    c.add(QStringLiteral("btn_add_remove_camera.png"), markedIcon(Glyph::CameraGroup, Glyph::Plus, add));
    c.add(QStringLiteral("btn_change_camera_area.png"), markedIcon(Glyph::Camera, Glyph::ArrowRight, change));
    c.add(QStringLiteral("device.png"), glyphIcon(20, 20, Glyph::Recorder, QColor(150, 200, 240), 2.0));
    const struct
    {
        const char* name;
        QColor hue;
        Glyph glyph;
    } tiles[] = {
        {"pictureConfig.ico", QColor(38, 128, 204), Glyph::Sliders},
        {"recordConfig.ico", QColor(32, 150, 136), Glyph::Film},
        {"motionAlarm.ico", QColor(206, 140, 40), Glyph::Bell},
        {"videoLoss.ico", QColor(204, 70, 60), Glyph::CameraOff},
        {"ptzConfig.ico", QColor(84, 96, 190), Glyph::PtzPad},
    };
    for (const auto& t : tiles)
        c.add(QString::fromLatin1(t.name), tile(48, t.hue, t.glyph));
}

// The schedule pages: the tool strip, the tree item and the menu page's description tile.
void addSchedulePages(SkinCatalog& c)
{
    c.add(QStringLiteral("Btn_Create_Schedule.png"),
          markedIcon(Glyph::Document, Glyph::Plus, QColor(120, 206, 130)));
    c.add(QStringLiteral("Btn_Change_Schedule.png"),
          markedIcon(Glyph::Document, Glyph::Dot, QColor(150, 200, 240)));
    c.add(QStringLiteral("Btn_Delete_Schedule.png"),
          markedIcon(Glyph::Document, Glyph::Minus, QColor(236, 118, 106)));
    c.add(QStringLiteral("Schedule.png"), glyphIcon(20, 20, Glyph::Document, QColor(150, 200, 240), 2.0));
    c.add(QStringLiteral("Schedule_Description.ico"), tile(48, QColor(62, 120, 190), Glyph::Document));
}

// The playback page: its tool bar, the time scale's ruler buttons and handles, the volume
// slider and the record search button.
void addPlaybackPage(SkinCatalog& c)
{
    const QSize tool(43, 36);
    c.add(QStringLiteral("PB_play.png"), glyphStrip(tool, Glyph::Play, 9));
    // The inset is one larger than for the play symbol, so the stop symbol gets a box of 16 and
    // not 18.
    c.add(QStringLiteral("PB_stop.png"), glyphStrip(tool, Glyph::Stop, 10));
    // The download task list's stop button (one 16 x 16 picture).
    c.add(QStringLiteral("btn_stop_download.png"), glyphStrip(QSize(16, 16), Glyph::Stop, 1));
    c.add(QStringLiteral("PB_pause.png"), toolStrip(tool, [](QPainter& p, const QRectF& r, const QColor& color) {
              // The bars cover -6 to -2 and 2 to 6 from the centre, so the gap is as wide as a
              // bar. fillRect uses neither pen nor brush, so none has to be set first.
              p.fillRect(QRectF(r.center().x() - 6, r.center().y() - 8, 4, 16), color);
              p.fillRect(QRectF(r.center().x() + 2, r.center().y() - 8, 4, 16), color);
          }));
    c.add(QStringLiteral("PB_nextPicture.png"), toolStrip(tool, [](QPainter& p, const QRectF& r, const QColor& color) {
              // The symbol box and the bar together span -9 to 9 from the centre, which centres
              // the pair and not the triangle alone.
              SkinGlyph::draw(p, QRectF(r.center().x() - 9, r.center().y() - 8, 16, 16), Glyph::Play, color);
              p.fillRect(QRectF(r.center().x() + 6, r.center().y() - 7, 3, 14), color);
          }));
    // This builds the callbacks for both cut marks. The inner one copies begin, because it is used
    // after the call that made it has returned.
    const auto bracket = [](bool begin) {
        return [begin](QPainter& p, const QRectF& r, const QColor& color) {
            // The two marks are mirror images. For the beginning the upright covers -7 to -4 from
            // the centre, its arms reach to 1 and the arrow box covers -2 to 8; for the end they
            // cover 4 to 7, -1 to 7 and -8 to 2. An offset changed in one branch needs its
            // counterpart changed in the other.
            const qreal x = begin ? r.center().x() - 7 : r.center().x() + 4;
            p.fillRect(QRectF(x, r.center().y() - 9, 3, 18), color);
            p.fillRect(QRectF(begin ? x : x - 5, r.center().y() - 9, 8, 3), color);
            p.fillRect(QRectF(begin ? x : x - 5, r.center().y() + 6, 8, 3), color);
            SkinGlyph::draw(p, QRectF(begin ? x + 5 : x - 12, r.center().y() - 5, 10, 10),
                            begin ? Glyph::ArrowRight : Glyph::ArrowLeft, color);
        };
    };
    c.add(QStringLiteral("PB_cutBegin.png"), toolStrip(tool, bracket(true)));
    c.add(QStringLiteral("PB_cutEnd.png"), toolStrip(tool, bracket(false)));
    c.add(QStringLiteral("PB_startDownload.png"), toolStrip(tool, [](QPainter& p, const QRectF& r, const QColor& color) {
              // The arrow box ends 6 pixels below the centre and the bar begins at 7, so a pixel
              // stays free between them.
              SkinGlyph::draw(p, QRectF(r.center().x() - 8, r.center().y() - 10, 16, 16), Glyph::ArrowDown, color);
              p.fillRect(QRectF(r.center().x() - 9, r.center().y() + 7, 18, 3), color);
          }));
    c.add(QStringLiteral("PB_EventList.png"), glyphStrip(tool, Glyph::ListMenu, 9));

    // Ruler buttons: normal, hover and pressed side by side.
    const QVector<S> threeLooks = {S::Normal, S::Hover, S::Pressed};
    // The list of looks is held by reference, so this helper must not outlive the function. These
    // strips start with Normal and have no Disabled frame, so they can't be cut with the frame
    // order of the tool bar buttons.
    const auto rulerButton = [&threeLooks](QSize frame, Glyph glyph) {
        return SkinArt::strip(frame, threeLooks, [glyph](QPainter& p, const QRectF& r, S s) {
            const QColor color = s == S::Hover ? QColor(255, 255, 255)
                                 : s == S::Pressed ? SkinArt::AccentLight
                                                   : QColor(170, 170, 170);
            // The box takes the whole shorter side without an inset, as the frames are small: 10
            // pixels in a 15 x 10 frame and 18 in an 18 x 25 one.
            const qreal side = qMin(r.width(), r.height());
            SkinGlyph::draw(p, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                            glyph, color, 1.6);
        });
    };
    c.add(QStringLiteral("playback_kedu003.png"), rulerButton(QSize(18, 25), Glyph::ArrowLeft));
    c.add(QStringLiteral("playback_kedu004.png"), rulerButton(QSize(18, 25), Glyph::ArrowRight));
    c.add(QStringLiteral("playback_kedu002.png"), rulerButton(QSize(15, 10), Glyph::Plus));
    c.add(QStringLiteral("playback_kedu001.png"), rulerButton(QSize(15, 10), Glyph::Minus));

    // Play-position handles of the time scale rows.
    QImage selected = SkinArt::canvas(3, 24);
    // The fill covers all 3 x 24 pixels, so the handle is a plain opaque bar and needs no painter.
    selected.fill(QColor(255, 255, 255));
    c.add(QStringLiteral("SliderSel.png"), selected);
    QImage normal = SkinArt::canvas(3, 24);
    normal.fill(QColor(150, 150, 150));
    c.add(QStringLiteral("SliderNor.png"), normal);

    // The volume slider: dark, and lit from the bottom up to the volume.
    c.add(QStringLiteral("audio_slider_off.png"), SkinArt::gradient(20, 64, QColor(60, 64, 68), QColor(40, 44, 48)));
    // Both pictures of the slider have the same size, so a part cut from the lit one lines up with
    // the dark one. They have to be resized together.
    c.add(QStringLiteral("audio_slider_on.png"), SkinArt::gradient(20, 64, QColor(150, 230, 120), QColor(60, 160, 50)));

    c.add(QStringLiteral("Playback_Search.png"), glyphIcon(20, 20, Glyph::Magnifier, QColor(220, 224, 228), 2.0));
    // The disabled look is a picture of its own here and not a frame in a strip, so the two have
    // to keep the same size and symbol.
    c.add(QStringLiteral("Playback_Search_disable.png"), glyphIcon(20, 20, Glyph::Magnifier, SkinArt::Dim, 2.0));
}

} // namespace

// The sensor pages: the sensor item, the sensor list's tool strip and the linkage page's
// buttons of its preview and record channel lists.
void addSensorPages(SkinCatalog& c)
{
    const QColor add(120, 206, 130);
    const QColor remove(236, 118, 106);
    const QColor change(150, 200, 240);
    c.add(QStringLiteral("sensor.png"), glyphIcon(20, 20, Glyph::Bell, QColor(232, 186, 96), 2.0));
    c.add(QStringLiteral("btn_add_remove_sensor.png"), markedIcon(Glyph::Bell, Glyph::Plus, add));
    // The mark is a whole symbol here, squeezed into the 10-pixel corner box, and not a simple
    // sign as on the other buttons.
    c.add(QStringLiteral("btn_set_alarm_relate.png"), markedIcon(Glyph::Bell, Glyph::Camera, change));
    c.add(QStringLiteral("btn_change_area_of_sensor.png"), markedIcon(Glyph::Bell, Glyph::ArrowRight, change));
    c.add(QStringLiteral("btn_add_preview_camera.png"), markedIcon(Glyph::Camera, Glyph::Plus, add));
    // This comes out the same as btn_remove_camera.png of the area page but is kept under its own
    // name.
    c.add(QStringLiteral("btn_remove_preview_camera.png"), markedIcon(Glyph::Camera, Glyph::Minus, remove));
    c.add(QStringLiteral("btn_add_record_camera.png"), markedIcon(Glyph::Film, Glyph::Plus, add));
    c.add(QStringLiteral("btn_remove_record_camera.png"), markedIcon(Glyph::Film, Glyph::Minus, remove));
}

// This runs each group once on the same catalogue. No name occurs twice among the groups, so none
// of them touches a picture of another and their order doesn't decide which picture a name gets. A
// new name has to be checked against all the groups, and a new group gets into the catalogue only
// through a call here.
void addIconPictures(SkinCatalog& catalog)
{
    addSchedule(catalog);
    addSchedulePages(catalog);
    addAreaPage(catalog);
    addSensorPages(catalog);
    addAppIcons(catalog);
    addSmallIcons(catalog);
    addToolBars(catalog);
    addPtz(catalog);
    addWaiting(catalog);
    addPlaybackPage(catalog);
}
