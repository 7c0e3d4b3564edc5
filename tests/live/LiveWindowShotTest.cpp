// Screenshots of the talkback, broadcast and PTZ windows on the X display of the test run, in
// the states an operator sees them: each must be drawn in the skin (dark faces, many colours,
// hardly any light toolkit faces) and show its texts. The pictures are kept in the build
// folder ("live_window_shots") for a person to look at.
#include "LiveWindowTestSupport.h"

#include "BroadcastAddDevDlg.h"
#include "BroadcastDlg.h"
#include "CAppPTZCtrl.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CPTZCellSource.h"
#include "LiveListWidget.h"
#include "CSimSession.h"
#include "Courier.h"
#include "MonitorSpotPTZCruiseAddDlg.h"
#include "PTZConfigManageWnd.h"
#include "PTZCtrlDlg.h"
#include "TalkbackDlg.h"
#include "WidgetTestSupport.h"
#include "widgets/CustomButton.h"
#include "widgets/QluPushButton.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>

using namespace live_test;

namespace {

// Light and dark are shares from 0 to 1 of the counted pixels. They need not add up to 1, because
// lightness 90 to 200 belongs to neither.
struct Census {
    int colors = 0;
    double light = 0; // light grey and white: the plain toolkit's faces and fields
    double dark = 0;  // the skin's dark faces
};

// Walks the pixels once and sorts the mostly opaque ones by lightness, while the set collects
// exact ARGB values, so two shades one step apart count as two colours.
Census Count(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colors;
    long light = 0, dark = 0, shown = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128)
                continue; // the translucent outside of a rounded frame
            ++shown;
            colors.insert(p);
            // This is the HSL lightness, the mean of the largest and smallest channel. The setup
            // page colour rgb(20,25,30) gives (30 + 20) / 2 = 25 and counts as dark; white gives
            // 255 and counts as light.
            const int lightness = QColor(p).lightness();
            if (lightness > 200)
                ++light;
            if (lightness < 90)
                ++dark;
        }
    }
    Census c;
    c.colors = colors.size();
    // Skipped pixels are not in the divisor. With 10000 shown pixels, 300 light and 7000 dark give
    // 0.03 and 0.7, which are within CheckShot's limits. An image without shown pixels gives 0
    // instead of dividing by zero, and its colour count of 0 then fails the check.
    c.light = shown ? double(light) / shown : 0;
    c.dark = shown ? double(dark) / shown : 0;
    return c;
}

// Keeps the picture and checks that it is a skinned window.
void CheckShot(const char* name, QWidget* window)
{
    SCOPED_TRACE(name);
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QString dir = QStringLiteral(QV_TEST_BINARY_DIR "/live_window_shots");
    QDir().mkpath(dir);
    // The picture is saved before it is judged, and the checks are EXPECTs, so a failing window
    // still leaves its picture and the test goes on to the next.
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    const Census c = Count(shot);
    EXPECT_GT(c.colors, 300) << "blank or nearly so";
    EXPECT_GT(c.dark, 0.6) << "the skin's dark faces";
    EXPECT_LT(c.light, 0.05) << "light toolkit faces";
}

// Stands in for a live view whose selected cell always shows channel 1001. The panel is given its
// address and may reach its grid, so it must outlive the panel; the PTZ test declares it first.
class CSelectedDome : public CPTZCellSource
{
public:
    CObservable<MV_INTERACTION_DEF::event_notify_param>* GetCellGrid(unsigned int, bool) override
    {
        return &grid;
    }
    bool GetSelectedCell(unsigned int, bool, PTZ_SELECTED_CELL& cell) override
    {
        cell.bHasImage = true;
        cell.dwChannelID = 1001;
        return true;
    }
    CObservable<MV_INTERACTION_DEF::event_notify_param> grid;
};

// Packs each item into 44 bytes: node 1001 in bytes 0 to 3, the item number in 4 to 7 and the name
// in the remaining 36, padded with zeros. Numbers are copied in host byte order. Three items
// therefore make a reply of 132 bytes.
std::vector<unsigned char> Records(const std::vector<std::pair<unsigned int, std::string>>& items)
{
    std::vector<unsigned char> out;
    for (const auto& item : items) {
        std::vector<unsigned char> r(44, 0);
        const unsigned int node = 1001;
        std::memcpy(r.data(), &node, 4);
        std::memcpy(r.data() + 4, &item.first, 4);
        // A name longer than 36 bytes is cut and then has no terminating zero: the 39-byte
        // "Parking lot, north side of the building" is packed without its last three letters.
        std::memcpy(r.data() + 8, item.second.data(), std::min<size_t>(item.second.size(), 36));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

class LiveWindowShotTest : public CTalkWindowFixture
{
protected:
    void SetUp() override
    {
        // Real X windows on the display of the test run, chosen before the application exists.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        CTalkWindowFixture::SetUp();
    }
};

TEST_F(LiveWindowShotTest, TalkbackAndBroadcastWindows)
{
    ASSERT_FALSE(QGuiApplication::platformName() == QLatin1String("offscreen"))
        << "run on the X display of the test run";
    ASSERT_TRUE(StartDevices(2, 1));
    UseTestMicrophone();
    {
        TalkbackDlg talk;
        talk.SetServices(&m_services);
        ASSERT_TRUE(talk.AttachNode(Online(0)));
        talk.show();
        ASSERT_TRUE(WaitForUI([&] {
            return talk.statusText() == Tr("IDCS_TALKBACK_CURRENT_STATE_S", Name(Online(0)));
        }));
        CheckShot("talkback", &talk);
    }
    {
        BroadcastDlg broadcast;
        broadcast.SetServices(&m_services);
        broadcast.show();
        // The handler is registered before the click because the click opens a modal dialog and
        // returns only when it closes. The handler must therefore press OK itself, or the test
        // would not get past the click.
        whenModalShown([](QWidget* chooser) {
            auto* tree = chooser->findChild<QTreeWidget*>();
            tree->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
            CheckShot("broadcast_chooser", chooser);
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(chooser->findChild<QluPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(broadcast.findChild<CustomButton*>(QStringLiteral("broadcastAdd")),
                          Qt::LeftButton);
        QTest::mouseClick(broadcast.findChild<QluPushButton*>(QStringLiteral("broadcastStart")),
                          Qt::LeftButton);
        // Rows and states change while the event loop runs, so both rows are tested for null
        // first. Waiting for both texts puts the offline and the broadcasting state in one
        // picture.
        ASSERT_TRUE(WaitForUI([&] {
            QTreeWidgetItem* last = broadcast.deviceRow(Offline(0));
            QTreeWidgetItem* first = broadcast.deviceRow(Online(0));
            return last && first &&
                   last->text(BroadcastDlg::COL_STATE) == Tr("IDCS_DEVICE_NOT_ONLINE") &&
                   first->text(BroadcastDlg::COL_STATE) == Tr("IDCS_BROADCASTING");
        }));
        broadcast.deviceList()->setCurrentItem(broadcast.deviceRow(Online(1)));
        CheckShot("broadcast", &broadcast);
    }
}

TEST_F(LiveWindowShotTest, PTZWindowsAndCruiseDialogs)
{
    ASSERT_TRUE(StartDevices(1));
    for (bool presets : {true, false}) {
        const std::vector<unsigned char> reply =
            presets ? Records({{1, "Gate & <Door>"}, {2, "大门"}, {3, "Parking lot, north side of the building"}})
                    : Records({{1, "Perimeter"}, {2, "Night round"}});
        // The reply is captured by value because the handler runs after this loop pass has ended
        // and the vector is gone.
        Sim(0).SetHandler(presets ? devsim::CMD_PTZ_PRESETS : devsim::CMD_PTZ_CRUISES,
                          [reply](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
                              session.Reply(packet, devsim::PACKET_SUCCESS, reply.data(), reply.size());
                          });
    }
    m_services.track = {1001};
    m_services.other = {1001};
    CSelectedDome view;
    {
        PTZCtrlDlg panel(false);
        panel.SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
        panel.SetCellSource(&view);
        panel.SetServices(&m_services);
        panel.show();
        auto* presets = panel.findChild<QTreeWidget*>(QStringLiteral("ptzPresetList"));
        // The lists fill only after the simulated device has answered, so the test waits for the
        // three presets, and later the two cruises, before taking a picture.
        ASSERT_TRUE(WaitForUI([&] { return presets->topLevelItemCount() == 3; }));
        presets->setCurrentItem(presets->topLevelItem(1));
        QTest::mouseClick(panel.findChild<QAbstractButton*>(QStringLiteral("ptzLight")), Qt::LeftButton);
        CheckShot("ptz_panel_presets", &panel);
        QTest::mouseClick(panel.findChild<QAbstractButton*>(QStringLiteral("ptzCruiseTab")),
                          Qt::LeftButton);
        auto* cruises = panel.findChild<QTreeWidget*>(QStringLiteral("ptzCruiseList"));
        ASSERT_TRUE(WaitForUI([&] { return cruises->topLevelItemCount() == 2; }));
        CheckShot("ptz_panel_cruises", &panel);
        // A command the device refuses shows in the title strip.
        Sim(0).SetHandler(devsim::CMD_PTZ_CONTROL,
                          [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
                              session.ReplyError(packet, 0x20000017);
                          });
        QTest::mouseClick(panel.findChild<QAbstractButton*>(QStringLiteral("ptzLight")), Qt::LeftButton);
        ASSERT_TRUE(WaitForUI([&] { return !panel.failureText().isEmpty(); }));
        CheckShot("ptz_panel_failure", &panel);
    }
    {
        // The pad inside a setup page's dark face.
        QWidget page;
        // The style sheet selects by this object name, so the dark background applies to the page
        // and not to the pad inside it.
        page.setObjectName(QStringLiteral("setupPage"));
        page.setStyleSheet(QStringLiteral("#setupPage { background: rgb(20,25,30); }"));
        page.resize(PTZConfigManageWnd::WIDTH, PTZConfigManageWnd::HEIGHT);
        // The pad is declared after its parent so that it is destroyed first. In the other order
        // the page would try to delete a child that lives on the stack.
        PTZConfigManageWnd pad(&page);
        pad.setNodeID(1001);
        page.show();
        CheckShot("ptz_pad", &page);
    }
    {
        MonitorSpotPTZCruiseAddDlg cruise(QStringLiteral("Add Cruise"));
        cruise.m_iMaxPresetNum = 16;
        std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets;
        for (int i = 1; i <= 3; ++i) {
            XML_DEVICE_INFO::_PRESET_ITEM_ p;
            p.index = i;
            p.name = QStringLiteral("Preset %1").arg(i);
            presets.push_back(p);
        }
        std::list<XML_DEVICE_INFO::_ID_VALUE_> times;
        for (int i = 1; i <= 3; ++i) {
            XML_DEVICE_INFO::_ID_VALUE_ t;
            t.id = i;
            t.value = QString::number(i * 5);
            times.push_back(t);
        }
        cruise.SetDwellTimeSpeedInfo(times, 1, 8);
        // Both points fit the data set above: presets 1 and 3 exist, speeds 4 and 8 lie within 1
        // to 8, and dwell times 2 and 1 match ids in the times list, whose values are 5, 10 and
        // 15.
        std::list<_CRUISE_PRESET_POINT_> points(2);
        points.front().iPresetIndex = 1;
        points.front().iSpeed = 4;
        points.front().iDwellTime = 2;
        points.back().iPresetIndex = 3;
        points.back().iSpeed = 8;
        points.back().iDwellTime = 1;
        cruise.InitialInfo(presets, points);
        cruise.SetCruiseName(QStringLiteral("Night round"));
        cruise.show();
        CheckShot("cruise", &cruise);
        // As with the chooser, the handler has to be in place before the click. Pressing Cancel
        // closes the dialog and lets the click return.
        whenModalShown([](QWidget* point) {
            CheckShot("cruise_point", point);
            QTest::mouseClick(point->findChild<QluPushButton*>(QStringLiteral("cancelButton")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(cruise.findChild<QluPushButton*>(QStringLiteral("addPoint")), Qt::LeftButton);
    }
}

} // namespace
