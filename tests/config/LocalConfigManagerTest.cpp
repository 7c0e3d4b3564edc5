/*
 * Tests the manager that holds the configuration items by id, from their creation by a factory to
 * their destruction in Quit. The first two tests set it up by hand, one with items that log their
 * calls and one with no factory; the others use the ConfigTest fixture and the real items. Those
 * follow values through loading, range checks, Update, notices to observers and the shared ini
 * file. The manager is a singleton and the application folder is a global setting, so a test that
 * replaces either has to put it back before it ends.
 */
#include "ConfigTestSupport.h"

#include "CAppHelper.h"
#include "CCfgItemIterator.h"
#include "CCfgItem_AlarmPreviewSet.h"
#include "CCfgItem_BasicSetting.h"
#include "CCfgItem_CHStreamSet.h"
#include "CCfgItem_DWellSolution.h"
#include "CCfgItem_LogMaintainInfo.h"
#include "CCfgItem_ManualTriggerAlarmSet.h"
#include "CCfgItem_PathSet.h"
#include "CCfgItem_SnapFrameCount.h"
#include "CCfgItem_SysMaintainSet.h"
#include "CCfgItem_TabPage.h"
#include "CCfgItem_UserRightSet.h"
#include "CCfgItem_VideoParam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <typeinfo>

namespace {

const std::vector<unsigned int> kItemIDs = {256, 257, 258, 262, 263, 264,
                                            265, 266, 267, 268, 269, 270};

// Records every call with its item id into a shared log.
class RecordingItem : public CConfigItemBase
{
public:
    // The log is held by reference and belongs to the factory. It has to outlive the item, since
    // the destructor writes to it too.
    RecordingItem(unsigned int id, std::vector<std::string>& log) : m_id(id), m_log(log) {}
    ~RecordingItem() override { Record("destroy"); }
    bool GetItemInfo(QDomDocument&) const override { return false; }
    bool Load() override { return Record("load"); }
    bool LoadUserData() override { return Record("user"); }
    bool SaveTo(QSettings&) override { return Record("save"); }
    bool UpdateData(const CConfigPack&) override { return Record("update"); }

private:
    // Appends an entry such as "load:256" and returns false, so each recorded operation looks
    // failed to the manager. That lets the order test show that one item's failure neither stops
    // the walk nor changes the manager's own result.
    bool Record(const char* what) const
    {
        m_log.push_back(std::string(what) + ":" + std::to_string(m_id));
        return false;
    }
    unsigned int m_id;
    std::vector<std::string>& m_log;
};

// Stands in for the real factory and owns the log its items write to, so it must stay alive until
// Quit has destroyed them.
class RecordingFactory : public CCfgItem_AbstractFactoryBase
{
public:
    int CreateCfgItems(std::map<unsigned int, CConfigItemBase*>& items) override
    {
        // Created out of order: the manager must still visit by ascending id.
        for (unsigned int id : {266u, 257u, 270u, 256u, 262u})
            items[id] = new RecordingItem(id, m_log);
        return 0;
    }
    // Walks the map, which is sorted by id, so the "destroy" entries come out ascending as well.
    // Clearing it afterwards leaves no pointers to deleted items behind.
    void DestroyCfgItems(std::map<unsigned int, CConfigItemBase*>& items) override
    {
        for (auto& entry : items)
            delete entry.second;
        items.clear();
    }
    std::vector<std::string> m_log;
};

// The file's bytes; empty when it cannot be read.
QByteArray IniBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the log that one pass over the five recording items should leave, for "load" the entries
// load:256, load:257, load:262, load:266 and load:270. The ids here must stay the same set as in
// CreateCfgItems, but in ascending order.
std::vector<std::string> Expected(const char* what)
{
    std::vector<std::string> log;
    for (unsigned int id : {256u, 257u, 262u, 266u, 270u})
        log.push_back(std::string(what) + ":" + std::to_string(id));
    return log;
}

TEST(LocalConfigManagerOrderTest, EveryOperationVisitsTheItemsInAscendingIdOrder)
{
    QTemporaryDir dir;
    // Points the application folder at a temporary one, so that the save below has no business
    // with real settings.
    CAppHelper::SetApplicationDir(dir.path());
    RecordingFactory factory;
    CLocalConfigManager* manager = CSingleton<CLocalConfigManager>::GetInstance();
    ASSERT_EQ(0, manager->Initial(&factory));

    const struct
    {
        const char* what;
        std::function<int()> call;
    } operations[] = {
        {"load", [&] { return manager->LoadConfig(); }},
        {"user", [&] { return manager->LoadUserDataConfig(); }},
        {"save", [&] { return manager->SaveAllConfig(); }},
        {"update",
         [&] {
             CConfigPack pack;
             // Update gives 0 where the other three operations give 1. Adding one lets a single
             // expectation in the loop serve all four.
             return manager->Update(&pack) + 1;
         }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.what);
        // The log keeps growing over the calls, so it is emptied before each operation; otherwise
        // the entries of the one before would fail the comparison.
        factory.m_log.clear();
        EXPECT_EQ(1, op.call()) << "the items' results are ignored";
        EXPECT_EQ(Expected(op.what), factory.m_log);
    }
    factory.m_log.clear();
    manager->Quit();
    EXPECT_EQ(Expected("destroy"), factory.m_log);
    // Releasing the singleton gives the next test a new manager instead of one that has already
    // quit.
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CAppHelper::SetApplicationDir(QString());
}

TEST(LocalConfigManagerOrderTest, WithoutFactoryNothingIsCreatedOrVisited)
{
    CLocalConfigManager* manager = CSingleton<CLocalConfigManager>::GetInstance();
    // A missing factory is reported by -1 here and nowhere else: loading and saving then walk an
    // empty set of items and still return 1.
    EXPECT_EQ(-1, manager->Initial(nullptr));
    EXPECT_EQ(1, manager->LoadConfig());
    EXPECT_EQ(1, manager->SaveAllConfig());
    EXPECT_FALSE(CCfgItemIterator(256).HasNext());
    manager->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
}

using LocalConfigManagerTest = ConfigTest;

TEST_F(LocalConfigManagerTest, TheFactoryRegistersTheTwelveItemClasses)
{
    const std::vector<std::pair<unsigned int, const std::type_info*>> expected = {
        {256, &typeid(CCfgItem_DWellSolution)},   {257, &typeid(CCfgItem_AlarmPreviewSet)},
        {258, &typeid(CCfgItem_TabPage)},         {262, &typeid(CCfgItem_BasicSetting)},
        {263, &typeid(CCfgItem_CHStreamSet)},     {264, &typeid(CCfgItem_SnapFrameCount)},
        {265, &typeid(CCfgItem_VideoParam)},      {266, &typeid(CCfgItem_PathSet)},
        {267, &typeid(CCfgItem_SysMaintainSet)},  {268, &typeid(CCfgItem_ManualTriggerAlarmSet)},
        {269, &typeid(CCfgItem_LogMaintainInfo)}, {270, &typeid(CCfgItem_UserRightSet)},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.first);
        CCfgItemIterator it(entry.first);
        ASSERT_TRUE(it.HasNext());
        CConfigItemBase* item = it.GetNext();
        // The pointer is dereferenced so that typeid yields the class of the object itself.
        // Applied to the pointer it would yield the same type for all twelve.
        EXPECT_TRUE(typeid(*item) == *entry.second);
        EXPECT_FALSE(it.HasNext());
    }
    // Ids in the gap between 258 and 262, and just outside the used values, must give an empty
    // iterator and no null item.
    for (unsigned int unused : {0u, 259u, 260u, 261u, 271u})
        EXPECT_FALSE(CCfgItemIterator(unused).HasNext()) << unused;
}

// The documents of the items that offer one, before LoadConfig and after loading without file.
TEST_F(LocalConfigManagerTest, DefaultsBeforeLoadingAndWithoutIniFile)
{
    const QString home = QDir::homePath();
    struct Case
    {
        unsigned int item;
        const char* element;
        QString fresh;
        QString noFile;
    };
    // The third column holds the value before any load, the fourth the value after a load that
    // finds no file. They differ for AutoPopPreview (1, then 0), FullScreenMonitor (0, then -1)
    // and the three folders, which stay empty until a load fills in the home folders.
    const Case cases[] = {
        {257, "AutoPopPreview", "1", "0"},
        {257, "AutoFullScreen", "0", "0"},
        {257, "FullScreenMonitor", "0", "-1"},
        {257, "ImageDefaultCount", "4", "4"},
        {257, "DelayTime", "5", "5"},
        {264, "Snap_Frame_Count", "5", "5"},
        {265, "Video_Display_Proportion", "3", "3"},
        {265, "Video_Display_Title_Format", "1", "1"},
        {266, "Backup_Path", "", home + "/"},
        {266, "Record_Path", "", home + "/Movies/"},
        {266, "Capture_Path", "", home + "/Pictures/"},
        {267, "auto_login_next", "0", "0"},
        {267, "auto_start", "0", "0"},
        {267, "restart_PC", "0", "0"},
        {267, "Interval_day", "0", "0"},
        {267, "reboot_time", "0", "0"},
        {267, "userName", "", ""},
        {267, "password", "", ""},
        {268, "device_id", "0", "0"},
        {268, "alarm_out_index", "-1", "-1"},
        {268, "alarm_name", "", ""},
        {268, "alarm_enable", "0", "0"},
        {269, "LogLiveDays", "7", "7"},
        {270, "DefaultRight", "0", "0"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            Manager()->LoadConfig();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pass == 0 ? "fresh " : "no file ") + c.element);
            const QDomDocument doc = ItemDoc(c.item);
            // The value is looked up by element name, so a name that occurred twice would make the
            // next check ambiguous.
            EXPECT_EQ(1, doc.elementsByTagName(QString::fromLatin1(c.element)).count());
            EXPECT_EQ(pass == 0 ? c.fresh : c.noFile, ElementValue(doc, c.element));
        }
    }
    EXPECT_FALSE(QFile::exists(IniPath())) << "loading creates no file";
    EXPECT_FALSE(CCfgItem_DWellSolution::CDWellIter(1).HasNext());
    EXPECT_FALSE(CCfgItem_CHStreamSet::CIterator(1).HasNext());
}

// Fixed: a value outside what its setting may hold was taken as it stood (an alarm preview grid
// of 2147483647 cells, as many pictures a snapshot, a dwell that never turns) and written back
// at every save. Each such value takes its default, one by one; the values beside it stay.
TEST_F(LocalConfigManagerTest, ValuesOutsideTheirRangeTakeTheirDefaultsOneByOne)
{
    struct Case
    {
        const char* key;
        const char* stored;
        unsigned int item;
        const char* element;
        const char* loaded;
    };
    // The stored texts cover numbers beyond a limit, negative ones, one too large for 32 bits
    // (99999999999) and one that is no number ("x"). All of these end in the default. The last
    // four rows must come through as stored, even beside a rejected value of the same group, such
    // as DelayTime 77 next to ImageDefaultCount.
    const Case cases[] = {
        {"AlarmPreviewSet/AutoPopPreview", "2147483647", 257, "AutoPopPreview", "0"},
        {"AlarmPreviewSet/AutoFullScreen", "-3", 257, "AutoFullScreen", "0"},
        {"AlarmPreviewSet/FullScreenMonitor", "-2", 257, "FullScreenMonitor", "-1"},
        {"AlarmPreviewSet/ImageDefaultCount", "2147483647", 257, "ImageDefaultCount", "4"},
        {"SNAP_CONFIG/SnapNumber", "2147483647", 264, "Snap_Frame_Count", "5"},
        {"VIDEO_PARAMETER/Video_Display_Proportion", "99999999999", 265, "Video_Display_Proportion",
         "3"},
        {"VIDEO_PARAMETER/Video_Display_Title_Format", "x", 265, "Video_Display_Title_Format", "1"},
        {"SYA_MAINTAIN_CONFIG/auto_login_next", "2", 267, "auto_login_next", "0"},
        {"SYA_MAINTAIN_CONFIG/lInterval_day", "2147483647", 267, "Interval_day", "0"},
        {"ALARM_MANUAL_TRIGGER/alarm_out_index", "-2147483648", 268, "alarm_out_index", "-1"},
        {"ALARM_MANUAL_TRIGGER/alarm_enable", "7", 268, "alarm_enable", "0"},
        {"LOG_MAINTAIN_CONFIG/LogLiveDays", "2147483647", 269, "LogLiveDays", "7"},
        // Kept: within range, or a value the Parts leave free.
        {"AlarmPreviewSet/DelayTime", "77", 257, "DelayTime", "77"},
        {"SYA_MAINTAIN_CONFIG/auto_start", "1", 267, "auto_start", "1"},
        {"SYA_MAINTAIN_CONFIG/userName", "operator", 267, "userName", "operator"},
        {"ALARM_MANUAL_TRIGGER/device_id", "12", 268, "device_id", "12"},
    };
    std::map<std::string, std::string> groups;
    for (const Case& c : cases) {
        const std::string key = c.key;
        const size_t slash = key.find('/');
        // Collects the cases by group so that each group gets one heading in the file.
        // "SNAP_CONFIG/SnapNumber" is split at the slash and adds the line "SnapNumber=2147483647"
        // to the text of SNAP_CONFIG.
        groups[key.substr(0, slash)] += key.substr(slash + 1) + "=" + c.stored + "\n";
    }
    // The dwell and stream settings are numbered lists, not single keys, so their text is written
    // out here. ItemNumber gives the count, and each dwell entry has a group whose number starts
    // at 0. The doubled backslashes leave single ones in the file, where QSettings reads them as
    // escapes.
    std::string ini = "[CH_GROUP_DWELL_INFO]\nItemNumber=2\n[CH_GROUP_DWELL_0]\nItemID=50\n"
                      "ItemName=Gate\nDWellTime=0\n[CH_GROUP_DWELL_1]\nItemID=51\nDWellTime=300\n"
                      "[CH_STREAM_INFO]\nItemNumber=2\n"
                      "SubItemID=@ByteArray(\\x5\\0\\0\\0\\x6\\0\\0\\0)\n"
                      "SubItemState=@ByteArray(\\xff\\xff\\xff\\x7f\\x3\\0\\0\\0)\n";
    for (const auto& group : groups)
        ini += "[" + group.first + "]\n" + group.second;
    WriteIni(ini);
    Manager()->LoadConfig();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QLatin1String(c.loaded), ElementValue(ItemDoc(c.item), c.element));
    }
    CCfgItem_DWellSolution::CDWellCHGroupIter gate(50);
    ASSERT_TRUE(gate.HasNext());
    const CCfgItem_DWellSolution::CItemInfo gateInfo = gate.GetNext();
    EXPECT_EQ(QStringLiteral("Gate"), gateInfo.m_strItemName);
    // The entry survives with its name, and just its time is replaced, 0 by 60. The second entry's
    // 300 lies within range and is kept.
    EXPECT_EQ(60, gateInfo.m_nDWellTime) << "a dwell of 0 s would never turn";
    CCfgItem_DWellSolution::CDWellCHGroupIter slow(51);
    ASSERT_TRUE(slow.HasNext());
    EXPECT_EQ(300, slow.GetNext().m_nDWellTime);
    // The two stream arrays belong together by position: the first state goes with id 5 and is
    // replaced by 0, the second goes with id 6 and stays 3. One bad state must not shift or drop
    // its neighbour.
    CCfgItem_CHStreamSet::CIterator five(5), six(6);
    ASSERT_TRUE(five.HasNext());
    EXPECT_EQ(0, five.GetNext().second) << "no such stream: no restriction";
    ASSERT_TRUE(six.HasNext());
    EXPECT_EQ(3, six.GetNext().second);

    // What is saved is what the program took.
    Manager()->SaveAllConfig();
    const QMap<QString, QString> saved = ReadIniWithPython(IniPath());
    // The defaults replace the rejected texts in the file too, so a later load finds 60 and not 0
    // as the dwell time. DelayTime is here to show that an accepted value is written back
    // unchanged.
    const std::pair<const char*, const char*> written[] = {
        {"AlarmPreviewSet/ImageDefaultCount", "4"}, {"SNAP_CONFIG/SnapNumber", "5"},
        {"LOG_MAINTAIN_CONFIG/LogLiveDays", "7"},   {"ALARM_MANUAL_TRIGGER/alarm_out_index", "-1"},
        {"AlarmPreviewSet/DelayTime", "77"},        {"CH_GROUP_DWELL_0/DWellTime", "60"},
    };
    for (const auto& w : written)
        EXPECT_EQ(QLatin1String(w.second), saved.value(QLatin1String(w.first))) << w.first;
}

TEST_F(LocalConfigManagerTest, SaveAllConfigWritesEveryItemsGroups)
{
    Manager()->LoadConfig();
    EXPECT_EQ(1, Manager()->SaveAllConfig());
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    // At least one key from each group that the twelve items write after a load without a file.
    // PAGE_INFO already counts five entries then, while the dwell and stream lists are empty.
    const QMap<QString, QString> expected = {
        {"SCHEME_DWELL__INFO/ItemNumber", "0"},
        {"CH_GROUP_DWELL_INFO/ItemNumber", "0"},
        {"AlarmPreviewSet/AutoPopPreview", "0"},
        {"AlarmPreviewSet/FullScreenMonitor", "-1"},
        {"PAGE_INFO/ItemNumber", "5"},
        {"BASIC_CONFIG_ITEM/xmlData", ""},
        {"CH_STREAM_INFO/ItemNumber", "0"},
        {"SNAP_CONFIG/SnapNumber", "5"},
        {"VIDEO_PARAMETER/Video_Display_Proportion", "3"},
        {"PATH_CONFIG/record_Path", QDir::homePath() + "/Movies/"},
        {"SYA_MAINTAIN_CONFIG/lInterval_day", "0"},
        {"ALARM_MANUAL_TRIGGER/alarm_out_index", "-1"},
        {"LOG_MAINTAIN_CONFIG/LogLiveDays", "7"},
        {"USER_RIGHT/DefaultRight", "0"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Presence is checked first because value() returns an empty string for an absent key,
        // which would pass for the empty xmlData.
        ASSERT_TRUE(ini.contains(it.key()));
        EXPECT_EQ(it.value(), ini.value(it.key()));
    }
}

// The twelve items share "AppBasicCfg.ini": one save of them all replaces the file once.
TEST_F(LocalConfigManagerTest, SaveAllConfigWritesTheFileOnce)
{
    Manager()->LoadConfig();
    // Without IN_NONBLOCK the reading loop below would wait forever once the queue is empty; with
    // it, read returns -1 and the loop ends.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The folder is watched and not the file: the file does not exist before the first save, and a
    // watch on it would stay with the old file once another is renamed over it.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(m_pAppDir->path()).constData(),
                                  IN_MOVED_TO | IN_CLOSE_WRITE),
              0);
    // Empties the event queue and counts the renames that ended at the ini file, so each call
    // covers just the events since the one before. Renames to other names and plain writes do not
    // count, so a save that wrote the file in place would give 0 and fail as well.
    const auto writes = [watch] {
        int count = 0;
        // The buffer is read as inotify_event structures, so it needs their alignment, which a
        // plain char array does not promise.
        alignas(inotify_event) char buffer[16384];
        ssize_t length = 0;
        while ((length = ::read(watch, buffer, sizeof(buffer))) > 0)
            for (char* at = buffer; at < buffer + length;) {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
                // Qt's save writes a temporary file and renames it over the ini file.
                if (event->len && (event->mask & IN_MOVED_TO) &&
                    QString::fromLocal8Bit(event->name) == QLatin1String("AppBasicCfg.ini"))
                    ++count;
                // Events vary in length: a fixed header is followed by len bytes of name, padding
                // included. Stepping by the header alone would land inside the name.
                at += sizeof(inotify_event) + event->len;
            }
        return count;
    };
    // The second round replaces a file that is already there. It must cost one rename as well,
    // even though no value has changed since the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new file" : "file present");
        EXPECT_EQ(1, Manager()->SaveAllConfig());
        EXPECT_EQ(1, writes());
    }
    ::close(watch);
    EXPECT_EQ(QStringLiteral("5"), ReadIniWithPython(IniPath()).value("PAGE_INFO/ItemNumber"));
}

// What a save of all items would meet, judged before it by writing each file again as it
// stands, agrees with what the save met, and a file the save could not write is named. The
// judgement changes nothing in the file and leaves no file behind. Fixed: it was judged
// without writing, by the folder and the file's kind and owner, and a file that refused the
// write in a folder that took it passed for writable.
TEST_F(LocalConfigManagerTest, TheFilesASaveCannotWriteAreNamedBeforeAndByTheSave)
{
    Manager()->LoadConfig();
    const QString root = m_pAppDir->path();
    const struct
    {
        const char* name;
        QString appDir;
        std::function<void(const QString& ini)> prepare;
        bool writable;
        // Marks a case that rests on a permission check, which the super-user is not subject to.
        bool needsOwnRights;
    } cases[] = {
        {"no file yet", root + "/fresh", [](const QString& ini) { QDir().mkpath(QFileInfo(ini).path()); }, true,
         false},
        {"a file of the owner's without its write bit", root + "/readonly",
         [](const QString& ini) {
             QDir().mkpath(QFileInfo(ini).path());
             QFile file(ini);
             file.open(QIODevice::WriteOnly);
             file.close();
             QFile::setPermissions(ini, QFile::ReadOwner);
         },
         true, false},
        {"its folder missing, made by the save", root + "/made/here", [](const QString&) {}, true, false},
        {"a folder where the file should be", root + "/blocked", [](const QString& ini) { QDir().mkpath(ini); },
         false, false},
        {"a file where its folder should be", root + "/file/inside",
         [root](const QString&) {
             QFile file(root + "/file");
             file.open(QIODevice::WriteOnly);
         },
         false, false},
        {"a file with values, kept as they are until the save", root + "/kept",
         [](const QString& ini) {
             QDir().mkpath(QFileInfo(ini).path());
             QFile file(ini);
             file.open(QIODevice::WriteOnly);
             file.write("[LOG_MAINTAIN_CONFIG]\nLogLiveDays=15\n\n[PAGE_INFO]\nItemName0=\xe5\xa4\xa7\xe5\x8e\x85\n");
         },
         true, false},
        {"a link where the file should be, leading into a folder that is not there", root + "/link",
         [](const QString& ini) {
             QDir().mkpath(QFileInfo(ini).path());
             // A relative link target counts from the link's own folder, so this one leads into a
             // folder "missing" beside it. QFileInfo::exists follows links and therefore reports
             // false for the ini path here, both before and after the judgement.
             QFile::link(QStringLiteral("missing/AppBasicCfg.ini"), ini);
         },
         false, false},
        {"a link where the file should be, leading under a plain file", root + "/under",
         [](const QString& ini) {
             QDir().mkpath(QFileInfo(ini).path());
             QFile plain(QFileInfo(ini).path() + QStringLiteral("/plain"));
             plain.open(QIODevice::WriteOnly);
             QFile::link(QStringLiteral("plain/AppBasicCfg.ini"), ini);
         },
         false, false},
        {"a folder that takes no new files, the file in it writable", root + "/closed",
         [](const QString& ini) {
             QDir().mkpath(QFileInfo(ini).path());
             QFile file(ini);
             file.open(QIODevice::WriteOnly);
             file.close();
             // Leaves the folder readable and searchable but not writable. The file's own write
             // bit does not help, because a save also has to create its temporary file in that
             // folder.
             QFile::setPermissions(QFileInfo(ini).path(), QFile::ReadOwner | QFile::ExeOwner);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOwnRights && ::geteuid() == 0)
            continue; // the super-user writes into any folder
        // Each case has a folder of its own below the fixture's, so what one case leaves behind
        // cannot influence the next. The items keep the values loaded at the start; just the place
        // they are saved to moves.
        CAppHelper::SetApplicationDir(c.appDir);
        const QString ini = c.appDir + QStringLiteral("/AppBasicCfg.ini");
        c.prepare(ini);
        // Twelve items write to this file, yet its path is expected once in the list, not once per
        // item.
        const QStringList expected = c.writable ? QStringList() : QStringList{ini};
        // Existence is compared apart from the content, because IniBytes gives the same empty
        // result for a missing, an unreadable and an empty file.
        const bool existed = QFileInfo::exists(ini);
        const QByteArray before = IniBytes(ini);
        EXPECT_EQ(expected, Manager()->UnwritableFiles());
        EXPECT_EQ(existed, QFileInfo::exists(ini));
        EXPECT_EQ(before, IniBytes(ini)) << "the judgement changes nothing in the file";
        QStringList unwritten;
        // The save must reach the verdict given just before: 1 and an empty list, or 0 and the
        // path of the file that was not written.
        EXPECT_EQ(c.writable ? 1 : 0, Manager()->SaveAllConfig(&unwritten));
        EXPECT_EQ(expected, unwritten);
        if (c.writable) {
            EXPECT_TRUE(QFileInfo(ini).isFile());
        }
    }
    CAppHelper::SetApplicationDir(root);
    // Gives the closed folder its write permission back, without which the temporary folder could
    // not be removed with the file inside.
    QFile::setPermissions(root + "/closed", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(LocalConfigManagerTest, IniFileIsReadableByItsOwnerOnly)
{
    // Returns the nine permission bits; the mask drops the file type that st_mode also carries.
    // The check inside is an EXPECT because gtest's ASSERT macros return without a value, which
    // this lambda cannot do.
    const auto mode = [this] {
        struct stat st = {};
        EXPECT_EQ(0, ::stat(QFile::encodeName(IniPath()).constData(), &st));
        return st.st_mode & 0777;
    };
    Manager()->LoadConfig();
    Manager()->SaveAllConfig();
    EXPECT_EQ(0600u, mode()) << "a new file";

    // A file left readable by an older save is narrowed and keeps its content.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(IniPath()).constData(), 0644));
    CConfigPack pack;
    // Moves the days from their default of 7 to 30, so that the second save has a new value to
    // write and the last check can tell its content from that of the first.
    AddBlock(pack, 0x2000C, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {_tagLocal_Log_Maintian_Param{30}});
    Manager()->Update(&pack);
    Manager()->SaveAllConfig();
    EXPECT_EQ(0600u, mode()) << "an older file";
    EXPECT_EQ("30", ReadIniWithPython(IniPath()).value("LOG_MAINTAIN_CONFIG/LogLiveDays"));
}

TEST_F(LocalConfigManagerTest, ObserversHearModifyNoticesInItemOrder)
{
    NoticeRecorder observer;
    NoticeRecorder neverAdded;
    EXPECT_EQ(1, Manager()->AddObserver(&observer));
    // Removing an observer that was never added must leave the registered one alone. Adding a null
    // pointer returns 1 like a real one and must not upset the updates that follow.
    Manager()->DeleteObserver(&neverAdded);
    EXPECT_EQ(1, Manager()->AddObserver(nullptr));

    CConfigPack unrelated;
    AddBlock<tuint32>(unrelated, 0x201, CONFIGPACK_STRUCT::OPERATOR_ADD, {1});
    // A block type that no item takes is no error: Update returns 0 just as it does for a known
    // one, and no notice goes out.
    EXPECT_EQ(0, Manager()->Update(&unrelated));
    EXPECT_TRUE(observer.m_Notices.empty());

    // Blocks of item 264 before 257 in the pack: the notices still follow the item order.
    CConfigPack pack;
    AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {{8}});
    AddBlock<_tagAlarm_Preview_Param>(pack, 0x20005, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                                      {{1, 1, 0, 9, 5}});
    Manager()->Update(&pack);
    ASSERT_EQ(2u, observer.m_Notices.size());
    EXPECT_EQ(QStringLiteral("Alarm_Preview_Param"), observer.m_Notices[0].strInfoType);
    // An observer is added once at the manager but hears from the items themselves, so pSource
    // tells it which item has changed.
    EXPECT_EQ(ItemBase(257)->GetObservable(), observer.m_Notices[0].pSource);
    EXPECT_EQ(QStringLiteral("Snap_Frame_Count"), observer.m_Notices[1].strInfoType);
    EXPECT_EQ(ItemBase(264)->GetObservable(), observer.m_Notices[1].pSource);
    EXPECT_EQ(QStringLiteral("Modify"), observer.m_Notices[1].strOperator);

    Manager()->DeleteObserver(&observer);
    CConfigPack again;
    AddBlock<_tagSnap_Frame_Num>(again, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {{3}});
    Manager()->Update(&again);
    EXPECT_EQ(2u, observer.m_Notices.size());
    // The update is applied although nobody listens any more; removing the observer ends just the
    // notices, whose count stays at 2.
    EXPECT_EQ(QStringLiteral("3"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
}

TEST_F(LocalConfigManagerTest, ModifyNoticeIsTwoTopLevelElementsWithNodeValues)
{
    QDomDocument seen;
    // Keeps the notice for inspection after the call. It takes a deep clone, because a plain copy
    // would share its tree with the sender's document. The target pointer has to be set before the
    // observer is added, since Update writes through it unchecked.
    struct Capture : CSyncObserver<QDomDocument&>
    {
        // Detaching here keeps the items from calling an object that is gone, even when a failed
        // ASSERT leaves the test before DeleteObserver.
        ~Capture() override { DetachFromAll(); }
        void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*) override
        {
            *pTarget = doc.cloneNode(true).toDocument();
        }
        QDomDocument* pTarget;
    } capture;
    capture.pTarget = &seen;
    Manager()->AddObserver(&capture);
    CConfigPack pack;
    AddBlock<_tagLocal_Log_Maintian_Param>(pack, 0x2000C, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                                           {{30}});
    Manager()->Update(&pack);

    ASSERT_TRUE(seen.firstChild().isProcessingInstruction());
    EXPECT_EQ(QStringLiteral("xml"), seen.firstChild().nodeName());
    EXPECT_EQ(QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""), seen.firstChild().nodeValue());
    const QDomElement op = seen.documentElement();
    EXPECT_EQ(QStringLiteral("Operator"), op.tagName());
    EXPECT_EQ(QStringLiteral("Modify"), op.nodeValue());
    EXPECT_FALSE(op.hasChildNodes());
    // Info_Type stands beside Operator and not inside it. An XML text may have just one root
    // element, so this shape works as a document in memory and would not parse back from its text.
    // documentElement() finds the first of the two, and the second is reached as its sibling.
    const QDomElement type = op.nextSiblingElement();
    EXPECT_EQ(QStringLiteral("Info_Type"), type.tagName());
    EXPECT_EQ(QStringLiteral("Local_Log_Maintian_Param"), type.nodeValue());
    Manager()->DeleteObserver(&capture);
}

TEST_F(LocalConfigManagerTest, AnObserverDestroyedFirstIsForgottenByEveryItem)
{
    {
        NoticeRecorder shortLived;
        // AddObserver registers the recorder with the items, and the end of this block destroys it
        // without a DeleteObserver. Its own destructor has to undo the registration with each of
        // them.
        Manager()->AddObserver(&shortLived);
    }
    CConfigPack pack;
    AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {{2}});
    Manager()->Update(&pack); // must not call the destroyed observer
    EXPECT_EQ(QStringLiteral("2"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
}

TEST_F(LocalConfigManagerTest, UpdateFromAnotherThreadIsAppliedOnTheUserInterfaceThread)
{
    NoticeRecorder observer;
    Manager()->AddObserver(&observer);
    // The pack lives on the thread's stack and is gone before the event loop below runs, so Update
    // has to copy its blocks before it returns.
    std::thread sdkThread([this] {
        CConfigPack pack;
        AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {{9}});
        AddBlock<_tagDevice_Stream_Info>(pack, 0x2000A, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                                         {{77, 3}});
        Manager()->Update(&pack);
    }); // the caller frees its pack at once
    sdkThread.join();
    // With the thread joined, the old value shows that Update merely queued the work. Had it been
    // applied on the calling thread, the count would already be 9 and a notice would have been
    // recorded.
    EXPECT_EQ(QStringLiteral("5"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
    EXPECT_TRUE(observer.m_Notices.empty());

    // Runs the queued update on this thread, the one that owns the items. A thread without a
    // running event loop would not see the change until it processes its events.
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringLiteral("9"), ElementValue(ItemDoc(264), "Snap_Frame_Count"));
    ASSERT_EQ(1u, observer.m_Notices.size());
    EXPECT_EQ(std::this_thread::get_id(), observer.m_Notices[0].threadID);
    // The second block of the same pack went to another item, so the copy has to carry all blocks
    // and not just the first.
    CCfgItem_CHStreamSet::CIterator stream(77);
    ASSERT_TRUE(stream.HasNext());
    EXPECT_EQ(3, stream.GetNext().second);
    Manager()->DeleteObserver(&observer);
}

TEST_F(LocalConfigManagerTest, UpdatesPostedFromAThreadAfterQuitAreDropped)
{
    std::thread sdkThread([this] {
        CConfigPack pack;
        AddBlock<_tagSnap_Frame_Num>(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, {{9}});
        Manager()->Update(&pack);
    });
    sdkThread.join();
    // The order is the point of the test: the update is already queued when the manager quits and
    // is released, and it is delivered afterwards. The handler must look for an existing manager
    // without creating one, which the HasInstance check would reveal.
    Manager()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    QCoreApplication::processEvents(); // no manager: the copy is freed, nothing created
    EXPECT_FALSE(CSingleton<CLocalConfigManager>::HasInstance());
    // Sets the manager up again with the fixture's factory, so that the test ends in the state it
    // began with.
    ASSERT_EQ(0, Manager()->Initial(&m_Factory));
}

} // namespace
