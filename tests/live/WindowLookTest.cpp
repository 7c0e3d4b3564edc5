// Looks that follow a window's state come from the skin's sheet through a property: the mute
// button shows the picture of the sound's state, the PTZ window's tabs which list is open. A
// rule that names the wrong picture or a state that is not polished again shows here.
#include "CAudioCtrlDlg.h"
#include "PTZCtrlDlg.h"
#include "WidgetTestSupport.h"
#include "widgets/QluButton.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage Shot(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(WindowLook, TheMuteButtonShowsThePictureOfTheSoundsState)
{
    widgetTestApp();
    CAudioCtrlDlg popup(nullptr);
    popup.resize(popup.size());
    auto* mute = popup.findChild<QluButton*>(QStringLiteral("muteButton"));
    ASSERT_NE(nullptr, mute);
    mute->resize(24, 24);
    const QImage on = Shot(mute);
    popup.UpdateStatu(false);
    const QImage off = Shot(mute);
    popup.UpdateStatu(true);
    EXPECT_EQ(on, Shot(mute)) << "the look does not come back with the state";
    EXPECT_NE(on, off) << "both states draw the same picture";
}

TEST(WindowLook, ThePTZTabsShowWhichListIsOpen)
{
    widgetTestApp();
    PTZCtrlDlg panel(false);
    auto* presets = panel.findChild<QluButton*>(QStringLiteral("ptzPresetTab"));
    auto* cruises = panel.findChild<QluButton*>(QStringLiteral("ptzCruiseTab"));
    ASSERT_NE(nullptr, presets);
    ASSERT_NE(nullptr, cruises);
    const QImage presetOpen = Shot(presets);
    const QImage cruiseClosed = Shot(cruises);

    cruises->click();
    const QImage presetClosed = Shot(presets);
    EXPECT_NE(presetOpen, presetClosed);
    EXPECT_NE(cruiseClosed, Shot(cruises));

    presets->click();
    EXPECT_EQ(presetOpen, Shot(presets));
    EXPECT_EQ(cruiseClosed, Shot(cruises));
}
