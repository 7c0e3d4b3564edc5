// The configuration import at start-up: an export of a running client comes back whole after
// devices and schedules were deleted, and a file that fails (a damaged nested block, a
// database write refused part-way) leaves the database and the three files as they were.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "config/CLocalConfigManager.h"
#include "system/CExImportDataManager.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "ConfigPackItemID.h"
#include "ScheduleSection.h"
#include "Tessel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Manager = CExImportDataManager;
using CONFIGPACK_STRUCT::NCFG_ITEM_HEAD;

// Gets the database as SQL text from the sqlite3 command-line tool, which must be on the path, so
// that two states can be compared byte by byte. The wait for the tool ends after 60 seconds.
QByteArray Dump(const QString& database)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {database, QStringLiteral(".dump")});
    sqlite.waitForFinished(60000);
    return sqlite.readAllStandardOutput();
}

// A file that cannot be opened reads as "<missing>", so a comparison tells it from an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT leaves only this helper when the file cannot be opened; the calling test is marked as
// failed but goes on.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// An iterator over a single id: a null first node means that the tree does not hold it.
bool HasNode(unsigned int id)
{
    COneNodeIterator nodes(id);
    return nodes.GetNext() != nullptr;
}

// Hands the pack to the running client's database manager and waits until the node tree
// shows the change.
void Apply(CConfigPack& pack, unsigned int node, bool present)
{
    CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    ASSERT_TRUE(waitFor([&] { return HasNode(node) == present; }));
}

// Joins the contents into one value, so that a single comparison notices a change in any of the
// three, including a file that appeared or went.
QByteArray ThreeFiles()
{
    return ReadFile(Manager::SourceFilePath(Manager::ITEM_APP_INI)) + "|" +
           ReadFile(Manager::SourceFilePath(Manager::ITEM_BASIC_CFG)) + "|" +
           ReadFile(Manager::SourceFilePath(Manager::ITEM_NODE_ID_VALUE));
}

// An export file around a body pack.
QByteArray ExportFile(const CConfigPack& body)
{
    // The pack hands out a buffer that has to go back through ReleaseConfigData; append copies the
    // bytes before that happens.
    char* buffer = nullptr;
    const int length = body.GetBlockBuf(buffer);
    // The header is zero-filled, then gets three little-endian 64-bit numbers at bytes 0, 8 and
    // 16, and the identifying text from byte 24. The third number counts the whole file: a body of
    // 100 bytes gives HEADER_LEN + 100.
    QByteArray file(Manager::HEADER_LEN, '\0');
    qToLittleEndian<quint64>(Manager::HEADER_LEN, file.data());
    qToLittleEndian<quint64>(Manager::FORMAT_VERSION, file.data() + 8);
    qToLittleEndian<quint64>(Manager::HEADER_LEN + length, file.data() + 16);
    std::strcpy(file.data() + 24, Manager::IDENTIFY_TEXT);
    file.append(buffer, length);
    body.ReleaseConfigData(buffer);
    return file;
}

// Stores the bytes as one added item. With a single record the record length equals the block
// length: the 14 bytes of "[other]\napp=1\n" set both subLen and len to 14.
void AddPayload(CConfigPack& pack, int itemId, const QByteArray& payload)
{
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemId;
    head.num = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.subLen = head.len = payload.size();
    ASSERT_EQ(0, pack.SetConfigBlockByItem(head, payload.constData(), payload.size()));
}

// Returns a copy of its own, so the pack's buffer can be released before the bytes are used.
QByteArray Serialised(const CConfigPack& pack)
{
    char* buffer = nullptr;
    const int length = pack.GetBlockBuf(buffer);
    const QByteArray bytes(buffer, length);
    pack.ReleaseConfigData(buffer);
    return bytes;
}

// Runs the start-up's import after the client was closed, as the next start does it: the
// database manager is set up, nothing else has started.
void ImportAtStart(StartedClient& client, const QString& database, _IMPORT_INFO_& info)
{
    CDatabaseManager::GetInstance()->Initial(4609, database);
    client.window()->ImportSysData(info);
}

} // namespace

TEST(ConfigImport, AnExportComesBackWholeAtTheNextStart)
{
    StartedClient client;
    const QString database = client.app().file(QStringLiteral("SystemDb.db3"));
    CConfigPack pack;
    const unsigned int area = TESSEL_CreateArea(pack, 0, "Hall");
    const unsigned int device = TESSEL_CreateDev(pack, area, 0x102, "Recorder", "127.0.0.1", 6036, "admin",
                                                 "123456", 2, 4, 1, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2),
                                                 nullptr, 0, 0);
    SCHE_TIME_SECTION section = {1, 3600, 7200};
    char name[] = "Mornings";
    const unsigned int schedule = TESSEL_CreateSchedule(pack, name, &section, 1);
    // Both ids must be non-zero before the pack is applied, since they also name what is deleted
    // further down.
    ASSERT_NE(0u, device);
    ASSERT_NE(0u, schedule);
    Apply(pack, device, true);

    CLocalConfigManager::GetInstance()->SaveAllConfig();
    // The reference for the comparison at the end. Finding the schedule's name here gives meaning
    // to the later wait for it to vanish.
    const QByteArray before = Dump(database);
    ASSERT_TRUE(before.contains("Mornings"));
    const QString file = client.app().file(QStringLiteral("backup.dat"));
    ASSERT_EQ(Manager::EXPORT_SUCCESS, Manager().ExportData(file));
    // Kept until the end of the test: the file contents expected after the import are taken from
    // this checked export.
    Manager exported;
    ASSERT_EQ(Manager::IMPORT_SUCCESS, exported.CheckFile(file));

    CConfigPack removal;
    ASSERT_TRUE(TESSEL_DelDev(removal, device));
    ASSERT_TRUE(TESSEL_DeleteSchedule(removal, schedule));
    Apply(removal, device, false);
    // Apply waits only for the device to leave the node tree, so the schedule's removal is awaited
    // separately, in the database itself.
    ASSERT_TRUE(waitFor([&] { return !Dump(database).contains("Mornings"); }));

    // The path reaches the import only through this stored request; the info passed at the start
    // below is empty.
    _IMPORT_INFO_ request;
    request.nFlag = 1;
    request.strPath = file;
    request.strUserName = QStringLiteral("admin");
    ASSERT_TRUE(Manager().WriteResumeCfg(request));
    ASSERT_TRUE(client.Close());
    // Written after the client has closed, so that its shutdown cannot replace it. The text
    // differs from the exported one, so equality below shows that the import restored the file.
    WriteFile(Manager::SourceFilePath(Manager::ITEM_BASIC_CFG), "[changed]\n");

    _IMPORT_INFO_ info;
    ImportAtStart(client, database, info);
    EXPECT_EQ(before, Dump(database));
    QByteArray basic;
    ASSERT_TRUE(exported.Payload(Manager::ITEM_BASIC_CFG, basic));
    EXPECT_EQ(basic, ReadFile(Manager::SourceFilePath(Manager::ITEM_BASIC_CFG)));
    _IMPORT_INFO_ after;
    EXPECT_FALSE(Manager().GetResumeCfg(after)) << "a successful import clears the request";
    // ImportAtStart set the database manager up again after the client had closed, so the test
    // releases it itself.
    CDatabaseManager::ReleaseInstance();
}

TEST(ConfigImport, AFailedImportChangesNothing)
{
    StartedClient client;
    const QString database = client.app().file(QStringLiteral("SystemDb.db3"));
    CLocalConfigManager::GetInstance()->SaveAllConfig();
    const QString good = client.app().file(QStringLiteral("good.dat"));
    ASSERT_EQ(Manager::EXPORT_SUCCESS, Manager().ExportData(good));
    Manager exported;
    ASSERT_EQ(Manager::IMPORT_SUCCESS, exported.CheckFile(good));
    QByteArray stored;
    ASSERT_TRUE(exported.Payload(Manager::ITEM_DATABASE, stored));
    // Closed but not destroyed: its directory and its window are still used below.
    ASSERT_TRUE(client.Close());

    // Files that pass or fail the check, each with other contents for the three files.
    auto bodyWith = [&](const QByteArray& nested) {
        // The two crafted files differ only in the database payload. The other three items are
        // well formed, so writing any of them to disk despite the failure would show in
        // ThreeFiles.
        CConfigPack body;
        AddPayload(body, Manager::ITEM_APP_INI, "[other]\napp=1\n");
        AddPayload(body, Manager::ITEM_BASIC_CFG, "[other]\nbasic=1\n");
        AddPayload(body, Manager::ITEM_NODE_ID_VALUE, QByteArray("\x01\x02\x03\x04", 4));
        AddPayload(body, Manager::ITEM_DATABASE, nested);
        return ExportFile(body);
    };
    // Writing through data() detaches this copy, so stored stays whole for the second case.
    QByteArray damagedNested = stored;
    // Puts 2 to the power of 40, about a million million, at byte 44 of the nested pack, far more
    // than the pack holds. The cast comes before the shift because a 32-bit int cannot be shifted
    // by 40.
    qToLittleEndian<quint64>(quint64(1) << 40, damagedNested.data() + 24 + 20);
    // The stored users and rights, then a user block whose records are not user records: the
    // pack is whole, the database refuses the block after writing the ones before it.
    CConfigPack refused;
    refused.SetConfigBlockByID(stored.constData(), stored.size());
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO;
    head.num = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    // Seven matches the length of the text handed over, without its terminator, so the pack
    // accepts the block and the refusal is left to the database.
    head.subLen = head.len = 7;
    ASSERT_EQ(0, refused.SetConfigBlockByItem(head, "1234567", 7));

    const struct
    {
        // The expected code tells the stages apart: the first file is turned down as illegal, the
        // second fails in the database write.
        const char* name;
        QByteArray file;
        int code;
    } cases[] = {
        {"a nested block running past its pack", bodyWith(damagedNested), Manager::FILE_ILLEGALITY},
        {"a database write refused part-way", bodyWith(Serialised(refused)), Manager::IMPORT_SYSTEM_DB_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = client.app().file(QStringLiteral("crafted.dat"));
        WriteFile(path, c.file);
        _IMPORT_INFO_ request;
        request.nFlag = 1;
        request.strPath = path;
        ASSERT_TRUE(Manager().WriteResumeCfg(request));
        // The snapshots come after the crafted file and the request are written, so both are
        // already in the directory listing and only the import can make a difference.
        const QByteArray dump = Dump(database);
        const QByteArray files = ThreeFiles();
        const QStringList entries = QDir(client.app().path()).entryList(QDir::Files);

        // The import is first called directly, because this gives the result code to compare.
        CDatabaseManager::GetInstance()->Initial(4609, database);
        EXPECT_EQ(c.code, Manager().ImportData(path));
        EXPECT_EQ(dump, Dump(database));
        EXPECT_EQ(files, ThreeFiles());
        EXPECT_EQ(entries, QDir(client.app().path()).entryList(QDir::Files)) << "no temporary file stays";

        // The same file again by the start-up's route, which clears the request after a success,
        // as the test above checks; here the request has to survive.
        _IMPORT_INFO_ info;
        ImportAtStart(client, database, info);
        _IMPORT_INFO_ after;
        EXPECT_TRUE(Manager().GetResumeCfg(after)) << "a failed import stays pending";
    }
    CDatabaseManager::ReleaseInstance();
}
