/*
 * Rebuilds the video parts of the program from the skin's pictures, with no video behind them.
 * Button pictures are strips of four looks, and two helpers write the style sheets that cut one
 * look out: frameSheet freezes a button in a given look, liveSheet lets it follow the mouse. The
 * constructor lays out the frozen rows first, then calls one method for each larger part. Those
 * methods take the part's top left corner and place its pieces relative to it, so a part can be
 * moved by changing one call.
 */
#include "VideoPage.h"

#include "GalleryLooks.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/QluLabel.h"
#include "widgets/QluSlider.h"
#include "widgets/DisplayFrame.h"
#include "widgets/MyToolbarButton.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoGridSelectBox.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_VideoBaseUI.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

namespace {

// One look of a four-frame strip (hover, pressed, normal, disabled from the left).
QString frameSheet(const QString& image, int frame, int frameWidth)
{
    // The numbers after the picture are cut off at its top, right, bottom and left. For frame 1 of
    // width 43 that is 43 at the left and 86 at the right, which leaves pixels 43 to 86 of a
    // 172-pixel strip. The frame must be 0 to 3, and the strip four frames wide.
    const int left = frame * frameWidth;
    const int right = 3 * frameWidth - left;
    return QStringLiteral("QluButton { background: transparent; border-image: url(%1) 0 %2 0 %3; }")
        .arg(image)
        .arg(right)
        .arg(left);
}

// The four-rule sheet with which a button follows the mouse.
QString liveSheet(const QString& image, int q)
{
    // With q = 43 the normal look cuts 86 left and 43 right, leaving the third frame. Hover cuts
    // 129 right and leaves the first, pressed cuts 43 left and 86 right for the second, disabled
    // cuts 129 left for the fourth. The rules weigh the same, so the later one wins: a button both
    // hovered and pressed shows as pressed.
    return QStringLiteral("QluButton { background: transparent; border-image: url(%1) 0 %2 0 %3; }"
                          "QluButton:hover { border-image: url(%1) 0 %4 0 0; }"
                          "QluButton:pressed { border-image: url(%1) 0 %3 0 %2; }"
                          "QluButton:disabled { border-image: url(%1) 0 0 0 %4; }")
        .arg(image)
        .arg(q)
        .arg(2 * q)
        .arg(3 * q);
}

} // namespace

VideoPage::VideoPage(QWidget* parent)
    : QWidget(parent)
{
    // The order matters: the first eight names form the upper block and the rest the lower one.
    const QStringList splits = {"1-1", "1-4", "1-9", "1-16", "1-25", "1-36", "other-frame", "closeAll",
                                "1-8", "1-10", "1-17", "1-21", "1-33", "1-49", "1-64", "1-100"};
    QStringList images;
    for (const QString& s : splits)
        images << QStringLiteral(":/skin/%1.png").arg(s);
    GalleryLooks::caption("video tool bar buttons: each row hover, pressed or selected, normal, disabled",
                          this)->move(20, 8);
    addStripRow(images.mid(0, 8), 43, 36, 20, 28);
    // A block is four looks of 36 + 4 pixels, 160 in all, so with a gap of 10 the second one
    // starts at 198.
    addStripRow(images.mid(8), 43, 36, 20, 28 + 4 * 40 + 10);

    const QStringList cell = {"Btn_Close_Preview", "Btn_Snap_Image", "Btn_PTZ_Ctrl", "Btn_Audio_Talkback",
                              "Btn_Monitor_Spot_Cfg", "Btn_Audio_Opend", "Btn_Audio_Closed",
                              "Btn_Image_Zoom_Out", "Btn_Image_Corrent_Size", "manualAlarmOut"};
    images.clear();
    for (const QString& s : cell)
        images << QStringLiteral(":/skin/%1.png").arg(s);
    GalleryLooks::caption("cell tool bar buttons", this)->move(20, 378);
    addStripRow(images, 24, 24, 20, 398);

    addVideoCell(20, 520, 520, 330);
    addPtzPanel(1000, 20);
    addVideoPane(1230, 28);
    addSpeedAndSplits(1230, 470);
}

void VideoPage::addVideoPane(int x, int y)
{
    // Built as the view controllers build a pane: border, pane inside it, then the content.
    auto* border = new Vyre_VideoBorderUI(this);
    auto* pane = new Vyre_VideoBaseUI(border);
    border->m_pContentWidget = pane;
    border->setGeometry(x, y, 640, 400);
    // The border takes 8 pixels on each side, which leaves 624 by 384 for the content. The tool
    // bar gets the lowest 40 of that and the display frame the 344 above.
    const int w = 640 - 16, h = 400 - 16;
    // The display frame is not created here; the pane must already hold one, and it is looked up
    // by type.
    auto* frame = pane->findChild<DisplayFrame*>();
    frame->setGeometry(0, 0, w, h - 40);
    // Four dark cells in the display frame.
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QLabel(frame);
        cell->setStyleSheet(QStringLiteral("background: rgb(22,30,38); border: 1px solid rgb(60,73,87);"));
        // i % 2 is the column and i / 2 the row. Each quarter is 312 by 172, and the cell in it is
        // 4 smaller and set in by 2, so cells stay 4 apart. The last one lies at (314, 174).
        cell->setGeometry(2 + (i % 2) * (w / 2), 2 + (i / 2) * ((h - 40) / 2), w / 2 - 4, (h - 40) / 2 - 4);
    }
    auto* bar = new VideoToolbar(pane);
    int id = 1;
    // The six splits take the numbers 1 to 6, and the two buttons after them 7 and 8; the spacer
    // uses none. Splits pass 1 and their cell count, the other two pass 0 for both.
    for (int split : {1, 4, 9, 16, 25, 36})
        bar->addItem(QStringLiteral(":/skin/1-%1.png").arg(split), id++, 1, split);
    bar->addItem(QStringLiteral(":/skin/other-frame.png"), id++, 0, 0);
    bar->addSpacer(20);
    bar->addItem(QStringLiteral(":/skin/closeAll.png"), id++, 0, 0);
    auto* speed = new QluVideoSpeedSlider;
    // The slider is set by position, not by speed, so the speed is converted first.
    speed->SetCurPos(speed->GetPosBySpeed(2));
    bar->addItem(250, speed);
    bar->setDefault(bar->itemAt(2));
    bar->setGeometry(0, h - 40, w, 40);
    GalleryLooks::caption("video pane: frame, display frame, tool bar with split group and speed slider", this)
        ->move(x, y - 20);
}

void VideoPage::addSpeedAndSplits(int x, int y)
{
    GalleryLooks::caption("speed slider, enabled and disabled", this)->move(x, y);
    auto* on = new QluVideoSpeedSlider(this);
    on->move(x, y + 20);
    on->SetCurPos(on->GetPosBySpeed(1));
    auto* off = new QluVideoSpeedSlider(this);
    off->move(x, y + 70);
    // Negative speeds go through the same conversion; here -4 on the disabled slider.
    off->SetCurPos(off->GetPosBySpeed(-4));
    off->setEnabled(false);

    GalleryLooks::caption("split chooser", this)->move(x + 300, y);
    auto* splits = new VideoGridSelectBox(4, this);
    for (int split : {8, 10, 17, 21, 33, 49, 64, 100})
        splits->addItem(QStringLiteral(":/skin/1-%1.png").arg(split), split);
    // The size is read after the last item is added and before the flags change, then given back
    // with the position.
    const QSize size = splits->size();
    // Makes the chooser a plain child that stays in the page. The change of flags hides it, so
    // show follows.
    splits->setWindowFlags(Qt::Widget);
    splits->setGeometry(x + 300, y + 20, size.width(), size.height());
    splits->show();

    GalleryLooks::caption("transfer bar buttons", this)->move(x, y + 130);
    int bx = x;
    for (const char* image : {"Btn_Audio_Talkback", "Btn_Audio_Opend", "Btn_Audio_Closed", "Btn_Snap_Image"}) {
        auto* b = new MyToolbarButton(QStringLiteral(":/skin/%1.png").arg(QLatin1String(image)), this);
        b->move(bx, y + 150);
        bx += 32;
    }
}

void VideoPage::addStripRow(const QStringList& images, int frameWidth, int height, int x, int y)
{
    // Each picture makes one column and each look one row. With frames 43 wide the columns are 57
    // apart, so the second starts at 77 when x is 20.
    for (int i = 0; i < images.size(); ++i) {
        for (int frame = 0; frame < 4; ++frame) {
            auto* b = new QluButton(this);
            // This sheet has no hover or pressed rule, so the button keeps its look even under the
            // mouse.
            b->setStyleSheet(frameSheet(images.at(i), frame, frameWidth));
            b->setGeometry(x + i * (frameWidth + 14), y + frame * (height + 4), frameWidth, height);
        }
    }
}

void VideoPage::addVideoCell(int x, int y, int w, int h)
{
    // The pane's frame: edges and corners 8 pixels wide round a dark video area.
    const struct
    {
        const char* name;
        // The rectangles count from the cell's own corner. Corners stay 8 by 8 and only the edges
        // stretch: for a cell of 520 by 330 the sides are 314 high and the top and bottom 504
        // wide.
        QRect rect;
    } pieces[] = {{"DisplayFrame_Left", {0, 8, 8, h - 16}},     {"DisplayFrame_Right", {w - 8, 8, 8, h - 16}},
                  {"DisplayFrame_Top", {8, 0, w - 16, 8}},      {"DisplayFrame_Bottom", {8, h - 8, w - 16, 8}},
                  {"DisplayFrame_LeftTop", {0, 0, 8, 8}},       {"DisplayFrame_RightTop", {w - 8, 0, 8, 8}},
                  {"DisplayFrame_LeftBottom", {0, h - 8, 8, 8}}, {"DisplayFrame_RightBottom", {w - 8, h - 8, 8, 8}}};
    for (const auto& p : pieces) {
        auto* piece = new StretchImage(QStringLiteral(":/skin/%1.png").arg(QLatin1String(p.name)), this);
        piece->setGeometry(p.rect.translated(x, y));
    }
    auto* video = new QLabel(this);
    video->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                        "stop:0 rgb(46,60,52), stop:1 rgb(22,30,38));"));
    // Of the height, 56 goes to the frame above and below, 8 each, and to the 40-pixel bar. At 330
    // the video area is 274 high and the bar starts right under it.
    video->setGeometry(x + 8, y + 8, w - 16, h - 56);
    // The state badges, loaded from beside the executable as the media library loads them.
    const QString skin = QCoreApplication::applicationDirPath() + QStringLiteral("/skin/");
    // Badges are placed from right to left, and this is the right edge of the next one, counted
    // within the video area. It starts at 520 - 16 - 5 = 499; a badge 20 wide would lie at 479,
    // and the next would end at 474.
    int right = w - 16 - 5;
    for (const char* badge : {"AudioState", "ZoomState_4", "playSpeed_1-8"}) {
        auto* b = new QLabel(video);
        // If the file is missing the pixmap is empty and its width 0, so the label shows nothing
        // and the next badge moves by just the gap of 5.
        const QPixmap pixmap(skin + QLatin1String(badge) + QStringLiteral(".ico"));
        b->setPixmap(pixmap);
        b->setGeometry(right - pixmap.width(), 5, pixmap.width(), pixmap.height());
        right -= pixmap.width() + 5;
    }
    auto* bar = new QLabel(this);
    bar->setStyleSheet(QStringLiteral("QLabel { border-image: url(:/skin/Video_Display_Fun_Section.png); }"));
    bar->setGeometry(x + 8, y + h - 48, w - 16, 40);
    int bx = 0;
    // The buttons touch one another: eight of 43 take 344 of the bar's 504 pixels.
    for (const char* s : {"1-1", "1-4", "1-9", "1-16", "1-25", "1-36", "other-frame", "closeAll"}) {
        auto* b = new QluButton(bar);
        b->setStyleSheet(liveSheet(QStringLiteral(":/skin/%1.png").arg(QLatin1String(s)), 43));
        b->setGeometry(bx, 2, 43, 36);
        // True for the second button only, the split into four, which is then drawn by the pressed
        // rule of its sheet.
        if (bx == 43)
            GalleryLooks::press(b);
        bx += 43;
    }
}

void VideoPage::addPtzPanel(int x, int y)
{
    // Height of the title strip. Whatever lies below it adds t to its offset, so a change here
    // shifts the controls together.
    const int t = 35;
    auto* back = new StretchImage(QStringLiteral(":/skin/PTZCtrl_First_Floor_BK.png"), this);
    back->setGeometry(x, y, 183, 544);
    auto* title = new QLabel(QStringLiteral("PTZ"), this);
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(x, y, 183, t);
    auto* close = new QluButton(this);
    // This picture holds two looks side by side, not four: normal cuts 76 from the left, hover
    // cuts 76 from the right.
    close->setStyleSheet(QStringLiteral("QluButton { border-image: url(:/skin/DlgClose.png) 0 0 0 76; }"
                                        "QluButton:hover { border-image: url(:/skin/DlgClose.png) 0 76 0 0; }"));
    close->setGeometry(x + 5, y + 5, 30, 20);
    auto* pad = new StretchImage(QStringLiteral(":/skin/PTZ_Ctrl_Direction_BK.png"), this);
    pad->setGeometry(x + 19, y + t, 143, 143);

    const struct
    {
        const char* image;
        // Width of one look, passed to liveSheet. In each row it equals the width of the
        // rectangle, so a look is not stretched sideways; keep the two equal when changing a row.
        int q;
        QRect rect;
    } buttons[] = {
        {"PTZ_Ctrl_Top", 16, {83, t + 8, 16, 16}},         {"PTZ_Ctrl_Bottom", 16, {83, t + 118, 16, 16}},
        {"PTZ_Ctrl_Left", 13, {29, t + 63, 13, 16}},       {"PTZ_Ctrl_Right", 13, {142, t + 63, 13, 16}},
        {"PTZ_Ctrl_Left_Top", 16, {46, t + 28, 16, 16}},   {"PTZ_Ctrl_Left_Bottom", 16, {46, t + 99, 16, 16}},
        {"PTZ_Ctrl_Right_Top", 16, {123, t + 28, 16, 16}}, {"PTZ_Ctrl_Right_Bottom", 16, {123, t + 99, 16, 16}},
        {"PTZ_Ctrl_Stop", 27, {77, t + 58, 27, 26}},
        {"PTZ_Dec", 50, {3, t + 187, 50, 23}},  {"PTZ_Add", 50, {128, t + 187, 50, 23}},
        {"PTZ_Dec", 50, {3, t + 217, 50, 23}},  {"PTZ_Add", 50, {128, t + 217, 50, 23}},
        {"PTZ_Dec", 50, {3, t + 247, 50, 23}},  {"PTZ_Add", 50, {128, t + 247, 50, 23}},
        {"PTZ_Trajectory", 29, {3, t + 277, 29, 23}}, {"PTZ_AutoScan", 29, {52, t + 277, 29, 23}},
        {"PTZ_WindshieldWiper", 29, {101, t + 277, 29, 23}}, {"PTZ_Light", 29, {149, t + 277, 29, 23}},
        {"PTZ_Ctrl_Preset_Go", 16, {138, t + 330, 16, 16}}, {"PTZ_Ctrl_Cruise_Stop", 16, {158, t + 330, 16, 16}},
    };
    for (const auto& b : buttons) {
        auto* button = new QluButton(this);
        button->setStyleSheet(liveSheet(QStringLiteral(":/skin/%1.png").arg(QLatin1String(b.image)), b.q));
        // The table counts from the panel's corner and already includes t, so only x and y are
        // added.
        button->setGeometry(b.rect.translated(x, y));
    }
    auto* speedBack = new StretchImage(QStringLiteral(":/skin/PTZ_Speed_Slider_BK.png"), this);
    speedBack->setGeometry(x + 3, y + t + 148, 175, 27);
    auto* speed = new QluSlider(Qt::Horizontal, this);
    speed->setRange(1, 8);
    speed->setValue(4);
    speed->setGeometry(x + 25, y + t + 151, 130, 20);
    const char* icons[] = {"PTZ_Focus", "PTZ_Iris", "PTZ_Zoom"};
    const char* names[] = {"Focus", "Iris", "Zoom"};
    for (int i = 0; i < 3; ++i) {
        auto* icon = new QLabel(this);
        icon->setStyleSheet(QStringLiteral("image:url(:/skin/%1.png);").arg(QLatin1String(icons[i])));
        // Each row is filled from edge to edge: minus ends at 53, the icon runs from 55 to 78, the
        // name from 78 to 128, and plus starts at 128.
        icon->setGeometry(x + 55, y + t + 187 + 30 * i, 23, 23);
        auto* caption = new QLabel(QString::fromLatin1(names[i]), this);
        caption->setStyleSheet(QStringLiteral("color: white;"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(x + 78, y + t + 187 + 30 * i, 50, 23);
    }
    int tx = 3;
    for (int i = 0; i < 2; ++i) {
        auto* tab = new QluButton(i == 0 ? QStringLiteral("Preset") : QStringLiteral("Cruise"), this);
        // Both sheets cut 201 pixels in all and so show 67-pixel looks next to each other in the
        // strip: the first tab the second look, the other tab the third.
        tab->setStyleSheet(i == 0 ? QStringLiteral("QPushButton { color: white; border-image:url(:/skin/ptz_btn_bk.png) 0 134 0 67}")
                                  : QStringLiteral("QPushButton { color: rgb(192,193,194); border-image:url(:/skin/ptz_btn_bk.png) 0 67 0 134}"));
        // The width follows the text in the current font plus 10. A text 40 wide gives a tab of
        // 50, and the next tab starts at 3 + 50 + 8 = 61.
        const int w = tab->fontMetrics().horizontalAdvance(tab->text()) + 10;
        tab->setGeometry(x + tx, y + t + 305, w, 23);
        tx += w + 8;
    }
    auto* list = new StretchImage(QStringLiteral(":/skin/PTZ_List_BK.png"), this);
    // The height is what remains: 544 - 35 - 348 - 5 = 156, so the list ends 5 above the bottom of
    // the background.
    list->setGeometry(x + 3, y + t + 348, 177, 544 - t - 348 - 5);
    // A child of the list, so it is placed from the list's corner; 175 of 177 pixels leave one at
    // each side.
    auto* header = new StretchImage(QStringLiteral(":/skin/PTZ_List_Header_Mid.png"), list);
    header->setGeometry(1, 1, 175, 22);
    auto* columns = new QLabel(QStringLiteral("  No.      Preset name"), header);
    // The transparent background lets the header picture show behind the text.
    columns->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    columns->setGeometry(0, 0, 175, 22);
}
