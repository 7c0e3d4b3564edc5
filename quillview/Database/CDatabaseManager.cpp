/*
 * Moves the system configuration between SQLite tables and configuration packs. Start loads the
 * stored tables into one pack for the observers; after that UpdateCfgData queues copies of packs,
 * and a worker writes each one in a transaction, then tells the observers and the sender. Row
 * items convert records to columns and table classes run the SQL, while templates here share the
 * loops. Sections and transactions on m_Connect nest, so a loader or writer works alone or inside
 * a larger one. Whether a write succeeded is judged by the connection's failure count, not by the
 * results of single table calls.
 */
#include "CDatabaseManager.h"

#include "CAlarmTrigTable.h"
#include "CAreaInfoTable.h"
#include "CDebugLog.h"
#include "CDeviceChStreamTable.h"
#include "CDeviceChlsTable.h"
#include "CDeviceNodeTable.h"
#include "CDeviceSensorTable.h"
#include "CDisptchTreeTable.h"
#include "CMDUServersTable.h"
#include "CMSUServersTable.h"
#include "CMapInfoTable.h"
#include "CMyThread.h"
#include "COtherServersTable.h"
#include "CPackBlockBuilder.h"
#include "CPartitionGroupTable.h"
#include "CSchNameTable.h"
#include "CSchTimeSceTable.h"
#include "CScheduleTable.h"
#include "CStorageChannelTable.h"
#include "CSysHelper.h"
#include "CUlmoSysInfoTable.h"
#include "CUserInfoTable.h"
#include "CUserRightTable.h"
#include "DatabaseRecords.h"
#include "DumpComError.h"
#include "KompexSQLiteException.h"
#include "KompexSQLiteStatement.h"
#include "Tessel.h"
#include "ZORM_MyGUID.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

using namespace CONFIGPACK_DATA_ITEM_ID;
using namespace CONFIGPACK_STRUCT;

// Initial without a path looks for this file beside the executable.
const char* const CDatabaseManager::DATABASE_FILE_NAME = "SystemDb.db3";

namespace {

const char SOURCE[] = "Database/DatabaseManager_New_ZORM";
const char THREAD_NAME[] = "数据库线程";
const char CONNECT_FAILED[] = "建立对节点数据库的连接失败！";
const char MSG_NOT_AREA[] = "配置数据不是区域信息或发送数据长度不正确！";
const char MSG_NOT_DEVICE[] = "配置数据不是设备信息或发送数据长度不正确！";
const char MSG_NOT_MAP[] = "配置数据不是映射表字段信息或发送数据长度不正确！";
const char MSG_DEVICE_OP[] = "设备不支持添加,删除和修改以外的其他数据库更新操作！";
const char MSG_TREE_OP[] = "树结构不支持添加和删除以外的其他数据库更新操作！";
const char MSG_TRANSFER_OP[] = "转发服务器不支持添加,删除和修改以外的其他数据库更新操作！";
const char MSG_STORAGE_OP[] = "存储服务器不支持添加,删除和修改以外的其他数据库更新操作！";
const char MSG_MAP_OP[] = "映射表不支持添加和删除以外的其他数据库更新操作！";
const char MSG_CHANNEL_OP[] = "设备通道不支持添加和删除以外的其他操作！";

// One bit per operation code, so that a WriteRule can hold its permitted operations as a set;
// ForEachRecord tests 1 << operatorType against it.
const unsigned OP_ADD_BIT = 1u << OPERATOR_ADD;
const unsigned OP_DELETE_BIT = 1u << OPERATOR_DELETE;
const unsigned OP_MODIFY_BIT = 1u << OPERATOR_MODIFY;
const unsigned OPS_ALL = OP_ADD_BIT | OP_DELETE_BIT | OP_MODIFY_BIT;

const unsigned short STORAGE_SERVER_NODE_TYPE = 9;
// 24 * 60 * 60: a section from 0 to this value covers a full day.
const tuint32 WHOLE_DAY_SECONDS = 86400;
const char DEFAULT_SCHEDULE_NAME[] = "7X24";
const char ALARM_SERVER_NAME[] = "AlarmServer";

void Log(const char* text, unsigned line)
{
    const QByteArray out = QByteArray(text) + '\n';
    CDebugLog::AbnormalLog(out.constData(), SOURCE, line);
}

QString ExecutableDirectory()
{
    // On Linux /proc/self/exe links to the running program, so the result does not depend on the
    // directory the program was started from. The current directory stands in only when the link
    // gives no target.
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return target.isEmpty() ? QDir::currentPath() : QFileInfo(target).absolutePath();
}

// Copies at most size - 1 bytes of text into a zero-filled buffer, so it keeps its terminator.
void CopyCut(char* buffer, size_t size, const char* text)
{
    std::memset(buffer, 0, size);
    // A null text leaves an empty string. strnlen stops at size - 1, so with a buffer of 256 a
    // text of 300 bytes is cut to 255 and the last byte stays zero. size must be at least 1.
    if (text)
        std::memcpy(buffer, text, strnlen(text, size - 1));
}

// Adds the records as add blocks of at most 65,535 records without destination; nothing for
// no records.
template <class Record>
void AddListBlock(CConfigPack& pack, const std::list<Record>& records, data_item_id itemId)
{
    pack.AddListItemInfo(records, static_cast<unsigned long>(itemId), OPERATOR_ADD, 0);
}
template <class Record>
void AddListBlock(CConfigPack& pack, const std::vector<Record>& records, data_item_id itemId)
{
    pack.AddArrayItemInfo(records.data(), records.size(), static_cast<unsigned long>(itemId),
                          OPERATOR_ADD, 0);
}

// One add block of one record per record.
template <class Record>
void AddRowBlocks(CConfigPack& pack, const std::vector<Record>& records, data_item_id itemId)
{
    // The last argument limits each block to one record.
    pack.AddArrayItemInfo(records.data(), records.size(), static_cast<unsigned long>(itemId),
                          OPERATOR_ADD, 0, 1);
}

// The record of a row item: a server item fills a zero-filled record, the others convert.
template <class Record, class Item>
auto ToRecord(const Item& row, int) -> decltype(row.ConvertToStruct(std::declval<Record&>()),
                                                Record())
{
    // ToRecords and ReadRecords pass the int 0, which fits this overload exactly, so it wins
    // whenever the item has a matching ConvertToStruct. Without one the decltype removes it and
    // the long overload is taken.
    Record record;
    std::memset(&record, 0, sizeof(record));
    row.ConvertToStruct(record);
    return record;
}
// Fallback for items that convert to the record by an operator of their own, as CAlarmTrigItem
// does.
template <class Record, class Item>
Record ToRecord(const Item& row, long)
{
    return static_cast<Record>(row);
}

template <class Record, class Item>
std::vector<Record> ToRecords(const std::list<Item>& rows)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const Item& row : rows)
        records.push_back(ToRecord<Record>(row, 0));
    return records;
}

// Row items keep their column mask in 32 or in 64 bits.
template <class Item>
auto SetMask(Item& item, tuint64 mask) -> decltype(item.m_dwMask, void())
{
    // The decltype in the signature removes this overload for items without m_dwMask, so one
    // SetMask call serves both kinds of item.
    item.m_dwMask = static_cast<tuint32>(mask);
}
template <class Item>
auto SetMask(Item& item, tuint64 mask) -> decltype(item.m_ullMask, void())
{
    item.m_ullMask = mask;
}

// A filter with an empty mask sets no condition and so selects the whole table. The mask has to be
// cleared here because a new item may start with MASK_ALL, which would compare the columns with
// the item's initial zeros.
template <class Item>
Item AllRows()
{
    Item all;
    SetMask(all, 0);
    return all;
}

// Converts each row of a filter to its record as soon as the row is read, so that no row
// item outlives its row, and hands the record to take.
template <class Record, class Item, class Table, class Take>
void ReadRecords(Table&& table, const Item& filter, Take take)
{
    // The binding's type differs from table to table, hence the generic lambda; the cast runs the
    // binding's conversion to Item.
    table.QueryEach(filter, [&take](const auto& binding) {
        take(ToRecord<Record>(static_cast<Item>(binding), 0));
    });
}

// The records of a filter's rows as list-shaped blocks (a long list is counted while it is
// read and written straight into the blocks' buffers); seen(record) is called for each.
template <class Record, class Item, class Table, class Seen>
void LoadListBlocks(CConfigPack& pack, data_item_id itemId, Table&& table, const Item& filter,
                    Seen seen)
{
    // The count is handed over as a callback on the same select text that delivers the rows, so it
    // can be taken when it is wanted instead of before every load.
    CPackBlockBuilder<Record> blocks(static_cast<unsigned long>(itemId),
                                     [&] { return table.CountRows(table.SelectText(filter)); });
    // Named here, table is an lvalue, so the reading and the counting use the same object even
    // when the caller passed a temporary.
    ReadRecords<Record>(table, filter, [&](const Record& record) {
        seen(record);
        blocks.Add(record);
    });
    // The pack gets the blocks only after the last row has been added.
    blocks.AddTo(pack);
}
template <class Record, class Item, class Table>
void LoadListBlocks(CConfigPack& pack, data_item_id itemId, Table&& table, const Item& filter)
{
    LoadListBlocks<Record>(pack, itemId, table, filter, [](const Record&) {});
}

// The records of a filter's rows as row-shaped blocks, one block per row.
template <class Record, class Item, class Table>
void LoadRowBlocks(CConfigPack& pack, data_item_id itemId, Table&& table, const Item& filter)
{
    ReadRecords<Record>(table, filter, [&](const Record& record) {
        pack.AddArrayItemInfo(&record, 1, static_cast<unsigned long>(itemId), OPERATOR_ADD, 0, 1);
    });
}

} // namespace

// Runs work inside a section of its own; false (logged) when the database cannot be opened.
template <class Work>
bool CDatabaseManager::InSection(unsigned line, Work work)
{
    // flag is filled by OpenConnect and has to go back to the CloseConnect of the same pair. The
    // result says only that the database could be opened: a query that fails inside work does not
    // show in it, so callers that care compare the failure count or set a variable of their own.
    // work must not let an exception out, because CloseConnect would then be skipped.
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag)) {
        Log(CONNECT_FAILED, line);
        return false;
    }
    work();
    m_Connect.CloseConnect(flag);
    return true;
}

CDatabaseManager::CDatabaseManager()
    : m_hWorker(0), m_bRunning(false), m_dwNodeType(0), m_ulWorkerPeriod(DEFAULT_WORKER_PERIOD_MS)
{
}

CDatabaseManager::~CDatabaseManager()
{
    // The flag goes down first so that DataManThread can leave its loop.
    if (m_hWorker) {
        m_bRunning = false;
        CMyThread::DestroyThd(m_hWorker, SOURCE, __LINE__, THREAD_NAME);
    }
    // The queue owns its pack copies. Packs still waiting here are deleted unwritten; Stop is the
    // call that writes them out.
    for (QueueEntry& entry : m_Queue)
        delete entry.pPack;
    m_Queue.clear();
}

bool CDatabaseManager::Initial(unsigned int nodeType)
{
    return Initial(nodeType, QDir(ExecutableDirectory()).filePath(DATABASE_FILE_NAME));
}

bool CDatabaseManager::Initial(unsigned int nodeType, const QString& databasePath)
{
    // The node type is kept for the local node that CreateDefaultInfo writes. The path is not
    // checked here and the result is always true, so a bad path shows up only when a section is
    // opened.
    m_dwNodeType = nodeType;
    m_Connect.SetConnectionString(databasePath, QString(), QString());
    return true;
}

// ---------------------------------------------------------------------------------------------
// First run and look-ups

CDatabaseManager::FIRST_RUN_STATE CDatabaseManager::GetFirstRunState()
{
    // A system counts as set up once a user with the super administrator level exists.
    CUserInfoItem filter;
    filter.m_dwMask = CUserInfoItem::MASK_USER_LEVEL;
    filter.m_byUserLevel = USER_LEVEL_SUPER_ADMIN;
    std::list<CUserInfoItem> rows;
    // Every page first: a cut or overwritten file may still answer this one query. A missing
    // file is the connection's to report.
    if (QFileInfo::exists(m_Connect.GetPath()) && !m_Connect.CheckFile())
        return FIRST_RUN_NO_DATABASE;
    // A query that fails leaves rows empty, just as a database without an administrator does.
    // Comparing the failure count before and after keeps a damaged database from being taken for a
    // first run.
    const tuint32 failures = m_Connect.GetFailureCount();
    if (!InSection(__LINE__, [&] { CUserInfoTable(m_Connect).QueryRecord(filter, rows); }) ||
        m_Connect.GetFailureCount() != failures)
        return FIRST_RUN_NO_DATABASE;
    return rows.empty() ? FIRST_RUN_YES : FIRST_RUN_NO;
}

bool CDatabaseManager::IsFirstRun()
{
    // A database that cannot be read gives false here as well; callers that must tell the two
    // apart use GetFirstRunState.
    return GetFirstRunState() == FIRST_RUN_YES;
}

// Takes the first row with this name. False covers an unknown name, a database that does not open
// and a failed query alike, and user is then left unchanged.
bool CDatabaseManager::LoadOneUserInfo(const QString& name, CUserInfoItem& user)
{
    CUserInfoItem filter;
    filter.m_dwMask = CUserInfoItem::MASK_NAME;
    filter.m_strName = name;
    std::list<CUserInfoItem> rows;
    InSection(__LINE__, [&] { CUserInfoTable(m_Connect).QueryRecord(filter, rows); });
    if (rows.empty())
        return false;
    user = rows.front();
    return true;
}

// The same look-up by id, with the same meaning of false; name and level are written only when a
// row was found.
bool CDatabaseManager::LoadOneUserInfo(unsigned int userID, QString& name, unsigned char& level)
{
    CUserInfoItem filter;
    filter.m_dwMask = CUserInfoItem::MASK_USER_ID;
    filter.m_dwUserID = userID;
    std::list<CUserInfoItem> rows;
    InSection(__LINE__, [&] { CUserInfoTable(m_Connect).QueryRecord(filter, rows); });
    if (rows.empty())
        return false;
    name = rows.front().m_strName;
    level = rows.front().m_byUserLevel;
    return true;
}

// Adds a schedule that is active all week to the pack: seven sections and one name, joined by a
// new id. Nothing is written to the database here, and an id of 0, which means none could be had,
// leaves the pack untouched.
bool CDatabaseManager::CreateDefaultScheduleScheme(CConfigPack& pack)
{
    const tuint32 scheduleID = TESSEL_GetNodeIDValue();
    if (scheduleID == 0)
        return false;
    std::list<_schedule_time_section> sections;
    // Days run from 0 to 6, each with one section from 0 to 86400.
    for (tuint32 day = 0; day < 7; ++day) {
        _schedule_time_section section;
        std::memset(&section, 0, sizeof(section));
        section.itemID = scheduleID;
        section.weekDay = day;
        section.startTime = 0;
        section.endTime = WHOLE_DAY_SECONDS;
        sections.push_back(section);
    }
    AddListBlock(pack, sections, NCFG_ITEM_SCHEDULE_TIME_SECTION);

    _schedule_name name;
    std::memset(&name, 0, sizeof(name));
    name.itemID = scheduleID;
    // sizeof counts the terminator, so five bytes are copied for the four characters of 7X24.
    std::memcpy(name.name, DEFAULT_SCHEDULE_NAME, sizeof(DEFAULT_SCHEDULE_NAME));
    AddListBlock(pack, std::list<_schedule_name>(1, name), NCFG_ITEM_SCHEDULE_NAME);
    return true;
}

// Writes the first-run content in one outer transaction: the administrator, the identification,
// the local node with its virtual storage server, the default schedule and the alarm server. The
// UpdateDataToDataBase calls nest inside it and their results are not looked at; a failure in any
// part reaches the result through EndTransaction. Initial must have run before, since the local
// node takes m_dwNodeType.
bool CDatabaseManager::CreateDefaultInfo(const char* name, const char* password)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag)) {
        Log(CONNECT_FAILED, __LINE__);
        return false;
    }
    // Without a transaction nothing is written, as a half-filled database could not be undone.
    if (!m_Connect.BeginTransaction()) {
        m_Connect.CloseConnect(flag);
        return false;
    }
    // A step that fails outside a statement must still undo the others.
    auto step = [this](bool ok) {
        if (!ok)
            m_Connect.NoteFailure();
        return ok;
    };

    // The super administrator.
    {
        // The creating call gets writable copies of fixed size; a name or password over 255 bytes
        // is cut.
        char nameBuffer[256];
        char passwordBuffer[256];
        CopyCut(nameBuffer, sizeof(nameBuffer), name);
        CopyCut(passwordBuffer, sizeof(passwordBuffer), password);
        CConfigPack pack;
        const bool made =
            step(TESSEL_CreateSuperAdminUser(pack, nameBuffer, passwordBuffer, "", "", ""));
        // explicit_bzero is used because a compiler may drop a plain memset on a buffer that is
        // not read again. It runs whether or not the user was made.
        explicit_bzero(passwordBuffer, sizeof(passwordBuffer));
        if (made)
            UpdateDataToDataBase(&pack);
    }

    // The system identification.
    {
        GUID guid;
        ZORM_MyGUID::CreateGUID(guid);
        char text[78] = {0};
        ZORM_MyGUID::StringFromGUID(guid, text, sizeof(text));
        CUlmoSysInfoItem row;
        row.m_strIdentification = QString::fromLatin1(text);
        // This row goes straight to its table, inside the section and transaction opened above,
        // and not through a pack.
        CUlmoSysInfoTable(m_Connect).AddRecord(row);
    }

    // The local node and its virtual storage server.
    tuint32 localNodeID = 0;
    {
        _ncfg_transfer_info local;
        std::memset(&local, 0, sizeof(local));
        // The id is kept outside this block because the alarm server below names the local node as
        // its authServerID.
        localNodeID = TESSEL_GetNodeIDValue();
        local.nodeID = localNodeID;
        local.nodeType = static_cast<tuint16>(m_dwNodeType);
        CConfigPack pack;
        AddListBlock(pack, std::list<_ncfg_transfer_info>(1, local), NCFG_ITEM_TRANSFER_INFO);
        // The && stops at a missing id, so no virtual server is made for a node without one. Both
        // servers travel in the same pack and are written together.
        if (step(localNodeID != 0) &&
            step(TESSEL_CreateLocalVirtualServer(pack, STORAGE_SERVER_NODE_TYPE)))
            UpdateDataToDataBase(&pack);
    }

    // The all-week schedule and the alarm server, in one pack.
    {
        CConfigPack pack;
        // If the schedule cannot be made, step notes the failure and the pack may still be
        // written; the closing EndTransaction then undoes it with the rest.
        step(CreateDefaultScheduleScheme(pack));
        _ncfg_other_server_info alarm;
        std::memset(&alarm, 0, sizeof(alarm));
        alarm.fieldMask = NCFG_SERVER_MASK_ALL;
        alarm.nodeID = TESSEL_GetNodeIDValue();
        std::memcpy(alarm.name, ALARM_SERVER_NAME, sizeof(ALARM_SERVER_NAME));
        alarm.nodeType = COtherServersItem::NODE_TYPE_ALARM_SERVER;
        alarm.authServerID = localNodeID;
        AddListBlock(pack, std::list<_ncfg_other_server_info>(1, alarm),
                     NCFG_ITEM_OTHER_SERVER_INFO);
        if (step(alarm.nodeID != 0))
            UpdateDataToDataBase(&pack);
    }

    // The transaction has to end before the section that carries it is closed. A false result
    // means that none of the content was kept.
    const bool committed = m_Connect.EndTransaction();
    m_Connect.CloseConnect(flag);
    if (!committed)
        Log("first-run content not written", __LINE__);
    return committed;
}

// ---------------------------------------------------------------------------------------------
// Start, stop and the worker

bool CDatabaseManager::KeepNodeIDsAboveStored()
{
    // Every column that holds ids of the node id counter; ids stay below 2^31.
    static const char sql[] =
        "SELECT MAX(id) FROM ("
        "SELECT MAX(DEVICE_ID) AS id FROM T_DEVICE_NODE "
        "UNION ALL SELECT MAX(NODE_ID) FROM T_DEVICE_CHLS_INFO "
        "UNION ALL SELECT MAX(NODE_ID) FROM T_DEVICE_SENSOR_INFO "
        "UNION ALL SELECT MAX(Node_ID) FROM T_VIEW_AREA_INFO "
        "UNION ALL SELECT MAX(STROAGE_ID) FROM T_STORAGE_SERVERS "
        "UNION ALL SELECT MAX(NODE_ID) FROM T_DISPATCH_SERVERS "
        "UNION ALL SELECT MAX(SERVERS_ID) FROM T_OTHER_SERVERS "
        "UNION ALL SELECT MAX(NODE_ID) FROM T_MAP_INFO "
        "UNION ALL SELECT MAX(USER_ID) FROM T_USER_INFO "
        "UNION ALL SELECT MAX(ITEM_ID) FROM T_SCHEDULE_NAME"
        ") WHERE id BETWEEN 1 AND 2147483647";
    // MAX over an empty table is NULL, which BETWEEN rejects, so a database without ids leaves 0
    // here. For example, a largest device id of 120 and a largest user id of 305 give 305.
    std::int64_t largest = 0;
    // Tells a database without ids, which is fine, from one that could not be read, where largest
    // would be 0 too.
    bool read = false;
    InSection(__LINE__, [&] {
        Kompex::SQLiteStatement reader(m_Connect.GetDatabase());
        try {
            reader.Prepare(sql);
            if (reader.FetchRow())
                largest = reader.GetColumnInt64(0);
            read = true;
        } catch (const Kompex::SQLiteException& e) {
            DumpComError(e, QString::fromLatin1(sql), SOURCE, __LINE__);
        }
        // Runs after success and after a caught exception alike, so the statement is released
        // before the section closes.
        reader.FreeQuery();
    });
    if (!read)
        return false;
    if (largest <= 0)
        return true;
    // Ids handed out later must lie above the stored ones, or a new node could take the id of an
    // existing row.
    if (!TESSEL_KeepNodeIDsAbove(static_cast<tuint32>(largest))) {
        Log("the node id counter could not be kept above the ids in the database", __LINE__);
        return false;
    }
    return true;
}

bool CDatabaseManager::Start()
{
    // Start and Stop exclude each other for their whole length, including the load and the final
    // write of the queue.
    CMySingleLock guard(&m_StartStopLock);
    // A second Start while the worker exists changes nothing and reports success.
    if (m_hWorker)
        return true;
    // This comes before the load, so that observers which ask for new ids during the start notice
    // already get unused ones. A failure is logged but does not stop the start.
    KeepNodeIDsAboveStored();
    CConfigPack pack;
    LoadStartPack(pack);
    pack.SetConfigPackAttrib(CONFIG_PACK_ATTRIB_START_LOAD);
    // The observers get the stored configuration on the caller's thread before the worker exists,
    // so no queued change can reach them first. An empty pack is not sent.
    if (pack.GetBlockBufLen() != 0)
        CSyncObservable<CConfigPack*>::NotifyObserver(&pack);
    // Set before the thread is made, because DataManThread tests it before its first round and
    // would otherwise end at once.
    m_bRunning = true;
    m_hWorker = CMyThread::CreateThd(DataManThread, this, SOURCE, __LINE__, THREAD_NAME);
    return m_hWorker != 0;
}

void CDatabaseManager::Stop()
{
    // The worker is ended first, and only then is the queue worked off on the caller's thread, so
    // two threads never write packs at once. Packs queued before Stop are thus still written and
    // answered, even if the worker was asleep.
    CMySingleLock guard(&m_StartStopLock);
    m_bRunning = false;
    if (m_hWorker)
        CMyThread::DestroyThd(m_hWorker, SOURCE, __LINE__, THREAD_NAME);
    // Clearing the handle lets a later Start create a new worker.
    m_hWorker = 0;
    DataManThreadProc();
}

void* CDatabaseManager::DataManThread(void* arg)
{
    // Each round works off the queue and then sleeps, so a queued pack may wait up to one period
    // before it is written.
    CDatabaseManager* self = static_cast<CDatabaseManager*>(arg);
    while (self->m_bRunning) {
        self->DataManThreadProc();
        CSysHelper::Sleep(self->m_ulWorkerPeriod);
    }
    return nullptr;
}

void CDatabaseManager::DataManThreadProc()
{
    // The observers of int are called once a round, before the queue and whether or not it holds
    // anything.
    CSyncObservable<int>::NotifyObserver(0);
    m_QueueLock.Lock();
    while (!m_Queue.empty()) {
        // The entry is copied and removed under the lock, and the lock is released while it is
        // processed. Callers of UpdateCfgData therefore need not wait for a database write, and an
        // observer may queue another pack from its callback without blocking itself. Entries leave
        // in the order they came, and the loop test runs with the lock held again.
        const QueueEntry entry = m_Queue.front();
        m_Queue.pop_front();
        m_QueueLock.Unlock();
        ProcessEntry(entry);
        m_QueueLock.Lock();
    }
    m_QueueLock.Unlock();
}

namespace {
// The result of the pack being answered, for the observers called on this thread.
thread_local bool t_bAnswerSuccess = true;
} // namespace

// Meant to be asked from inside the notice to a sender, on the thread that gives it. Everywhere
// else the value is true, since each thread has its own flag and ProcessEntry resets it
// afterwards.
bool CDatabaseManager::IsAnswerSuccess() { return t_bAnswerSuccess; }

// Handles one queued pack from the write to the answer, and deletes it at the end. The observers
// of packs come before the sender, so by the time a sender hears of success they have already been
// told of the change.
void CDatabaseManager::ProcessEntry(const QueueEntry& entry)
{
    // Blocks addressed to other nodes never reach the database.
    CConfigPack* writeCopy = entry.pPack->GetSelfCopy();
    // The addressed blocks are removed from a copy only, so the observers below still get the pack
    // with all its blocks.
    writeCopy->ClearHasDestInfo();
    const bool written = UpdateDataToDataBase(writeCopy);
    delete writeCopy;
    // Only what the database holds goes on to the node tree and the stores; a failed write
    // reaches just its sender, as a failure.
    if (written)
        CSyncObservable<CConfigPack*>::NotifyObserver(entry.pPack);
    // Set just before the sender's notice and reset just after it, so that a result of false
    // cannot leak into the next pack.
    t_bAnswerSuccess = written;
    CSyncObservable<void*>::NotifyObserver(entry.pSender);
    t_bAnswerSuccess = true;
    delete entry.pPack;
}

// Only queues the pack; the outcome comes later through the void* observers, which are called with
// sender. A null pack is ignored and gets no answer.
void CDatabaseManager::UpdateCfgData(CConfigPack* pack, void* sender)
{
    if (!pack)
        return;
    // The caller keeps its own pack, and the queue owns this copy until ProcessEntry or the
    // destructor deletes it. Copying before the lock is taken keeps the locked part short.
    QueueEntry entry = {pack->GetSelfCopy(), sender};
    CMySingleLock guard(&m_QueueLock);
    m_Queue.push_back(entry);
}

// ---------------------------------------------------------------------------------------------
// The start-up load

void CDatabaseManager::LoadStartPack(CConfigPack& pack)
{
    // One section and one read transaction around the whole load: the file is opened and its
    // schema read once, and every table is read from the same state of the file. The loaders'
    // own sections nest inside it.
    signed char flag = 0;
    const bool opened = m_Connect.OpenConnect(flag);
    if (opened) {
        // If the read transaction cannot begin, the load goes on without it, and the tables may
        // then come from different states of the file. EndTransaction is called only for a
        // transaction that was begun.
        const bool reading = m_Connect.BeginReadTransaction();
        LoadNodeInfo(pack);
        LoadUserInfo(NCFG_ITEM_USER_INFO, pack);
        LoadUserRightInfo(NCFG_ITEM_NODE_ACCESS_RIGHTS, pack);
        if (reading)
            m_Connect.EndTransaction();
        m_Connect.CloseConnect(flag);
        return;
    }
    // The node tables are skipped as LoadNodeInfo skips them; users and rights still try on
    // their own.
    Log(CONNECT_FAILED, __LINE__);
    LoadUserInfo(NCFG_ITEM_USER_INFO, pack);
    LoadUserRightInfo(NCFG_ITEM_NODE_ACCESS_RIGHTS, pack);
}

bool CDatabaseManager::LoadNodeInfo(CConfigPack& pack)
{
    // Filled while the server rows stream past, so the triggers can be loaded per alarm server
    // later without a second query for the servers.
    std::vector<tuint32> alarmServers;
    const bool opened = InSection(__LINE__, [&] {
        LoadListBlocks<_ncfg_area_info>(pack, NCFG_ITEM_AREA_INFO, CAreaInfoTable(m_Connect),
                                        AllRows<CAreaInfoItem>());
        LoadListBlocks<_ncfg_transfer_info>(pack, NCFG_ITEM_TRANSFER_INFO,
                                            CMDUServersTable(m_Connect),
                                            AllRows<CMDUServersItem>());
        LoadListBlocks<_ncfg_storage_info>(pack, NCFG_ITEM_STORAGE_INFO,
                                           CMSUServersTable(m_Connect),
                                           AllRows<CMSUServersItem>());
        LoadListBlocks<_ncfg_other_server_info>(
            pack, NCFG_ITEM_OTHER_SERVER_INFO, COtherServersTable(m_Connect),
            AllRows<COtherServersItem>(), [&](const _ncfg_other_server_info& server) {
                // Only servers of this type own trigger rules; the other servers are added to the
                // pack and not remembered.
                if (server.nodeType == COtherServersItem::NODE_TYPE_ALARM_SERVER)
                    alarmServers.push_back(static_cast<tuint32>(server.nodeID));
            });
        LoadListBlocks<_ncfg_device_info>(pack, NCFG_ITEM_DEVICE_INFO, CDeviceNodeTable(m_Connect),
                                          AllRows<CDeviceNodeItem>());
        LoadListBlocks<_ncfg_device_ch_info>(pack, NCFG_ITEM_DEVICE_CH_INFO,
                                             CDeviceChlsTable(m_Connect),
                                             AllRows<CDeviceChlsItem>());
        LoadListBlocks<_ncfg_ch_stream_info>(pack, NCFG_ITEM_CH_STREAM_INFO,
                                             CDeviceChStreamTable(m_Connect),
                                             AllRows<CDeviceChStreamItem>());
        LoadListBlocks<_ncfg_device_sensor_info>(pack, NCFG_ITEM_DEVICE_SENSOR_INFO,
                                                 CDeviceSensorTable(m_Connect),
                                                 AllRows<CDeviceSensorItem>());
        LoadListBlocks<_ncfg_id_map_info>(pack, NCFG_ITEM_ID_MAP_INFO, CMapInfoTable(m_Connect),
                                          AllRows<CMapInfoItem>());
    });
    // When the first section does not open, the remaining tables are not tried either.
    if (!opened)
        return false;

    // Each alarm server gets blocks of its own. The results of this and the following loaders are
    // not checked, so a table that cannot be read is simply absent from the pack.
    for (tuint32 server : alarmServers)
        LoadAlarmTrigInfo(NCFG_ITEM_ALARM_TRIGGER, pack, server);

    LoadSchNameInfo(NCFG_ITEM_SCHEDULE_NAME, pack);
    LoadSchTimeSecInfo(NCFG_ITEM_SCHEDULE_TIME_SECTION, pack);
    LoadScheduleInfo(NCFG_ITEM_RECORD_SCHEDULE, pack);
    LoadScheduleInfo(NCFG_ITEM_MOTION_SCHEDULE, pack);
    LoadScheduleInfo(NCFG_ITEM_SENSOR_SCHEDULE, pack);
    LoadDisptchTreeInfo(NCFG_ITEM_DISPATCH_TREE, pack);
    // Storage id 0 asks for the groups of every storage server.
    LoadPartitionGroupInfo(NCFG_ITEM_PARTITION_GROUP, pack, 0);
    LoadMSUChannelInfo(NCFG_ITEM_CHANNEL_STORAGE_INFO, pack);
    LoadAreaTreeInfo(NCFG_ITEM_AREA_TREE, pack);
    return true;
}

// This method and the LoadNode methods after it up to LoadNodeMapInfo take rows that were already
// read and need no open database. Each converts its rows and adds them as list blocks; an empty
// list adds nothing.
void CDatabaseManager::LoadNodeAreaInfo(const std::list<CAreaInfoItem>& rows, CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_area_info>(rows), NCFG_ITEM_AREA_INFO);
}

void CDatabaseManager::LoadNodeMDUInfo(const std::list<CMDUServersItem>& rows, CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_transfer_info>(rows), NCFG_ITEM_TRANSFER_INFO);
}

void CDatabaseManager::LoadNodeMSUInfo(const std::list<CMSUServersItem>& rows, CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_storage_info>(rows), NCFG_ITEM_STORAGE_INFO);
}

void CDatabaseManager::LoadNodeOtherSevInfo(const std::list<COtherServersItem>& rows,
                                            CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_other_server_info>(rows), NCFG_ITEM_OTHER_SERVER_INFO);
}

void CDatabaseManager::LoadNodeDeviceInfo(const std::list<CDeviceNodeItem>& rows, CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_device_info>(rows), NCFG_ITEM_DEVICE_INFO);
}

void CDatabaseManager::LoadNodeDeviceChlsInfo(const std::list<CDeviceChlsItem>& rows,
                                              CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_device_ch_info>(rows), NCFG_ITEM_DEVICE_CH_INFO);
}

void CDatabaseManager::LoadNodeChStreamInfo(const std::list<CDeviceChStreamItem>& rows,
                                            CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_ch_stream_info>(rows), NCFG_ITEM_CH_STREAM_INFO);
}

void CDatabaseManager::LoadNodeDeviceSensorInfo(const std::list<CDeviceSensorItem>& rows,
                                                CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_device_sensor_info>(rows), NCFG_ITEM_DEVICE_SENSOR_INFO);
}

void CDatabaseManager::LoadNodeMapInfo(const std::list<CMapInfoItem>& rows, CConfigPack& pack)
{
    AddListBlock(pack, ToRecords<_ncfg_id_map_info>(rows), NCFG_ITEM_ID_MAP_INFO);
}

bool CDatabaseManager::LoadAlarmTrigInfo(data_item_id itemId, CConfigPack& pack,
                                         unsigned int alarmServerID)
{
    return InSection(__LINE__, [&] {
        CAlarmTrigTable table(m_Connect);
        // The table name is the same for every alarm server, so it is the filter below and not
        // this call that separates their rules.
        table.SetTableName(alarmServerID);
        // Each alarm server gets its own triggers only.
        CAlarmTrigItem filter;
        filter.m_dwMask = CAlarmTrigItem::MASK_ADU_NODE_ID;
        filter.m_dwAduNodeID = alarmServerID;
        LoadListBlocks<_alarm_trigger_info>(pack, itemId, table, filter);
    });
}

bool CDatabaseManager::LoadSchNameInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        LoadListBlocks<_schedule_name>(pack, itemId, CSchNameTable(m_Connect),
                                       AllRows<CSchNameItem>());
    });
}

bool CDatabaseManager::LoadSchTimeSecInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        // The ids are collected first, so the query on the names has ended before the section
        // queries start. Since the names lead, sections whose schedule has no name row are not
        // loaded.
        std::vector<tuint32> schedules;
        CSchNameTable(m_Connect).QueryEach(AllRows<CSchNameItem>(),
                                           [&](const CSchNameColBinding& binding) {
                                               schedules.push_back(
                                                   static_cast<CSchNameItem>(binding).m_dwItemID);
                                           });
        CSchTimeSceTable sections(m_Connect);
        for (tuint32 schedule : schedules) {
            // One query per schedule keeps the sections of different schedules in separate blocks.
            CSchTimeSecItem filter;
            filter.m_ullMask = CSchTimeSecItem::MASK_ITEM_ID;
            filter.m_dwItemID = schedule;
            LoadListBlocks<_schedule_time_section>(pack, itemId, sections, filter);
        }
    });
}

bool CDatabaseManager::LoadScheduleInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        CScheduleTable table(m_Connect);
        // The record, motion and sensor schedules share one row layout; the item id chooses the
        // table and so has to be set before the query.
        table.SetTableName(itemId);
        LoadRowBlocks<_node_schedule_info>(pack, itemId, table, AllRows<CScheduleItem>());
    });
}

bool CDatabaseManager::LoadDisptchTreeInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        // The flag true selects the dispatch tree. LoadAreaTreeInfo reads the area tree through
        // the same class with false.
        LoadRowBlocks<_ncfg_disptch_device_info>(pack, itemId, CDisptchTreeTable(m_Connect, true),
                                                 AllRows<CDisptchTreeItem>());
    });
}

bool CDatabaseManager::LoadPartitionGroupInfo(data_item_id itemId, CConfigPack& pack,
                                              unsigned int storageID)
{
    return InSection(__LINE__, [&] {
        CPartitionGroupItem filter;
        // Mask 0 sets no condition, so storage id 0 means all storage servers and not a server
        // with that id.
        filter.m_dwMask =
            storageID == 0 ? 0 : static_cast<tuint32>(CPartitionGroupItem::MASK_STROAGE_ID);
        filter.m_dwStorageID = storageID;
        LoadRowBlocks<_partition_group>(pack, itemId, CPartitionGroupTable(m_Connect), filter);
    });
}

bool CDatabaseManager::LoadMSUChannelInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        LoadRowBlocks<_ncfg_channel_storage_info>(pack, itemId, CStorageChannelTable(m_Connect),
                                                  AllRows<CStorageChannelItem>());
    });
}

bool CDatabaseManager::LoadAreaTreeInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        // Links are read completely before sorting, because a row may come before the row of its
        // parent.
        std::vector<_ncfg_disptch_device_info> pending;
        ReadRecords<_ncfg_disptch_device_info>(
            CDisptchTreeTable(m_Connect, false), AllRows<CDisptchTreeItem>(),
            [&pending](const _ncfg_disptch_device_info& link) { pending.push_back(link); });
        // Breadth-first by level: the roots, then each link whose parent an earlier pass placed.
        std::vector<_ncfg_disptch_device_info> output;
        output.reserve(pending.size());
        // Ids join this set only after a whole pass, which keeps the levels apart. With the links
        // 1 under 0, 3 under 2 and 2 under 1, the first pass places 1, the second places 2 while 3
        // waits, and the third places 3.
        std::set<tuint64> placed;
        while (!pending.empty()) {
            const size_t before = output.size();
            std::vector<_ncfg_disptch_device_info> waiting;
            for (const _ncfg_disptch_device_info& link : pending) {
                // While nothing is placed, only links with parent 0 are ready; these are the
                // roots, and all of them go out in the first pass.
                const bool ready =
                    placed.empty() ? link.parentID == 0 : placed.count(link.parentID) != 0;
                (ready ? output : waiting).push_back(link);
            }
            // A pass that places nothing would repeat for ever. Two links such as 5 under 6 and 6
            // under 5 end here, as does a link whose parent has no row. They are missing from the
            // pack but stay in the table.
            if (output.size() == before) {
                const QByteArray text =
                    "area tree: " + QByteArray::number(static_cast<qulonglong>(pending.size())) +
                    " link(s) left out, their parent is never placed (cycle or missing parent)";
                Log(text.constData(), __LINE__);
                break;
            }
            // before marks where this pass began, so only the links it added are entered as
            // parents for the next one.
            for (size_t i = before; i < output.size(); ++i)
                placed.insert(output[i].nodeID);
            pending.swap(waiting);
        }
        // One link per block, in the sorted order, so a reader that goes through the pack finds
        // each parent before its children.
        AddRowBlocks(pack, output, itemId);
    });
}

bool CDatabaseManager::LoadUserInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        LoadListBlocks<_user_info>(pack, itemId, CUserInfoTable(m_Connect),
                                   AllRows<CUserInfoItem>());
    });
}

bool CDatabaseManager::LoadUserRightInfo(data_item_id itemId, CConfigPack& pack)
{
    return InSection(__LINE__, [&] {
        LoadListBlocks<_node_access_rights>(pack, itemId, CUserRightTable(m_Connect),
                                            AllRows<CUserRightItem>());
    });
}

// ---------------------------------------------------------------------------------------------
// Writing packs

bool CDatabaseManager::UpdateDataToDataBase(CConfigPack* pack)
{
    if (!pack)
        return false;
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag)) {
        Log(CONNECT_FAILED, __LINE__);
        return false;
    }
    // The count is compared with its value at this point, so failures of earlier work do not make
    // this pack look bad.
    const tuint32 failures = m_Connect.GetFailureCount();
    bool ok = m_Connect.BeginTransaction();
    if (ok) {
        WritePackBlocks(*pack);
        const bool clean = m_Connect.GetFailureCount() == failures;
        // EndTransaction stands on the left of && so that it runs even after a failure; the other
        // way round a failed pack would leave the transaction open.
        ok = m_Connect.EndTransaction() && clean;
    }
    if (!ok)
        Log("configuration pack not written: a statement failed or a block was malformed; the "
            "database keeps its earlier state",
            __LINE__);
    m_Connect.CloseConnect(flag);
    return ok;
}

void CDatabaseManager::WritePackBlocks(const CConfigPack& pack)
{
    // Servers, areas and devices before what refers to them; the alarm server (which brings
    // the trigger table) before the triggers.
    static const data_item_id ORDER[] = {
        NCFG_ITEM_AREA_INFO,
        NCFG_ITEM_AREA_TREE,
        NCFG_ITEM_TRANSFER_INFO,
        NCFG_ITEM_STORAGE_INFO,
        NCFG_ITEM_OTHER_SERVER_INFO,
        NCFG_ITEM_DISPATCH_TREE,
        NCFG_ITEM_DEVICE_INFO,
        NCFG_ITEM_DEVICE_CH_INFO,
        NCFG_ITEM_CH_STREAM_INFO,
        NCFG_ITEM_DEVICE_SENSOR_INFO,
        NCFG_ITEM_CHANNEL_STORAGE_INFO,
        NCFG_ITEM_ID_MAP_INFO,
        NCFG_ITEM_USER_INFO,
        NCFG_ITEM_NODE_ACCESS_RIGHTS,
        NCFG_ITEM_PARTITION_GROUP,
        NCFG_ITEM_SCHEDULE_TIME_SECTION,
        NCFG_ITEM_SCHEDULE_NAME,
        NCFG_ITEM_RECORD_SCHEDULE,
        NCFG_ITEM_MOTION_SCHEDULE,
        NCFG_ITEM_SENSOR_SCHEDULE,
        NCFG_ITEM_ALARM_TRIGGER,
    };
    // Blocks are taken by item in this order, wherever they stand in the pack: a device block
    // placed before an area block is still written after it. Items that are not listed in ORDER
    // are passed over without a message.
    for (data_item_id itemId : ORDER) {
        // Each item gets a fresh iterator that visits only the blocks of that item.
        CBlockInfoIterator blocks(pack, static_cast<int>(itemId));
        if (!blocks.HasNext())
            continue;
        switch (itemId) {
        case NCFG_ITEM_AREA_INFO:
            UpdateAreaInfo(blocks);
            break;
        case NCFG_ITEM_AREA_TREE:
            UpdateAreaTreeInfo(blocks);
            break;
        case NCFG_ITEM_TRANSFER_INFO:
            UpdateMDUInfo(blocks);
            break;
        case NCFG_ITEM_STORAGE_INFO:
            UpdateMSUInfo(blocks);
            break;
        case NCFG_ITEM_OTHER_SERVER_INFO:
            UpdateOhterSevInfo(blocks);
            break;
        case NCFG_ITEM_DISPATCH_TREE:
            UpdateDisptchTreeInfo(blocks);
            break;
        case NCFG_ITEM_DEVICE_INFO:
            UpdateDeviceInfo(blocks);
            break;
        case NCFG_ITEM_DEVICE_CH_INFO:
            UpdateChlsInfo(blocks);
            break;
        case NCFG_ITEM_CH_STREAM_INFO:
            UpdateChStreamInfo(blocks);
            break;
        case NCFG_ITEM_DEVICE_SENSOR_INFO:
            UpdateSensorInfo(blocks);
            break;
        case NCFG_ITEM_CHANNEL_STORAGE_INFO:
            UpdateMSUChannelInfo(blocks);
            break;
        case NCFG_ITEM_ID_MAP_INFO:
            UpdateMapInfo(blocks);
            break;
        case NCFG_ITEM_USER_INFO:
            UpdateUserInfo(blocks);
            break;
        case NCFG_ITEM_NODE_ACCESS_RIGHTS:
            UpdateUserRightInfo(blocks);
            break;
        case NCFG_ITEM_PARTITION_GROUP:
            UpdatePartitionGroupsInfo(blocks);
            break;
        case NCFG_ITEM_SCHEDULE_TIME_SECTION:
            UpdateSchTimeSecInfo(blocks);
            break;
        case NCFG_ITEM_SCHEDULE_NAME:
            UpdateSchNameInfo(blocks);
            break;
        // The three schedule items share one writer, which needs the item id to choose its table.
        case NCFG_ITEM_RECORD_SCHEDULE:
        case NCFG_ITEM_MOTION_SCHEDULE:
        case NCFG_ITEM_SENSOR_SCHEDULE:
            UpdateScheduleInfo(itemId, blocks);
            break;
        case NCFG_ITEM_ALARM_TRIGGER:
            UpdateAlarmTrigInfo(blocks);
            break;
        default:
            break;
        }
    }
}

// The caller goes on with its next block, but noting the failure makes the whole pack fail, so the
// good blocks are undone as well.
void CDatabaseManager::ReportMalformedBlock(tuint32 itemId)
{
    const QByteArray text = "malformed block of item " + QByteArray::number(itemId) +
                            " skipped: its lengths do not match its records";
    Log(text.constData(), __LINE__);
    m_Connect.NoteFailure();
}

template <class Record, class Handle>
void CDatabaseManager::ForEachRecord(CBlockInfoIterator& blocks, tuint32 itemId,
                                     const char* headMessage, unsigned supportedOps,
                                     const char* opMessage, bool perBlock, Handle handle)
{
    // Shared loop of the record writers: checks each block, finds its operation and hands the
    // records one by one to handle. The operation belongs to the block, so all records of a block
    // are treated alike.
    while (blocks.HasNext()) {
        CExplainBlock reader(blocks.GetNext());
        // The lengths are checked against the size of Record before any record is read, since
        // GetNext steps through the block by that size.
        if (!reader.IsValid<Record>()) {
            ReportMalformedBlock(itemId);
            continue;
        }
        const NCFG_ITEM_HEAD head = reader.GetItemHead();
        // A differing item id is only logged; the records are still handled.
        if (headMessage && head.itemID != itemId)
            Log(headMessage, __LINE__);
        const tuint16 op = head.operatorType;
        // A shift by 32 or more is undefined for a 32-bit value, so larger codes are sorted out
        // before the bit test.
        const bool supported = op < 32 && (supportedOps & (1u << op)) != 0;
        // With perBlock an unsupported block is logged once and dropped; otherwise the loop below
        // logs once per record. Neither counts as a failure, so the rest of the pack is still
        // kept.
        if (!supported && perBlock) {
            Log(opMessage, __LINE__);
            continue;
        }
        while (const Record* record = reader.GetNext<Record>()) {
            if (!supported)
                Log(opMessage, __LINE__);
            else
                handle(op, *record);
        }
    }
}

// Collects a whole block for writers that need all its records at once. On a malformed block head
// and records stay as they were and the failure is already noted; a valid block without records
// gives true and an empty list.
template <class Record>
bool CDatabaseManager::ReadBlock(const CConfigPack::_data_block_info& block, tuint32 itemId,
                                 NCFG_ITEM_HEAD& head, std::list<Record>& records)
{
    CExplainBlock reader(block);
    if (!reader.IsValid<Record>()) {
        ReportMalformedBlock(itemId);
        return false;
    }
    head = reader.GetItemHead();
    while (const Record* record = reader.GetNext<Record>())
        records.push_back(*record);
    return true;
}

template <class Record, class Item, class Table>
void CDatabaseManager::WriteRows(CBlockInfoIterator& blocks, Table&& table, const WriteRule& rule)
{
    // The common writer for tables whose rows differ only in type and masks. The table calls'
    // results are not used here: UpdateDataToDataBase finds failed statements by the failure
    // count.
    ForEachRecord<Record>(blocks, rule.itemId, rule.headMessage, rule.supportedOps, rule.opMessage,
                          rule.perBlock, [&](tuint16 op, const Record& record) {
                              Item row;
                              // Construction and assignment are separate steps because the items
                              // take a record through operator=. A new item is used for each
                              // record, so a mask set for one does not carry over to the next.
                              row = record;
                              if (op == OPERATOR_ADD) {
                                  table.AddRecord(row);
                              } else if (op == OPERATOR_DELETE) {
                                  // The delete mask decides how much of the record must match: a
                                  // key mask removes the row by its identity, a full mask only a
                                  // row that agrees in every column.
                                  SetMask(row, rule.deleteMask);
                                  table.DeleteRecord(row);
                              } else if (rule.modifyMask != 0) {
                                  SetMask(row, rule.modifyMask);
                                  table.ModifyRecord(row);
                              }
                          });
}

void CDatabaseManager::UpdateAreaInfo(CBlockInfoIterator& blocks)
{
    // The fields of a rule are the item id, the message for a wrong head, the permitted
    // operations, the message for other operations, whether to log per block, the delete mask and
    // the modify mask. An area is deleted by its node id alone; a modify finds it by the same id
    // and writes its other columns.
    const WriteRule rule = {NCFG_ITEM_AREA_INFO,    MSG_NOT_AREA, OPS_ALL,
                            MSG_DEVICE_OP,          true,         CAreaInfoItem::MASK_KEY,
                            CAreaInfoItem::MASK_ALL};
    WriteRows<_ncfg_area_info, CAreaInfoItem>(blocks, CAreaInfoTable(m_Connect), rule);
}

void CDatabaseManager::UpdateAreaTreeInfo(CBlockInfoIterator& blocks)
{
    // A modify writes child and parent: the node moves under its new parent.
    const WriteRule rule = {NCFG_ITEM_AREA_TREE,
                            nullptr,
                            OPS_ALL,
                            MSG_TREE_OP,
                            false,
                            CDisptchTreeItem::MASK_ALL,
                            CDisptchTreeItem::MASK_CHILD_ID | CDisptchTreeItem::MASK_PARENT_ID};
    // The flag false selects the area tree. A delete compares all columns, so it removes a link
    // only when the parent matches as well as the child.
    WriteRows<_ncfg_disptch_device_info, CDisptchTreeItem>(
        blocks, CDisptchTreeTable(m_Connect, false), rule);
}

void CDatabaseManager::UpdateMDUInfo(CBlockInfoIterator& blocks)
{
    // A transfer server is deleted by its key columns, so the rest of the record need not match
    // the stored row.
    const WriteRule rule = {NCFG_ITEM_TRANSFER_INFO,  MSG_NOT_DEVICE, OPS_ALL,
                            MSG_TRANSFER_OP,          true,           CMDUServersItem::MASK_KEY,
                            CMDUServersItem::MASK_ALL};
    WriteRows<_ncfg_transfer_info, CMDUServersItem>(blocks, CMDUServersTable(m_Connect), rule);
}

void CDatabaseManager::UpdateMSUInfo(CBlockInfoIterator& blocks)
{
    // Like the transfer servers, with an error text of its own for storage servers.
    const WriteRule rule = {NCFG_ITEM_STORAGE_INFO,   MSG_NOT_DEVICE, OPS_ALL,
                            MSG_STORAGE_OP,           true,           CMSUServersItem::MASK_KEY,
                            CMSUServersItem::MASK_ALL};
    WriteRows<_ncfg_storage_info, CMSUServersItem>(blocks, CMSUServersTable(m_Connect), rule);
}

void CDatabaseManager::UpdateOhterSevInfo(CBlockInfoIterator& blocks)
{
    // The row takes the whole record first: a delete tells an alarm server by its node type.
    const WriteRule rule = {NCFG_ITEM_OTHER_SERVER_INFO,
                            nullptr,
                            OPS_ALL,
                            MSG_MAP_OP,
                            false,
                            COtherServersItem::MASK_KEY,
                            COtherServersItem::MASK_ALL};
    // Deleting by the key mask does not blank the rest of the row: only the mask changes, so the
    // table still sees the node type.
    WriteRows<_ncfg_other_server_info, COtherServersItem>(blocks, COtherServersTable(m_Connect),
                                                          rule);
}

void CDatabaseManager::UpdateDisptchTreeInfo(CBlockInfoIterator& blocks)
{
    // A modify of the dispatch tree changes nothing.
    const WriteRule rule = {NCFG_ITEM_DISPATCH_TREE,    nullptr, OPS_ALL, MSG_TREE_OP, false,
                            CDisptchTreeItem::MASK_ALL, 0};
    // The flag true selects the dispatch tree. The modify mask of 0 is the difference from
    // UpdateAreaTreeInfo, where a modify moves the node.
    WriteRows<_ncfg_disptch_device_info, CDisptchTreeItem>(
        blocks, CDisptchTreeTable(m_Connect, true), rule);
}

void CDatabaseManager::UpdateDeviceInfo(CBlockInfoIterator& blocks)
{
    // A device is deleted by its key, and only its own row is addressed here; channels, streams
    // and sensors have blocks and writers of their own.
    const WriteRule rule = {
        NCFG_ITEM_DEVICE_INFO,     MSG_NOT_DEVICE,           OPS_ALL, MSG_DEVICE_OP, true,
        CDeviceNodeItem::MASK_KEY, CDeviceNodeItem::MASK_ALL};
    WriteRows<_ncfg_device_info, CDeviceNodeItem>(blocks, CDeviceNodeTable(m_Connect), rule);
}

void CDatabaseManager::UpdateChlsInfo(CBlockInfoIterator& blocks)
{
    // Modifies are carried out here too; MSG_CHANNEL_OP is logged only for codes other than add,
    // delete and modify, once per record.
    const WriteRule rule = {NCFG_ITEM_DEVICE_CH_INFO, nullptr, OPS_ALL,
                            MSG_CHANNEL_OP,           false,   CDeviceChlsItem::MASK_KEY,
                            CDeviceChlsItem::MASK_ALL};
    WriteRows<_ncfg_device_ch_info, CDeviceChlsItem>(blocks, CDeviceChlsTable(m_Connect), rule);
}

void CDatabaseManager::UpdateChStreamInfo(CBlockInfoIterator& blocks)
{
    // Streams are kept apart from their channels, so changing a channel record does not rewrite
    // them.
    const WriteRule rule = {NCFG_ITEM_CH_STREAM_INFO,
                            nullptr,
                            OPS_ALL,
                            MSG_CHANNEL_OP,
                            false,
                            CDeviceChStreamItem::MASK_KEY,
                            CDeviceChStreamItem::MASK_ALL};
    WriteRows<_ncfg_ch_stream_info, CDeviceChStreamItem>(blocks, CDeviceChStreamTable(m_Connect),
                                                         rule);
}

void CDatabaseManager::UpdateSensorInfo(CBlockInfoIterator& blocks)
{
    // The same rule shape as for channels: delete by key, modify with all columns.
    const WriteRule rule = {NCFG_ITEM_DEVICE_SENSOR_INFO,
                            nullptr,
                            OPS_ALL,
                            MSG_CHANNEL_OP,
                            false,
                            CDeviceSensorItem::MASK_KEY,
                            CDeviceSensorItem::MASK_ALL};
    WriteRows<_ncfg_device_sensor_info, CDeviceSensorItem>(blocks, CDeviceSensorTable(m_Connect),
                                                           rule);
}

void CDatabaseManager::UpdateMSUChannelInfo(CBlockInfoIterator& blocks)
{
    // Storage links are never changed: a modify writes nothing.
    const WriteRule rule = {NCFG_ITEM_CHANNEL_STORAGE_INFO, nullptr, OPS_ALL, MSG_TREE_OP, false,
                            CStorageChannelItem::MASK_ALL,  0};
    // A delete needs the whole link to match, so other links of the same channel or storage server
    // are left alone.
    WriteRows<_ncfg_channel_storage_info, CStorageChannelItem>(
        blocks, CStorageChannelTable(m_Connect), rule);
}

void CDatabaseManager::UpdateMapInfo(CBlockInfoIterator& blocks)
{
    // A delete removes every row of the record's virtual id.
    const WriteRule rule = {NCFG_ITEM_ID_MAP_INFO,
                            MSG_NOT_MAP,
                            OP_ADD_BIT | OP_DELETE_BIT,
                            MSG_MAP_OP,
                            true,
                            CMapInfoItem::MASK_VIRTUAL_ID,
                            0};
    // Modify is missing from the permitted operations, so such a block is logged and skipped. That
    // differs from the rules with all operations and a modify mask of 0, which pass over a modify
    // silently.
    WriteRows<_ncfg_id_map_info, CMapInfoItem>(blocks, CMapInfoTable(m_Connect), rule);
}

void CDatabaseManager::UpdateUserInfo(CBlockInfoIterator& blocks)
{
    // The key mask lets a delete name a user without repeating the other stored values.
    const WriteRule rule = {
        NCFG_ITEM_USER_INFO,    nullptr, OPS_ALL, MSG_MAP_OP, true, CUserInfoItem::MASK_KEY,
        CUserInfoItem::MASK_ALL};
    WriteRows<_user_info, CUserInfoItem>(blocks, CUserInfoTable(m_Connect), rule);
}

void CDatabaseManager::UpdateUserRightInfo(CBlockInfoIterator& blocks)
{
    // Rights are written after the users in the same pack, as ORDER in WritePackBlocks lays down.
    const WriteRule rule = {
        NCFG_ITEM_NODE_ACCESS_RIGHTS, nullptr, OPS_ALL, MSG_MAP_OP, true, CUserRightItem::MASK_KEY,
        CUserRightItem::MASK_ALL};
    WriteRows<_node_access_rights, CUserRightItem>(blocks, CUserRightTable(m_Connect), rule);
}

void CDatabaseManager::UpdatePartitionGroupsInfo(CBlockInfoIterator& blocks)
{
    // Does not use WriteRows, because an add hands over all records of a block in one call and a
    // modify needs separate rows for search and values.
    CPartitionGroupTable table(m_Connect);
    while (blocks.HasNext()) {
        NCFG_ITEM_HEAD head;
        std::list<_partition_group> records;
        if (!ReadBlock(blocks.GetNext(), NCFG_ITEM_PARTITION_GROUP, head, records))
            continue;
        if (head.operatorType == OPERATOR_ADD) {
            // The table takes an array, so the rows are gathered in a vector, whose elements lie
            // next to each other.
            std::vector<CPartitionGroupItem> items;
            for (const _partition_group& record : records) {
                CPartitionGroupItem item;
                item = record;
                item.m_dwMask = CPartitionGroupItem::MASK_ALL;
                items.push_back(item);
            }
            table.AddRecord(items.data(), static_cast<int>(items.size()));
        } else if (head.operatorType == OPERATOR_DELETE) {
            for (const _partition_group& record : records) {
                CPartitionGroupItem item;
                item = record;
                // All columns must match, so one entry is removed and not the whole group.
                item.m_dwMask = CPartitionGroupItem::MASK_ALL;
                table.DeleteRecord(item);
            }
        } else if (head.operatorType == OPERATOR_MODIFY) {
            // Only the group kind of an existing partition entry changes.
            for (const _partition_group& record : records) {
                // Storage server, group and partition find the entry. The group kind is left out
                // of the condition, because the record carries the new value and would not match
                // the stored one.
                CPartitionGroupItem condition;
                condition = record;
                condition.m_dwMask = CPartitionGroupItem::MASK_STROAGE_ID |
                                     CPartitionGroupItem::MASK_GROUP_ID |
                                     CPartitionGroupItem::MASK_PARTITION_GUID;
                // The values row is the same data under another mask, so the update text assigns
                // only the group kind.
                CPartitionGroupItem values = condition;
                values.m_dwMask = CPartitionGroupItem::MASK_DEFAULT_GROUP;
                table.ModifyRecord(condition, values);
            }
        } else {
            Log(MSG_MAP_OP, __LINE__);
        }
    }
}

void CDatabaseManager::UpdateSchTimeSecInfo(CBlockInfoIterator& blocks)
{
    CSchTimeSceTable table(m_Connect);
    // Removes all sections of one schedule; sections have no single delete of their own here.
    auto deleteSections = [&](tuint32 scheduleID) {
        CSchTimeSecItem filter;
        filter.m_ullMask = CSchTimeSecItem::MASK_ITEM_ID;
        filter.m_dwItemID = scheduleID;
        table.DeleteRecord(filter);
    };
    while (blocks.HasNext()) {
        const CConfigPack::_data_block_info block = blocks.GetNext();
        // The operation is read before the records because it decides their type: a delete block
        // holds plain 32-bit ids, the others hold whole sections. ReadBlock then checks the
        // lengths against the chosen type.
        const tuint16 op = CExplainBlock(block).GetItemHead().operatorType;
        NCFG_ITEM_HEAD head;
        if (op == OPERATOR_DELETE) {
            // A delete block lists schedule ids; every listed schedule loses its sections.
            std::list<tuint32> ids;
            if (ReadBlock(block, NCFG_ITEM_SCHEDULE_TIME_SECTION, head, ids))
                for (tuint32 id : ids)
                    deleteSections(id);
            continue;
        }
        if (op != OPERATOR_ADD && op != OPERATOR_MODIFY) {
            Log(MSG_MAP_OP, __LINE__);
            continue;
        }
        std::list<_schedule_time_section> records;
        if (!ReadBlock(block, NCFG_ITEM_SCHEDULE_TIME_SECTION, head, records))
            continue;
        std::vector<CSchTimeSecItem> items;
        // A set, so that each schedule is cleared once, however many sections name it. A modify
        // with seven sections of schedule 12 and one of schedule 15 causes two deletes and then
        // eight new rows.
        std::set<tuint32> schedules;
        for (const _schedule_time_section& record : records) {
            CSchTimeSecItem item;
            item = record;
            items.push_back(item);
            schedules.insert(item.m_dwItemID);
        }
        // A modify replaces the sections of every schedule it names.
        if (op == OPERATOR_MODIFY)
            for (tuint32 id : schedules)
                deleteSections(id);
        // The new rows come after all deletes, or a modify would remove what it has just written.
        table.AddRecord(items.data(), static_cast<unsigned short>(items.size()));
    }
}

void CDatabaseManager::UpdateSchNameInfo(CBlockInfoIterator& blocks)
{
    CSchNameTable table(m_Connect);
    while (blocks.HasNext()) {
        const CConfigPack::_data_block_info block = blocks.GetNext();
        // As for the sections, a delete block holds ids and not records, so the operation has to
        // be known before the block is read.
        const tuint16 op = CExplainBlock(block).GetItemHead().operatorType;
        NCFG_ITEM_HEAD head;
        if (op == OPERATOR_DELETE) {
            std::list<tuint32> ids;
            if (ReadBlock(block, NCFG_ITEM_SCHEDULE_NAME, head, ids)) {
                for (tuint32 id : ids) {
                    CSchNameItem filter;
                    // Only the name row goes; the sections of the schedule are removed by a delete
                    // block of their own item.
                    filter.m_ullMask = CSchNameItem::MASK_ITEM_ID;
                    filter.m_dwItemID = id;
                    table.DeleteRecord(filter);
                }
            }
            continue;
        }
        if (op != OPERATOR_ADD && op != OPERATOR_MODIFY) {
            Log(MSG_MAP_OP, __LINE__);
            continue;
        }
        std::list<_schedule_name> records;
        if (!ReadBlock(block, NCFG_ITEM_SCHEDULE_NAME, head, records))
            continue;
        for (const _schedule_name& record : records) {
            CSchNameItem item;
            item = record;
            item.m_ullMask = CSchNameItem::MASK_ALL;
            if (op == OPERATOR_ADD) {
                table.AddRecord(item);
            } else {
                // Two rows of the same data: condition finds the schedule by its id, and item with
                // the full mask supplies the values.
                CSchNameItem condition = item;
                condition.m_ullMask = CSchNameItem::MASK_ITEM_ID;
                table.ModifyRecord(condition, item);
            }
        }
    }
}

void CDatabaseManager::UpdateScheduleInfo(unsigned int itemId, CBlockInfoIterator& blocks)
{
    CScheduleTable table(m_Connect);
    // Must come before any statement, since the item id decides which of the three schedule tables
    // is written.
    table.SetTableName(static_cast<int>(itemId));
    ForEachRecord<_node_schedule_info>(blocks, itemId, nullptr, OPS_ALL, MSG_MAP_OP, false,
                                       [&](tuint16 op, const _node_schedule_info& record) {
                                           CScheduleItem row;
                                           row = record;
                                           row.m_ullMask = CScheduleItem::MASK_ALL;
                                           // The node id alone identifies a schedule row, so a
                                           // delete or modify works whatever schedule is stored
                                           // for the node. An add is given the condition as well
                                           // as the row.
                                           CScheduleItem condition = row;
                                           condition.m_ullMask = CScheduleItem::MASK_NODE_ID;
                                           if (op == OPERATOR_ADD)
                                               table.AddRecord(condition, row);
                                           else if (op == OPERATOR_DELETE)
                                               table.DeleteRecord(condition);
                                           else
                                               table.ModifyRecord(condition, row);
                                       });
}

void CDatabaseManager::UpdateAlarmTrigInfo(CBlockInfoIterator& blocks)
{
    // One table serves every alarm server; deletes and modifies match all seven columns.
    const WriteRule rule = {
        NCFG_ITEM_ALARM_TRIGGER, nullptr, OPS_ALL, MSG_MAP_OP, true, CAlarmTrigItem::MASK_ALL,
        CAlarmTrigItem::MASK_ALL};
    // A delete keeps the full mask, so a rule goes only when its type and both info values match
    // too. A modify passes through the one-argument ModifyRecord, which searches with MASK_KEY.
    WriteRows<_alarm_trigger_info, CAlarmTrigItem>(blocks, CAlarmTrigTable(m_Connect), rule);
}

// ---------------------------------------------------------------------------------------------
// Clearing for an import

bool CDatabaseManager::ClearTables()
{
    // Relies on the caller for the open section and the transaction, which ClearAndImport
    // provides; run without a transaction, a failure half way could not be undone.
    const tuint32 failures = m_Connect.GetFailureCount();
    // All names are read and the query is released before anything is changed, because SQLite
    // refuses to drop a table while a statement is still reading.
    std::vector<QString> names;
    {
        const char sql[] = "SELECT name FROM sqlite_master where type='table'";
        Kompex::SQLiteStatement reader(m_Connect.GetDatabase());
        try {
            reader.Prepare(sql);
            while (reader.FetchRow())
                names.push_back(QString::fromUtf8(reader.GetColumnString(0).c_str()));
        } catch (const Kompex::SQLiteException& e) {
            DumpComError(e, QString::fromLatin1(sql), SOURCE, __LINE__);
            // Without this note an unreadable table list would look like a database with nothing
            // to clear, and the import would go on over the old rows.
            m_Connect.NoteFailure();
        }
        reader.FreeQuery();
    }
    CTableBase runner(m_Connect);
    std::vector<QString> drops;
    for (const QString& name : names) {
        // The identification stays; SQLite's own tables are not data.
        if (name == QLatin1String("T_VERSION_INFO") || name.startsWith(QLatin1String("sqlite_")))
            continue;
        // A table name cannot be bound as a parameter, so it is quoted before it is joined to the
        // statement.
        const QString quoted = CSqlText::QuoteIdentifier(name);
        runner.ExecuteSQL(QStringLiteral("delete from ") + quoted);
        // Trigger tables are dropped as well as emptied; the alarm server's record brings the
        // table back when it is written, which is why WritePackBlocks puts that item before the
        // triggers.
        if (name.contains(QLatin1String("T_ALARM_TRIGGER")))
            drops.push_back(QStringLiteral("drop table ") + quoted);
    }
    for (const QString& drop : drops)
        runner.ExecuteSQL(drop);
    return m_Connect.GetFailureCount() == failures;
}

bool CDatabaseManager::ClearAllItem()
{
    // A null pack makes ClearAndImport stop after the clearing.
    return ClearAndImport(nullptr);
}

bool CDatabaseManager::ClearAndImport(CConfigPack* pack)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag)) {
        Log(CONNECT_FAILED, __LINE__);
        return false;
    }
    // Clearing and import share one transaction, so an import that fails brings the earlier
    // content back instead of leaving empty tables.
    bool ok = m_Connect.BeginTransaction();
    if (ok) {
        ok = ClearTables();
        // The pack is written only into tables that were cleared without a failure; its own
        // transaction nests in this one.
        if (ok && pack)
            ok = UpdateDataToDataBase(pack);
        // EndTransaction comes first in the expression so that it also runs when ok is already
        // false.
        ok = m_Connect.EndTransaction() && ok;
    }
    m_Connect.CloseConnect(flag);
    return ok;
}
