// Encoding streams saves on the program as quillview/app builds it, against simulated DVRs,
// network video recorders and IP cameras, the device's document read back after each: a frame
// rate changed on the page changes that value only, every other value of every channel as the
// device had it (the audio and stream type of each stream, the event stream's bitrate type and
// quality, the camera's quality that its constant bitrate leaves out), and the live menu of that
// channel still offers its sound; another channel changed on the device after the page's read
// keeps that change; a camera row switched to the other bitrate type keeps the camera's quality
// and bitrate; a copy gives the other channels what the page shows and lets change, never what a
// list locks; a bitrate the device locks, and the event stream's, are written only as the device
// offers them; the audio the operator sets is written, and a refused save changes nothing.
// Opening the page writes nothing: saved unchanged, a device's document stays as it was, also
// where it gives every channel one main resolution or one sub-stream rate; there a main
// resolution or a sub rate the operator picks goes to every channel.
#include "../devicecfg/StreamValues.h"
#include "ShellTestSupport.h"
#include "SimulatedDevices.h"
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
#include "device/MonitorSpotWnd.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "BoxAnswerer.h"
#include "Courier.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// The same for every channel of the device, each line led by "CH<n> " (n from 1).
QStringList AllOnDevice(devsim::CSimDevice& sim, int channels)
{
    QStringList lines;
    for (int c = 0; c < channels; ++c)
        for (const QString& line : OnDevice(sim, c))
            lines << QStringLiteral("CH%1 %2").arg(c + 1).arg(line);
    return lines;
}

// In the lines of AllOnDevice, the value of one stream of one channel becomes another:
// Change(lines, 1, 0, "rate", "12") for CH1's main frame rate.
void Change(QStringList& lines, int channel, int stream, const char* name, const QString& value)
{
    const QString lead = QStringLiteral("CH%1 stream %2: ").arg(channel).arg(stream);
    const QRegularExpression field(QStringLiteral(" %1 [^ ]+").arg(QLatin1String(name)));
    for (QString& line : lines)
        if (line.startsWith(lead))
            line.replace(field, QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(value));
}

using e2e::DeviceKind;
using e2e::kCamera;
using e2e::kDvr;
using e2e::kRecorder;
using e2e::AddDevices;
using e2e::Raw;

// What the simulator's document carries on its channels section beyond its own attributes.
typedef std::vector<std::pair<std::string, std::string>> ChannelsAttributes;
const ChannelsAttributes kOneResolution{{"one_size_allch", "yes"}};
const ChannelsAttributes kOneSubRate{{"one_rate_allch_sub", "yes"}};

devsim::CSimDeviceConfig SimConfig(const DeviceKind& k, const ChannelsAttributes& attributes = {})
{
    devsim::CSimDeviceConfig config;
    config.headKind = k.kind;
    config.channels = k.channels;
    config.streams = k.streams;
    config.sensors = 1;
    config.clipH264 = E2E_CLIP;
    config.clipWidth = 320;
    config.clipHeight = 240;
    config.hevcStreamTypes.clear();
    config.channelsAttributes = attributes;
    return config;
}

// Every setting of the device's document, leaf by leaf, section by section.
std::vector<std::string> DeviceLeaves(devsim::CSimDevice& sim)
{
    const std::string text = sim.ConfigCommands().Document().Text();
    QDomDocument doc;
    if (!doc.setContent(QString::fromStdString(text)))
        return {"<no document>"};
    std::vector<std::string> sections;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (std::find(sections.begin(), sections.end(), e.tagName().toStdString()) == sections.end())
            sections.push_back(e.tagName().toStdString());
    return devsim::CSimConfigDocument::SectionLeaves(text, sections);
}

// The leaves one list has and the other lacks, "- " those gone and "+ " those come; empty when
// both hold the same.
std::string Differences(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::string out;
    for (const std::string& line : before)
        if (std::find(after.begin(), after.end(), line) == after.end())
            out += "- " + line + "\n";
    for (const std::string& line : after)
        if (std::find(before.begin(), before.end(), line) == before.end())
            out += "+ " + line + "\n";
    if (out.empty() && before.size() != after.size())
        out = "the same lines, " + std::to_string(before.size()) + " then " + std::to_string(after.size()) +
              " of them\n";
    return out;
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

bool Answered(DeviceMonitorSpotImgQualityDlg* page)
{
    return !page->GetWaitWnd() || !page->GetWaitWnd()->isVisible();
}

// The encoding streams page opened for the channel as its link does, once it shows the reply.
void OpenPage(MainWindow* window, unsigned int channel, DeviceMonitorSpotImgQualityDlg*& page)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kQualityPageCmd, channel, _tagFunc_Page_Jump_Param());
    page = window->findChild<DeviceMonitorSpotImgQualityDlg*>();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(waitFor([&] { return page->isVisible() && page->Content()->isVisible() && Answered(page); }))
        << "the page shows no reply";
}

// Apply, and the device's answer to the save.
void ApplyAndWait(DeviceMonitorSpotImgQualityDlg* page, devsim::CSimDevice& sim)
{
    const size_t saves = sim.GetRequests(kDeviceSave).size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sim.GetRequests(kDeviceSave).size() > saves && Answered(page); }))
        << "the save was not answered";
}

// Picks the entry of that id in a list as the operator does.
void Pick(QComboBox* list, int id)
{
    const int index = list->findData(id);
    ASSERT_GE(index, 0) << "no entry " << id << " in " << list->objectName().toStdString();
    list->setCurrentIndex(index);
}

// Copy to channels: the pop-up's every other channel, checked as offered, and its OK.
void CopyToAll(DeviceMonitorSpotImgQualityDlg* page)
{
    ASSERT_TRUE(page->CopyButton()->isVisible());
    QTest::mouseClick(page->CopyButton(), Qt::LeftButton);
    DEVICE::MonitorSpotWnd* chooser = page->ChannelChooser();
    ASSERT_TRUE(waitFor([&] { return chooser->isVisible(); }));
    auto* ok = chooser->findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(nullptr, ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !chooser->isVisible(); }));
}

// Fixed: the page started each stream's record with audio off and type 0 and filled in only what
// its layout shows, so a save turned the DVR's main-stream sound off (and with it the channel's
// "Open Audio"), and rewrote the recorder's event stream and the camera's stream type and quality.
// Every value of every channel is compared: 56 of the DVR's and the camera's, 84 of the recorder's.
TEST(StreamSaveEndToEnd, AFrameRateSaveLeavesEveryValueThePageDoesNotShowAsTheDeviceHadIt)
{
    const struct {
        DeviceKind kind;
        // Values the device's last channel holds beyond the simulator's defaults, of those the
        // page does not show.
        std::vector<Held> held;
    } cases[] = {
        {kDvr, {{1, "audio", nullptr, "ON"}}},
        {kRecorder, {{1, "audio", nullptr, "ON"}, {2, "encode_mode", "sel", "1"}, {2, "stream_type", "sel", "2"}}},
        {kCamera, {{1, "audio", nullptr, "ON"}}},
    };
    std::vector<DeviceKind> kinds;
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    for (const auto& c : cases) {
        kinds.push_back(c.kind);
        sims.emplace_back(new devsim::CSimDevice(SimConfig(c.kind)));
        ASSERT_TRUE(sims.back()->Start()) << c.kind.name;
        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims.back(), c.kind.channels - 1, c.held));
    }
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));

        for (size_t i = 0; i < sims.size(); ++i) {
            const DeviceKind& k = kinds[i];
            SCOPED_TRACE(k.name);
            devsim::CSimDevice& sim = *sims[i];
            const int index = k.channels - 1;
            QStringList expected = AllOnDevice(sim, k.channels);
            ASSERT_EQ(k.channels * k.streams, expected.size()) << expected.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(OnDevice(sim, index)[0].contains(QStringLiteral(" audio ON")));

            DeviceMonitorSpotImgQualityDlg* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[i].back(), page));
            QComboBox* rate = page->GetLayout() == DeviceMonitorSpotImgQualityDlg::LAYOUT_IPC
                                  ? static_cast<QComboBox*>(page->GetIpcRow(0).rate)
                                  : page->Column(0).rate;
            ASSERT_NO_FATAL_FAILURE(Pick(rate, 12));
            ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));

            Change(expected, index + 1, 0, "rate", QStringLiteral("12"));
            EXPECT_EQ(expected, AllOnDevice(sim, k.channels));
            // The device's notice of the change reaches the node tree.
            EXPECT_TRUE(waitFor([&] { return TreeStreams(channels[i].back()).find("RATE=\"12\"") != std::string::npos; }))
                << TreeStreams(channels[i].back());
        }

        // Each saved channel, live in the first cell, still offers its sound.
        ASSERT_NO_FATAL_FAILURE(OpenLiveTab(window));
        ASSERT_NE(nullptr, LiveCtrl());
        for (size_t i = 0; i < channels.size(); ++i) {
            SCOPED_TRACE(kinds[i].name);
            ASSERT_TRUE(LiveCtrl()->OpenStream(channels[i].back(), 0));
            ASSERT_TRUE(waitFor([&] { return CellShows(0, channels[i].back()); })) << "no picture in the cell";
            const QStringList menu = CellMenuTexts(0);
            EXPECT_TRUE(menu.contains(Text("IDCS_OPEN_AUDIO"))) << menu.join(QLatin1Char('|')).toStdString();
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

// A DVR, a network video recorder and an IP camera started and added to a client; round runs for
// each with the client's window, its simulator and the node of its first channel.
void OnEachKind(const std::function<void(const DeviceKind&, devsim::CSimDevice&, MainWindow*, unsigned int)>& round)
{
    const std::vector<DeviceKind> kinds{kDvr, kRecorder, kCamera};
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    for (const DeviceKind& k : kinds) {
        sims.emplace_back(new devsim::CSimDevice(SimConfig(k)));
        ASSERT_TRUE(sims.back()->Start()) << k.name;
    }
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));
        for (size_t i = 0; i < sims.size(); ++i) {
            SCOPED_TRACE(kinds[i].name);
            round(kinds[i], *sims[i], window, channels[i][0]);
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

// The frame-rate list of a stream, in the layout the page shows.
QComboBox* RateList(DeviceMonitorSpotImgQualityDlg* page, int stream)
{
    return page->GetLayout() == DeviceMonitorSpotImgQualityDlg::LAYOUT_IPC
               ? static_cast<QComboBox*>(page->GetIpcRow(stream).rate)
               : page->Column(stream).rate;
}

// Fixed: the page sent back the whole document it had read when it opened, so a save put every
// other channel back as it was then, undoing what another client had saved on it meanwhile.
// Here a second operator's save of CH3's frame rate (12) lands between the page's read of CH1
// and its save of CH1's rate (20).
TEST(StreamSaveEndToEnd, AnotherChannelChangedOnTheDeviceAfterThePagesReadKeepsItsChange)
{
    OnEachKind([](const DeviceKind& k, devsim::CSimDevice& sim, MainWindow* window, unsigned int channel) {
        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channel, page));

        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(sim, 2, {{0, "rate", nullptr, "12"}}));
        QStringList expected = AllOnDevice(sim, k.channels);
        ASSERT_TRUE(OnDevice(sim, 2)[0].contains(QStringLiteral(" rate 12 ")));

        ASSERT_NO_FATAL_FAILURE(Pick(RateList(page, 0), 20));
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
        Change(expected, 1, 0, "rate", QStringLiteral("20"));
        EXPECT_EQ(expected, AllOnDevice(sim, k.channels));
    });
}

// Fixed: the page's own channel went whole, every value the layout shows as the page had read it,
// so a change of CH1's sub-stream alone wrote CH1's main frame rate back as read (20) over the 25
// another client had saved meanwhile. Only the value the operator changed is written.
TEST(StreamSaveEndToEnd, AnotherValueOfThePagesOwnChannelChangedAfterItsReadKeepsItsChange)
{
    OnEachKind([](const DeviceKind& k, devsim::CSimDevice& sim, MainWindow* window, unsigned int channel) {
        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(sim, 0, {{0, "rate", nullptr, "20"}}));
        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channel, page));

        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(sim, 0, {{0, "rate", nullptr, "25"}}));
        QStringList expected = AllOnDevice(sim, k.channels);
        ASSERT_TRUE(OnDevice(sim, 0)[0].contains(QStringLiteral(" rate 25 ")));

        ASSERT_NO_FATAL_FAILURE(Pick(RateList(page, 1), 12));
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
        Change(expected, 1, 1, "rate", QStringLiteral("12"));
        EXPECT_EQ(expected, AllOnDevice(sim, k.channels));
    });
}

// Fixed: a switch of a camera row's bitrate type made the first quality ("Lowest") or bitrate
// current, and the save wrote it. Row 1 (constant) goes variable and shows the camera's quality,
// "Medium"; row 2 (variable, 768 kbps) goes constant and shows the camera's bitrate.
TEST(StreamSaveEndToEnd, ACameraRowSwitchedToTheOtherBitrateTypeKeepsTheCamerasQualityAndBitrate)
{
    DeviceKind camera = kCamera;
    camera.channels = 1;
    devsim::CSimDevice sim(SimConfig(camera));
    ASSERT_TRUE(sim.Start());
    ASSERT_NO_FATAL_FAILURE(HoldOnDevice(sim, 0, {{1, "encode_mode", "sel", "1"}, {1, "bitrate", "sel", "768"}}));
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices({camera}, {&sim}, channels));
        QStringList expected = AllOnDevice(sim, 1);
        ASSERT_EQ((QStringList{"CH1 stream 0: resolution 3 rate 25 mode 0 bitrate 1024 quality 3 type 1 audio ON",
                               "CH1 stream 1: resolution 3 rate 25 mode 1 bitrate 768 quality 3 type 1 audio OFF"}),
                  expected);

        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[0][0], page));
        ASSERT_EQ(2, page->IpcRowCount());
        const DeviceMonitorSpotImgQualityDlg::IpcRow& constant = page->GetIpcRow(0);
        const DeviceMonitorSpotImgQualityDlg::IpcRow& variable = page->GetIpcRow(1);
        ASSERT_NO_FATAL_FAILURE(Pick(constant.bitType, 1));
        EXPECT_EQ(Text("IDCS_DEVC_MEDIUM"), constant.quality->currentText());
        ASSERT_NO_FATAL_FAILURE(Pick(variable.bitType, 0));
        EXPECT_EQ(QString::fromLatin1("768kbps"), variable.quality->currentText());
        EXPECT_FALSE(variable.custom->isVisibleTo(page->Content()));
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));

        Change(expected, 1, 0, "mode", QStringLiteral("1"));
        Change(expected, 1, 1, "mode", QStringLiteral("0"));
        EXPECT_EQ(expected, AllOnDevice(sim, 1));
    }
    sim.Stop();
}

// Fixed: a copy to channels took every list it showed, a disabled one too, so a copy from a
// channel without sound support (its audio lists disabled, the audio OFF) turned the audio of every
// other channel OFF, and a copy from a channel whose bitrate type the device locks gave every
// channel that type. Each other channel keeps its own values of those lists.
TEST(StreamSaveEndToEnd, ACopyFromAChannelWithLockedListsLeavesEachOtherChannelItsOwnValues)
{
    const std::vector<DeviceKind> kinds{kRecorder, kDvr};
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    devsim::CSimDeviceConfig recorder = SimConfig(kRecorder);
    recorder.channelsWithoutAudio = {0};
    sims.emplace_back(new devsim::CSimDevice(recorder));
    sims.emplace_back(new devsim::CSimDevice(SimConfig(kDvr)));
    for (auto& sim : sims)
        ASSERT_TRUE(sim->Start());
    // The recorder's CH1 without sound, every other channel with it on its event stream too;
    // the DVR's CH1 locked to a variable bitrate, the others constant.
    ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims[0], 0, {{0, "audio", nullptr, "OFF"}}));
    for (int c = 1; c < 4; ++c)
        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims[0], c, {{2, "audio", nullptr, "ON"}}));
    ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims[1], 0, {{0, "encode_mode", "sel", "1"}, {0, "encode_mode", "readonly", "yes"},
                                                      {1, "encode_mode", "sel", "1"}, {1, "encode_mode", "readonly", "yes"}}));
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));
        for (size_t i = 0; i < sims.size(); ++i) {
            const DeviceKind& k = kinds[i];
            SCOPED_TRACE(k.name);
            devsim::CSimDevice& sim = *sims[i];
            QStringList expected = AllOnDevice(sim, k.channels);
            DeviceMonitorSpotImgQualityDlg* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[i][0], page));
            const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = page->Column(0);
            if (i == 0) {
                ASSERT_FALSE(main.audio->isEnabled());
                ASSERT_FALSE(page->Column(2).audio->isEnabled());
            } else {
                ASSERT_FALSE(main.bitType->isEnabled());
                ASSERT_FALSE(page->Column(1).bitType->isEnabled());
            }
            ASSERT_NO_FATAL_FAILURE(Pick(main.rate, 20));
            ASSERT_NO_FATAL_FAILURE(CopyToAll(page));
            ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
            // The shown frame rate goes to every channel; nothing locked does.
            for (int c = 1; c <= k.channels; ++c)
                Change(expected, c, 0, "rate", QStringLiteral("20"));
            EXPECT_EQ(expected, AllOnDevice(sim, k.channels));
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

// Fixed: a bitrate the device locks whose value its list lacks showed the device's value in an
// edit whose value was never saved, and an emptied edit refused the save; the event stream's
// bitrate list offered "Custom", which has no edit there, and saved -1.
TEST(StreamSaveEndToEnd, ALockedBitrateAndTheEventStreamsBitrateAreWrittenOnlyAsTheDeviceOffersThem)
{
    DeviceKind dvr = kDvr;
    DeviceKind recorder = kRecorder;
    dvr.channels = recorder.channels = 1;
    const std::vector<DeviceKind> kinds{dvr, recorder};
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    for (const DeviceKind& k : kinds) {
        sims.emplace_back(new devsim::CSimDevice(SimConfig(k)));
        ASSERT_TRUE(sims.back()->Start());
    }
    // 900 kbps is none of the 320x240 resolution's bitrates (512, 768, 1024).
    ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims[0], 0, {{0, "bitrate", "sel", "900"}, {0, "bitrate", "readonly", "yes"}}));
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));
        BoxAnswerer boxes("Vyre_MessageBox", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });

        // The DVR: whatever of the locked bitrate shows to be typed in is what the save writes;
        // an edit emptied as an operator would refuses nothing that is never written.
        devsim::CSimDevice& dvrSim = *sims[0];
        QStringList expected = AllOnDevice(dvrSim, 1);
        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[0][0], page));
        const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = page->Column(0);
        EXPECT_FALSE(main.bitrate->isVisibleTo(page->Content()));
        const bool editable = main.custom->isVisibleTo(page->Content()) && main.custom->isEnabled();
        if (editable) {
            EXPECT_EQ(QStringLiteral("900"), main.custom->text());
            main.custom->clear();
        }
        ASSERT_NO_FATAL_FAILURE(Pick(main.rate, 20));
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return Answered(page) && (boxes.Answered() > 0 || !dvrSim.GetRequests(kDeviceSave).empty()); }));
        EXPECT_EQ(QStringList(), boxes.Texts());
        EXPECT_FALSE(editable) << "an edit of the locked bitrate showed, and its value would not be saved";
        Change(expected, 1, 0, "rate", QStringLiteral("20"));
        EXPECT_EQ(expected, AllOnDevice(dvrSim, 1));

        // The recorder: the event stream's bitrate list holds what the device offers only.
        devsim::CSimDevice& recorderSim = *sims[1];
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[1][0], page));
        QComboBox* event = page->Column(2).bitrate;
        ASSERT_TRUE(event->isVisibleTo(page->Content()));
        QList<int> offered;
        for (int e = 0; e < event->count(); ++e)
            offered << event->itemData(e).toInt();
        EXPECT_EQ((QList<int>{512, 768, 1024}), offered);
        // The last entry, as an operator would pick it.
        event->setCurrentIndex(event->count() - 1);
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, recorderSim));
        const QStringList stored = OnDevice(recorderSim, 0);
        ASSERT_EQ(3, stored.size());
        EXPECT_TRUE(stored[2].contains(QLatin1String(" bitrate 1024 "))) << stored[2].toStdString();
        EXPECT_EQ(QStringList(), boxes.Texts());
    }
    for (auto& sim : sims)
        sim->Stop();
}

// Rows to leave alone: the recorder's audio as the operator sets it is written, and a copy gives
// every other channel what the page shows and lets change (the audio of a channel with sound
// among it).
TEST(StreamSaveEndToEnd, TheAudioTheOperatorSetsAndACopysShownValuesAreWritten)
{
    devsim::CSimDevice sim(SimConfig(kRecorder));
    ASSERT_TRUE(sim.Start());
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices({kRecorder}, {&sim}, channels));
        QStringList expected = AllOnDevice(sim, kRecorder.channels);

        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[0][0], page));
        ASSERT_EQ(DeviceMonitorSpotImgQualityDlg::LAYOUT_NVR, page->GetLayout());
        const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = page->Column(0);
        ASSERT_TRUE(main.audio->isEnabled());
        ASSERT_NO_FATAL_FAILURE(Pick(main.audio, 0));
        ASSERT_NO_FATAL_FAILURE(Pick(page->Column(2).audio, 1));
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
        Change(expected, 1, 0, "audio", QStringLiteral("OFF"));
        Change(expected, 1, 2, "audio", QStringLiteral("ON"));
        EXPECT_EQ(expected, AllOnDevice(sim, kRecorder.channels));

        ASSERT_NO_FATAL_FAILURE(Pick(main.rate, 15));
        ASSERT_NO_FATAL_FAILURE(Pick(main.bitrate, 768));
        ASSERT_NO_FATAL_FAILURE(CopyToAll(page));
        ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
        for (int c = 1; c <= kRecorder.channels; ++c) {
            Change(expected, c, 0, "rate", QStringLiteral("15"));
            Change(expected, c, 0, "bitrate", QStringLiteral("768"));
            Change(expected, c, 0, "audio", QStringLiteral("OFF"));
            Change(expected, c, 2, "audio", QStringLiteral("ON"));
        }
        EXPECT_EQ(expected, AllOnDevice(sim, kRecorder.channels));
    }
    sim.Stop();
}

// A device kind with the attributes its document's channels carry.
struct FlaggedKind {
    DeviceKind kind;
    ChannelsAttributes attributes;
};

// Starts a simulator for each case, CH3 running at 10 frames a second on both streams, so that
// a rate written where the operator picked none shows.
void StartWithThirdChannelAt10(const std::vector<FlaggedKind>& cases, std::vector<DeviceKind>& kinds,
                               std::vector<std::unique_ptr<devsim::CSimDevice>>& sims)
{
    for (const FlaggedKind& c : cases) {
        kinds.push_back(c.kind);
        sims.emplace_back(new devsim::CSimDevice(SimConfig(c.kind, c.attributes)));
        ASSERT_TRUE(sims.back()->Start()) << c.kind.name;
        ASSERT_NO_FATAL_FAILURE(HoldOnDevice(*sims.back(), 2, {{0, "rate", nullptr, "10"}, {1, "rate", nullptr, "10"}}));
    }
}

// Fixed: on a device whose document gives every channel one main resolution, the page's fill of
// a main resolution that is not the list's first ran the resolution change before the frame-rate
// list was filled, which wrote that resolution and the list's current rate (none yet, so 0, or
// the rate of the channel shown before) into the main stream of every channel, and the save sent
// them; on one that gives every channel one sub-stream rate, the fill wrote the page channel's sub
// rate into every channel. Here CH3 runs at 10 frames a second on both streams and the page shows
// CH2. Saved unchanged, every leaf of the document stays as it was, on every kind; opened again
// and saved with the main frame rate changed, that value alone changes.
TEST(StreamSaveEndToEnd, OpeningThePageWritesNothingAndASaveChangesOnlyWhatTheOperatorChanged)
{
    const std::vector<FlaggedKind> cases = {
        {kDvr, {}}, {kRecorder, {}}, {kCamera, {}}, {kDvr, kOneResolution}, {kRecorder, kOneResolution},
        {kDvr, kOneSubRate},
    };
    std::vector<DeviceKind> kinds;
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    ASSERT_NO_FATAL_FAILURE(StartWithThirdChannelAt10(cases, kinds, sims));
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));
        for (size_t i = 0; i < sims.size(); ++i) {
            const DeviceKind& k = kinds[i];
            const std::string flags = cases[i].attributes.empty() ? "" : " " + cases[i].attributes[0].first;
            SCOPED_TRACE(k.name + flags);
            devsim::CSimDevice& sim = *sims[i];
            const bool table = k.kind == kCamera.kind;

            const std::vector<std::string> before = DeviceLeaves(sim);
            ASSERT_GT(before.size(), 100u);
            DeviceMonitorSpotImgQualityDlg* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[i][1], page));
            ASSERT_EQ(cases[i].attributes == kOneResolution, page->Document().IsAllCHOneResMain());
            ASSERT_EQ(cases[i].attributes == kOneSubRate, page->Document().IsAllCHSubUseSameRate());
            // The channel's main resolution is not the first its list offers.
            QComboBox* resolution = table ? static_cast<QComboBox*>(page->GetIpcRow(0).resolution)
                                          : page->Column(0).resolution;
            ASSERT_GT(resolution->currentIndex(), 0);
            ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
            EXPECT_EQ("", Differences(before, DeviceLeaves(sim))) << "saved unchanged";

            QStringList expected = AllOnDevice(sim, k.channels);
            ASSERT_EQ(k.channels * k.streams, expected.size());
            ASSERT_TRUE(OnDevice(sim, 2)[1].contains(QStringLiteral(" rate 10 ")));
            ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[i][1], page));
            QComboBox* rate = table ? static_cast<QComboBox*>(page->GetIpcRow(0).rate) : page->Column(0).rate;
            ASSERT_NO_FATAL_FAILURE(Pick(rate, 12));
            ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
            Change(expected, 2, 0, "rate", QStringLiteral("12"));
            EXPECT_EQ(expected, AllOnDevice(sim, k.channels)) << "saved with the main frame rate changed";
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

// Rows to leave alone: on a device whose document gives every channel one main resolution, the
// main resolution the operator picks goes to every channel with the main frame rate the page
// shows (CH3 ran at 10), and the page's channel gets the rest of what the page shows for it; on
// one that gives every channel one sub-stream rate, the sub rate the operator picks goes to
// every channel.
TEST(StreamSaveEndToEnd, AValueTheDeviceGivesEveryChannelGoesToEveryChannelWhenTheOperatorPicksIt)
{
    const std::vector<FlaggedKind> cases = {{kDvr, kOneResolution}, {kRecorder, kOneResolution}, {kDvr, kOneSubRate}};
    std::vector<DeviceKind> kinds;
    std::vector<std::unique_ptr<devsim::CSimDevice>> sims;
    ASSERT_NO_FATAL_FAILURE(StartWithThirdChannelAt10(cases, kinds, sims));
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices(kinds, Raw(sims), channels));
        for (size_t i = 0; i < sims.size(); ++i) {
            const DeviceKind& k = kinds[i];
            SCOPED_TRACE(k.name + (" " + cases[i].attributes[0].first));
            devsim::CSimDevice& sim = *sims[i];
            QStringList expected = AllOnDevice(sim, k.channels);
            DeviceMonitorSpotImgQualityDlg* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[i][0], page));
            const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = page->Column(0);
            if (cases[i].attributes == kOneResolution) {
                ASSERT_EQ(QStringLiteral("25"), main.rate->currentText());
                ASSERT_NO_FATAL_FAILURE(Pick(main.resolution, 1)); // D1
                ASSERT_EQ(QStringLiteral("25"), main.rate->currentText());
                ASSERT_GE(main.bitrate->currentIndex(), 0);
                const QString bitrate = QString::number(main.bitrate->currentData().toInt());
                for (int c = 1; c <= k.channels; ++c) {
                    Change(expected, c, 0, "resolution", QStringLiteral("1"));
                    Change(expected, c, 0, "rate", QStringLiteral("25"));
                }
                Change(expected, 1, 0, "bitrate", bitrate);
            } else {
                ASSERT_NO_FATAL_FAILURE(Pick(page->Column(1).rate, 15));
                for (int c = 1; c <= k.channels; ++c)
                    Change(expected, c, 1, "rate", QStringLiteral("15"));
            }
            ASSERT_NO_FATAL_FAILURE(ApplyAndWait(page, sim));
            EXPECT_EQ(expected, AllOnDevice(sim, k.channels));
        }
    }
    for (auto& sim : sims)
        sim->Stop();
}

// Row to leave alone: a save the device refuses is said and changes nothing on it.
TEST(StreamSaveEndToEnd, ASaveTheDeviceRefusesChangesNothingOnIt)
{
    devsim::CSimDeviceConfig config = SimConfig(kDvr);
    config.errorAnswers[kDeviceSave] = 0x20000033;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start());
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        std::vector<std::vector<unsigned int>> channels;
        ASSERT_NO_FATAL_FAILURE(AddDevices({kDvr}, {&sim}, channels));
        const QStringList before = AllOnDevice(sim, kDvr.channels);

        DeviceMonitorSpotImgQualityDlg* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPage(window, channels[0][1], page));
        ASSERT_NO_FATAL_FAILURE(Pick(page->Column(0).rate, 5));
        ASSERT_NO_FATAL_FAILURE(CopyToAll(page));
        BoxAnswerer boxes("Vyre_MessageBox", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return boxes.Answered() > 0 && Answered(page); }));
        EXPECT_EQ(1u, sim.GetRequests(kDeviceSave).size());
        EXPECT_EQ(before, AllOnDevice(sim, kDvr.channels));
    }
    sim.Stop();
}

} // namespace stream_save_e2e
