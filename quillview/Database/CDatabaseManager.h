// Owner of "SystemDb.db3". Loads the whole configuration into one pack at start and hands it
// to its CConfigPack* observers; afterwards queues copies of submitted packs and writes them on
// its worker thread "数据库线程" (a pass, then the worker period of sleep), telling its
// observers after each; creates the first-run content; answers single-user look-ups; clears
// the database for an import.
//
// Every pack is written in one transaction: a failing statement or a malformed block leaves
// the database as it was before the pack, and such a pack goes to no CConfigPack* observer
// (only its sender hears of it, as a failure). Values reach SQLite as bound parameters only.
//
// Threads: Initial, the first-run calls, Start and Stop on the main thread; the passes on the
// worker (or on Stop's caller for the final pass); UpdateCfgData from any thread. The queue
// lock is held only to push or pop; the connection lock serialises every use of the file.
#pragma once

#include "CConfigPack.h"
#include "CSQLiteConnect.h"
#include "CSingleton.h"
#include "ConfigPackItemID.h"
#include "Observer.h"

#include <QString>

#include <atomic>
#include <list>
#include <pthread.h>

class CAreaInfoItem;
class CMDUServersItem;
class CMSUServersItem;
class COtherServersItem;
class CDeviceNodeItem;
class CDeviceChlsItem;
class CDeviceChStreamItem;
class CDeviceSensorItem;
class CMapInfoItem;
class CUserInfoItem;

class CDatabaseManager : public CSyncObservable<CConfigPack*>,
                         public CSyncObservable<int>,
                         public CSyncObservable<void*>,
                         public CSingleton<CDatabaseManager>
{
public:
    static const unsigned long DEFAULT_WORKER_PERIOD_MS = 50;
    static const char* const DATABASE_FILE_NAME;

    enum FIRST_RUN_STATE
    {
        FIRST_RUN_NO = 0,      // a super administrator exists
        FIRST_RUN_YES = 1,     // the user table holds no user of level 5
        FIRST_RUN_NO_DATABASE, // the database cannot be opened or read
    };

    CDatabaseManager();
    ~CDatabaseManager() override;
    CDatabaseManager(const CDatabaseManager&) = delete;
    CDatabaseManager& operator=(const CDatabaseManager&) = delete;

    using CSyncObservable<CConfigPack*>::AddObserver;
    using CSyncObservable<CConfigPack*>::DeleteObserver;
    using CSyncObservable<int>::AddObserver;
    using CSyncObservable<int>::DeleteObserver;
    using CSyncObservable<void*>::AddObserver;
    using CSyncObservable<void*>::DeleteObserver;

    // The client's own node type (4609) and the database beside the executable, or at the given
    // path. Opens nothing. True.
    bool Initial(unsigned int nodeType);
    bool Initial(unsigned int nodeType, const QString& databasePath);
    // Milliseconds the worker sleeps between passes (DEFAULT_WORKER_PERIOD_MS); before Start.
    void SetWorkerPeriod(unsigned long ms) { m_ulWorkerPeriod = ms; }

    // True only when the database opens and holds no user of level 5.
    bool IsFirstRun();
    // The same question, telling an unusable database apart from "not the first run": a file
    // that is missing, empty, not a database or damaged anywhere (CSQLiteConnect::CheckFile)
    // is FIRST_RUN_NO_DATABASE. Before Start.
    FIRST_RUN_STATE GetFirstRunState();
    // Writes the first-run content at once, all or nothing: the super administrator, the
    // system identification, the local node and its virtual storage server, the schedule
    // "7X24" and the alarm server. Texts are UTF-8; each is cut to 255 bytes.
    bool CreateDefaultInfo(const char* name, const char* password);

    // Moves the node id counter above every id the database holds (KeepNodeIDsAboveStored),
    // loads the configuration, hands it to the CConfigPack* observers when not empty, then
    // starts the worker. True when the worker runs.
    bool Start();
    // A lost or older "NodeIDValue.dat" must not hand out ids the database holds: the counter
    // is raised to the largest node, user or schedule id stored. False when the database or
    // the counter cannot be read.
    bool KeepNodeIDsAboveStored();
    // Stops and joins the worker, then writes whatever is still queued on the caller's thread.
    void Stop();
    void Quit() {}

    // Queues a copy of the pack with its opaque sender; any thread. A null pack is ignored.
    virtual void UpdateCfgData(CConfigPack* pack, void* sender);
    // Inside a void* observer's Update (the answer to a queued pack, on the answering thread):
    // whether that pack was written. False when the database could not be opened or the pack's
    // transaction was rolled back.
    static bool IsAnswerSuccess();

    bool LoadOneUserInfo(const QString& name, CUserInfoItem& user);
    bool LoadOneUserInfo(unsigned int userID, QString& name, unsigned char& level);

    // Writes every block of the handled item ids (destination blocks too) on the caller's
    // thread, in one transaction; tells no observer. False when the database cannot be opened,
    // a statement fails or a block is malformed; the database then keeps its old state.
    bool UpdateDataToDataBase(CConfigPack* pack);
    // Empties every table but T_VERSION_INFO and drops the trigger table, in one transaction.
    bool ClearAllItem();
    // The import: clears and writes the pack in one transaction, so a failed import leaves the
    // old data whole.
    bool ClearAndImport(CConfigPack* pack);

    // The start-up load (Start calls these inside one section; each also opens its own, so
    // that it works alone).
    bool LoadNodeInfo(CConfigPack& pack);
    bool LoadAlarmTrigInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack,
                           unsigned int alarmServerID);
    bool LoadSchNameInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadSchTimeSecInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadScheduleInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadDisptchTreeInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadPartitionGroupInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack,
                                unsigned int storageID);
    bool LoadMSUChannelInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadAreaTreeInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadUserInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);
    bool LoadUserRightInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemId, CConfigPack& pack);

    void LoadNodeAreaInfo(const std::list<CAreaInfoItem>& rows, CConfigPack& pack);
    void LoadNodeMDUInfo(const std::list<CMDUServersItem>& rows, CConfigPack& pack);
    void LoadNodeMSUInfo(const std::list<CMSUServersItem>& rows, CConfigPack& pack);
    void LoadNodeOtherSevInfo(const std::list<COtherServersItem>& rows, CConfigPack& pack);
    void LoadNodeDeviceInfo(const std::list<CDeviceNodeItem>& rows, CConfigPack& pack);
    void LoadNodeDeviceChlsInfo(const std::list<CDeviceChlsItem>& rows, CConfigPack& pack);
    void LoadNodeChStreamInfo(const std::list<CDeviceChStreamItem>& rows, CConfigPack& pack);
    void LoadNodeDeviceSensorInfo(const std::list<CDeviceSensorItem>& rows, CConfigPack& pack);
    void LoadNodeMapInfo(const std::list<CMapInfoItem>& rows, CConfigPack& pack);

    const QString& GetDatabasePath() const { return m_Connect.GetPath(); }

private:
    struct QueueEntry
    {
        CConfigPack* pPack;
        void* pSender;
    };

    static void* DataManThread(void* arg);
    void DataManThreadProc();
    void ProcessEntry(const QueueEntry& entry);

    bool CreateDefaultScheduleScheme(CConfigPack& pack);
    // The whole start-up load, under one open section when the file opens.
    void LoadStartPack(CConfigPack& pack);
    bool ClearTables();
    // Runs the handlers in the fixed item order; inside an open section and transaction.
    void WritePackBlocks(const CConfigPack& pack);

    void UpdateAreaInfo(CBlockInfoIterator& blocks);
    void UpdateAreaTreeInfo(CBlockInfoIterator& blocks);
    void UpdateMDUInfo(CBlockInfoIterator& blocks);
    void UpdateMSUInfo(CBlockInfoIterator& blocks);
    void UpdateOhterSevInfo(CBlockInfoIterator& blocks);
    void UpdateDisptchTreeInfo(CBlockInfoIterator& blocks);
    void UpdateDeviceInfo(CBlockInfoIterator& blocks);
    void UpdateChlsInfo(CBlockInfoIterator& blocks);
    void UpdateChStreamInfo(CBlockInfoIterator& blocks);
    void UpdateSensorInfo(CBlockInfoIterator& blocks);
    void UpdateMSUChannelInfo(CBlockInfoIterator& blocks);
    void UpdateMapInfo(CBlockInfoIterator& blocks);
    void UpdateUserInfo(CBlockInfoIterator& blocks);
    void UpdateUserRightInfo(CBlockInfoIterator& blocks);
    void UpdatePartitionGroupsInfo(CBlockInfoIterator& blocks);
    void UpdateSchTimeSecInfo(CBlockInfoIterator& blocks);
    void UpdateSchNameInfo(CBlockInfoIterator& blocks);
    void UpdateScheduleInfo(unsigned int itemId, CBlockInfoIterator& blocks);
    void UpdateAlarmTrigInfo(CBlockInfoIterator& blocks);

    // Calls handle(operation, record) for every record of every well-formed block of
    // records of type Record. A malformed block is skipped, logged and noted as a failure. A
    // head naming another item id logs headMessage (when given) and is written anyway. An
    // operation outside supportedOps logs opMessage once per block (perBlock) or once per
    // record, and writes nothing.
    template <class Record, class Handle>
    void ForEachRecord(CBlockInfoIterator& blocks, tuint32 itemId, const char* headMessage,
                       unsigned supportedOps, const char* opMessage, bool perBlock, Handle handle);
    // What a handler does with the records of its item id (WriteRows): adds each; deletes with
    // deleteMask as the condition; modifies the columns of modifyMask, found by the table's key
    // (0: a modify writes nothing).
    struct WriteRule
    {
        tuint32 itemId;
        const char* headMessage;
        unsigned supportedOps;
        const char* opMessage;
        bool perBlock;
        tuint64 deleteMask;
        tuint64 modifyMask;
    };
    template <class Record, class Item, class Table>
    void WriteRows(CBlockInfoIterator& blocks, Table&& table, const WriteRule& rule);
    template <class Work>
    bool InSection(unsigned line, Work work);
    // Reads a block's records into a list for a handler that works per block; false (logged
    // and noted) for a malformed block.
    template <class Record>
    bool ReadBlock(const CConfigPack::_data_block_info& block, tuint32 itemId,
                   CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& head, std::list<Record>& records);
    void ReportMalformedBlock(tuint32 itemId);

    std::list<QueueEntry> m_Queue;
    CLock m_QueueLock;
    CSQLiteConnect m_Connect;
    pthread_t m_hWorker;
    std::atomic<bool> m_bRunning;
    CLock m_StartStopLock;
    unsigned int m_dwNodeType;
    unsigned long m_ulWorkerPeriod;
};
