// The encoding streams page's rules on documents made for each case: how the lists are filled
// from a reply (translated names, bitrates with a custom value), the device's total-rate
// budget, one resolution for all channels, the copy to other channels, the IP camera table and
// what a save writes.
#include "../device/DevicePageRig.h"
#include "StreamValues.h"

#include "devicecfg/CStreamChoiceRules.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "device/AlarmOutItem.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QComboBox>
#include <QIntValidator>

#include <gtest/gtest.h>

using namespace device_test;
typedef CStreamChoiceRules Rules;
typedef DeviceMonitorSpotImgQualityDlg Page;

namespace {

// One resolution item: name, id, frame-rate maximum, bitrate texts (ids are their numbers).
QString Resolution(int id, const char* name, int maxRate, std::initializer_list<int> bitrates)
{
    QString item = QStringLiteral("<item id=\"%1\" name=\"%2\"><rate_list min=\"1\" max=\"%3\"/><bitrate_list>")
                       .arg(id).arg(QLatin1String(name)).arg(maxRate);
    for (int bitrate : bitrates)
        item += QStringLiteral("<item id=\"%1\">%1kbps</item>").arg(bitrate);
    return item + QStringLiteral("</bitrate_list></item>");
}

// One stream: its resolutions, the selected resolution, rate, bitrate type (0 cbr, 1 vbr),
// bitrate and quality.
struct StreamSpec {
    int index = 0;
    QString resolutions;
    int resolution = 0;
    int rate = 25;
    int mode = 0;
    int bitrate = 512;
    int quality = 3;
    QString qualities = QStringLiteral("<item id=\"1\">lowest</item><item id=\"3\">medium</item>"
                                       "<item id=\"5\">highest</item>");
    int streamType = 1; // 1 video, 2 video and audio
    bool audio = false;
};

QString Stream(const StreamSpec& s)
{
    return QStringLiteral("<stream index=\"%1\"><resolution sel=\"%2\">%3</resolution><rate>%4</rate>"
                          "<encode_mode sel=\"%5\"><item id=\"0\">cbr</item><item id=\"1\">vbr</item></encode_mode>"
                          "<stream_type sel=\"%9\"><item id=\"1\">video</item><item id=\"2\">video &amp; audio</item></stream_type>"
                          "<bitrate sel=\"%6\"/><quality sel=\"%7\">%8</quality><audio>%10</audio></stream>")
        .arg(s.index).arg(s.resolution).arg(s.resolutions).arg(s.rate).arg(s.mode).arg(s.bitrate).arg(s.quality)
        .arg(s.qualities).arg(s.streamType).arg(QLatin1String(s.audio ? "ON" : "OFF"));
}

QString Channel(int index, const QString& streams, bool custom = true, bool audio = false)
{
    return QStringLiteral("<channel index=\"%1\"%4><streams supportcopytoall=\"yes\" supportcustomdefbitrate=\"%2\">%3"
                          "</streams></channel>")
        .arg(index).arg(QLatin1String(custom ? "yes" : "no")).arg(streams)
        .arg(QLatin1String(audio ? " supportAudio=\"yes\"" : ""));
}

QString Document(const char* type, const QString& channels, const QString& channelsAttributes = QString())
{
    return QStringLiteral("<device_config_info dev_type=\"%1\"><channels%2>%3</channels></device_config_info>")
        .arg(QLatin1String(type)).arg(channelsAttributes).arg(channels);
}

const QString kCifToHd = Resolution(0, "CIF", 30, {512, 768, 1024}) + Resolution(1, "D1", 25, {1024, 2048}) +
                         Resolution(2, "1080P", 30, {2048, 4096});

// The page with a reply put in place of the device's.
class TestPage : public Page
{
public:
    TestPage() : Page(nullptr) { resize(1280, 800); }

    void Load(const QString& xml, int channel, int channels, bool ipc = false)
    {
        m_XmlParse.ReleaseDocument();
        ASSERT_TRUE(m_XmlParse.LoadXml(xml));
        m_XmlParse.m_nCurChannel = channel;
        m_dwChannelIndex = static_cast<unsigned int>(channel);
        m_dwChannelCount = static_cast<unsigned int>(channels);
        m_nDeviceType = m_XmlParse.GetDeviceType();
        m_bIpcMode = ipc;
        m_Baseline.Reset(m_XmlParse);
        InitialParamer();
    }
    bool Write(int channel) { return GetConfigParamer(channel); }
    // The page's edits put into a document read again before a save.
    bool PutInto(XML_DEVICE_INFO::CXmlParse& fresh)
    {
        QString refusal;
        return ApplyEdits(fresh, refusal);
    }
    bool WriteTable() { return SaveConfigInfo(); }
    void CopyTo(const std::vector<std::pair<int, bool>>& choice)
    {
        slot_copyTo();
        DEVICE::ALARM_OUT_LIST entries;
        for (const auto& entry : choice) {
            DEVICE::_ALARM_OUT_ITEM_ item;
            item.id = entry.first;
            item.selected = entry.second;
            item.name = QString::number(entry.first);
            entries.append(item);
        }
        ChannelChooser()->AddAlarmOut(entries);
        ChannelChooser()->hide();
        slot_getAlarmOut();
    }
    // The values of a stream in the document: resolution sel, rate, bitrate sel.
    std::vector<int> Stored(int channel, int stream)
    {
        std::map<int, XML_DEVICE_INFO::_STREAM_INFO_> streams;
        m_XmlParse.GetStreamInfoByChNum(channel, streams);
        if (!streams.count(stream))
            return {};
        const auto& s = streams[stream];
        return {s.resolution_sel, s.rate, s.bitrate_sel};
    }
    // Every value of each stream of a channel in the document, a line per stream.
    QStringList Values(int channel) const { return StreamValues(m_XmlParse, channel); }
};

QStringList Texts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

class StreamRulesTest : public ::testing::Test
{
protected:
    CPageRig m_Rig{false};
};

} // namespace

TEST_F(StreamRulesTest, NamedListsSelectTheItemBeforeAnUntranslatedSelection)
{
    const XML_DEVICE_INFO::ID_VALUE_LIST items =
        IdValues({{7, "odd"}, {1, "lowest"}, {2, "very low"}, {3, "medium"}, {5, "highest"}});
    const struct {
        int sel;
        int index;
    } cases[] = {{1, 0}, {3, 1}, {5, 2}, {2, 0}, {7, -1}, {9, -1}};
    QComboBox list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sel);
        Rules::FillNamed(&list, items, Rules::QUALITIES, c.sel);
        EXPECT_EQ((QStringList{Text("IDCS_DEVC_LOWEST"), Text("IDCS_DEVC_MEDIUM"), Text("IDCS_DEVC_HIGHEST")}),
                  Texts(&list));
        EXPECT_EQ(c.index, list.currentIndex());
    }
}

TEST_F(StreamRulesTest, RangesBudgetsAndClamps)
{
    int min = 0, max = 0;
    EXPECT_TRUE(Rules::BitrateRange(IdValues({{512, "512kbps"}, {1024, "1024kbps"}, {2048, "2048kbps"}}), min, max));
    EXPECT_EQ(std::make_pair(512, 2048), std::make_pair(min, max));
    // The device's order, not sorted; a text that is no number counts 0.
    EXPECT_TRUE(Rules::BitrateRange(IdValues({{1, "4096kbps"}, {2, "fast"}}), min, max));
    EXPECT_EQ(std::make_pair(4096, 0), std::make_pair(min, max));
    min = max = 7;
    EXPECT_FALSE(Rules::BitrateRange(IdValues({}), min, max));
    EXPECT_EQ(std::make_pair(7, 7), std::make_pair(min, max));

    const struct {
        int value, min, max, clamped;
    } clamps[] = {{5000, 512, 4096, 4096}, {3000, 512, 4096, 3000}, {100, 512, 4096, 512}, {0, 0, 0, 0}};
    for (const auto& c : clamps)
        EXPECT_EQ(c.clamped, Rules::ClampBitrate(c.value, c.min, c.max)) << c.value;

    const struct {
        int remaining;
        const char* resolution;
        bool lowered;
        int index;
    } budgets[] = {{180, "1080P", true, 6}, {180, "720P", true, 17}, {180, "D1", true, 44},
                   {180, "HD1", true, 89}, {180, "CIF", true, 179}, {180, "960H", false, 0},
                   {10, "1080P", true, -1}, {-40, "D1", true, -11}};
    for (const auto& c : budgets) {
        SCOPED_TRACE(c.resolution);
        int index = 0;
        EXPECT_EQ(c.lowered, Rules::BudgetRateIndex(c.remaining, QLatin1String(c.resolution), index));
        EXPECT_EQ(c.index, index);
    }
    // Indexes are brought into the list: never before the first rate or past the last.
    EXPECT_EQ(0, Rules::ClampIndex(-11, 25));
    EXPECT_EQ(24, Rules::ClampIndex(179, 25));
    EXPECT_EQ(-1, Rules::ClampIndex(3, 0));

    bool overrun = true;
    EXPECT_EQ(25, Rules::CopyRate(25, Rules::CopyWeight(QStringLiteral("D1")), 3, 700, overrun));
    EXPECT_FALSE(overrun);
    EXPECT_EQ(15, Rules::CopyRate(25, Rules::CopyWeight(QStringLiteral("1080P")), 4, 500, overrun));
    EXPECT_TRUE(overrun);
    EXPECT_EQ(1, Rules::CopyWeight(QStringLiteral("2K")));
}

TEST_F(StreamRulesTest, BitrateListsOfferTheCustomValueWithinTheResolutionsRange)
{
    const QString sizes = Resolution(0, "D1", 25, {512, 1024, 2048});
    const struct {
        const char* name;
        bool custom;
        int bitrate;
        QStringList texts;
        int current;
        bool editShown;
        QString editText;
    } cases[] = {
        {"unlisted, no custom", false, 3000, {"512kbps", "1024kbps", "2048kbps"}, 2, false, ""},
        {"unlisted, custom offered", true, 3000, {"512kbps", "1024kbps", "2048kbps", Text("IDCS_DEVC_CUSTOM")}, 3, true, "3000"},
        {"listed bitrate", true, 1024, {"512kbps", "1024kbps", "2048kbps", Text("IDCS_DEVC_CUSTOM")}, 1, false, ""},
    };
    TestPage page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamSpec main;
        main.resolutions = sizes;
        main.bitrate = c.bitrate;
        StreamSpec sub = main;
        sub.index = 1;
        page.Load(Document("dvr", Channel(0, Stream(main) + Stream(sub), c.custom)), 0, 1);
        for (int stream : {0, 1}) {
            const Page::StreamColumn& column = page.Column(stream);
            EXPECT_EQ(c.texts, Texts(column.bitrate));
            EXPECT_EQ(c.current, column.bitrate->currentIndex());
            EXPECT_EQ(c.editShown, column.custom->isVisibleTo(page.Content()));
            if (c.editShown) {
                EXPECT_EQ(c.editText, column.custom->text());
            }
        }
    }
    // Choosing custom shows the edit at the range's start.
    const Page::StreamColumn& main = page.Column(0);
    main.bitrate->setCurrentIndex(0);
    EXPECT_FALSE(main.custom->isVisibleTo(page.Content()));
    main.bitrate->setCurrentIndex(main.bitrate->count() - 1);
    EXPECT_TRUE(main.custom->isVisibleTo(page.Content()));
    EXPECT_EQ(QStringLiteral("512"), main.custom->text());
    const QIntValidator* range = main.custom->findChild<QIntValidator*>();
    ASSERT_TRUE(range);
    EXPECT_EQ(std::make_pair(512, 2048), std::make_pair(range->bottom(), range->top()));
}

TEST_F(StreamRulesTest, ACustomBitrateIsClampedAndAnEmptyOneRefusedBeforeAnythingIsWritten)
{
    StreamSpec main;
    main.resolutions = Resolution(0, "D1", 25, {512, 1024, 2048});
    main.bitrate = 1024;
    TestPage page;
    const struct {
        const char* text;
        bool written;
        int saved;
    } cases[] = {{"9000", true, 2048}, {"100", true, 512}, {"1500", true, 1500}, {"  ", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        page.Load(Document("dvr", Channel(0, Stream(main))), 0, 1);
        const Page::StreamColumn& column = page.Column(0);
        column.bitrate->setCurrentIndex(column.bitrate->count() - 1);
        column.custom->setText(QLatin1String(c.text));
        CBoxesSince boxes(m_Rig.Boxes());
        EXPECT_EQ(c.written, page.Write(0));
        EXPECT_EQ(c.written ? c.saved : 1024, page.Stored(0, 0).at(2));
        EXPECT_EQ(c.written ? QStringList() : QStringList{Text("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL")}, boxes.texts());
    }
}

TEST_F(StreamRulesTest, AFrameRateOverTheTotalBudgetIsLoweredWithAMessage)
{
    // Three other channels at D1 and 25 frames use 3 x 100 of 480; 1080P at 25 would cost 200.
    StreamSpec own;
    own.resolutions = kCifToHd;
    own.resolution = 2;
    StreamSpec other;
    other.resolutions = kCifToHd;
    other.resolution = 1;
    const QString channels = Channel(0, Stream(own)) + Channel(1, Stream(other)) + Channel(2, Stream(other)) +
                             Channel(3, Stream(other));
    TestPage page;
    CBoxesSince boxes(m_Rig.Boxes());
    page.Load(Document("dvr", channels, QStringLiteral(" total_rate_main=\"480\"")), 0, 4);
    const Page::StreamColumn& main = page.Column(0);
    EXPECT_EQ(QStringLiteral("1080P"), main.resolution->currentText());
    EXPECT_EQ(6, main.rate->currentIndex());
    EXPECT_EQ(7, main.rate->currentData().toInt());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), boxes.texts().last());

    // Within the budget nothing is said; a budget below one frame keeps the lowest rate.
    const int said = boxes.boxes();
    main.rate->setCurrentIndex(2);
    EXPECT_EQ(said, boxes.boxes());
    page.Load(Document("dvr", channels, QStringLiteral(" total_rate_main=\"310\"")), 0, 4);
    EXPECT_EQ(0, main.rate->currentIndex());
}

TEST_F(StreamRulesTest, OneResolutionForAllChannelsIsWrittenIntoEveryChannelPresent)
{
    StreamSpec stream;
    stream.resolutions = kCifToHd;
    stream.resolution = 0;
    stream.rate = 20;
    // The document lists the channels out of order.
    const QString channels = Channel(1, Stream(stream)) + Channel(2, Stream(stream)) + Channel(0, Stream(stream));
    TestPage page;
    page.Load(Document("dvr", channels, QStringLiteral(" one_size_allch=\"yes\"")), 0, 3);
    page.Column(0).resolution->setCurrentIndex(1);
    for (int channel : {1, 2, 0}) {
        SCOPED_TRACE(channel);
        const std::vector<int> stored = page.Stored(channel, 0);
        ASSERT_EQ(3u, stored.size());
        EXPECT_EQ(1, stored[0]);
        EXPECT_EQ(20, stored[1]);
    }
}

// Fixed: a main resolution other than the list's first ran its change while the page filled
// the lists, before the frame-rate list was, which wrote that resolution and rate 0 into the
// main stream of every channel of a device with one main resolution for all; the sub-stream
// rate filled went into every channel of one with one sub rate for all (channel 2 runs its sub
// stream at 10, the page's channel at 15). A load writes nothing; a write of the page's channel
// then changes nothing the page shows as loaded.
TEST_F(StreamRulesTest, ALoadWritesNothingIntoTheDocument)
{
    StreamSpec main;
    main.resolutions = kCifToHd;
    main.resolution = 1;
    main.rate = 20;
    main.bitrate = 1024;
    StreamSpec sub = main;
    sub.index = 1;
    sub.resolution = 2;
    sub.rate = 15;
    sub.bitrate = 2048;
    StreamSpec slower = sub;
    slower.rate = 10;
    const QString channels = Channel(0, Stream(main) + Stream(sub)) + Channel(1, Stream(main) + Stream(sub)) +
                             Channel(2, Stream(main) + Stream(slower));
    for (const char* attributes : {" one_size_allch=\"yes\"", " one_rate_allch_sub=\"yes\""}) {
        SCOPED_TRACE(attributes);
        const QString xml = Document("dvr", channels, QLatin1String(attributes));
        XML_DEVICE_INFO::CXmlParse loaded;
        ASSERT_TRUE(loaded.LoadXml(xml));
        TestPage page;
        page.Load(xml, 0, 3);
        ASSERT_EQ(1, page.Column(0).resolution->currentIndex());
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(StreamValues(loaded, channel), page.Values(channel)) << "channel " << channel << " at the load";
        ASSERT_TRUE(page.Write(0));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(StreamValues(loaded, channel), page.Values(channel)) << "channel " << channel << " at the write";
    }
}

TEST_F(StreamRulesTest, ASingleStreamHidesTheSubColumnAndOnlyTheMainStreamIsWritten)
{
    StreamSpec main;
    main.resolutions = kCifToHd;
    main.resolution = 1;
    TestPage page;
    page.Load(Document("dvr", Channel(0, Stream(main))), 0, 1);
    EXPECT_EQ(Page::LAYOUT_DVR, page.GetLayout());
    EXPECT_FALSE(page.Column(1).resolution->isVisibleTo(page.Content()));
    EXPECT_FALSE(page.Column(1).title->isVisibleTo(page.Content()));
    EXPECT_TRUE(page.Column(0).streamType->isVisibleTo(page.Content()));
    page.Column(0).resolution->setCurrentIndex(0);
    page.Column(0).rate->setCurrentIndex(9);
    ASSERT_TRUE(page.Write(0));
    EXPECT_EQ((std::vector<int>{0, 10, 1024}), page.Stored(0, 0));
}

TEST_F(StreamRulesTest, TheCopyKeepsTheBudgetAndTheChannelsLimitAndSkipsUndescribedChannels)
{
    StreamSpec own;
    own.resolutions = kCifToHd;
    own.resolution = 1;
    own.rate = 25;
    StreamSpec limited = own;
    limited.resolutions = Resolution(0, "CIF", 30, {512}) + Resolution(1, "D1", 20, {1024}) +
                          Resolution(2, "1080P", 30, {2048});
    limited.rate = 20;
    // Channel 3 uses 100 and stays unchecked; channel 2 allows D1 at 20 frames only.
    const QString channels =
        Channel(0, Stream(own)) + Channel(1, Stream(own)) + Channel(2, Stream(limited)) + Channel(3, Stream(own));
    TestPage page;
    CBoxesSince boxes(m_Rig.Boxes());
    page.Load(Document("dvr", channels, QStringLiteral(" total_rate_main=\"800\"")), 0, 4);
    page.Column(0).resolution->setCurrentIndex(1);
    page.Column(0).rate->setCurrentIndex(24);
    const int said = boxes.boxes();
    page.CopyTo({{1, true}, {2, true}, {3, false}});
    EXPECT_EQ(said, boxes.boxes());
    EXPECT_EQ(20, page.Column(0).rate->currentData().toInt());
    for (int channel : {0, 1, 2})
        EXPECT_EQ(20, page.Stored(channel, 0).at(1)) << channel;
    EXPECT_EQ(25, page.Stored(3, 0).at(1));

    // A channel the document lacks (5 of 6) is neither budgeted nor created.
    page.Load(Document("dvr", channels, QStringLiteral(" total_rate_main=\"800\"")), 0, 6);
    page.CopyTo({{1, true}, {2, false}, {3, false}, {5, true}});
    EXPECT_GE(page.Column(0).rate->currentIndex(), 0);
    EXPECT_TRUE(page.Stored(5, 0).empty());
    EXPECT_EQ(page.Column(0).rate->currentData().toInt(), page.Stored(1, 0).at(1));
}

TEST_F(StreamRulesTest, TheIpcTableHasARowPerStreamAndChecksCustomBitrates)
{
    StreamSpec streams[3];
    for (int s = 0; s < 3; ++s) {
        streams[s].index = s;
        streams[s].resolutions = Resolution(0, "D1", 25, {512, 2048, 4096}) + Resolution(1, "CIF", 30, {256, 512});
        streams[s].mode = 1; // variable
        streams[s].qualities = QStringLiteral("<item id=\"1\">lowest</item><item id=\"2\">medium</item>"
                                              "<item id=\"4\">highest</item><item id=\"6\">odd</item>");
        streams[s].quality = 2;
    }
    TestPage page;
    page.Load(Document("ipc", Channel(0, Stream(streams[0]) + Stream(streams[1]) + Stream(streams[2]))), 0, 1, true);
    ASSERT_EQ(Page::LAYOUT_IPC, page.GetLayout());
    ASSERT_EQ(3, page.IpcRowCount());
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const Page::IpcRow& row = page.GetIpcRow(r);
        EXPECT_EQ(QString::number(r + 1), row.number->text());
        EXPECT_EQ(100 + 35 * r, row.resolution->y());
        EXPECT_EQ(3, row.quality->count());
        EXPECT_EQ(Text("IDCS_DEVC_MEDIUM"), row.quality->currentText());
    }
    EXPECT_EQ(315, page.ApplyButton()->y());
    EXPECT_FALSE(page.Column(0).resolution->isVisibleTo(page.Content()));

    // Variable to constant: the bitrates of the resolution and custom, the first current.
    const Page::IpcRow& row = page.GetIpcRow(0);
    row.bitType->setCurrentIndex(row.bitType->findData(0));
    EXPECT_EQ((QStringList{"512kbps", "2048kbps", "4096kbps", Text("IDCS_DEVC_CUSTOM")}), Texts(row.quality));
    EXPECT_EQ(0, row.quality->currentIndex());
    row.quality->setCurrentIndex(3);
    EXPECT_TRUE(row.custom->isVisibleTo(page.Content()));

    const struct {
        const char* text;
        bool written;
        int saved;
        bool editKept;
    } cases[] = {{"5000", true, 4096, false}, {"3000", true, 3000, true}, {"   ", false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        row.quality->setCurrentIndex(3);
        row.custom->setText(QLatin1String(c.text));
        CBoxesSince boxes(m_Rig.Boxes());
        EXPECT_EQ(c.written, page.WriteTable());
        EXPECT_EQ(c.editKept, row.custom->isVisibleTo(page.Content()));
        if (c.written) {
            EXPECT_EQ(c.saved, page.Stored(0, 0).at(2));
            EXPECT_TRUE(boxes.texts().isEmpty());
        } else {
            EXPECT_EQ(QStringList{Text("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL")}, boxes.texts());
        }
    }

    // A camera with fewer quality levels shows only its own.
    for (StreamSpec& s : streams)
        s.qualities = QStringLiteral("<item id=\"1\">low</item><item id=\"2\">high</item>");
    page.Load(Document("ipc", Channel(0, Stream(streams[0]))), 0, 1, true);
    ASSERT_EQ(1, page.IpcRowCount());
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_LOW")}, Texts(page.GetIpcRow(0).quality));
}

TEST_F(StreamRulesTest, AListWithoutACurrentEntryKeepsTheLoadedValue)
{
    // D1 offers 1 to 25 frames; the device reports 60, so the frame-rate list has no entry.
    StreamSpec main;
    main.resolutions = kCifToHd;
    main.resolution = 1;
    main.rate = 60;
    TestPage page;
    page.Load(Document("dvr", Channel(0, Stream(main))), 0, 1);
    EXPECT_EQ(-1, page.Column(0).rate->currentIndex());
    ASSERT_TRUE(page.Write(0));
    EXPECT_EQ((std::vector<int>{1, 60, 1024}), page.Stored(0, 0));
}

// Each layout writes what the operator sees and changes; every value it does not show (the
// audio of the DVR layout, the bitrate type, quality and stream type of the recorder layout,
// the stream type, audio and the unused one of quality and bitrate of the camera table) goes
// back as the device gave it.
TEST_F(StreamRulesTest, ASaveWritesBackWhatTheLayoutDoesNotShowAsTheDeviceGaveIt)
{
    StreamSpec streams[3];
    for (int s = 0; s < 3; ++s) {
        streams[s].index = s;
        streams[s].resolutions = kCifToHd;
        streams[s].resolution = 1;
        streams[s].bitrate = 2048;
        streams[s].quality = s == 1 ? 1 : 5;
        streams[s].streamType = 2;
        streams[s].audio = true;
    }
    streams[1].mode = 1; // variable: the camera table's bitrate is the one left out
    const QString three = Stream(streams[0]) + Stream(streams[1]) + Stream(streams[2]);
    const struct {
        const char* name;
        const char* type;
        bool ipc;
        int streams;
    } cases[] = {{"DVR", "dvr", false, 2}, {"recorder", "nvr", false, 3}, {"IP camera", "ipc", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString own = c.streams == 3 ? three : Stream(streams[0]) + Stream(streams[1]);
        TestPage page;
        page.Load(Document(c.type, Channel(0, own)), 0, 1, c.ipc);
        QStringList expected = page.Values(0);
        ASSERT_EQ(c.streams, expected.size());
        QComboBox* rate = c.ipc ? page.GetIpcRow(0).rate : page.Column(0).rate;
        rate->setCurrentIndex(rate->findData(12));
        ASSERT_TRUE(c.ipc ? page.WriteTable() : page.Write(0));
        expected[0].replace(QStringLiteral(" rate 25 "), QStringLiteral(" rate 12 "));
        EXPECT_EQ(expected, page.Values(0));
    }
}

// Rows to leave alone: the recorder layout's audio as the operator sets it, and a copy, which
// gives other channels what the page shows while each keeps its own values of what it does not.
TEST_F(StreamRulesTest, TheShownAudioAndACopysShownValuesAreWrittenAsChosen)
{
    StreamSpec page0[2], other[2];
    for (int s = 0; s < 2; ++s) {
        page0[s].index = other[s].index = s;
        page0[s].resolutions = other[s].resolutions = kCifToHd;
        page0[s].audio = s == 0;
        other[s].audio = true;
        other[s].resolution = 2;
        other[s].rate = 8;
        other[s].bitrate = 4096;
        other[s].mode = 1;
        other[s].quality = 1;
        other[s].streamType = 2;
    }
    const QString channels = Channel(0, Stream(page0[0]) + Stream(page0[1]), true, true) +
                             Channel(1, Stream(other[0]) + Stream(other[1]), true, true);
    TestPage page;
    page.Load(Document("nvr", channels), 0, 2);
    ASSERT_EQ(Page::LAYOUT_NVR, page.GetLayout());
    const Page::StreamColumn& main = page.Column(0);
    ASSERT_TRUE(main.audio->isEnabled());
    main.audio->setCurrentIndex(main.audio->findData(0));
    main.resolution->setCurrentIndex(main.resolution->findData(1));
    main.rate->setCurrentIndex(main.rate->findData(20));
    main.bitrate->setCurrentIndex(main.bitrate->findData(2048));
    page.CopyTo({{1, true}});
    EXPECT_EQ((QStringList{"stream 0: resolution 1 rate 20 mode 0 bitrate 2048 quality 3 type 1 audio OFF",
                           "stream 1: resolution 0 rate 25 mode 0 bitrate 512 quality 3 type 1 audio OFF"}),
              page.Values(0));
    EXPECT_EQ((QStringList{"stream 0: resolution 1 rate 20 mode 1 bitrate 2048 quality 1 type 2 audio OFF",
                           "stream 1: resolution 0 rate 25 mode 1 bitrate 512 quality 1 type 2 audio ON"}),
              page.Values(1));
}

// A save makes the page's writes again in the device's fresh document: the page's channel and a
// channel copied to get what the page set, and keep what it does not set as the fresh document
// has it (another client changed the copied channel's sub audio and stream types, and the page
// channel's audio, after the page's read); a channel the page did not write stays as it is there.
TEST_F(StreamRulesTest, TheWritesMadeAgainInAFreshReadKeepWhatTheyDoNotSetAsTheDeviceHasIt)
{
    StreamSpec streams[2];
    for (int s = 0; s < 2; ++s) {
        streams[s].index = s;
        streams[s].resolutions = kCifToHd;
    }
    const QString two = Stream(streams[0]) + Stream(streams[1]);
    TestPage page;
    page.Load(Document("dvr", Channel(0, two) + Channel(1, two) + Channel(2, two)), 0, 3);
    page.Column(0).rate->setCurrentIndex(page.Column(0).rate->findData(10));
    page.CopyTo({{1, true}, {2, false}});

    StreamSpec changed[2] = {streams[0], streams[1]};
    changed[1].audio = true;
    changed[0].streamType = changed[1].streamType = 2;
    StreamSpec loud[2] = {streams[0], streams[1]};
    loud[0].audio = true;
    StreamSpec later = streams[0];
    later.rate = 5;
    XML_DEVICE_INFO::CXmlParse fresh;
    ASSERT_TRUE(fresh.LoadXml(Document("dvr", Channel(0, Stream(loud[0]) + Stream(loud[1])) +
                                                  Channel(1, Stream(changed[0]) + Stream(changed[1])) +
                                                  Channel(2, Stream(later) + Stream(streams[1])))));
    fresh.m_nCurChannel = 0;
    ASSERT_TRUE(page.PutInto(fresh));
    EXPECT_EQ((QStringList{"stream 0: resolution 0 rate 10 mode 0 bitrate 512 quality 3 type 1 audio ON",
                           "stream 1: resolution 0 rate 25 mode 0 bitrate 512 quality 3 type 1 audio OFF"}),
              StreamValues(fresh, 0));
    EXPECT_EQ((QStringList{"stream 0: resolution 0 rate 10 mode 0 bitrate 512 quality 3 type 1 audio OFF",
                           "stream 1: resolution 0 rate 25 mode 0 bitrate 512 quality 3 type 1 audio ON"}),
              StreamValues(fresh, 1));
    EXPECT_EQ((QStringList{"stream 0: resolution 0 rate 5 mode 0 bitrate 512 quality 3 type 1 audio OFF",
                           "stream 1: resolution 0 rate 25 mode 0 bitrate 512 quality 3 type 1 audio OFF"}),
              StreamValues(fresh, 2));
}
