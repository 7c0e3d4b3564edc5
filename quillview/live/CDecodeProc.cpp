/*
 * Takes talk frames from the delivering thread to the engine of their stream. StreamCapture puts a
 * frame into both the pending list and the stream's own list, with one reference for each, and
 * queues a pool run. DecodeOne picks a frame under the lock, decodes it and notifies the observers
 * without the lock, then takes the lock again to finish. An entry closed during a decoding is
 * destroyed by that finish, otherwise by CloseEngine itself.
 */
#include "CDecodeProc.h"

#include "CDecodeEngineBase.h"
#include "CDecodeFactoryMethod.h"
#include "CFrameData.h"
#include "CMySingleLock.h"
#include "CThreadPool.h"

#include <algorithm>
#include <climits>

CDecodeProc::CDecodeProc() : m_pFactory(nullptr), m_iOwedRuns(0), m_ullDropped(0) {}

CDecodeProc::~CDecodeProc()
{
    // The worker ends first, so no decoding still uses an engine or a frame released below. Each
    // loop gives back one of the two references of a queued frame.
    Stop();
    CMySingleLock guard(&m_Lock);
    for (DecodeTask* task : m_PendingList) {
        task->pFrame->Dec();
        delete task;
    }
    m_PendingList.clear();
    while (!m_StreamDecodes.empty())
        DestroyEntry(m_StreamDecodes.begin());
}

bool CDecodeProc::InitialDecode(CDecodeFactoryMethod* factory)
{
    CMySingleLock guard(&m_Lock);
    m_pFactory = factory;
    return true;
}

void CDecodeProc::ReleaseDecode()
{
    CMySingleLock guard(&m_Lock);
    // Entries already open stay; DestroyEntry then deletes their engines itself.
    m_pFactory = nullptr;
}

bool CDecodeProc::Start()
{
    CMySingleLock guard(&m_Lock);
    if (m_pPool)
        return true;
    m_pPool.reset(new CThreadPool(1, 1, false));
    m_pPool->Create();
    // Frames queued while no pool ran get their runs now.
    m_iOwedRuns = 0;
    // One run for each pending frame covers the owed runs too, which is why their count starts
    // again at 0.
    for (size_t i = 0; i < m_PendingList.size(); ++i)
        QueueRun();
    return true;
}

void CDecodeProc::Stop()
{
    std::unique_ptr<CThreadPool> pool;
    {
        CMySingleLock guard(&m_Lock);
        // Once the pointer is moved out, QueueRun does nothing, and new frames stay pending until
        // the next Start.
        pool = std::move(m_pPool);
    }
    // The worker takes the lock: the pool is joined outside it.
    if (pool)
        pool->Destroy();
}

void CDecodeProc::QueueRun()
{
    if (m_pPool)
        m_pPool->Run(&CDecodeProc::DecodeRoutine, this, ThreadPriorityNormal);
}

bool CDecodeProc::OpenEngine(unsigned int streamId, unsigned int deviceNodeType)
{
    CMySingleLock guard(&m_Lock);
    auto it = m_StreamDecodes.find(streamId);
    if (it != m_StreamDecodes.end()) {
        // This also revives a stream closed during a decoding: the count goes from 0 to 1 and the
        // open flag is set again, so SetDecodeFinish keeps the entry and its engine.
        ++it->second.dwOpenCount;
        it->second.bBySoftDecode = true;
        return true;
    }
    if (!m_pFactory)
        return false;
    CDecodeEngineBase* engine = m_pFactory->CreateDecodeEngine(streamId, deviceNodeType);
    if (!engine)
        return false;
    _stream_decode_info info;
    info.pDecodeEngine = engine;
    info.bBySoftDecode = true;
    info.dwOpenCount = 1;
    info.bDecoding = false;
    info.bFrameArrived = false;
    info.pFrameBuf = new std::list<CFrameData*>;
    m_StreamDecodes[streamId] = info;
    return true;
}

void CDecodeProc::DestroyEntry(std::map<unsigned int, _stream_decode_info>::iterator entry)
{
    // Releases the list's references. Tasks of this stream may remain in the pending list with
    // their own reference.
    for (CFrameData* frame : *entry->second.pFrameBuf)
        frame->Dec();
    delete entry->second.pFrameBuf;
    if (m_pFactory)
        m_pFactory->DestroyDecodeEngine(entry->second.pDecodeEngine);
    else
        delete entry->second.pDecodeEngine;
    m_StreamDecodes.erase(entry);
}

void CDecodeProc::CloseEngine(unsigned int streamId)
{
    CMySingleLock guard(&m_Lock);
    auto it = m_StreamDecodes.find(streamId);
    if (it == m_StreamDecodes.end())
        return;
    // The count can already be 0 when an entry closed during a decoding is closed again; an
    // unsigned count would wrap. After two opens, the first close leaves 1 and the stream stays
    // open.
    if (it->second.dwOpenCount > 0)
        --it->second.dwOpenCount;
    if (it->second.dwOpenCount > 0)
        return;
    it->second.bBySoftDecode = false;
    // A decoding under way ends first; the worker destroys the entry then.
    if (!it->second.bDecoding)
        DestroyEntry(it);
}

bool CDecodeProc::SetDecodeStart(unsigned int streamId)
{
    auto it = m_StreamDecodes.find(streamId);
    // bFrameArrived stays set after the first frame, so from then on bDecoding alone decides.
    if (it == m_StreamDecodes.end() || !it->second.bFrameArrived || it->second.bDecoding)
        return false;
    it->second.bDecoding = true;
    return true;
}

void CDecodeProc::SetDecodeFinish(unsigned int streamId)
{
    auto it = m_StreamDecodes.find(streamId);
    if (it == m_StreamDecodes.end())
        return;
    it->second.bDecoding = false;
    if (!it->second.bBySoftDecode && it->second.pDecodeEngine)
        DestroyEntry(it);
}

void CDecodeProc::DropOldestPending()
{
    DecodeTask* oldest = m_PendingList.front();
    m_PendingList.pop_front();
    auto entry = m_StreamDecodes.find(oldest->dwStreamID);
    if (entry != m_StreamDecodes.end()) {
        std::list<CFrameData*>& frames = *entry->second.pFrameBuf;
        // The frame is searched for because an entry destroyed and opened again has a new list,
        // without the frames queued before.
        auto found = std::find(frames.begin(), frames.end(), oldest->pFrame);
        if (found != frames.end()) {
            frames.erase(found);
            oldest->pFrame->Dec();
        }
    }
    oldest->pFrame->Dec();
    delete oldest;
    ++m_ullDropped;
}

void CDecodeProc::StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                                unsigned int)
{
    // CFrameData takes an int length, so a larger one is refused before the cast.
    if (!data || len == 0 || len > static_cast<unsigned long>(INT_MAX))
        return;
    CMySingleLock guard(&m_Lock);
    auto it = m_StreamDecodes.find(streamId);
    if (it == m_StreamDecodes.end())
        return; // no engine for this stream: nothing is kept
    CFrameData* frame = new CFrameData(data, static_cast<int>(len), 1);
    frame->Add(); // held by the stream's list
    frame->Add(); // held by the decode task
    it->second.bFrameArrived = true;
    it->second.pFrameBuf->push_back(frame);
    // Dropping before adding keeps the limit: with 100 pending the oldest goes, leaving 99, and
    // the new frame makes 100. The new frame is not yet in the pending list, so it cannot be the
    // one dropped.
    if (m_PendingList.size() >= MAX_PENDING_FRAMES)
        DropOldestPending();
    m_PendingList.push_back(new DecodeTask{frame, streamId});
    QueueRun();
}

void* CDecodeProc::DecodeRoutine(void* param)
{
    static_cast<CDecodeProc*>(param)->DecodeOne();
    return nullptr;
}

// One run decodes at most one frame and is not tied to a particular one. A run whose frame was
// dropped takes another, or returns when the list is empty.
void CDecodeProc::DecodeOne()
{
    DecodeTask* task = nullptr;
    CDecodeEngineBase* engine = nullptr;
    {
        CMySingleLock guard(&m_Lock);
        for (auto it = m_PendingList.begin(); it != m_PendingList.end();) {
            DecodeTask* item = *it;
            if (!m_StreamDecodes.count(item->dwStreamID)) {
                // Its stream was closed: the frame goes.
                it = m_PendingList.erase(it);
                item->pFrame->Dec();
                delete item;
                continue;
            }
            // A frame of a busy stream is passed over for one of another stream. Later frames of
            // the busy stream are refused as well, so order within a stream holds.
            if (!SetDecodeStart(item->dwStreamID)) {
                ++it;
                continue;
            }
            task = item;
            m_PendingList.erase(it);
            break;
        }
        if (!task) {
            // Every queued frame waits for a decoding under way, which queues this run again
            // when it finishes: no run spins here.
            if (!m_PendingList.empty())
                ++m_iOwedRuns;
            return;
        }
        // SetDecodeStart found this entry under the same lock, so the lookup does not create one.
        _stream_decode_info& entry = m_StreamDecodes[task->dwStreamID];
        auto oldest = std::find(entry.pFrameBuf->begin(), entry.pFrameBuf->end(), task->pFrame);
        if (oldest != entry.pFrameBuf->end()) {
            entry.pFrameBuf->erase(oldest);
            // The stream list's reference goes here; the task's own keeps the frame alive until
            // the end of the run.
            task->pFrame->Dec();
        }
        engine = entry.pDecodeEngine;
    }

    CDecodeFrameData* decoded = nullptr;
    if (engine && engine->StreamDecode(task->pFrame, decoded) == 0 && decoded) {
        decoded->m_dwStreamID = task->dwStreamID;
        // The block is released right after this call, so an observer that keeps it longer needs
        // its own reference.
        NotifyObserver(decoded);
        decoded->Dec();
    } else if (decoded) {
        // An engine may report non-zero and still hand back a block, whose reference has to be
        // released too.
        decoded->Dec();
    }

    {
        CMySingleLock guard(&m_Lock);
        SetDecodeFinish(task->dwStreamID);
        // With two runs owed, this finish queues one and leaves one for the next finish.
        if (m_iOwedRuns > 0 && !m_PendingList.empty()) {
            --m_iOwedRuns;
            QueueRun();
        }
    }
    task->pFrame->Dec();
    delete task;
}

unsigned long long CDecodeProc::DroppedFrames()
{
    // The delivering thread changes the count under this lock.
    CMySingleLock guard(&m_Lock);
    return m_ullDropped;
}

size_t CDecodeProc::PendingFrames()
{
    CMySingleLock guard(&m_Lock);
    return m_PendingList.size();
}

bool CDecodeProc::HasEntry(unsigned int streamId)
{
    CMySingleLock guard(&m_Lock);
    return m_StreamDecodes.count(streamId) > 0;
}
