// The skin resources against the code that names them and the geometry the code cuts.
#include "SkinTestSupport.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QMovie>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTextStream>

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A file that cannot be opened gives an empty text, the same as an empty file, so a scan finds
// nothing there and goes on. The minimum counts asserted after the scans are what notice a source
// tree that could not be read.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every file that may name a skin picture: the program's sources, the tools and the style sheet.
QStringList codeFiles()
{
    // The folders are relative to the source root. The list comes back sorted, so the scans below
    // visit the files in the same order on each run.
    return sourceFiles({QStringLiteral("quillview"), QStringLiteral("tools")},
                       {QStringLiteral(".cpp"), QStringLiteral(".h"), QStringLiteral(".css")});
}

// Picture names are read without the generator's own sources, which draw the pictures rather
// than use them.
bool usesPictures(const QString& path)
{
    // The leading slash matches because sourceFiles puts the source root and a slash before the
    // folder name.
    return !path.contains(QLatin1String("/quillview/skin/generator/"));
}

// One border-image cut found in the code: the pixels taken off the left and the right of the
// strip. In a 60-pixel strip of four 15-pixel frames, the second frame has left 15 and right 30.
struct Cut
{
    QString file;
    int left;
    int right;
};

} // namespace

// Gathers the names by a text scan, then looks each one up in the compiled-in resources. A renamed
// or dropped picture thus fails here instead of leaving a blank spot in a widget.
TEST(SkinResources, EveryPictureTheCodeNamesIsAResource)
{
    widgetTestApp();
    // Captures the path below :/skin/ together with its suffix. Names put together at run time,
    // such as ":/skin/%1.png", do not match, because % is outside the character class; pictures
    // reached that way need a test that lists them by name.
    const QRegularExpression name(QStringLiteral(R"(:/skin/([A-Za-z0-9_\-./]+\.(png|bmp|ico|gif|css|qm)))"));
    QMap<QString, QString> names; // name -> first file naming it
    for (const QString& path : codeFiles()) {
        if (!usesPictures(path))
            continue;
        auto it = name.globalMatch(readText(path));
        while (it.hasNext()) {
            const QString n = it.next().captured(1);
            // Only the first file is kept for a name used in several places. As the files are
            // sorted, a failure message points to the same file each time.
            if (!names.contains(n))
                names.insert(n, path);
        }
    }
    // The scan reads the style sheet and the widgets; far fewer names means it read nothing.
    ASSERT_GT(names.size(), 60) << "the scan found too few picture names";
    // The misses are collected and reported together, so one run shows the full list with the file
    // that names each.
    QStringList missing;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (!QFile::exists(QStringLiteral(":/skin/") + it.key()))
            missing << it.key() + QStringLiteral("  (") + it.value() + QLatin1Char(')');
    }
    EXPECT_TRUE(missing.isEmpty()) << "named but not in the resources:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
}

// Works out the frame width from the cuts alone and checks the strip against it. Cuts of (left,
// right) 0 45, 15 30, 30 15 and 45 0 each add up to K = 45; the greatest common divisor of 45 and
// the left cuts is 15, so the strip must be 45 + 15 = 60 pixels wide.
TEST(SkinResources, StripWidthsMatchTheCutsTheCodeUses)
{
    widgetTestApp();
    // "url(:/skin/X) top right bottom left": the slice between the left and the right cut.
    const QRegularExpression cut(QStringLiteral(
        R"(url\(\s*:/skin/([A-Za-z0-9_\-.]+)\s*\)\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+))"));
    // Grouped by picture, since the frame width only shows when the cuts of one strip are seen
    // together, even if they stand in different files.
    QMap<QString, QVector<Cut>> cuts;
    for (const QString& path : codeFiles()) {
        if (!usesPictures(path))
            continue;
        auto it = cut.globalMatch(readText(path));
        while (it.hasNext()) {
            const auto m = it.next();
            // The numbers follow the CSS order top, right, bottom, left, so group 5 is the left
            // cut and group 3 the right one. The top and bottom cuts play no part in the width.
            cuts[m.captured(1)].append({path, m.captured(5).toInt(), m.captured(3).toInt()});
        }
    }
    ASSERT_GE(cuts.size(), 15) << "the scan found too few cut pictures";
    for (auto it = cuts.constBegin(); it != cuts.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Frames of one width side by side: every cut pair leaves out the same width K, and the
        // frames start at multiples of the frame width f; the strip is K + f wide.
        const int k = it->first().left + it->first().right;
        // Starting from K is valid because K covers all frames but one and so is itself a multiple
        // of f. The cuts found must give f away: 0 45 alone would yield a frame of 45 and demand a
        // strip of 90, while 15 30 alone already yields 15.
        int frame = k;
        for (const Cut& c : *it) {
            EXPECT_EQ(k, c.left + c.right) << "cuts of different widths in " << c.file.toStdString();
            // The gcd with a left cut of 0 leaves the value as it is, so the first frame of a
            // strip adds no information and does no harm.
            frame = std::gcd(frame, c.left);
        }
        // The result is 0 only if K and all left cuts are 0, which describes no strip of frames;
        // the width check below would mean nothing then.
        ASSERT_GT(frame, 0);
        const QImage image(QStringLiteral(":/skin/") + it.key());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(k + frame, image.width()) << "frames of " << frame << " pixels";
    }
}

// Holds the sizes that the cut scan cannot derive or that drawing code takes for granted. When a
// picture is redrawn at another size, the widget that cuts it and this table have to change
// together.
TEST(SkinResources, PicturesHaveTheGeometryTheirUsersCut)
{
    widgetTestApp();
    // Widths and heights that widgets rely on: strips of equal frames and pieces drawn from
    // fixed source rectangles (-1: any height).
    const struct
    {
        const char* name;
        // The width of the whole picture. Where it is written as a product, the first factor is
        // the number of frames and the second the width of one, so 4 * 116 is a strip of 464
        // pixels.
        int width;
        int height;
    } sizes[] = {
        // push buttons and indicators (style sheet strips)
        {"LogBtn.png", 4 * 116, -1},
        {"ckb_unchecked.png", 4 * 15, -1},
        {"ckb_checked.png", 4 * 15, -1},
        {"item_partiallyChecked.png", 4 * 15, -1},
        {"rb_unchecked.png", 4 * 18, -1},
        {"rb_checked.png", 4 * 18, -1},
        {"combox_arrow.png", 4 * 21, -1},
        {"spinBox_up_arrow.png", 4 * 15, -1},
        {"spinBox_down_arrow.png", 4 * 15, -1},
        {"slider_handle.png", 3 * 19, -1},
        {"sliderThumb.png", 4 * 7, -1},
        {"DlgClose.png", 3 * 38, -1},
        {"manualAlarmOut.png", 4 * 24, -1},
        // three-slice and fixed-rectangle pieces
        {"edit_uniline_left.png", 49, 26},
        {"edit_uniline_mid.png", 2, 26},
        {"edit_uniline_right.png", 44, 26},
        {"edit_uniline_dis_left.png", 49, 26},
        {"edit_uniline_dis_mid.png", 2, 26},
        {"edit_uniline_dis_right.png", 44, 26},
        {"toolbar_btn_background.png", 124, 28},
        {"item_selected.png", 94, 25},
        {"item_hover.png", 94, 25},
        {"SelectedLeft.png", 25, 28},
        {"SelectedMid.png", 21, 28},
        {"SelectedRight.png", 32, 28},
        {"HoverLeft.png", 25, 28},
        {"HoverMid.png", 21, 28},
        {"HoverRight.png", 32, 28},
        {"userRigBarLeft.png", 12, 24},
        {"userRigBarMid.png", 8, 24},
        {"ShortCutBtnBg.png", 3 * 243, 38},
        {"shortCut_btn_top.png", 11, 12},
        {"shortCut_btn_btm.png", 11, 12},
        {"shortCutWnd_BK.png", 200, 14},
        // PTZ panel strips
        {"PTZ_Ctrl_Left.png", 52, -1},
        {"PTZ_Ctrl_Right.png", 52, -1},
        {"PTZ_Ctrl_Top.png", 64, -1},
        {"PTZ_Ctrl_Bottom.png", 64, -1},
        {"PTZ_Ctrl_Left_Top.png", 64, -1},
        {"PTZ_Ctrl_Left_Bottom.png", 64, -1},
        {"PTZ_Ctrl_Right_Top.png", 64, -1},
        {"PTZ_Ctrl_Right_Bottom.png", 64, -1},
        {"PTZ_Ctrl_Stop.png", 108, -1},
        {"PTZ_Add.png", 200, -1},
        {"PTZ_Dec.png", 200, -1},
        {"PTZ_Trajectory.png", 116, -1},
        {"PTZ_AutoScan.png", 116, -1},
        {"PTZ_WindshieldWiper.png", 116, -1},
        {"PTZ_Light.png", 116, -1},
        {"ptz_btn_bk.png", 268, -1},
        {"PTZ_Ctrl_Preset_Go.png", 64, -1},
        {"PTZ_Ctrl_Cruise_Go.png", 64, -1},
        {"PTZ_Ctrl_Cruise_Stop.png", 64, -1},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        const QImage image(QStringLiteral(":/skin/") + QLatin1String(s.name));
        // A picture that does not load ends the whole test here, so the entries after it stay
        // unchecked until it is back. Wrong sizes, by contrast, are all reported in one run.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(s.width, image.width());
        if (s.height >= 0) {
            EXPECT_EQ(s.height, image.height());
        }
    }

    // Tool bar and split chooser buttons: four 43 x 36 frames; cell tool bar buttons: four
    // 24 x 24 frames.
    const char* big[] = {"1-1", "1-4", "1-9", "1-16", "1-25", "1-36", "1-8", "1-10", "1-17",
                         "1-21", "1-33", "1-49", "1-64", "1-100", "other-frame", "closeAll"};
    for (const char* n : big) {
        SCOPED_TRACE(n);
        // Four frames of 43 pixels make 172. No separate null check is needed, as a picture that
        // fails to load has an empty size and fails the same comparison.
        EXPECT_EQ(QSize(172, 36), QImage(QStringLiteral(":/skin/%1.png").arg(QLatin1String(n))).size());
    }
    const char* small[] = {"Btn_Close_Preview", "Btn_Snap_Image", "Btn_PTZ_Ctrl", "Btn_Audio_Talkback",
                           "Btn_Monitor_Spot_Cfg", "Btn_Audio_Opend", "Btn_Audio_Closed",
                           "Btn_Image_Zoom_Out", "Btn_Image_Corrent_Size"};
    for (const char* n : small) {
        SCOPED_TRACE(n);
        // Four frames of 24 pixels make 96; a missing picture fails here too, by its empty size.
        EXPECT_EQ(QSize(96, 24), QImage(QStringLiteral(":/skin/%1.png").arg(QLatin1String(n))).size());
    }
}

// Guards names that a scan of the sources would not turn up, so that nobody removes a picture as
// unused. A name can leave the list once scanned code spells it out in full.
TEST(SkinResources, PicturesOfPagesStillToComeAreThere)
{
    widgetTestApp();
    // Named by windows whose code comes later (tabs, status bar, menus, panels, trees, user
    // pages, live panes) and by the notice pop-up's composed names; each must load.
    const char* names[] = {
        "TabNormal.png", "TabSelect.png", "TabBottom.png", "tab_close_normal.png", "tab_close_hover.png",
        "tab_close_press.png", "tab_add_normal.png", "tab_add_hover.png", "tab_add_press.png",
        "tab_list_normal.png", "tab_list_hover.png", "tab_list_press.png", "StatusL.bmp", "StatusM.bmp",
        "StatusR.bmp", "IndicateUNormal.png", "IndicateUHover.png", "IndicateUPress.png",
        "IndicateDNormal.png", "IndicateDHover.png", "IndicateDPress.png", "IndicateLNormal.png",
        "IndicateLHover.png", "IndicateLPress.png", "IndicateRNormal.png", "IndicateRHover.png",
        "IndicateRPress.png", "menu_function_panel.png", "menu_live_preview.png", "menu_record_replay.png",
        "menu_local_log.png", "menu_alarm_preview.png", "menu_user_manager.png", "menu_basic_setup.png",
        "menu_device_manager.png", "funcPaneView.png", "TaskPane.png", "TaskPane_1.png", "viewTop.png",
        "TipInfo.ico", "DescriptBoxLeft.png", "DescriptBoxMid.png", "DescriptBoxRig.png", "waiting.gif",
        "View_Left_Separation_Left.png", "View_Left_Separation_Middle.png", "View_Left_Separation_Right.png",
        "PaneHeadL.png", "PaneHeadM.png", "PaneHeadR.png", "PaneBtnNL.png", "PaneBtnNM.png", "PaneBtnNR.png",
        "PaneBtn_OL.png", "PaneBtn_OM.png", "PaneBtn_OR.png", "PaneBtn_Focus_L.png", "PaneBtn_Focus_M.png",
        "PaneBtn_Focus_R.png", "SideBtnHover.png", "SideBtnPress.png", "View_Left_Area_Edge.png",
        "Btn_Camera.ico", "Btn_Camera_Group.ico", "Func_Pane_Virtual_Matrix.ico", "Func_Pane_Live_Preview.ico",
        "Func_Pane_Rec_Playback.ico", "Func_Pane_Device_Manager.ico", "Func_Pane_Account_And_Right.ico",
        "Func_Pane_Alarm_Manager.ico", "Func_Pane_Basic_Setup.ico", "Func_Pane_Local_Log.ico",
        "Func_Pane_EMap.ico", "right_monitor_spot.png", "right_dev.png", "right_system.png",
        "CalendarBigBK.png", "CalendarBK.png", "CalendarHeader.png", "CalMonthLeft.png", "CalMonthRight.png",
        "slider_video_speed.png", "Video_Display_Fun_Section.png", "DisplayFrame_Left.png",
        "DisplayFrame_Right.png", "DisplayFrame_Top.png", "DisplayFrame_Bottom.png",
        "DisplayFrame_LeftTop.png", "DisplayFrame_RightTop.png", "DisplayFrame_LeftBottom.png",
        "DisplayFrame_RightBottom.png", "MenuMiddle.png", "btn_add_resource.png", "btn_remove_resource.png",
        "btn_create_account.png", "btn_change.png", "btn_delete.png", "btn_set_account_right.png",
        "btn_resotre_default_perssion.png", "btn_clear_permission.png", "user_des.ico", "home.png",
        "camera.png", "camera_disconnect.png", "group.png", "scheme.png", "broadcast_ipc.png",
        "broadcast_dvr.png", "PTZCtrl_First_Floor_BK.png", "PTZ_Ctrl_Direction_BK.png",
        "PTZ_Speed_Slider_BK.png", "PTZ_Focus.png", "PTZ_Iris.png", "PTZ_Zoom.png", "PTZ_List_BK.png",
        "PTZ_List_Header_Mid.png", "FrameBottom.bmp", "FrameL.png", "FrameR.png", "FrameMiddle.png",
        "FrameLTop.png", "FrameRTop.png", "outputWndTM.png", "btn_clear_list.png",
    };
    for (const char* n : names) {
        SCOPED_TRACE(n);
        // A failed expectation does not stop the loop, so one run names each picture that is
        // absent.
        EXPECT_FALSE(QImage(QStringLiteral(":/skin/") + QLatin1String(n)).isNull());
    }
    // Each piece exists in two looks, the plain name and the name with "_transparent" added, and
    // both are loaded by composed names.
    for (const char* piece : {"alertTopMid", "alertBtmMid", "alertLeft", "alertRight", "alertTopLeft",
                              "alertTopRight", "alertBtmLeft", "alertBtmRight"}) {
        SCOPED_TRACE(piece);
        const QImage opaque(QStringLiteral(":/skin/%1.png").arg(QLatin1String(piece)));
        const QImage translucent(QStringLiteral(":/skin/%1_transparent.png").arg(QLatin1String(piece)));
        // Both must be loaded before going on, because the code below reads a pixel out of each of
        // them.
        ASSERT_FALSE(opaque.isNull());
        ASSERT_FALSE(translucent.isNull());
        // The two looks have to be interchangeable in the same layout. Equal sizes also mean that
        // the middle point, taken from the opaque piece, lies inside the translucent one.
        EXPECT_EQ(opaque.size(), translucent.size());
        // The translucent look lets what is behind show through.
        const QPoint middle(opaque.width() / 2, opaque.height() / 2);
        // Only the middle pixel is compared, and strictly: a translucent piece with the same alpha
        // there as its opaque partner fails.
        EXPECT_LT(qAlpha(translucent.pixel(middle)), qAlpha(opaque.pixel(middle)));
    }
}

TEST(SkinResources, WaitAnimationHasFramesAndLoops)
{
    widgetTestApp();
    QMovie movie(QStringLiteral(":/skin/waiting.gif"));
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    // QMovie reports -1 for an animation that repeats without end; 0 would mean that it plays once
    // and stops.
    EXPECT_EQ(-1, movie.loopCount()) << "plays for ever";
    ASSERT_TRUE(movie.jumpToFrame(0));
    // Held by value, so moving on to frame 1 does not change the picture it is compared with.
    const QImage first = movie.currentImage();
    ASSERT_TRUE(movie.jumpToFrame(1));
    EXPECT_NE(first, movie.currentImage()) << "the frames differ";
}

// Reads the icons as files from the skin folder under QV_APP_DIR, not from the Qt resources, and
// through FreeImage. No widget or Qt picture class is involved, so this test does not set up the
// widget application.
TEST(SkinResources, StatePicturesBesideTheExecutableLoadAsTheMediaLibraryLoadsThem)
{
    // Paired with FreeImage_DeInitialise at the end; the FreeImage calls of this test have to stay
    // between the two.
    FreeImage_Initialise(FALSE);
    const char* names[] = {"AudioState.ico",      "ZoomState_2.ico",     "ZoomState_4.ico",
                           "ZoomState_8.ico",     "ZoomState_16.ico",    "playSpeed_1-32.ico",
                           "playSpeed_1-16.ico",  "playSpeed_1-8.ico",   "playSpeed_1-4.ico",
                           "playSpeed_1-2.ico",   "playSpeed_2.ico",     "playSpeed_4.ico",
                           "playSpeed_8.ico",     "playSpeed_16.ico",    "playSpeed_32.ico"};
    // One key per badge, made from its pixels and width. A set drops duplicates, so two badges
    // with the same look make it smaller than the list of names.
    QSet<QString> looks;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        const QByteArray path = QByteArray(QV_APP_DIR "/skin/") + n;
        // The type is recognised from the content of the file, not from its suffix, so another
        // format renamed to .ico fails here.
        ASSERT_EQ(FIF_ICO, FreeImage_GetFileType(path.constData(), 0));
        FIBITMAP* bitmap = FreeImage_Load(FIF_ICO, path.constData(), 0);
        ASSERT_NE(nullptr, bitmap);
        EXPECT_TRUE(FreeImage_HasPixels(bitmap));
        EXPECT_EQ(32u, FreeImage_GetBPP(bitmap)) << "drawn with alpha over the video";
        EXPECT_GT(FreeImage_GetWidth(bitmap), 0u);
        // The height is fixed at 24 pixels, while the width only has to be positive, so badges may
        // differ in width.
        EXPECT_EQ(24u, FreeImage_GetHeight(bitmap));
        const unsigned w = FreeImage_GetWidth(bitmap);
        // The pitch is the length of a row in bytes, so pitch times height covers the whole pixel
        // block: 24 x 24 at 32 bits is 96 * 24 = 2304 bytes. QByteArray copies them, which is why
        // the bitmap can be unloaded below.
        const QByteArray bits(reinterpret_cast<const char*>(FreeImage_GetBits(bitmap)),
                              int(FreeImage_GetPitch(bitmap) * FreeImage_GetHeight(bitmap)));
        // The width is part of the key, so that the same bytes laid out in rows of another length
        // would still count as a different picture.
        looks.insert(QString::fromLatin1(bits.toHex()) + QString::number(w));
        FreeImage_Unload(bitmap);
    }
    // The array holds 15 names, so 15 different keys are expected.
    EXPECT_EQ(int(sizeof(names) / sizeof(names[0])), looks.size()) << "every badge is its own picture";
    FreeImage_DeInitialise();
}
