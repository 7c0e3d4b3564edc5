/*
 * Drives the alarm preview settings and the per-device stream entries through the configuration
 * manager, as packs of records. Each pack is applied with Update, and the result is read back from
 * the item's document or through its iterator. Saved values are checked twice, once in the ini
 * file as Python reads it and once after Reload has built a fresh manager from that file. The
 * preview item notifies observers of each change, while the stream item sends no notice and offers
 * no document.
 */
#include "ConfigTestSupport.h"

#include "CCfgItem_CHStreamSet.h"

namespace {

using CONFIGPACK_STRUCT::OPERATOR_ADD;
using CONFIGPACK_STRUCT::OPERATOR_DELETE;
using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// The names stand in the same order as the fields of the records below, so {0, 1, 2, 9, 5} can be
// compared with the texts position by position.
std::vector<QString> PreviewValues(const QDomDocument& doc)
{
    std::vector<QString> values;
    for (const char* name : {"AutoPopPreview", "AutoFullScreen", "FullScreenMonitor",
                             "ImageDefaultCount", "DelayTime"})
        values.push_back(ElementValue(doc, name));
    return values;
}

std::vector<QString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<QString> values;
    for (const char* t : texts)
        values.push_back(QString::fromLatin1(t));
    return values;
}

using AlarmPreviewTest = ConfigTest;

TEST_F(AlarmPreviewTest, EachChangedElementIsStoredAndNotifiedBeforeTheNext)
{
    NoticeRecorder observer;
    std::vector<std::vector<QString>> seenDuringNotice;
    // Reads the document from inside the notice. This shows what an observer can see at that
    // moment, which a check after Update could not tell.
    observer.m_OnNotice = [&] { seenDuringNotice.push_back(PreviewValues(ItemDoc(257))); };
    Manager()->AddObserver(&observer);

    CConfigPack same;
    AddBlock<_tagAlarm_Preview_Param>(same, 0x20005, OPERATOR_MODIFY, {{1, 0, 0, 4, 5}});
    Manager()->Update(&same);
    EXPECT_TRUE(observer.m_Notices.empty()) << "equal to the constructor values";

    CConfigPack two;
    AddBlock<_tagAlarm_Preview_Param>(two, 0x20005, OPERATOR_ADD,
                                      {{0, 1, 2, 9, 5}, {1, 0, -1, 16, 8}});
    Manager()->Update(&two);
    // Two records in one block give two notices. The first must show 0, 1, 2, 9, 5: if both
    // records were stored before notifying, it would already show the values of the second.
    EXPECT_EQ(std::vector<QString>(2, QStringLiteral("Alarm_Preview_Param")), observer.InfoTypes());
    ASSERT_EQ(2u, seenDuringNotice.size());
    EXPECT_EQ(Texts({"0", "1", "2", "9", "5"}), seenDuringNotice[0]);
    EXPECT_EQ(Texts({"1", "0", "-1", "16", "8"}), seenDuringNotice[1]);

    // The document carries each value as a child text node.
    const QDomDocument doc = ItemDoc(257);
    // ElementValue accepts a node value as well as text, so the text form needs this check of its
    // own.
    EXPECT_EQ(QStringLiteral("16"),
              doc.elementsByTagName("ImageDefaultCount").item(0).toElement().text());
    // The callback writes to a local vector that is destroyed before the observer, so the observer
    // is removed while both still exist.
    Manager()->DeleteObserver(&observer);
}

TEST_F(AlarmPreviewTest, SettingsRoundTripThroughTheFile)
{
    CConfigPack pack;
    // Each of the five values differs from the constructor values 1, 0, 0, 4, 5, so a reload that
    // fell back to the defaults could not pass.
    AddBlock<_tagAlarm_Preview_Param>(pack, 0x20005, OPERATOR_MODIFY, {{0, 1, 2, 9, 30}});
    Manager()->Update(&pack);
    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("0"), ini.value("AlarmPreviewSet/AutoPopPreview"));
    EXPECT_EQ(QStringLiteral("1"), ini.value("AlarmPreviewSet/AutoFullScreen"));
    EXPECT_EQ(QStringLiteral("2"), ini.value("AlarmPreviewSet/FullScreenMonitor"));
    EXPECT_EQ(QStringLiteral("9"), ini.value("AlarmPreviewSet/ImageDefaultCount"));
    EXPECT_EQ(QStringLiteral("30"), ini.value("AlarmPreviewSet/DelayTime"));
    Reload();
    EXPECT_EQ(Texts({"0", "1", "2", "9", "30"}), PreviewValues(ItemDoc(257)));
}

class ChannelStreamTest : public ConfigTest
{
protected:
    void Apply(CONFIGPACK_STRUCT::OPERATOR_TYPE op,
               std::initializer_list<_tagDevice_Stream_Info> records)
    {
        CConfigPack pack;
        AddBlock<_tagDevice_Stream_Info>(pack, 0x2000A, op, records);
        Manager()->Update(&pack);
    }
    // The entries of the given devices, as the iterator hands them out.
    std::map<tuint32, tint32> Entries(std::initializer_list<tuint32> devices)
    {
        // One iterator per device, merged into a map, so the comparison does not depend on the
        // order in which the devices are asked for. A device without an entry adds nothing.
        std::map<tuint32, tint32> entries;
        for (tuint32 device : devices) {
            CCfgItem_CHStreamSet::CIterator it(device);
            while (it.HasNext())
                entries.insert(it.GetNext());
        }
        return entries;
    }
};

TEST_F(ChannelStreamTest, AddModifyAndDeleteByDevice)
{
    NoticeRecorder observer;
    Manager()->AddObserver(&observer);
    Apply(OPERATOR_ADD, {{5, 2}});
    Apply(OPERATOR_MODIFY, {{5, 0}});
    EXPECT_EQ((std::map<tuint32, tint32>{{5, 0}}), Entries({5}));
    // Adding device 5 again replaces its value, 0 becoming 3, instead of being refused or stored
    // twice.
    Apply(OPERATOR_ADD, {{5, 3}, {7, 2}});
    EXPECT_EQ((std::map<tuint32, tint32>{{5, 3}, {7, 2}}), Entries({5, 7}));

    CCfgItem_CHStreamSet::CIterator held(7);
    // Device 8 was never added, so this also checks that deleting an unknown device leaves the
    // others alone.
    Apply(OPERATOR_DELETE, {{7, 0}, {8, 0}});
    EXPECT_EQ((std::map<tuint32, tint32>{{5, 3}}), Entries({5, 7, 8}));
    ASSERT_TRUE(held.HasNext()) << "an iterator keeps its copy";
    EXPECT_EQ(std::make_pair(7u, 2), held.GetNext());
    EXPECT_FALSE(held.HasNext());
    EXPECT_TRUE(observer.m_Notices.empty()) << "the item sends no notice";

    QDomDocument doc;
    EXPECT_FALSE(ItemBase(263)->GetItemInfo(doc));
    Manager()->DeleteObserver(&observer);
}

TEST_F(ChannelStreamTest, EntriesRoundTripInDeviceOrder)
{
    Apply(OPERATOR_ADD, {{9, 3}, {4, 2}});
    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("2"), ini.value("CH_STREAM_INFO/ItemNumber"));
    // Two parallel arrays of 4-byte numbers, paired by position. The devices were added as 9, 4
    // but are written as 4, 9, and their states 2, 3 follow the same order.
    EXPECT_EQ(LE32Hex({4, 9}), ini.value("CH_STREAM_INFO/SubItemID"));
    EXPECT_EQ(LE32Hex({2, 3}), ini.value("CH_STREAM_INFO/SubItemState"));
    Reload();
    EXPECT_EQ((std::map<tuint32, tint32>{{4, 2}, {9, 3}}), Entries({4, 9}));

    // Emptied: the count says 0 and the leftover arrays are not read.
    Apply(OPERATOR_DELETE, {{4, 0}, {9, 0}});
    Manager()->SaveAllConfig();
    EXPECT_EQ(QStringLiteral("0"), ReadIniWithPython(IniPath()).value("CH_STREAM_INFO/ItemNumber"));
    Reload();
    EXPECT_TRUE(Entries({4, 9}).empty());
}

TEST_F(ChannelStreamTest, DamagedArraysGiveOnlyCompleteEntries)
{
    // The number of entries is bounded by the count and by the whole numbers in both arrays. With
    // a count of 1000000 and 8 bytes in each array, 2 entries result; with 8 and 5 bytes only the
    // first pair is complete.
    struct Case
    {
        const char* name;
        std::string ini;
        std::map<tuint32, tint32> expected;
    };
    const Case cases[] = {
        {"count larger than the arrays",
         "[CH_STREAM_INFO]\nItemNumber=1000000\nSubItemID=@ByteArray(\\x5\\0\\0\\0\\x6\\0\\0\\0)\n"
         "SubItemState=@ByteArray(\\x2\\0\\0\\0\\x3\\0\\0\\0)\n",
         {{5, 2}, {6, 3}}},
        {"arrays of different lengths",
         "[CH_STREAM_INFO]\nItemNumber=2\nSubItemID=@ByteArray(\\x5\\0\\0\\0\\x6\\0\\0\\0)\n"
         "SubItemState=@ByteArray(\\x2\\0\\0\\0\\x3)\n",
         {{5, 2}}},
        {"arrays missing", "[CH_STREAM_INFO]\nItemNumber=3\n", {}},
        {"duplicate device keeps the first",
         "[CH_STREAM_INFO]\nItemNumber=2\nSubItemID=@ByteArray(\\x5\\0\\0\\0\\x5\\0\\0\\0)\n"
         "SubItemState=@ByteArray(\\x2\\0\\0\\0\\x3\\0\\0\\0)\n",
         {{5, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        // A fresh manager for each case keeps the entries of the previous one out of the
        // comparison.
        Reload();
        EXPECT_EQ(c.expected, Entries({5, 6}));
    }
}

} // namespace
