/*
 * Packs three settings files and the database contents into one export file and restores them from
 * it. The file is a fixed-length header followed by a serialised CConfigPack; each block has a
 * head and a payload, and the database is a whole pack nested in one block. On import, CheckFile
 * verifies everything and keeps the body in m_Body, from which Payload cuts the items for
 * ImportData. Separately, GetResumeCfg and WriteResumeCfg keep a pending import request in an xml
 * file.
 */
#include "CExImportDataManager.h"

#include "config/CAppHelper.h"
#include "widgets/Vyre_MessageBox.h"

#include "Almanac.h"
#include "Belfry.h"
#include "CDatabaseManager.h"
#include "CDebugLog.h"
#include "Garnet.h"
#include "Lexa.h"
#include "Warden.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

using CONFIGPACK_STRUCT::NCFG_ITEM_HEAD;

// Its 18 characters fit the 32-byte header field; a text longer than the field would be cut on
// export and then refused by CheckFile. Changing it makes existing export files unreadable to the
// import.
const char* const CExImportDataManager::IDENTIFY_TEXT = "QLU_HALVANE_CLIENT";

namespace {

const QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const int IDENTIFY_LEN = 32;

// A save file that is owner-only from its creation; nothing reaches the target before commit.
bool OpenOwnerOnly(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile gives its temporary file the permissions of an existing target, so they are
    // narrowed here, while it is still empty.
    file.setPermissions(OWNER_ONLY);
    return true;
}

// A short write counts as a failure, just like the -1 of a failed one.
bool WriteAll(QFileDevice& file, const char* data, qint64 length)
{
    return file.write(data, length) == length;
}

// The permissions are set again under the target's name once commit has put the new content there.
// A false result can therefore also mean that the content was replaced and only the permissions
// failed.
bool CommitOwnerOnly(QSaveFile& file)
{
    const QString path = file.fileName();
    return file.commit() && QFile::setPermissions(path, OWNER_ONLY);
}

NCFG_ITEM_HEAD FileHead(int itemId, qint64 length)
{
    NCFG_ITEM_HEAD head;
    // The whole head goes into the file, so the fields not set below must be zero. Both lengths
    // count the payload without the head.
    std::memset(&head, 0, sizeof(head));
    head.itemID = static_cast<tuint64>(itemId);
    head.num = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.subLen = static_cast<tuint64>(length);
    head.len = static_cast<tuint64>(length);
    return head;
}

bool AddBlock(CConfigPack& pack, int itemId, const char* data, qint64 length)
{
    // The pack counts in int and a block is head plus payload, so the largest payload is INT_MAX
    // less one head. Without this test the cast below could cut the length.
    if (length > INT_MAX - static_cast<qint64>(sizeof(NCFG_ITEM_HEAD)))
        return false;
    return pack.SetConfigBlockByItem(FileHead(itemId, length), data, static_cast<int>(length)) == 0;
}

// One file into one block: 275, or 267 when it cannot be read whole.
int AddFileBlock(CConfigPack& pack, const QString& path, int itemId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CExImportDataManager::OPEN_FILE_FAILED;
    // Compared with what readAll delivers, to tell a whole read from a partial one; an empty file
    // passes as 0 == 0.
    const qint64 size = file.size();
    const QByteArray data = file.readAll();
    if (data.size() != size) {
        DEBUG_ABNORMAL(QStringLiteral("export: %1 could not be read whole\n").arg(path).toUtf8().constData());
        return CExImportDataManager::OPEN_FILE_FAILED;
    }
    if (!AddBlock(pack, itemId, data.constData(), data.size()))
        return CExImportDataManager::ALLOCATION_BUFF_FAIL;
    return CExImportDataManager::EXPORT_SUCCESS;
}

// A serialised pack checked whole: every head and payload lies inside length bytes.
bool IsWholePack(const char* data, qint64 length)
{
    if (length > INT_MAX)
        return false;
    // Parsed into a throwaway pack just for the verdict.
    CConfigPack probe;
    return probe.SetConfigBlockByID(data, static_cast<int>(length)) == 0;
}

// message is the text id GetResultMsgByErrorCode uses, box the one for ShowResultMessage. They
// differ for a missing path and a missing name, where the box asks the user to choose one.
struct ResultTexts
{
    int code;
    const char* message;
    const char* box;
};

const ResultTexts RESULT_TEXTS[] = {
    {CExImportDataManager::FILE_PATH_NULL, "IDCS_FILE_PATH_NULL", "IDCS_CHOOSE_IMPORT_FILE_PATH"},
    {CExImportDataManager::FILE_NOT_EXIST, "IDCS_FILE_NOT_EXIST", "IDCS_FILE_NOT_EXIST"},
    {CExImportDataManager::FILE_NAME_NULL, "IDCS_FILE_NAME_NULL", "IDCS_CHOOSE_IMPORT_FILE"},
    {CExImportDataManager::FILE_TYPE_ERROR, "IDCS_FILE_TYPE_ERROR", "IDCS_FILE_TYPE_ERROR"},
    {CExImportDataManager::OPEN_FILE_FAILED, "IDCS_OPEN_FILE_FAILED", "IDCS_OPEN_FILE_FAILED"},
    {CExImportDataManager::FILE_ILLEGALITY, "IDCS_FILE_ILLEGALITY", "IDCS_FILE_ILLEGALITY"},
    {CExImportDataManager::FILE_LENGTH_ILLEGALITY, "IDCS_FILE_LENGTH_ILLEGALITY",
     "IDCS_FILE_LENGTH_ILLEGALITY"},
    {CExImportDataManager::IMPORT_SUCCESS, "IDCS_IMPORT_SUCCESS", "IDCS_IMPORT_SUCCESS"},
    {CExImportDataManager::EXPORT_SUCCESS, "IDCS_FILE_EXPORT_SUCCESS", "IDCS_FILE_EXPORT_SUCCESS"},
    {CExImportDataManager::ALLOCATION_BUFF_FAIL, "IDCS_ALLOCATION_BUFF_FAIL",
     "IDCS_ALLOCATION_BUFF_FAIL"},
    {CExImportDataManager::IMPORT_SYSTEM_FILE_FAIL, "IDCS_IMPORT_SYSTEM_FILE_FAIL",
     "IDCS_IMPORT_SYSTEM_FILE_FAIL"},
    {CExImportDataManager::IMPORT_SYSTEM_DB_FAIL, "IDCS_IMPORT_SYSTEM_DB_FAIL",
     "IDCS_IMPORT_SYSTEM_DB_FAIL"},
    {CExImportDataManager::IMPORT_SYSTEM_EMAP_DB_FAIL, "IDCS_IMPORT_SYSTEM_EMAP_DB_FAIL",
     "IDCS_IMPORT_SYSTEM_EMAP_DB_FAIL"},
    {CExImportDataManager::IMPORT_EMAP_FILE_FAIL, "IDCS_IMPORT_EMAP_FILE_FAIL",
     "IDCS_IMPORT_EMAP_FILE_FAIL"},
    {CExImportDataManager::UNEXIMPORT, "IDCS_UNEXIMPORT", "IDCS_UNEXIMPORT"},
};

// Null for a code without a row, which both callers test for.
const ResultTexts* FindTexts(int code)
{
    for (const ResultTexts& texts : RESULT_TEXTS)
        if (texts.code == code)
            return &texts;
    return nullptr;
}

} // namespace

QString CExImportDataManager::RequestFilePath()
{
    return CAppHelper::GetExeFilePath(QStringLiteral("FuncPaneCfg.xml"));
}

// Export reads from this path and import writes to it, so an item returns to the file it came
// from. Ids without a file, ITEM_DATABASE among them, give an empty string.
QString CExImportDataManager::SourceFilePath(int itemId)
{
    switch (itemId) {
    case ITEM_APP_INI:
        return CAppHelper::GetAppBasicConfigFile();
    case ITEM_BASIC_CFG:
        return CAppHelper::GetExeFilePath(QStringLiteral("AppBasicCfg.ini"));
    case ITEM_NODE_ID_VALUE:
        return CAppHelper::GetExeFilePath(QStringLiteral("NodeIDValue.dat"));
    default:
        return QString();
    }
}

// The target changes only in the commit at the end. Every earlier return drops the QSaveFile
// uncommitted, so an existing export of the same name survives a failure.
int CExImportDataManager::ExportData(const QString& path)
{
    // A debug line, which a release build keeps quiet; not the program's standard output.
    qDebug().noquote() << QStringLiteral("Export file name: \"%1\"").arg(path);
    QSaveFile target(path);
    if (!OpenOwnerOnly(target))
        return OPEN_FILE_FAILED;

    CConfigPack pack;
    // The one file an export cannot do without; the results of the next two calls are not looked
    // at.
    const int code = AddFileBlock(pack, SourceFilePath(ITEM_APP_INI), ITEM_APP_INI);
    if (code != EXPORT_SUCCESS)
        return code;
    // Without these two the program starts with its defaults; they are left out.
    AddFileBlock(pack, SourceFilePath(ITEM_BASIC_CFG), ITEM_BASIC_CFG);
    AddFileBlock(pack, SourceFilePath(ITEM_NODE_ID_VALUE), ITEM_NODE_ID_VALUE);

    {
        // Four stores fill one pack, which becomes a single nested block. If they deliver nothing,
        // the block is left out, and ImportData later passes null for the database.
        CConfigPack stored;
        GARNET_GetAllNodeInfo(stored);
        SCHE_GetAllNodeInfo(stored);
        BELFRY_GetAllTriggerInfo(stored);
        WARDEN_GetAllUserInfo(stored);
        if (stored.GetBlockBufLen() > 0) {
            char* buffer = nullptr;
            const int length = stored.GetBlockBuf(buffer);
            const bool added = length > 0 && AddBlock(pack, ITEM_DATABASE, buffer, length);
            // The result is kept in added first, so the buffer is released on success and failure
            // alike.
            stored.ReleaseConfigData(buffer);
            if (!added)
                return ALLOCATION_BUFF_FAIL;
        }
    }

    char* body = nullptr;
    const int bodyLength = pack.GetBlockBuf(body);
    if (bodyLength <= 0)
        return ALLOCATION_BUFF_FAIL;
    char header[HEADER_LEN];
    std::memset(header, 0, sizeof(header));
    // The header holds its own length at 0, the format version at 8, the length of the whole file
    // at 16 and the identification from 24. The numbers are little-endian on every machine, and
    // CheckFile reads the same offsets. With a body of 1000 bytes the third number is HEADER_LEN +
    // 1000.
    qToLittleEndian<quint64>(HEADER_LEN, header);
    qToLittleEndian<quint64>(FORMAT_VERSION, header + 8);
    qToLittleEndian<quint64>(static_cast<quint64>(HEADER_LEN) + bodyLength, header + 16);
    std::strncpy(header + 24, IDENTIFY_TEXT, IDENTIFY_LEN);
    const bool written = WriteAll(target, header, HEADER_LEN) && WriteAll(target, body, bodyLength);
    pack.ReleaseConfigData(body);
    // A failed write or commit has no code of its own and is reported like a file that cannot be
    // opened.
    if (!written || !CommitOwnerOnly(target))
        return OPEN_FILE_FAILED;
    return EXPORT_SUCCESS;
}

// Goes from the size over the header to the body and fills m_Body only at the very end, so a
// refused file leaves it unchanged. A missing file has size 0 and ends in FILE_LENGTH_ILLEGALITY.
int CExImportDataManager::CheckFile(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    if (size < HEADER_LEN)
        return FILE_LENGTH_ILLEGALITY;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OPEN_FILE_FAILED;

    char header[HEADER_LEN];
    if (file.read(header, HEADER_LEN) != HEADER_LEN)
        return HEADER_UNREADABLE;
    const quint64 headerLength = qFromLittleEndian<quint64>(header);
    const quint64 version = qFromLittleEndian<quint64>(header + 8);
    const quint64 totalLength = qFromLittleEndian<quint64>(header + 16);
    // qstrnlen stops at the first zero or after 32 bytes, so a field without a terminator is not
    // read past its end.
    const QByteArray identify(header + 24, static_cast<int>(qstrnlen(header + 24, IDENTIFY_LEN)));
    // The stored total must equal the size on disk, which refuses a file that was cut short or has
    // bytes appended.
    if (identify != IDENTIFY_TEXT || totalLength != static_cast<quint64>(size) ||
        headerLength != static_cast<quint64>(HEADER_LEN))
        return FILE_ILLEGALITY;
    // Tested after the identification, so this code means an export of this client in another
    // format, not a foreign file.
    if (version != static_cast<quint64>(FORMAT_VERSION))
        return VERSION_UNKNOWN;

    // The pack's lengths are ints: a larger body is none that an export writes.
    const qint64 bodyLength = size - HEADER_LEN;
    if (bodyLength > INT_MAX)
        return FILE_ILLEGALITY;
    const QByteArray body = file.read(bodyLength);
    if (body.size() != bodyLength)
        return BODY_UNREADABLE;

    CConfigPack loaded;
    if (loaded.SetConfigBlockByID(body.constData(), body.size()) != 0)
        return FILE_ILLEGALITY;
    // To the outer pack the database is plain bytes, so the nested pack is parsed separately here,
    // before ImportData touches the database.
    CBlockInfoIterator nested(loaded, ITEM_DATABASE);
    while (nested.HasNext()) {
        const CConfigPack::_data_block_info block = nested.GetNext();
        const qint64 headLength = sizeof(NCFG_ITEM_HEAD);
        if (!IsWholePack(block.pData + headLength, block.dataLen - headLength))
            return FILE_ILLEGALITY;
    }
    m_Body.SetConfigBlockByID(body.constData(), body.size());
    return IMPORT_SUCCESS;
}

// Copies the first block of the item without its head; further blocks of the same id are ignored.
// Needs the m_Body of a successful CheckFile, and leaves payload alone when it returns false.
bool CExImportDataManager::Payload(int itemId, QByteArray& payload) const
{
    CBlockInfoIterator blocks(m_Body, itemId);
    if (!blocks.HasNext())
        return false;
    const CConfigPack::_data_block_info block = blocks.GetNext();
    const int headLength = static_cast<int>(sizeof(NCFG_ITEM_HEAD));
    payload = QByteArray(block.pData + headLength, block.dataLen - headLength);
    return true;
}

int CExImportDataManager::ImportData(const QString& path)
{
    const int code = CheckFile(path);
    if (code != IMPORT_SUCCESS)
        return code;

    // Written beside their targets first; the targets change only after the database did.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const int itemId : {ITEM_APP_INI, ITEM_BASIC_CFG, ITEM_NODE_ID_VALUE}) {
        QByteArray payload;
        // An export may lack some items; their targets then keep their present content.
        if (!Payload(itemId, payload))
            continue;
        files.emplace_back(new QSaveFile(SourceFilePath(itemId)));
        QSaveFile& file = *files.back();
        if (!OpenOwnerOnly(file) || !WriteAll(file, payload.constData(), payload.size())) {
            DEBUG_ABNORMAL(QStringLiteral("import: %1 could not be written\n")
                               .arg(file.fileName()).toUtf8().constData());
            // Leaving here destroys the save files gathered so far without a commit, so neither
            // the targets nor the database have changed.
            return IMPORT_SYSTEM_FILE_FAIL;
        }
    }

    QByteArray stored;
    CConfigPack database;
    const bool hasDatabase = Payload(ITEM_DATABASE, stored);
    if (hasDatabase)
        database.SetConfigBlockByID(stored.constData(), stored.size());
    if (!CDatabaseManager::GetInstance()->ClearAndImport(hasDatabase ? &database : nullptr))
        return IMPORT_SYSTEM_DB_FAIL;

    bool moved = true;
    // The commit stands left of the && so that it runs for each file even after one has failed;
    // the other way round, the first failure would skip the rest.
    for (const std::unique_ptr<QSaveFile>& file : files)
        moved = CommitOwnerOnly(*file) && moved;
    // Here the failure code means that the database, and perhaps some of the files, are already
    // replaced.
    return moved ? IMPORT_SUCCESS : IMPORT_SYSTEM_FILE_FAIL;
}

bool CExImportDataManager::GetResumeCfg(_IMPORT_INFO_& info)
{
    // Cleared first, so each return of false leaves the flag at 0.
    info.nFlag = 0;
    QFile file(RequestFilePath());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return false;
    const QDomElement element = doc.documentElement().firstChildElement(QStringLiteral("resumeCfg"));
    if (element.isNull())
        return false;
    info.strPath = element.attribute(QStringLiteral("path"));
    info.strUserName = element.attribute(QStringLiteral("userName"));
    // A request needs both a non-zero flag and a path: flag="1" with an empty path is not pending,
    // and neither is a flag that is no number, which toInt turns into 0.
    const bool pending = element.attribute(QStringLiteral("flag")).toInt() != 0 && !info.strPath.isEmpty();
    info.nFlag = pending ? 1 : 0;
    return pending;
}

// Changes only the resumeCfg element and keeps the rest of the file. A file that is missing or
// cannot be parsed is replaced by a fresh sysConfig document.
bool CExImportDataManager::WriteResumeCfg(const _IMPORT_INFO_& info)
{
    const QString path = RequestFilePath();
    QDomDocument doc;
    {
        // The inner scope closes the file before the save file below replaces it.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            doc.setContent(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sysConfig/>"));
    }
    QDomElement root = doc.documentElement();
    QDomElement element = root.firstChildElement(QStringLiteral("resumeCfg"));
    if (element.isNull()) {
        element = doc.createElement(QStringLiteral("resumeCfg"));
        root.appendChild(element);
    }
    element.setAttribute(QStringLiteral("flag"), info.nFlag);
    element.setAttribute(QStringLiteral("path"), info.strPath);
    element.setAttribute(QStringLiteral("userName"), info.strUserName);
    // The document read in may still carry this attribute, and it would otherwise be written back.
    element.removeAttribute(QStringLiteral("password"));

    QSaveFile file(path);
    if (!OpenOwnerOnly(file))
        return false;
    const QByteArray text = doc.toByteArray(4);
    return WriteAll(file, text.constData(), text.size()) && CommitOwnerOnly(file);
}

QString CExImportDataManager::GetResultMsgByErrorCode(int code)
{
    const ResultTexts* texts = FindTexts(code);
    return texts ? LANGUAGE_SRC_GetResourceString(texts->message) : QString();
}

// Shows no box for a code without a row.
void CExImportDataManager::ShowResultMessage(int code, QWidget* parent)
{
    if (const ResultTexts* texts = FindTexts(code))
        Vyre_MessageBox::Warning(LANGUAGE_SRC_GetResourceString(texts->box), parent);
}
