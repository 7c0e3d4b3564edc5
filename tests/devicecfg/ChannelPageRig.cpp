/*
 * Runs the shared fixture behind the channel page tests: it brings up the configuration, player
 * and live stream services, adds simulated devices to the node tree and reads back what they
 * received. SetUp creates the area that AddDevice puts its nodes in. The request readers, Merge
 * and Document work on the device added last, so a test has to call AddDevice before them.
 * TearDown takes the services down first and the simulators last.
 */
#include "ChannelPageRig.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "Courier.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"
#include "funcpage/CFuncPageViewLayerWidget.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CPlayerManager.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>

using namespace device_test;

namespace devicecfg_test {

namespace {

// Reads four bytes from the offset, lowest byte first, so 01 02 00 00 gives 0x201, or 513. Bytes
// past the end count as zero, so a short payload yields a smaller number rather than an
// out-of-range read.
unsigned int U32(const std::vector<unsigned char>& bytes, size_t at)
{
    unsigned int value = 0;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        value |= static_cast<unsigned int>(bytes[at + i]) << (8 * i);
    return value;
}

} // namespace

void ChannelPageTest::SetUp()
{
    m_pCtrl = CAppConfigCtrl::GetInstance();
    m_pCtrl->Ready();
    CPlayerManager::GetInstance()->Initial(0, &m_PlayFactory);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->SetRetryPeriod(50);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
    m_dwArea = m_Rig.AddArea("Hall");
    m_Rig.Register(DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD, "CMDID_CHANGE_AND_DELETE_AREA", nullptr);
}

void ChannelPageTest::TearDown()
{
    m_pCtrl->Stop();
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    // As the program stops: the SDK ends before the controllers it may still answer go.
    m_Rig.StopSdk();
    m_pCtrl->UnReady();
    CAppConfigCtrl::ReleaseInstance();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    CPlayerManager::GetInstance()->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    // The simulators run until the services that talk to them are gone; the objects themselves
    // stay in m_Sims until the fixture is destroyed.
    for (auto& sim : m_Sims)
        sim->Stop();
}

unsigned int ChannelPageTest::AddDevice(int kind, int channels, bool clip, int treeChannels, int sensors)
{
    devsim::CSimDeviceConfig config;
    if (clip)
        config.clipH264 = DEVICECFG_CLIP;
    config.headKind = kind;
    config.channels = channels;
    config.sensors = sensors;
    config.streams = 2;
    m_Sims.emplace_back(new devsim::CSimDevice(config));
    EXPECT_TRUE(m_Sims.back()->Start());
    DeviceSpec spec;
    spec.name = "Recorder";
    // Only kind 3 becomes a kTarnNVR node; the others, the IP camera included, enter the tree as
    // kObelDVR.
    spec.type = kind == 3 ? kTarnNVR : kObelDVR;
    spec.address = "127.0.0.1";
    spec.port = m_Sims.back()->GetPort();
    // Any negative treeChannels means the device's own count, while 0 is kept as 0.
    spec.channels = treeChannels < 0 ? channels : treeChannels;
    const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
    // A login that times out fails the test without ending it, and the id is still returned.
    EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";
    return device;
}

std::vector<unsigned int> ChannelPageTest::Channels(unsigned int device)
{
    std::vector<unsigned int> ids;
    CDevCHIterator channels(device);
    while (channels.HasNext())
        ids.push_back(channels.GetNext()->GetNodeID());
    return ids;
}

void ChannelPageTest::Register(unsigned int cmd, const char* name, CFuncPageViewLayerWidget* page)
{
    page->resize(1280, 800);
    m_Rig.Register(cmd, name, page);
}

// A missing child ends only this function; the caller runs on unless it checks for a fatal
// failure.
void ChannelPageTest::Click(QWidget* page, const char* name)
{
    QWidget* button = Child<QWidget>(page, name);
    ASSERT_NE(nullptr, button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<PtzCommand> ChannelPageTest::PtzCommands()
{
    std::vector<PtzCommand> out;
    // The payload order differs from the struct's: param is at byte 0, node at 8 and code at 12.
    for (const devsim::CSimRequest& r : Sim().GetRequests(0xB02))
        out.push_back(PtzCommand{U32(r.payload, 12), U32(r.payload, 0), U32(r.payload, 8)});
    return out;
}

std::vector<std::string> ChannelPageTest::Saves()
{
    std::vector<std::string> out;
    // The text ends at the first zero byte, or at the payload's end if there is none.
    for (const devsim::CSimRequest& r : Sim().GetRequests(0x904))
        out.emplace_back(r.payload.begin(), std::find(r.payload.begin(), r.payload.end(), 0));
    return out;
}

void ChannelPageTest::Merge(const std::string& document)
{
    std::vector<int> streams;
    ASSERT_TRUE(Sim().ConfigCommands().Document().Merge(
        std::vector<unsigned char>(document.begin(), document.end()), streams));
}

int ChannelPageTest::ScreenShot(QWidget* window, QWidget* inside, const char* name)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    if (image.isNull())
        return -1; // no screen to grab (offscreen platform)
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    // The widget must sit inside the window, as mapTo needs an ancestor.
    const QRect area(inside->mapTo(window, QPoint(0, 0)), inside->size());
    QSet<QRgb> colours;
    // Every second pixel of every second row is sampled, so a 100 by 100 widget gives at most 2500
    // colours; parts beyond the image's right or bottom edge are skipped.
    for (int y = area.top(); y <= area.bottom() && y < image.height(); y += 2)
        for (int x = area.left(); x <= area.right() && x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

std::string ChannelPageTest::Document()
{
    return Sim().ConfigCommands().Document().Text();
}

} // namespace devicecfg_test
