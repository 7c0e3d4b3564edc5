// An encoding streams save on the program as quillview/app builds it, against a simulated DVR,
// network video recorder and IP camera: the operator changes the main stream's frame rate of a
// channel and saves; the device then holds the new rate and every other value of the channel's
// streams as it had them (the audio and stream type of each stream, the event stream's bitrate
// type and quality, the camera's quality that its constant bitrate leaves out), and the live
// menu of that channel still offers its sound.
#include "../devicecfg/StreamValues.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "devicexml/CXmlParse.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/WaitingDlg.h"
#include "live/CLivePreviewOPCtrl.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QMenu>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stream_save_e2e {

const unsigned int kQualityPageCmd = 0x102046; // CMDID_MONITOR_SPOT_IMG_QUALITY
const uint32_t kDeviceSave = 0x904;

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// Every value of each stream of a channel as the device keeps it, a line per stream.
QStringList OnDevice(devsim::CSimDevice& sim, int channel)
{
    XML_DEVICE_INFO::CXmlParse doc;
    if (!doc.LoadXml(QString::fromStdString(sim.ConfigCommands().Document().Text())))
        return {QStringLiteral("<no document>")};
    return StreamValues(doc, channel);
}

// One value the device holds beyond the simulator's defaults: an element of a stream of the
// channel, its attribute (none: its text) and the value.
struct Held {
    int stream;
    const char* element;
    const char* attribute;
    const char* value;
};

// Gives the device's channel those values, as a save of its whole streams section would.
void HoldOnDevice(devsim::CSimDevice& sim, int channel, const std::vector<Held>& held)
{
    if (held.empty())
        return;
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QString::fromStdString(sim.ConfigCommands().Document().Text())));
    QDomElement streams;
    const QDomNodeList all = doc.elementsByTagName(QStringLiteral("channel"));
    for (int i = 0; i < all.count() && streams.isNull(); ++i)
        if (all.item(i).toElement().attribute(QStringLiteral("index")) == QString::number(channel))
            streams = all.item(i).firstChildElement(QStringLiteral("streams"));
    ASSERT_FALSE(streams.isNull());
    for (const Held& h : held) {
        QDomElement stream = streams.firstChildElement(QStringLiteral("stream"));
        while (!stream.isNull() && stream.attribute(QStringLiteral("index")) != QString::number(h.stream))
            stream = stream.nextSiblingElement(QStringLiteral("stream"));
        QDomElement e = stream.firstChildElement(QLatin1String(h.element));
        ASSERT_FALSE(e.isNull()) << h.element;
        if (h.attribute) {
            e.setAttribute(QLatin1String(h.attribute), QLatin1String(h.value));
        } else {
            while (e.hasChildNodes())
                e.removeChild(e.firstChild());
            e.appendChild(doc.createTextNode(QLatin1String(h.value)));
        }
    }
    QString section;
    QTextStream out(&section);
    streams.save(out, 0);
    const QByteArray text = QStringLiteral("<device_config_info><channels><channel index=\"%1\">%2</channel>"
                                           "</channels></device_config_info>")
                                .arg(channel).arg(section).toUtf8();
    std::vector<unsigned char> body(text.begin(), text.end());
    body.push_back(0);
    std::vector<int> changed;
    ASSERT_TRUE(sim.ConfigCommands().Document().Merge(body, changed));
}

std::string TreeStreams(unsigned int channel)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    const char* text = node ? node->GetChStreamInfo() : nullptr;
    return text ? text : "<no channel>";
}

CLivePreviewOPCtrl* LiveCtrl()
{
    CViewElement* live = CMonitorViewManager::GetInstance()->GetViewContentByType(CViewElement::VIEW_TYPE_LIVE);
    return live ? dynamic_cast<CLivePreviewOPCtrl*>(live->m_pViewOPCtrl) : nullptr;
}

void OpenLiveTab(MainWindow* window)
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByType(CViewElement::VIEW_TYPE_LIVE);
    ASSERT_NE(nullptr, view);
    CTabButton* tab = window->tabCtrl()->FindTab(view->m_dwViewID);
    ASSERT_NE(nullptr, tab);
    QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(20, tab->height() / 2));
    ASSERT_TRUE(waitFor([&] { return window->tabCtrl()->CurrentValue() == view->m_dwViewID; }));
}

// The cell plays the channel and has shown a picture of it.
bool CellShows(int cell, unsigned int channel)
{
    CLivePreviewOPCtrl::CLivePreviewIterator it(LiveCtrl(), static_cast<short>(cell));
    if (!it.HasNext())
        return false;
    const unsigned int pos = it.GetNext();
    unsigned int shown = 0;
    return it.IsAttached(pos) && it.GetChannelID(pos, shown) && shown == channel && it.IsHasImage(pos);
}

// The entries of a cell's menu as a right-click shows them; the menu is closed unchosen.
QStringList CellMenuTexts(int cell)
{
    QWidget* target = LiveCtrl()->GetVideoDisplayWndManager()->GetCellWidget(cell);
    const QPoint at = target->rect().center();
    QStringList texts;
    bool read = false;
    // The menu runs its own loop inside the event below: it is read and closed from there.
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (read || !menu || !menu->isVisible())
            return;
        for (QAction* action : menu->actions())
            texts << action->text();
        read = true;
        menu->close();
    });
    reader.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    reader.stop();
    return texts;
}

// Fixed: the page started each stream's record with audio off and type 0 and filled in only what
// its layout shows, so a save turned the DVR's main-stream sound off (and with it the channel's
// "Open Audio"), and rewrote the recorder's event stream and the camera's stream type and quality.
TEST(StreamSaveEndToEnd, AFrameRateSaveLeavesEveryValueThePageDoesNotShowAsTheDeviceHadIt)
{
    const struct {
        const char* name;
        int kind;           // the simulator's: 0 DVR, 2 IP camera, 3 network video recorder
        unsigned short type; // the client's device type
        int channels;
        int streams;
        // Values the device's last channel holds beyond the simulator's defaults, of those the
        // page does not show.
        std::vector<Held> held;
    } cases[] = {
        {"DVR", 0, 0x102, 2, 2, {{1, "audio", nullptr, "ON"}}},
        {"network video recorder", 3, 0x109, 2, 3,
         {{1, "audio", nullptr, "ON"}, {2, "encode_mode", "sel", "1"}, {2, "stream_type", "sel", "2"}}},
        {"IP camera", 2, 0x103, 1, 2, {{1, "audio", nullptr, "ON"}}},
    };
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    for (const auto& c : cases) {
        devsim::CSimDeviceConfig config;
        config.headKind = c.kind;
        config.channels = c.channels;
        config.streams = c.streams;
        config.sensors = 1;
        config.clipH264 = E2E_CLIP;
        config.clipWidth = 320;
        config.clipHeight = 240;
        config.hevcStreamTypes.clear();
        sims.emplace_back(new devsim::CSimDevice(config));
        ASSERT_TRUE(sims.back()->Start()) << c.name;
        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims.back(), c.channels - 1, c.held));
    }
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        CConfigPack areas;
        const unsigned int area = TESSEL_CreateArea(areas, 0, "Hall");
        ASSERT_NE(0u, area);
        CDatabaseManager::GetInstance()->UpdateCfgData(&areas, nullptr);
        ASSERT_TRUE(waitFor([&] { return COneNodeIterator(area).GetNode() != nullptr; }));

        std::vector<unsigned int> channels;
        for (size_t i = 0; i < sims.size(); ++i) {
            const auto& c = cases[i];
            CConfigPack pack;
            const unsigned int device =
                TESSEL_CreateDev(pack, area, c.type, c.name, "127.0.0.1", static_cast<unsigned short>(sims[i]->GetPort()),
                                 "admin", "123456", c.streams, c.channels, 1, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2),
                                 nullptr, 0, 0);
            ASSERT_NE(0u, device) << c.name;
            CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
            ASSERT_TRUE(waitFor([&] { return COURIER_GetConnectState(device) != 0; })) << c.name << ": no login";
            std::vector<unsigned int> own;
            for (CDevCHIterator it(device); it.HasNext();)
                own.push_back(it.GetNext()->GetNodeID());
            ASSERT_EQ(static_cast<size_t>(c.channels), own.size()) << c.name;
            channels.push_back(own.back());
        }

        for (size_t i = 0; i < sims.size(); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.name);
            devsim::CSimDevice& sim = *sims[i];
            const int index = c.channels - 1;
            QStringList expected = OnDevice(sim, index);
            ASSERT_EQ(c.streams, expected.size()) << expected.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(expected[0].contains(QStringLiteral(" audio ON"))) << expected[0].toStdString();

            CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kQualityPageCmd, channels[i],
                                                                   _tagFunc_Page_Jump_Param());
            auto* page = window->findChild<DeviceMonitorSpotImgQualityDlg*>();
            ASSERT_NE(nullptr, page);
            auto answered = [page] { return !page->GetWaitWnd() || !page->GetWaitWnd()->isVisible(); };
            ASSERT_TRUE(waitFor([&] { return page->isVisible() && page->Content()->isVisible() && answered(); }))
                << "the page shows no reply";
            QComboBox* rate = page->GetLayout() == DeviceMonitorSpotImgQualityDlg::LAYOUT_IPC
                                  ? static_cast<QComboBox*>(page->GetIpcRow(0).rate)
                                  : page->Column(0).rate;
            ASSERT_GE(rate->findData(12), 0);
            rate->setCurrentIndex(rate->findData(12));
            const size_t saves = sim.GetRequests(kDeviceSave).size();
            QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] {
                return sim.GetRequests(kDeviceSave).size() > saves && answered();
            })) << "the save was not answered";

            expected[0].replace(QStringLiteral(" rate 25 "), QStringLiteral(" rate 12 "));
            EXPECT_EQ(expected, OnDevice(sim, index));
            // The device's notice of the change reaches the node tree.
            EXPECT_TRUE(waitFor([&] { return TreeStreams(channels[i]).find("RATE=\"12\"") != std::string::npos; }))
                << TreeStreams(channels[i]);
        }

        // Each saved channel, live in the first cell, still offers its sound.
        ASSERT_NO_FATAL_FAILURE(OpenLiveTab(window));
        ASSERT_NE(nullptr, LiveCtrl());
        for (size_t i = 0; i < channels.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            ASSERT_TRUE(LiveCtrl()->OpenStream(channels[i], 0));
            ASSERT_TRUE(waitFor([&] { return CellShows(0, channels[i]); })) << "no picture in the cell";
            const QStringList menu = CellMenuTexts(0);
            EXPECT_TRUE(menu.contains(Text("IDCS_OPEN_AUDIO"))) << menu.join(QLatin1Char('|')).toStdString();
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

} // namespace stream_save_e2e
