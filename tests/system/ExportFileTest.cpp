// The configuration export file: its layout, the checks of a file read back (every size
// bounded before use), the export's failures and the pending-import record.
#include "WardenTestSupport.h"
#include "WidgetTestSupport.h"

#include "config/CAppHelper.h"
#include "system/CExImportDataManager.h"

#include "CConfigPack.h"
#include "Lexa.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Manager = CExImportDataManager;

const QByteArray APP_INI("[history]\nlast=adam\n");
const QByteArray BASIC_INI("[SNAP_CONFIG]\nSnapNumber=3\n");
// The length is passed because the data contains zero bytes, at which the constructor would
// otherwise stop.
const QByteArray NODE_IDS("\x10\x27\x00\x00", 4);

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(data.size(), file.write(data));
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does no bounds check: eight bytes must exist from `offset` on.
quint64 U64(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint64>(data.constData() + offset);
}

// data() detaches a shared array first, so changing a copy leaves the array it was copied from as
// it was.
void SetU64(QByteArray& data, int offset, quint64 value)
{
    qToLittleEndian<quint64>(value, data.data() + offset);
}

// Offsets inside an export file: the body's pack header, the block heads, the payloads.
const int PACK = Manager::HEADER_LEN;
// With a header of 56 bytes the heads start at 56 + 24 = 80, and the payloads of a four-block file
// at 80 + 4 * 36 = 224.
const int HEADS = PACK + 24;
const int HEAD_LEN = 36;

// Gives each test a fresh application folder with the three source files, plus one user in the
// store, so that an export finds all four items. Exports go to a second folder, apart from the
// sources.
class ExportFileTest : public warden_test::WardenTest
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        warden_test::WardenTest::SetUp();
        warden_test::ApplyUsers({warden_test::User(8, "adam", warden_test::LEVEL_ADMIN, "hash-of-adam")});
        ASSERT_TRUE(m_App.isValid());
        CAppHelper::SetApplicationDir(m_App.path());
        WriteFile(Manager::SourceFilePath(Manager::ITEM_APP_INI), APP_INI);
        WriteFile(Manager::SourceFilePath(Manager::ITEM_BASIC_CFG), BASIC_INI);
        WriteFile(Manager::SourceFilePath(Manager::ITEM_NODE_ID_VALUE), NODE_IDS);
    }
    void TearDown() override
    {
        // The folder is deleted together with the fixture object, so the static setting must not
        // go on naming it.
        CAppHelper::SetApplicationDir(QString());
        warden_test::WardenTest::TearDown();
    }

    // Uses EXPECT because ASSERT needs a function returning void; the path therefore comes back
    // even when the export failed. Repeated calls write to the same config.dat.
    QString Exported()
    {
        const QString path = m_Out.filePath(QStringLiteral("config.dat"));
        EXPECT_EQ(Manager::EXPORT_SUCCESS, Manager().ExportData(path));
        return path;
    }

    // The (item id, payload length) of every block, in file order.
    static std::vector<std::pair<quint64, quint64>> Blocks(const QByteArray& file)
    {
        // Believes the block count in the file, so it is meant for files fresh from an export and
        // not for damaged ones. The third head, for example, lies at 80 + 2 * 36 = 152, with its
        // payload length 20 bytes further on.
        std::vector<std::pair<quint64, quint64>> blocks;
        const quint64 count = U64(file, PACK + 8);
        for (quint64 i = 0; i < count; ++i) {
            const int head = HEADS + static_cast<int>(i) * HEAD_LEN;
            blocks.emplace_back(U64(file, head), U64(file, head + 20));
        }
        return blocks;
    }

    QTemporaryDir m_App;
    QTemporaryDir m_Out;
};

TEST_F(ExportFileTest, AnExportHoldsTheFourItemsInOrderAndIsOwnerOnly)
{
    const QString path = Exported();
    const QByteArray file = ReadFile(path);
    // Must stop the test here, as the reads below would run past the end of a shorter file.
    ASSERT_GE(file.size(), HEADS);
    EXPECT_EQ(56u, U64(file, 0));
    EXPECT_EQ(2u, U64(file, 8));
    EXPECT_EQ(static_cast<quint64>(file.size()), U64(file, 16));
    EXPECT_EQ(QByteArray("QLU_HALVANE_CLIENT") + QByteArray(14, '\0'), file.mid(24, 32));

    const auto blocks = Blocks(file);
    // An ASSERT, since the loop below indexes `order` by block number and the array has four
    // entries.
    ASSERT_EQ(4u, blocks.size());
    const quint64 order[] = {257, 260, 262, 258};
    quint64 payloads = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(order[i], blocks[i].first);
        payloads += blocks[i].second;
    }
    // Equality leaves no room for gaps or trailing bytes between or after the parts.
    EXPECT_EQ(56u + 24u + 4u * 36u + payloads, static_cast<quint64>(file.size()));
    // The files byte for byte, right after the heads.
    const int payload = HEADS + 4 * HEAD_LEN;
    // APP_INI is 20 bytes and BASIC_INI 27, so the three files start at 224, 244 and 271, and the
    // nested pack follows at 275.
    EXPECT_EQ(APP_INI, file.mid(payload, APP_INI.size()));
    EXPECT_EQ(BASIC_INI, file.mid(payload + APP_INI.size(), BASIC_INI.size()));
    EXPECT_EQ(NODE_IDS, file.mid(payload + APP_INI.size() + BASIC_INI.size(), NODE_IDS.size()));

    // Qt reports the rights of the current user beside those of the owner. The user bits are
    // masked out, and what remains must be exactly owner read and write, with nothing for group or
    // others.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));

    Manager check;
    EXPECT_EQ(Manager::IMPORT_SUCCESS, check.CheckFile(path));
    CConfigPack stored;
    QByteArray nested;
    // The database item is itself a pack, so it is parsed by a second CConfigPack before the users
    // can be counted. SetUp stored one user, hence one block.
    ASSERT_TRUE(check.Payload(Manager::ITEM_DATABASE, nested));
    ASSERT_EQ(0, stored.SetConfigBlockByID(nested.constData(), nested.size()));
    std::list<CConfigPack::_data_block_info> users;
    stored.GetItemBlockInfoList(static_cast<int>(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO), users);
    EXPECT_EQ(1u, users.size()) << "the users as the store keeps them";
}

TEST_F(ExportFileTest, TheFileNameStaysOffTheStandardOutput)
{
    testing::internal::CaptureStdout();
    const QString path = Exported();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, out.find(QFileInfo(path).fileName().toStdString())) << out;
}

TEST_F(ExportFileTest, AMissingOptionalFileIsLeftOutAndAMissingAppIniLeavesNoFile)
{
    QFile::remove(Manager::SourceFilePath(Manager::ITEM_NODE_ID_VALUE));
    const QByteArray file = ReadFile(Exported());
    std::vector<quint64> ids;
    for (const auto& block : Blocks(file))
        ids.push_back(block.first);
    // Only 262, the removed item, is missing; the others keep their order.
    EXPECT_EQ((std::vector<quint64>{257, 260, 258}), ids);

    QFile::remove(Manager::SourceFilePath(Manager::ITEM_APP_INI));
    const QString target = m_Out.filePath(QStringLiteral("without-ini.dat"));
    EXPECT_EQ(Manager::OPEN_FILE_FAILED, Manager().ExportData(target));
    EXPECT_FALSE(QFileInfo::exists(target)) << "no empty or partial file is left";

    // Put back so that the failure below can come only from the missing folder.
    WriteFile(Manager::SourceFilePath(Manager::ITEM_APP_INI), APP_INI);
    EXPECT_EQ(Manager::OPEN_FILE_FAILED,
              Manager().ExportData(m_Out.filePath(QStringLiteral("no-such-folder/x.dat"))));
}

TEST_F(ExportFileTest, CheckCodesOfDamagedFiles)
{
    const QByteArray good = ReadFile(Exported());
    const quint64 blockCount = U64(good, PACK + 8);
    const auto blocks = Blocks(good);
    // The head of the nested pack, the last block: 80 + 3 * 36 = 188 when there are four.
    const int lastHead = HEADS + static_cast<int>(blockCount - 1) * HEAD_LEN;
    // The nested pack is the last payload.
    const int nested = good.size() - static_cast<int>(blocks.back().second);

    // A damage keeps other fields consistent where they would get the file rejected first: cutting
    // the body to 10 bytes also rewrites the total length, so the pack header check is the one
    // reached. The nested pack has the same layout one level down, so nested + 24 + 20 is the
    // payload length in its first head.
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
        int code;
    } cases[] = {
        {"the file as written", [](QByteArray&) {}, Manager::IMPORT_SUCCESS},
        {"identify text in another case", [](QByteArray& f) { f[24] = 'q'; }, Manager::FILE_ILLEGALITY},
        {"identify text without its end",
         [](QByteArray& f) { f.replace(24, 32, QByteArray(32, 'Q')); }, Manager::FILE_ILLEGALITY},
        {"total length one byte off", [](QByteArray& f) { SetU64(f, 16, U64(f, 16) + 1); },
         Manager::FILE_ILLEGALITY},
        {"header length 24", [](QByteArray& f) { SetU64(f, 0, 24); }, Manager::FILE_ILLEGALITY},
        {"format version 3", [](QByteArray& f) { SetU64(f, 8, 3); }, Manager::VERSION_UNKNOWN},
        {"under 56 bytes", [](QByteArray& f) { f.truncate(55); }, Manager::FILE_LENGTH_ILLEGALITY},
        {"a body shorter than its pack header",
         [](QByteArray& f) { f.truncate(PACK + 10); SetU64(f, 16, f.size()); }, Manager::FILE_ILLEGALITY},
        {"more heads than the body holds",
         [](QByteArray& f) { SetU64(f, PACK + 8, 0xFFFFFFFFFFFFull); }, Manager::FILE_ILLEGALITY},
        {"a block running past the body",
         [=](QByteArray& f) {
             // Both length fields of the head are changed alike, so a mismatch between them is not
             // the reason for the refusal. As this block ends the file, one byte more already runs
             // past the body.
             SetU64(f, lastHead + 12, blocks.back().second + 1);
             SetU64(f, lastHead + 20, blocks.back().second + 1);
         },
         Manager::FILE_ILLEGALITY},
        {"a block length near 2^64",
         [=](QByteArray& f) {
             // This is 2^64 - 1. Added to an offset it wraps round: 275 would become 274, which a
             // bounds check by plain addition would accept.
             SetU64(f, lastHead + 12, ~0ull);
             SetU64(f, lastHead + 20, ~0ull);
         },
         Manager::FILE_ILLEGALITY},
        {"a nested block running past the nested pack",
         [=](QByteArray& f) { SetU64(f, nested + 24 + 20, 1ull << 40); }, Manager::FILE_ILLEGALITY},
        {"a nested pack with a foreign header", [=](QByteArray& f) { SetU64(f, nested, 25); },
         Manager::FILE_ILLEGALITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = good;
        c.damage(file);
        const QString path = m_Out.filePath(QStringLiteral("damaged.dat"));
        WriteFile(path, file);
        // A new manager for each case, so blocks loaded by an earlier one cannot be counted here.
        Manager manager;
        EXPECT_EQ(c.code, manager.CheckFile(path));
        std::list<CConfigPack::_data_block_info> loaded;
        manager.Body().GetConfigDataList(loaded);
        // A refused file must leave the body empty, not partly filled.
        EXPECT_EQ(c.code == Manager::IMPORT_SUCCESS ? blockCount : 0u, loaded.size())
            << "only an accepted body is loaded";
    }
    // A file that does not exist gets the same code as one that is too short.
    EXPECT_EQ(Manager::FILE_LENGTH_ILLEGALITY, Manager().CheckFile(m_Out.filePath(QStringLiteral("none.dat"))));
}

TEST_F(ExportFileTest, ResultTexts)
{
    const struct
    {
        int code;
        const char* message;
    } cases[] = {
        {Manager::EXPORT_SUCCESS, "IDCS_FILE_EXPORT_SUCCESS"},
        {Manager::OPEN_FILE_FAILED, "IDCS_OPEN_FILE_FAILED"},
        {Manager::FILE_ILLEGALITY, "IDCS_FILE_ILLEGALITY"},
        {Manager::IMPORT_SYSTEM_DB_FAIL, "IDCS_IMPORT_SYSTEM_DB_FAIL"},
        {Manager::VERSION_UNKNOWN, nullptr},
        {Manager::BODY_UNREADABLE, nullptr},
        {Manager::HEADER_UNREADABLE, nullptr},
    };
    // Codes listed with a null message have no text of their own and must give an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = Manager::GetResultMsgByErrorCode(c.code);
        if (c.message) {
            EXPECT_EQ(LANGUAGE_SRC_GetResourceString(c.message), text);
            // Needed beside the comparison, which would also hold if both lookups came back empty.
            EXPECT_FALSE(text.isEmpty());
        } else {
            EXPECT_TRUE(text.isEmpty());
        }
    }
}

TEST_F(ExportFileTest, APendingRecordNeedsItsFlagAndItsPath)
{
    const struct
    {
        const char* element;
        bool pending;
    } cases[] = {
        {R"(<resumeCfg flag="1" path="/tmp/a.dat" userName="adam"/>)", true},
        {R"(<resumeCfg flag="1" path="" userName="adam"/>)", false},
        {R"(<resumeCfg flag="0" path="/tmp/a.dat"/>)", false},
        {R"(<resumeCfg path="/tmp/a.dat"/>)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        WriteFile(Manager::RequestFilePath(),
                  QByteArray("<?xml version=\"1.0\"?><sysConfig><funPane/>") + c.element + "</sysConfig>");
        _IMPORT_INFO_ info;
        EXPECT_EQ(c.pending, Manager().GetResumeCfg(info));
        // The flag must read 0 whenever the record is not pending, even for the case whose file
        // says flag="1" but has an empty path.
        EXPECT_EQ(c.pending ? 1 : 0, info.nFlag);
    }

    // Writing keeps the file's other sections.
    _IMPORT_INFO_ request;
    request.nFlag = 1;
    request.strPath = QStringLiteral("/tmp/b.dat");
    request.strUserName = QStringLiteral("adam");
    // The last case above left a file with funPane and no record, so this write has to add the
    // element as well as keep its neighbour.
    ASSERT_TRUE(Manager().WriteResumeCfg(request));
    const QByteArray text = ReadFile(Manager::RequestFilePath());
    EXPECT_TRUE(text.contains("<funPane/>"));
    // Read through a new manager into a new struct, so the values can only have come from the
    // file.
    _IMPORT_INFO_ read;
    EXPECT_TRUE(Manager().GetResumeCfg(read));
    EXPECT_EQ(request.strPath, read.strPath);
    EXPECT_EQ(request.strUserName, read.strUserName);
}

} // namespace
