// Channel name, image values, OSD stamps, the motion detection grid and the all-channel reader.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Tests the settings kept per channel: names, image values, name and time stamps, the motion grid
// and a reader that collects one value over all channels. The two helpers here flatten records
// into integer vectors, so that one comparison covers a whole record and a failure prints all its
// numbers. Writers are checked by reading the document again after Reparse. The main question
// throughout is what happens when a channel or one of its elements is absent; the stamp writers
// can then copy from the channel in m_nCurChannel, which must be set before they are called.
std::vector<int> StampFields(const _OSD_STAMP_INFO_& s)
{
    return {s.show ? 1 : 0, s.x_pos, s.y_pos, s.x_max, s.x_min, s.y_max, s.y_min};
}

// Order is default, maximum, current for brightness, contrast, saturation and hue, so the current
// values stand at positions 2, 5, 8 and 11.
std::vector<int> ImageFields(const _IMG_INFO_& i)
{
    return {i.brightness_default, i.brightness_max, i.brightness, i.contrast_default, i.contrast_max, i.contrast,
            i.saturation_default, i.saturation_max, i.saturation, i.hue_default, i.hue_max, i.hue};
}

} // namespace

TEST(ChannelFamiliesTest, ChannelNameRead)
{
    auto doc = LoadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    struct Case {
        int channel;
        int maxLen;
        QString name;
    };
    const Case cases[] = {
        {0, 20, QStringLiteral("CAM1")},
        {1, 20, QStringLiteral("Eingang S\u00fcd \u5317\u95e8")},
        {3, 20, kMarker},                  // channel without `name`
        {9, 0, QStringLiteral("untouched")}, // channel the reply lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        QString name = QStringLiteral("untouched");
        // The limit is 20 even for channel 3, which has no name element, but 0 for a channel that
        // does not exist; only the first of these cases overwrites the name.
        EXPECT_EQ(c.maxLen, doc->GetNameByChNum(c.channel, name));
        EXPECT_EQ(c.name, name);
    }
}

TEST(ChannelFamiliesTest, ChannelNameWrite)
{
    auto doc = LoadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    const QString renamed = QStringLiteral("Einfahrt Ost \u4e1c\u95e8");
    doc->SetNameByChNum(1, renamed);
    doc->SetNameByChNum(0, kMarker);             // a name read as missing is not written
    doc->SetNameByChNum(3, QStringLiteral("x")); // no `name` element: nothing created
    doc->SetNameByChNum(9, QStringLiteral("x"));
    // The name is stored as Base64, so the encoded form is searched for, not the plain text.
    EXPECT_TRUE(doc->GetXml().contains(CXmlParse::QStringToSBase64Coder(renamed)));

    auto fresh = Reparse(*doc);
    QString name;
    fresh->GetNameByChNum(1, name);
    EXPECT_EQ(renamed, name);
    fresh->GetNameByChNum(0, name);
    EXPECT_EQ(QStringLiteral("CAM1"), name);
    fresh->GetNameByChNum(3, name);
    EXPECT_EQ(kMarker, name);
    EXPECT_TRUE(Channel(*fresh, 9).isNull());
}

TEST(ChannelFamiliesTest, ImageValuesReadAndCurrentValuesWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryChlVideoParam.xml"));
    _IMG_INFO_ full;
    doc->GetImgInfoByChNum(0, full);
    EXPECT_EQ((std::vector<int>{128, 255, 140, 128, 255, 120, 128, 255, 100, 128, 255, 128}), ImageFields(full));
    _IMG_INFO_ partial;
    // A value other than 0 shows that a hue missing from the channel is reset, not left over from
    // the caller.
    partial.hue = 77;
    doc->GetImgInfoByChNum(2, partial);
    EXPECT_EQ((std::vector<int>{0, 100, 55, 50, 100, 60, 50, 100, 70, 0, 0, 0}), ImageFields(partial));
    _IMG_INFO_ untouched;
    // An absent channel, unlike an absent value, leaves the whole record as it was.
    untouched.brightness = 9;
    doc->GetImgInfoByChNum(5, untouched);
    EXPECT_EQ(9, untouched.brightness);

    // The arguments are brightness, contrast, saturation and hue. Channel 2 takes 1, 2 and 3,
    // while the 4 is dropped because it has no hue element.
    doc->SetImgCurInfoByChNum(2, 1, 2, 3, 4);
    doc->SetImgCurInfoByChNum(5, 1, 2, 3, 4);
    auto fresh = Reparse(*doc);
    _IMG_INFO_ written;
    fresh->GetImgInfoByChNum(2, written);
    EXPECT_EQ((std::vector<int>{0, 100, 1, 50, 100, 2, 50, 100, 3, 0, 0, 0}), ImageFields(written));
    EXPECT_TRUE(Channel(*fresh, 2).firstChildElement(QStringLiteral("hue")).isNull());
    EXPECT_TRUE(Channel(*fresh, 5).isNull());
}

TEST(ChannelFamiliesTest, StampsRead)
{
    auto doc = LoadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    _OSD_STAMP_INFO_ name;
    ASSERT_TRUE(doc->GetOSDStampInfoByChNum(0, name));
    EXPECT_EQ((std::vector<int>{1, 10, 20, 704, 0, 576, 0}), StampFields(name));
    _OSD_STAMP_INFO_ kept;
    kept.x_pos = 99;
    EXPECT_TRUE(doc->GetOSDStampInfoByChNum(1, kept)); // no `name_stamp`: true, record untouched
    EXPECT_EQ(99, kept.x_pos);
    EXPECT_FALSE(doc->GetOSDStampInfoByChNum(9, kept));

    _TIME_STAMP_INFO_ time;
    ASSERT_TRUE(doc->GetTimeStampInfoByChNum(0, time));
    EXPECT_EQ((std::vector<int>{0, 400, 540, 704, 0, 576, 0}), StampFields(time));
    EXPECT_EQ(QStringLiteral("3"), time.sel);
    // The list starts with the texts 400 and 540, equal to x_pos and y_pos, before the named
    // placements. All three entries with id 0 are expected, so an id alone does not identify an
    // entry.
    EXPECT_EQ((Options{{0, QStringLiteral("400")}, {0, QStringLiteral("540")}, {0, QStringLiteral("top_left")},
                       {3, QStringLiteral("bottom_right")}}),
              ToOptions(time.positions));
    _TIME_STAMP_INFO_ noSel;
    ASSERT_TRUE(doc->GetTimeStampInfoByChNum(1, noSel));
    // A time stamp without a selected placement still counts as read; the result is false only for
    // channel 3 below.
    EXPECT_EQ(kMarker, noSel.sel);
    EXPECT_FALSE(doc->GetTimeStampInfoByChNum(3, noSel));
}

TEST(ChannelFamiliesTest, StampsWrittenAndCopiedToChannelsTheReplyLacks)
{
    auto doc = LoadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    // Names the channel that serves as the template for the copies further down.
    doc->m_nCurChannel = 0;
    _OSD_STAMP_INFO_ name;
    doc->GetOSDStampInfoByChNum(0, name);
    _TIME_STAMP_INFO_ time;
    doc->GetTimeStampInfoByChNum(0, time);
    name.show = false;
    name.x_pos = 11;
    name.y_pos = 22;
    name.x_max = 1; // ranges are not written
    time.show = true;
    time.x_pos = 33;
    time.sel = QStringLiteral("0");
    // Channel 0 must be written before the copies are made, because they take over its edited
    // values, such as x 11 and y 22.
    doc->SetOSDStampInfoByChNum(0, name);
    doc->SetTimeStampInfoByChNum(0, time);

    // The operator copies other values to channel 5: it receives channel 0's stamps, and only
    // the time stamp then takes the record's values.
    _OSD_STAMP_INFO_ otherName = name;
    otherName.x_pos = 500;
    _TIME_STAMP_INFO_ otherTime = time;
    otherTime.x_pos = 600;
    otherTime.sel = kMarker; // a placement read as missing is not written
    // This call creates channel 5 from the template and ignores the record, so x becomes 11 and
    // not 500. The time stamp call after it finds the channel present and does write its 600.
    doc->SetOSDStampInfoByChNum(5, otherName);
    doc->SetTimeStampInfoByChNum(5, otherTime);
    // Channel 1 exists without `name_stamp`: it receives channel 0's.
    doc->SetOSDStampInfoByChNum(1, otherName);

    auto fresh = Reparse(*doc);
    // The created channel carries its own index, not the 0 of its template.
    EXPECT_EQ(QStringLiteral("5"), fresh->GetAttrValueByAttrName(Channel(*fresh, 5), QStringLiteral("index")));
    _OSD_STAMP_INFO_ readName;
    ASSERT_TRUE(fresh->GetOSDStampInfoByChNum(0, readName));
    EXPECT_EQ((std::vector<int>{0, 11, 22, 704, 0, 576, 0}), StampFields(readName));
    _OSD_STAMP_INFO_ copiedName;
    ASSERT_TRUE(fresh->GetOSDStampInfoByChNum(5, copiedName));
    EXPECT_EQ(StampFields(readName), StampFields(copiedName));
    _OSD_STAMP_INFO_ channel1Name;
    ASSERT_TRUE(fresh->GetOSDStampInfoByChNum(1, channel1Name));
    EXPECT_EQ(StampFields(readName), StampFields(channel1Name));

    _TIME_STAMP_INFO_ readTime;
    ASSERT_TRUE(fresh->GetTimeStampInfoByChNum(0, readTime));
    EXPECT_EQ((std::vector<int>{1, 33, 540, 704, 0, 576, 0}), StampFields(readTime));
    EXPECT_EQ(QStringLiteral("0"), readTime.sel);
    _TIME_STAMP_INFO_ copiedTime;
    ASSERT_TRUE(fresh->GetTimeStampInfoByChNum(5, copiedTime));
    // Position 600 comes from the record, and the ranges come from the copied stamp.
    EXPECT_EQ((std::vector<int>{1, 600, 540, 704, 0, 576, 0}), StampFields(copiedTime));
    // The 0 was copied from channel 0; the kMarker in the record did not overwrite it.
    EXPECT_EQ(QStringLiteral("0"), copiedTime.sel);
}

TEST(ChannelFamiliesTest, StampWriterWithoutTemplateChannelCopiesNothing)
{
    auto doc = LoadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    _OSD_STAMP_INFO_ name;
    doc->SetOSDStampInfoByChNum(6, name); // current channel still unset
    auto fresh = Reparse(*doc);
    // The channel element itself is created even when there is no template to fill it.
    ASSERT_FALSE(Channel(*fresh, 6).isNull());
    EXPECT_FALSE(Channel(*fresh, 6).hasChildNodes());

    // Without a channels element there is nowhere to add a channel, so even a set current channel
    // leads to no change.
    CXmlParse noChannels;
    ASSERT_TRUE(noChannels.LoadXml(QByteArray("<device_config_info/>")));
    noChannels.m_nCurChannel = 0;
    noChannels.SetOSDStampInfoByChNum(0, name);
    noChannels.SetTimeStampInfoByChNum(0, _TIME_STAMP_INFO_());
    EXPECT_FALSE(noChannels.GetXml().contains(QLatin1String("channel")));
}

TEST(ChannelFamiliesTest, MotionGridRead)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _MOTION_DETECTION_INFO_ grid;
    ASSERT_TRUE(doc->GetMotionDetectionInfoByChNum(0, grid));
    EXPECT_EQ(44, grid.width);
    EXPECT_EQ(18, grid.height);
    EXPECT_EQ(32, grid.bit_width);
    EXPECT_EQ(6, grid.sensitivity);
    EXPECT_EQ(1, grid.sensitivity_min);
    EXPECT_EQ(8, grid.sensitivity_max);
    ASSERT_EQ(36u, grid.area.size()); // 2 words per row of 44 cells
    // The area is a std::list, which has no index access, so it is copied for the cell lookups.
    const std::vector<quint32> words(grid.area.begin(), grid.area.end());
    // A row starts on a new word: (44 - 1) / 32 + 1 = 2 words, of which the second uses 12 bits.
    const int perRow = (grid.width - 1) / 32 + 1;
    // Column 0 is the lowest bit of a row's first word. Row 17, column 32 is bit 0 of word 17 * 2
    // + 1 = 35, the last one.
    auto cell = [&](int row, int column) { return (words[row * perRow + column / 32] >> (column % 32)) & 1u; };
    EXPECT_EQ(0xFFFFFFFFu, words[0]);
    EXPECT_EQ(1u, cell(0, 43));  // bit 11 of the second word
    EXPECT_EQ(1u, cell(1, 1));   // row 1 holds only column 1 in its first word
    EXPECT_EQ(0u, cell(1, 2));
    EXPECT_EQ(1u, cell(17, 32));
    EXPECT_EQ(0u, cell(17, 33));

    _MOTION_DETECTION_INFO_ noArea;
    // False tells only that the grid is missing; fields read before that are already filled in.
    EXPECT_FALSE(doc->GetMotionDetectionInfoByChNum(1, noArea)); // sensitivity read, no grid
    EXPECT_EQ(2, noArea.sensitivity);
    EXPECT_FALSE(doc->GetMotionDetectionInfoByChNum(7, noArea));

    CXmlParse odd;
    ASSERT_TRUE(odd.LoadXml(QByteArray(
        "<device_config_info><channels><channel index=\"0\"><motion_alarm><area_info>"
        "<item>4294967295</item><item>-1</item><item>abc</item><item>4294967296</item>"
        "</area_info></motion_alarm></channel></channels></device_config_info>")));
    _MOTION_DETECTION_INFO_ words2;
    ASSERT_TRUE(odd.GetMotionDetectionInfoByChNum(0, words2));
    // Text that does not fit an unsigned 32-bit number becomes 0 but keeps its place, since
    // dropping an item would shift all later cells.
    EXPECT_EQ((std::list<quint32>{0xFFFFFFFFu, 0, 0, 0}), words2.area);
}

TEST(ChannelFamiliesTest, MotionGridWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _MOTION_DETECTION_INFO_ grid;
    grid.sensitivity = 3;
    grid.width = 1; // attributes are not written
    // Four words replace the 36 of the fixture, so the writer takes the list as it is and does not
    // fit it to the grid size. The first and third word test the top bit.
    grid.area = {0xFFFFFFFFu, 0, 1u << 31, 42};
    doc->SetMotionDetectionInfoByChNum(0, grid);
    doc->SetMotionDetectionInfoByChNum(1, grid);  // no `area_info`: only the sensitivity
    doc->SetMotionDetectionInfoByChNum(7, grid);  // no channel: nothing created

    auto fresh = Reparse(*doc);
    _MOTION_DETECTION_INFO_ read;
    ASSERT_TRUE(fresh->GetMotionDetectionInfoByChNum(0, read));
    EXPECT_EQ(grid.area, read.area);
    EXPECT_EQ(3, read.sensitivity);
    EXPECT_EQ(44, read.width);
    _MOTION_DETECTION_INFO_ second;
    fresh->GetMotionDetectionInfoByChNum(1, second);
    EXPECT_EQ(3, second.sensitivity);
    EXPECT_TRUE(Channel(*fresh, 7).isNull());

    grid.area.clear();
    doc->SetMotionDetectionInfoByChNum(0, grid);
    _MOTION_DETECTION_INFO_ empty;
    // An area_info without items still counts as a grid, so the result is true with an empty list.
    EXPECT_TRUE(Reparse(*doc)->GetMotionDetectionInfoByChNum(0, empty));
    EXPECT_TRUE(empty.area.empty());
}

TEST(ChannelFamiliesTest, AllChannelStreamChoice)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    struct Case {
        int stream;
        const char* wanted;
        std::map<int, int> expected;
    };
    const Case cases[] = {
        {0, "resolution", {{0, 1}, {1, 3}}},
        {0, "rate", {{0, 25}, {1, 10}}},
        {1, "rate", {{0, 6}}},
        {0, "bitrate", {}},
        {4, "rate", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // A new map per case, so that values of an earlier case cannot hide a missing one.
        std::map<int, int> values;
        // The result is true even when nothing matches, as for bitrate or stream 4; the map then
        // stays empty. Channels without the wanted value have no entry, as channel 1 for stream 1.
        EXPECT_TRUE(doc->GetAllCHCurResSel(c.stream, QString::fromLatin1(c.wanted), values));
        EXPECT_EQ(c.expected, values);
    }
    std::map<int, int> values;
    // A reply of another kind gives false, which sets it apart from a reply without matches.
    EXPECT_FALSE(LoadFixture(QStringLiteral("sensors.xml"))->GetAllCHCurResSel(0, QStringLiteral("rate"), values));
}
