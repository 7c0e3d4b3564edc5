/*
 * Drives the items with ids 262 and 264 to 266 through the real manager and compares what they
 * hold with what they were given. Values enter as ini text that is then loaded, or as records in a
 * pack handed to Update. They are checked in the item's document, in the struct that xmlExplain
 * fills from it, or in the ini file after a save. Blocks 0x20001, 0x20002 and 0x20003 reach items
 * 264, 265 and 266 in that order.
 */
#include "ConfigTestSupport.h"

#include "CCfgItem_BasicSetting.h"
#include "CCfgItem_PathSet.h"
#include "CCfgItem_SnapFrameCount.h"
#include "CCfgItem_VideoParam.h"

#include <QDir>

#include <cstring>

namespace {

using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// Builds a record whose folders are terminated whatever their length: the struct is zeroed first
// and at most size minus one bytes are copied, so the last byte of each field stays zero. A longer
// argument is cut without notice, so a test that needs an unterminated field has to overwrite it
// afterwards.
_tagPath_Info Paths(const char* backup, const char* record, const char* capture)
{
    _tagPath_Info info;
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.szBackupPath, backup, sizeof(info.szBackupPath) - 1);
    std::strncpy(info.szRecordPath, record, sizeof(info.szRecordPath) - 1);
    std::strncpy(info.szCapturePath, capture, sizeof(info.szCapturePath) - 1);
    return info;
}

using DisplayPathItemsTest = ConfigTest;

TEST_F(DisplayPathItemsTest, FoldersComeFromTheFileOrTheHomeDefaults)
{
    const QString home = QDir::homePath();
    const std::string longFolder = "/" + std::string(300, 'd');
    struct Case
    {
        const char* name;
        std::string ini;
        QString backup, record, capture;
    };
    // Each folder falls back on its own, so the last case may name just the record folder and
    // still expect three defaults. An accepted folder is kept letter for letter: "/data/rec" gains
    // no closing slash, although the defaults end in one.
    const Case cases[] = {
        {"no group", "", home + "/", home + "/Movies/", home + "/Pictures/"},
        {"absolute folders are kept",
         "[PATH_CONFIG]\nbakcup_Path=/data/backup/\nrecord_Path=/data/rec\ncapture_Path=/data/"
         "\xE5\x9B\xBE/\n",
         "/data/backup/", "/data/rec", QString::fromUtf8("/data/图/")},
        {"relative or empty folders give the default",
         "[PATH_CONFIG]\nbakcup_Path=\nrecord_Path=rec\ncapture_Path=shots\n", home + "/",
         home + "/Movies/", home + "/Pictures/"},
        {"a folder too long for its field gives the default",
         "[PATH_CONFIG]\nrecord_Path=" + longFolder + "\n", home + "/", home + "/Movies/",
         home + "/Pictures/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        // The item takes new file text when it loads, so each case has to load again after writing
        // its ini.
        Reload();
        const QDomDocument doc = ItemDoc(266);
        EXPECT_EQ(c.backup, ElementValue(doc, "Backup_Path"));
        EXPECT_EQ(c.record, ElementValue(doc, "Record_Path"));
        EXPECT_EQ(c.capture, ElementValue(doc, "Capture_Path"));
    }
}

TEST_F(DisplayPathItemsTest, ChangedRecordsNotifyOnceEachAndEqualOnesNotAtAll)
{
    NoticeRecorder observer;
    Manager()->AddObserver(&observer);
    CConfigPack pack;
    // The fresh count is 5, so the first record changes nothing, the second changes it to 7 and
    // the third equals what is then stored. Three records therefore give one notice.
    AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, OPERATOR_MODIFY, {{5}, {7}, {7}});
    AddBlock<_tagVideo_Display_Param>(pack, 0x20002, OPERATOR_MODIFY, {{3, 1}, {4, 1}});
    _tagPath_Info unterminated = Paths("/b/", "/r/", "/c/");
    std::memset(unterminated.szCapturePath, 'z', sizeof(unterminated.szCapturePath));
    // Nothing has been loaded here, so the folders are still empty and the first record equals
    // them. The second differs and gives the single Path_Info notice.
    AddBlock<_tagPath_Info>(pack, 0x20003, OPERATOR_MODIFY, {Paths("", "", ""), unterminated});
    Manager()->Update(&pack);

    EXPECT_EQ((std::vector<QString>{"Snap_Frame_Count", "Video_Display_Param", "Path_Info"}),
              observer.InfoTypes());
    EXPECT_EQ(QStringLiteral("7"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
    EXPECT_EQ(QStringLiteral("4"), ElementValue(ItemDoc(265), "Video_Display_Proportion"));
    const QDomDocument paths = ItemDoc(266);
    EXPECT_EQ(QStringLiteral("/r/"), ElementValue(paths, "Record_Path"));
    // The field has 256 bytes, all overwritten with 'z'. The last one must give way to the
    // terminator, which leaves 255 letters.
    EXPECT_EQ(QString(255, QLatin1Char('z')), ElementValue(paths, "Capture_Path"))
        << "an unterminated folder is stored terminated";
    Manager()->DeleteObserver(&observer);
}

TEST_F(DisplayPathItemsTest, DocumentsReadBackThroughXmlExplain)
{
    CConfigPack pack;
    AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, OPERATOR_MODIFY, {{9}});
    AddBlock<_tagVideo_Display_Param>(pack, 0x20002, OPERATOR_MODIFY, {{4, 3}});
    AddBlock<_tagPath_Info>(pack, 0x20003, OPERATOR_MODIFY, {Paths("/b/", "/录像/", "/c/")});
    Manager()->Update(&pack);

    _tagSnap_Frame_Num snap = {0};
    EXPECT_TRUE(CCfgItem_SnapFrameCount::xmlExplain(snap, ItemDoc(264)));
    EXPECT_EQ(9u, snap.dwSnapNum);
    // QDom writes an element's tags, attributes and children but not a node value set on the
    // element itself. Receivers must therefore be handed the document object; its text would reach
    // them without the values. The indent of -1 keeps added line breaks out of the comparison.
    EXPECT_TRUE(ItemDoc(264).toString(-1).contains(QStringLiteral("<Snap_Frame_Count/>")))
        << "values live in memory only, not in the document's text";

    _tagVideo_Display_Param video = {0, 0};
    EXPECT_TRUE(CCfgItem_VideoParam::xmlExplain(video, ItemDoc(265)));
    EXPECT_EQ(4, video.nDisplayProportion);
    EXPECT_EQ(3, video.nTitleFormat);

    // The fields start as "x", so a folder that xmlExplain failed to fill would show up as a wrong
    // value.
    _tagPath_Info paths = Paths("x", "x", "x");
    EXPECT_TRUE(CCfgItem_PathSet::xmlExplain(paths, ItemDoc(266)));
    EXPECT_STREQ("/录像/", paths.szRecordPath);

    // Partial documents fill what they hold and report the rest missing.
    QDomDocument partial;
    QDomElement proportion = partial.createElement(QStringLiteral("Video_Display_Proportion"));
    proportion.setNodeValue(QStringLiteral("4"));
    partial.appendChild(proportion);
    // The proportion goes from 3 to 4, while the title format keeps the caller's 2 because its
    // element is absent. Callers can thus put defaults in the struct first, but must not take
    // false to mean that it is unchanged.
    _tagVideo_Display_Param prepared = {3, 2};
    EXPECT_FALSE(CCfgItem_VideoParam::xmlExplain(prepared, partial));
    EXPECT_EQ(4, prepared.nDisplayProportion);
    EXPECT_EQ(2, prepared.nTitleFormat);
    _tagSnap_Frame_Num untouched = {6};
    EXPECT_FALSE(CCfgItem_SnapFrameCount::xmlExplain(untouched, QDomDocument()));
    EXPECT_EQ(6u, untouched.dwSnapNum);

    // A folder too long for the field is cut with room for its terminator.
    QDomDocument longPath;
    QDomElement capture = longPath.createElement(QStringLiteral("Capture_Path"));
    capture.setNodeValue(QStringLiteral("/") + QString(300, QChar(0x56FE)));
    longPath.appendChild(capture);
    EXPECT_FALSE(CCfgItem_PathSet::xmlExplain(paths, longPath));
    EXPECT_EQ('\0', paths.szCapturePath[255]);
    // The character takes three bytes in UTF-8. The slash and 84 characters fill 1 + 84 * 3 = 253
    // bytes; an 85th would need 256, one more than the 255 that are free. The cut falls between
    // characters and leaves two bytes unused.
    EXPECT_EQ(QStringLiteral("/") + QString(84, QChar(0x56FE)),
              QString::fromUtf8(paths.szCapturePath));
}

TEST_F(DisplayPathItemsTest, SnapshotVideoAndFolderSettingsRoundTrip)
{
    CConfigPack pack;
    AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, OPERATOR_MODIFY, {{10}});
    AddBlock<_tagVideo_Display_Param>(pack, 0x20002, OPERATOR_MODIFY, {{4, 2}});
    AddBlock<_tagPath_Info>(pack, 0x20003, OPERATOR_MODIFY,
                            {Paths("/srv/备份/", "/srv/rec/", "/srv/snap/")});
    Manager()->Update(&pack);
    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    const std::pair<const char*, QString> expected[] = {
        {"SNAP_CONFIG/SnapNumber", "10"},
        {"VIDEO_PARAMETER/Video_Display_Proportion", "4"},
        {"VIDEO_PARAMETER/Video_Display_Title_Format", "2"},
        {"PATH_CONFIG/bakcup_Path", QString::fromUtf8("/srv/备份/")},
        {"PATH_CONFIG/record_Path", "/srv/rec/"},
        {"PATH_CONFIG/capture_Path", "/srv/snap/"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, ini.value(e.first)) << e.first;
    // Loading again shows that the items accept the text they wrote themselves, including the
    // folder outside ASCII.
    Reload();
    EXPECT_EQ(QStringLiteral("10"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
    EXPECT_EQ(QStringLiteral("2"), ElementValue(ItemDoc(265), "Video_Display_Title_Format"));
    EXPECT_EQ(QString::fromUtf8("/srv/备份/"), ElementValue(ItemDoc(266), "Backup_Path"));
}

TEST_F(DisplayPathItemsTest, BasicSettingsDocument)
{
    // Never loaded: the built default document, and an empty text in the file.
    QDomDocument fresh = ItemDoc(262);
    const QDomElement root = fresh.documentElement();
    EXPECT_EQ(QStringLiteral("device_basic_info"), root.tagName());
    EXPECT_EQ(QStringLiteral("0"), root.firstChildElement("opreate_pwd").attribute("sel"));
    const QDomElement ime = root.firstChildElement("ime_shortcut");
    EXPECT_EQ(QStringLiteral("contorl+Shift_L"), ime.lastChildElement("item").text());
    const QDomNodeList times =
        root.firstChildElement("screensavers_time").elementsByTagName("item");
    // A fatal check, because the lines below read entries 0 and 7 of the list.
    ASSERT_EQ(8, times.count());
    EXPECT_EQ(QString::fromUtf8("永不"), times.item(0).toElement().text());
    EXPECT_EQ(QStringLiteral("8"), times.item(7).toElement().attribute("id"));
    Manager()->SaveAllConfig();
    // The fallback "missing" tells a key stored with empty text from a key that was not written.
    // The built default is offered to readers but not stored.
    EXPECT_EQ(QString(),
              ReadIniWithPython(IniPath()).value("BASIC_CONFIG_ITEM/xmlData", "missing"));

    // A stored document is kept and shared with every reader.
    WriteIni("[BASIC_CONFIG_ITEM]\nxmlData=\"<cfg a=\\\"1\\\"><x>y</x></cfg>\"\n");
    Reload();
    QDomDocument first = ItemDoc(262);
    EXPECT_EQ(QStringLiteral("cfg"), first.documentElement().tagName());
    // Copies of a QDomDocument share one tree, so this edit reaches the item without an Update,
    // and the next save writes it. A caller that wants a private copy has to clone the document.
    first.documentElement().setAttribute("a", "2");
    EXPECT_EQ(QStringLiteral("2"), ItemDoc(262).documentElement().attribute("a"));
    Manager()->SaveAllConfig();
    EXPECT_EQ(QStringLiteral("<cfg a=\"2\"><x>y</x></cfg>"),
              ReadIniWithPython(IniPath()).value("BASIC_CONFIG_ITEM/xmlData"));

    // Text that does not parse leaves the default offered.
    WriteIni("[BASIC_CONFIG_ITEM]\nxmlData=<cfg><unclosed>\n");
    Reload();
    EXPECT_EQ(QStringLiteral("device_basic_info"), ItemDoc(262).documentElement().tagName());
}

} // namespace
