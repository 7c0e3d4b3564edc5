#include "CDecodeManager.h"

#include "CDecodeEngine.h"
#include "CDecodeFrame.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CPlayCtrlManager.h"
#include "CSysHelper.h"
#include "CWriteFileEngine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace ZORM_DEFINE;

namespace {
const int kHeadersLength = NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH;

// The manager's lock as a condition variable takes it (held once by the waiting thread).
struct CLockAdapter {
    CLock& lock_;
    void lock() { lock_.Lock(); }
    void unlock() { lock_.Unlock(); }
};

long long NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

CDecodeManager::CDecodeManager(CPlayCtrlManager& playCtrl, int threadCount)
    : m_bRunning(false), m_iThreadCount(threadCount), m_iTaskCount(0), m_ullNextOrder(0),
      m_llLiveBacklogLimit(LIVE_BACKLOG_LIMIT_US), m_playCtrl(playCtrl)
{
}

CDecodeManager::~CDecodeManager()
{
    Quit();
    for (_tag_encode_data_info* task : m_spareTasks)
        delete task;
}

bool CDecodeManager::Initial()
{
    m_bRunning = true;
    m_idle.Start();
    const int count = m_iThreadCount < 0 ? 2 * CSysHelper::GetCPUCount() : m_iThreadCount;
    for (int i = 0; i < count; ++i) {
        pthread_t thread = CMyThread::CreateThd(&DecodeProc, this, "DecodePlayCtrl/DecodeManager",
                                                __LINE__, "Decode Thread");
        if (thread)
            m_threads.push_back(thread);
    }
    return true;
}

void CDecodeManager::Quit()
{
    m_bRunning = false;
    m_idle.Stop();
    for (pthread_t& thread : m_threads)
        CMyThread::DestroyThd(thread, "DecodePlayCtrl/DecodeManager", __LINE__, "Decode Thread");
    m_threads.clear();

    CMySingleLock guard(&m_lock);
    for (auto& entry : m_pending)
        entry.second->Release();
    m_pending.clear();
    for (auto& entry : m_ports)
        DestroyRecord(entry.second);
    m_ports.clear();
    m_iTaskCount = 0;
}

bool CDecodeManager::OpenPort(int port, unsigned int mode)
{
    CMySingleLock guard(&m_lock);
    _tat_port_decode*& record = m_ports[port];
    if (record && record->pDecodeEngine)
        return false;
    if (!record)
        record = NewRecord(mode);
    record->dwMode = mode;
    record->pDecodeEngine = new CDecodeEngine();
    return true;
}

CDecodeManager::_tat_port_decode* CDecodeManager::NewRecord(unsigned int mode)
{
    _tat_port_decode* record = new _tat_port_decode();
    record->dwMode = mode;
    record->bWaitKeyFrame = true;
    record->iQueuedBytes = 0;
    record->iConfiguredSize = 0;
    record->pDecodeEngine = nullptr;
    record->pWriteEngine = nullptr;
    record->uStream = 0;
    record->bFreshEngine = false;
    return record;
}

bool CDecodeManager::GetPortMode(int port, unsigned int& mode)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return false;
    mode = it->second->dwMode;
    return true;
}

void CDecodeManager::DropPending(int port)
{
    auto pending = m_pending.find(port);
    if (pending != m_pending.end()) {
        pending->second->Release();
        m_pending.erase(pending);
    }
}

bool CDecodeManager::ClosePort(int port)
{
    CMySingleLock guard(&m_lock);
    DropPending(port);
    auto it = m_ports.find(port);
    if (it == m_ports.end() || !it->second->pDecodeEngine ||
        it->second->pDecodeEngine->m_bClosing)
        return false;
    _tat_port_decode* record = it->second;
    if (record->pDecodeEngine->m_bBusy) {
        // The pass working on it destroys the engine (and the record once unused).
        record->pDecodeEngine->m_bClosing = true;
    } else {
        delete record->pDecodeEngine;
        record->pDecodeEngine = nullptr;
    }
    // A recorded port keeps its record and its packets for the recorder.
    if (record->pWriteEngine && !record->pWriteEngine->m_bClosing)
        return true;
    m_ports.erase(it);
    FreeTasks(*record);
    if (!record->pDecodeEngine && !record->pWriteEngine)
        DestroyRecord(record);
    return true;
}

bool CDecodeManager::ResetPort(int port, bool freshDecoder)
{
    CMySingleLock guard(&m_lock);
    DropPending(port);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return false;
    _tat_port_decode& record = *it->second;
    ++record.uStream;
    // The next stream's first pictures refer to nothing of the old one: they are decoded from
    // a key frame on, by a decoder that holds no reference picture of the old stream when asked.
    record.bWaitKeyFrame = true;
    CDecodeEngine* engine = record.pDecodeEngine;
    if (freshDecoder && engine && !engine->m_bClosing) {
        if (engine->m_bBusy) {
            record.bFreshEngine = true; // replaced when its thread is done with it
        } else {
            delete engine;
            record.pDecodeEngine = new CDecodeEngine();
        }
    }
    DropEndedStreamPackets(record);
    return true;
}

bool CDecodeManager::InputData(int port, const unsigned char* packet, int len)
{
    // Malformed packets are dropped and answered as taken, so that nobody offers them again.
    if (!packet || len < kHeadersLength)
        return true;
    _stream_header_info sh;
    _frame_header_info fh;
    std::memcpy(&sh, packet, sizeof(sh));
    std::memcpy(&fh, packet + NET_STREAM_HEADER_LENGTH, sizeof(fh));
    if (sh.swFlag != STREAM_HEADER_FLAG)
        return true;
    if (static_cast<unsigned long long>(len - kHeadersLength) <
        static_cast<unsigned long long>(fh.exLength) + fh.dataLength)
        return true;
    return AddEncodeData(port, packet + kHeadersLength, len - kHeadersLength, sh, fh);
}

bool CDecodeManager::Reserve(_tat_port_decode& record, int len, unsigned char** block)
{
    return record.ring.Reserve(len, block) >= len;
}

bool CDecodeManager::AddEncodeData(int port, const unsigned char* data, int len,
                                   const _stream_header_info& sh, const _frame_header_info& fh)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return true;
    _tat_port_decode& record = *it->second;
    const bool automatic = record.iConfiguredSize <= 0;
    unsigned char* block = nullptr;

    switch (fh.frameType) {
    case FRAME_TYPE_VIDEO:
        if (record.bWaitKeyFrame) {
            if (!sh.keyFrame)
                return true;
            record.bWaitKeyFrame = false;
        }
        if (automatic && sh.keyFrame && fh.exLength == FRAME_EXTENSION_INFO_LENGTH) {
            _frame_extension_info ext;
            std::memcpy(&ext, data, sizeof(ext));
            // A key frame sizes the ring for its picture; 64-bit, cut to the ring's limit.
            long long need = 4LL * ext.v.video.width * ext.v.video.height;
            if (need > CBipBuffer::MAX_SIZE)
                need = CBipBuffer::MAX_SIZE;
            if (need > record.ring.GetSize())
                AdjustBipBufferSize(record, need);
        }
        if (!Reserve(record, len, &block)) {
            if (record.dwMode == VESKO_STREAM_REALTIME) {
                // Live video is dropped up to the next key frame while the display catches up.
                m_playCtrl.OnDecodeBufFull(port);
                record.bWaitKeyFrame = true;
            }
            return false;
        }
        break;
    case FRAME_TYPE_AUDIO:
        if (automatic && record.ring.GetSize() < AUDIO_BUFFER_SIZE)
            AdjustBipBufferSize(record, AUDIO_BUFFER_SIZE);
        if (!Reserve(record, len, &block))
            return false;
        break;
    case FRAME_TYPE_END:
        // The packets before the marker are the last of a recording or file: the ring grows
        // with them rather than dropping them.
        if (!Reserve(record, len, &block) &&
            (!GrowBipBufferKeepingPackets(
                 record, static_cast<long long>(record.ring.GetSize()) + 2LL * len) ||
             !Reserve(record, len, &block)))
            return false;
        break;
    default:
        return true;
    }

    _tag_encode_data_info* task = NewTask();
    task->iPort = port;
    task->streamHeader = sh;
    task->frameHeader = fh;
    task->pData = nullptr;
    task->iLength = len;
    task->ullOrder = m_ullNextOrder++;
    task->llArrival = NowMicroseconds();
    task->uStream = record.uStream;
    if (len > 0) {
        record.ring.Commit(len);
        std::memcpy(block, data, static_cast<size_t>(len));
        task->pData = block;
    }
    record.tasks.push_back(task);
    record.iQueuedBytes += len;
    ++m_iTaskCount;
    // A thread decoding this port takes the packet when it is done; waking another one would
    // only find the port busy.
    const bool taken = (record.pDecodeEngine && record.pDecodeEngine->m_bBusy) ||
                       (record.pWriteEngine && record.pWriteEngine->m_bBusy);
    if (!taken)
        WakeForQueuedWork();
    return true;
}

void CDecodeManager::AdjustBipBufferSize(_tat_port_decode& record, long long size)
{
    // Never under a decode or write that reads from the ring.
    if ((record.pDecodeEngine && record.pDecodeEngine->m_bBusy) ||
        (record.pWriteEngine && record.pWriteEngine->m_bBusy))
        return;
    FreeTasks(record);
    record.ring.Resize(size);
    record.iQueuedBytes = 0;
}

bool CDecodeManager::GrowBipBufferKeepingPackets(_tat_port_decode& record, long long size)
{
    if ((record.pDecodeEngine && record.pDecodeEngine->m_bBusy) ||
        (record.pWriteEngine && record.pWriteEngine->m_bBusy))
        return false;
    CBipBuffer grown;
    if (!grown.Resize(size) || grown.GetSize() < record.iQueuedBytes)
        return false;
    // Oldest first, so that the new ring gives its bytes back in the tasks' order.
    for (_tag_encode_data_info* task : record.tasks) {
        if (task->iLength <= 0)
            continue;
        unsigned char* block = nullptr;
        grown.Reserve(task->iLength, &block);
        grown.Commit(task->iLength);
        std::memcpy(block, task->pData, static_cast<size_t>(task->iLength));
        task->pData = block;
    }
    record.ring.Swap(grown);
    return true;
}

void CDecodeManager::FreeTasks(_tat_port_decode& record)
{
    m_iTaskCount -= static_cast<int>(record.tasks.size());
    for (_tag_encode_data_info* task : record.tasks)
        DeleteTask(task);
    record.tasks.clear();
}

CDecodeManager::_tag_encode_data_info* CDecodeManager::NewTask()
{
    if (m_spareTasks.empty())
        return new _tag_encode_data_info();
    _tag_encode_data_info* task = m_spareTasks.back();
    m_spareTasks.pop_back();
    return task;
}

void CDecodeManager::DeleteTask(_tag_encode_data_info* task)
{
    if (m_spareTasks.size() < SPARE_TASK_LIMIT)
        m_spareTasks.push_back(task);
    else
        delete task;
}

void CDecodeManager::SkipLateLivePackets(_tat_port_decode& record)
{
    // A recorder needs every packet; a busy decoder still reads the oldest one from the ring.
    // Packets that just came (a burst) are not late, nor are packets that wait because the
    // controller holds pictures enough: only a controller running dry waits for them.
    if (record.dwMode != VESKO_STREAM_REALTIME || record.pWriteEngine || record.tasks.size() < 2 ||
        (record.pDecodeEngine && record.pDecodeEngine->m_bBusy))
        return;
    const _tag_encode_data_info* oldest = record.tasks.front();
    if (NowMicroseconds() - oldest->llArrival <= m_llLiveBacklogLimit ||
        !m_playCtrl.IsRunningDry(oldest->iPort))
        return;
    const auto isKey = [](const _tag_encode_data_info* task) {
        return task->frameHeader.frameType == FRAME_TYPE_VIDEO && task->streamHeader.keyFrame;
    };
    size_t key = 0;
    for (size_t i = record.tasks.size() - 1; i > 0; --i) {
        if (isKey(record.tasks[i])) {
            key = i;
            break;
        }
    }
    if (!key) {
        if (isKey(oldest))
            return;
        // With no key frame queued, decoding on would show pictures later and later until one
        // comes: the port drops all it holds and waits for it.
        key = record.tasks.size();
        record.bWaitKeyFrame = true;
    }
    for (size_t i = 0; i < key; ++i)
        DropHeadTask(record);
}

void CDecodeManager::DropEndedStreamPackets(_tat_port_decode& record)
{
    // A busy decoder still reads its packet from the ring, which gives bytes back in order.
    if (record.pWriteEngine || (record.pDecodeEngine && record.pDecodeEngine->m_bBusy))
        return;
    while (!record.tasks.empty() && record.tasks.front()->uStream != record.uStream)
        DropHeadTask(record);
}

void CDecodeManager::DropHeadTask(_tat_port_decode& record)
{
    // The ring gives its bytes back oldest first, one packet at a time, as after decoding.
    _tag_encode_data_info* task = record.tasks.front();
    record.tasks.pop_front();
    record.ring.Release(task->iLength);
    record.iQueuedBytes -= task->iLength;
    --m_iTaskCount;
    DeleteTask(task);
}

void CDecodeManager::DestroyRecord(_tat_port_decode* record)
{
    FreeTasks(*record);
    delete record->pDecodeEngine;
    delete record->pWriteEngine;
    delete record;
}

bool CDecodeManager::AdjustBufPoolSize(int port, int size)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return false;
    if (size > 0)
        AdjustBipBufferSize(*it->second, size);
    it->second->iConfiguredSize = size;
    return true;
}

bool CDecodeManager::StartAudio(int port)
{
    CMySingleLock guard(&m_lock);
    return m_ports.count(port) > 0;
}

bool CDecodeManager::StopAudio(int port)
{
    CMySingleLock guard(&m_lock);
    return m_ports.count(port) > 0;
}

bool CDecodeManager::SetDecodeCBFun(int port, VESKO_DECODE_CALLBACK fn, void* user)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end() || !it->second->pDecodeEngine)
        return false;
    it->second->pDecodeEngine->SetDecodeCBFun(fn, user);
    return true;
}

bool CDecodeManager::StartDataRecord(int port, const char* pathPrefix, int)
{
    // A prefix with which no file name fits is refused here rather than cut.
    if (!CWriteFileEngine::IsPrefixUsable(pathPrefix))
        return false;
    CMySingleLock guard(&m_lock);
    _tat_port_decode*& record = m_ports[port];
    if (!record)
        record = NewRecord(0);
    if (record->pWriteEngine)
        return false;
    record->pWriteEngine = new CWriteFileEngine(pathPrefix);
    return true;
}

bool CDecodeManager::StopDataRecord(int port)
{
    CWriteFileEngine* finished = nullptr;
    {
        CMySingleLock guard(&m_lock);
        auto it = m_ports.find(port);
        if (it == m_ports.end() || !it->second->pWriteEngine ||
            it->second->pWriteEngine->m_bClosing || it->second->pWriteEngine->m_bStopWaits)
            return false;
        _tat_port_decode* record = it->second;
        CWriteFileEngine* writer = record->pWriteEngine;
        writer->SetWriteFileCBFun(nullptr, nullptr);
        if (writer->m_bBusy && !pthread_equal(writer->m_writer, pthread_self())) {
            // The file is complete when the stop returns (the caller reports it written): the
            // frame being written is waited for, and no pass takes the port's next one.
            writer->m_bStopWaits = true;
            CLockAdapter lock{m_lock};
            m_writerIdle.wait(lock, [writer] { return !writer->m_bBusy; });
            writer->m_bStopWaits = false;
        }
        if (writer->m_bBusy) {
            // The pass writing for it finishes the frame and destroys it.
            writer->m_bClosing = true;
        } else {
            finished = writer;
            record->pWriteEngine = nullptr;
        }
        if (!record->pDecodeEngine || record->pDecodeEngine->m_bClosing) {
            m_ports.erase(it);
            FreeTasks(*record);
            if (!record->pDecodeEngine && !record->pWriteEngine)
                DestroyRecord(record);
        }
    }
    // The file is finalised without holding up the decode threads.
    delete finished;
    return true;
}

bool CDecodeManager::SetWriteFileCBFun(int port, VESKO_WRITE_FILE_CALLBACK fn, void* user)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end() || !it->second->pWriteEngine || it->second->pWriteEngine->m_bClosing)
        return false;
    it->second->pWriteEngine->SetWriteFileCBFun(fn, user);
    return true;
}

bool CDecodeManager::GetPortState(int port, int& bufferSize, int& queuedBytes, int& tasks,
                                  bool& pending)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return false;
    bufferSize = it->second->ring.GetSize();
    queuedBytes = it->second->iQueuedBytes;
    tasks = static_cast<int>(it->second->tasks.size());
    pending = m_pending.count(port) > 0;
    return true;
}

void* CDecodeManager::DecodeProc(void* param)
{
    CDecodeManager* self = static_cast<CDecodeManager*>(param);
    while (self->m_bRunning) {
        const unsigned long long seen = self->m_idle.Seen();
        // Blocked work is looked at again after the idle period; with none, the thread sleeps
        // until a packet is queued after `seen` was read, so no wake-up is lost.
        if (!self->DecodeProc())
            self->m_idle.Wait(seen, self->HasBlockedWork() ? IDLE_SLEEP_MS : -1);
    }
    return nullptr;
}

bool CDecodeManager::HasBlockedWork()
{
    CMySingleLock guard(&m_lock);
    if (!m_pending.empty())
        return true;
    if (m_iTaskCount == 0)
        return false;
    // Packets of a port that a thread is working on are taken by that thread when it is done;
    // looking again would only wake this thread for nothing (and take a processor from the one
    // decoding). Other queued packets wait for a free frame and are looked at again.
    for (const auto& entry : m_ports) {
        const _tat_port_decode* record = entry.second;
        if (record->tasks.empty())
            continue;
        const bool busy = (record->pDecodeEngine && record->pDecodeEngine->m_bBusy) ||
                          (record->pWriteEngine && record->pWriteEngine->m_bBusy);
        if (!busy)
            return true;
    }
    return false;
}

void CDecodeManager::WakeForQueuedWork()
{
    if (m_bWakeSent)
        return; // the thread woken before sees this packet when it looks
    m_bWakeSent = true;
    m_idle.WakeOne();
}

bool CDecodeManager::IsChoosable(int port, const _tat_port_decode& record)
{
    if (record.tasks.empty())
        return false;
    CDecodeEngine* decoder = record.pDecodeEngine;
    if (decoder && (decoder->m_bBusy || m_pending.count(port) || decoder->IsEmptyFreeDecodeFrame()))
        return false;
    return !(record.pWriteEngine && (record.pWriteEngine->m_bBusy || record.pWriteEngine->m_bStopWaits));
}

CDecodeManager::_tag_encode_data_info* CDecodeManager::GetOneDecodeTask(
    _tat_port_decode*& chosen, CDecodeEngine*& engine, CWriteFileEngine*& writer)
{
    // The oldest task of the ports that can take one now, ports in arrival order of their
    // oldest task; a late live port that dropped all it held leaves the choice to the others.
    do {
        chosen = nullptr;
        for (auto& entry : m_ports) {
            _tat_port_decode* record = entry.second;
            if (record->tasks.empty())
                continue;
            if (chosen && chosen->tasks.front()->ullOrder < record->tasks.front()->ullOrder)
                continue;
            if (IsChoosable(entry.first, *record))
                chosen = record;
        }
        if (!chosen)
            return nullptr;
        DropEndedStreamPackets(*chosen);
        SkipLateLivePackets(*chosen);
    } while (chosen->tasks.empty());
    _tag_encode_data_info* task = chosen->tasks.front();
    chosen->tasks.pop_front();
    --m_iTaskCount;
    // A recorded port's packets of an ended stream go to its recorder only.
    engine = task->uStream == chosen->uStream ? chosen->pDecodeEngine : nullptr;
    writer = chosen->pWriteEngine;
    if (engine)
        engine->m_bBusy = true;
    if (writer) {
        writer->m_bBusy = true;
        writer->m_writer = pthread_self();
    }
    return task;
}

bool CDecodeManager::DecodeProc()
{
    _tag_encode_data_info* task;
    _tat_port_decode* record;
    CDecodeEngine* engine = nullptr;
    CWriteFileEngine* writer = nullptr;
    {
        CMySingleLock guard(&m_lock);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (m_playCtrl.PushDecodeFrame(it->first, it->second)) {
                it->second->Release();
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        // This thread looks now: packets queued from here on wake another one.
        m_bWakeSent = false;
        if (m_iTaskCount == 0)
            return false;
        task = GetOneDecodeTask(record, engine, writer);
        if (!task)
            return false;
        // Work of other ports queued meanwhile gets a thread of its own.
        for (const auto& entry : m_ports) {
            if (IsChoosable(entry.first, *entry.second)) {
                WakeForQueuedWork();
                break;
            }
        }
    }
    std::vector<_tag_encode_data_info*> run;
    const int first = std::min(RECORD_RUN_LENGTH, RECORD_CHAIN_LIMIT - 1);
    DoOneDecodeTask(task, record, engine, writer, first, run);
    WriteRecordRuns(run, record, writer, RECORD_CHAIN_LIMIT - 1);
    return true;
}

void CDecodeManager::DoOneDecodeTask(_tag_encode_data_info* task, _tat_port_decode* record,
                                     CDecodeEngine* engine, CWriteFileEngine* writer, int most,
                                     std::vector<_tag_encode_data_info*>& run)
{
    CDecodeFrame* decoded = nullptr;
    // An end marker first brings out, one per pass, the pictures the video decoder still holds;
    // it stays at the head of the port's tasks until none is left, and only then is played and
    // recorded.
    bool again = false;
    if (engine) {
        again = task->frameHeader.frameType == FRAME_TYPE_END && engine->DrainVideo(decoded);
        if (!again && !engine->DecodeFrame(task->streamHeader, task->frameHeader, task->pData,
                                           task->iLength, decoded))
            decoded = nullptr;
    }
    if (writer && !again) {
        const int result =
            writer->WriteFrame(task->streamHeader, task->frameHeader, task->pData, task->iLength);
        WriteFileCB(writer, task, result);
    }

    CMySingleLock guard(&m_lock);
    // Played under the lock, so that a picture of a stream that ended meanwhile (ResetPort)
    // never reaches the port's next one.
    CDecodeFrame* leftOver = nullptr;
    if (decoded) {
        if (task->uStream != record->uStream || m_playCtrl.PushDecodeFrame(task->iPort, decoded))
            decoded->Release();
        else
            leftOver = decoded;
    }
    if (engine) {
        if (engine->m_bClosing) {
            if (leftOver)
                leftOver->Release();
            delete engine;
            record->pDecodeEngine = nullptr;
        } else {
            engine->m_bBusy = false;
            if (leftOver)
                m_pending[task->iPort] = leftOver;
            if (record->bFreshEngine && record->pDecodeEngine == engine) {
                delete engine;
                record->pDecodeEngine = new CDecodeEngine();
                record->bFreshEngine = false;
            }
        }
    }
    if (writer)
        ReleaseWriter(record, writer);
    if (again && (record->pDecodeEngine || record->pWriteEngine)) {
        record->tasks.push_front(task);
        ++m_iTaskCount;
        return;
    }
    if (record->pDecodeEngine || record->pWriteEngine) {
        record->ring.Release(task->iLength);
        record->iQueuedBytes -= task->iLength;
    } else {
        // The port was closed (and its recording stopped) during the work; the record has
        // already left the map.
        DestroyRecord(record);
        DeleteTask(task);
        return;
    }
    DeleteTask(task);
    TakeRecordRun(record, writer, most, run);
}

void CDecodeManager::ReleaseWriter(_tat_port_decode* record, CWriteFileEngine* writer)
{
    if (writer->m_bClosing) {
        delete writer;
        record->pWriteEngine = nullptr;
    } else {
        writer->m_bBusy = false;
        if (writer->m_bStopWaits)
            m_writerIdle.notify_all();
    }
}

void CDecodeManager::TakeRecordRun(_tat_port_decode* record, CWriteFileEngine* writer, int most,
                                   std::vector<_tag_encode_data_info*>& run)
{
    // Only a port that is recorded and not decoded, whose recorder is still the one this thread
    // wrote for and that no stop waits for.
    if (!writer || record->pWriteEngine != writer || record->pDecodeEngine ||
        writer->m_bClosing || writer->m_bStopWaits)
        return;
    while (static_cast<int>(run.size()) < most && !record->tasks.empty()) {
        run.push_back(record->tasks.front());
        record->tasks.pop_front();
        --m_iTaskCount;
    }
    if (!run.empty()) {
        writer->m_bBusy = true;
        writer->m_writer = pthread_self();
    }
}

void CDecodeManager::WriteRecordRuns(std::vector<_tag_encode_data_info*>& run,
                                     _tat_port_decode* record, CWriteFileEngine* writer, int more)
{
    while (!run.empty()) {
        more -= static_cast<int>(run.size());
        // Written in order until a write-file callback on this thread stops the recording: the
        // packets after it are not written, as the queued ones a stop drops.
        for (_tag_encode_data_info* task : run) {
            if (writer->m_bClosing)
                break;
            const int result =
                writer->WriteFrame(task->streamHeader, task->frameHeader, task->pData, task->iLength);
            WriteFileCB(writer, task, result);
        }

        CMySingleLock guard(&m_lock);
        ReleaseWriter(record, writer);
        const bool kept = record->pDecodeEngine || record->pWriteEngine;
        for (_tag_encode_data_info* task : run) {
            if (kept) {
                record->ring.Release(task->iLength);
                record->iQueuedBytes -= task->iLength;
            }
            DeleteTask(task);
        }
        run.clear();
        if (!kept) {
            // The recording was stopped and the port closed meanwhile; the record has already
            // left the map.
            DestroyRecord(record);
            return;
        }
        if (more > 0)
            TakeRecordRun(record, writer, more < RECORD_RUN_LENGTH ? more : RECORD_RUN_LENGTH, run);
    }
}

void CDecodeManager::WriteFileCB(CWriteFileEngine* writer, _tag_encode_data_info* task,
                                 int result)
{
    FRAME_TYPE frame;
    frame.pData = nullptr;
    frame.iLength = task->iLength;
    frame.dwSeqIndex = task->streamHeader.sendIndex;
    frame.bAudio = task->frameHeader.frameType == FRAME_TYPE_AUDIO;
    switch (result) {
    case CWriteFileEngine::WRITE_OK:
        // Everything after the two headers: the codec extension, then the payload.
        frame.pData = task->pData;
        break;
    case CWriteFileEngine::WRITE_FAILED:
        break;
    case CWriteFileEngine::WRITE_END:
        frame.iLength = 0;
        frame.dwSeqIndex = 0xFFFFFFFF;
        frame.bAudio = true;
        break;
    default:
        return;
    }
    const std::uint64_t time = CDecodeEngine::GetRecTime(task->streamHeader, task->frameHeader);
    writer->CallWriteFileCB(task->iPort, frame, time);
}
