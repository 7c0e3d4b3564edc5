// Takes the stream packets of every port: checks them, copies each into its port's ring,
// queues one decode task per packet, and runs the decode threads that turn tasks into decoded
// frames and hand them to the port's play controller, and hand the packets of a recorded port
// to its recorder.
//
// One lock guards the tasks, the pending frames and every port record; decoding and writing
// run outside it, protected by the engines' busy marks (a port is worked on by one thread at a
// time, its tasks strictly in arrival order). Lock order: this manager's lock before the
// play-control manager's and before a recorder's callback lock.
#pragma once

#include "CBipBuffer.h"
#include "CIdleThreadStack.h"
#include "CLock.h"
#include "StreamHeader.h"
#include "Vesko.h"

#include <atomic>
#include <deque>
#include <map>
#include <pthread.h>
#include <vector>

class CDecodeEngine;
class CDecodeFrame;
class CPlayCtrlManager;
class CWriteFileEngine;

class CDecodeManager
{
public:
    // Audio packets size an automatically sized ring to at least this.
    static constexpr int AUDIO_BUFFER_SIZE = 51200;
    // A decode thread whose queued work is blocked (picture pending, no free frame) looks
    // again after this many milliseconds; with no such work it waits for new data.
    static constexpr int IDLE_SLEEP_MS = 8;
    // A live port whose controller runs dry while its oldest undecoded packet has waited longer
    // than this (microseconds: three pictures at 25 a second) goes on from the newest key frame
    // it has queued (or, with none, waits for the next one): what lies before it would only be
    // shown late.
    static constexpr long long LIVE_BACKLOG_LIMIT_US = 120000;
    // A thread that has written a packet of a port that is only recorded (a download) writes
    // the port's next queued packets at once, up to this many in one pass: no lock taken
    // again to choose, no other thread woken for them. Then the ports are chosen afresh.
    static constexpr int RECORD_CHAIN_LIMIT = 64;
    // Such a thread takes up to this many of the port's queued packets at once, writes them,
    // and gives their ring bytes back under one lock: the input of every port contends less
    // for the lock.
    static constexpr int RECORD_RUN_LENGTH = 16;
    // Task records kept for reuse at most.
    static constexpr size_t SPARE_TASK_LIMIT = 4096;

    // One accepted packet.
    struct _tag_encode_data_info {
        int iPort;
        ZORM_DEFINE::_stream_header_info streamHeader;
        ZORM_DEFINE::_frame_header_info frameHeader;
        unsigned char* pData; // in the port's ring; null when the length is 0
        int iLength;          // codec extension (when present) and payload
        unsigned long long ullOrder; // arrival order over all ports
        long long llArrival;         // when it was queued (steady clock, microseconds)
        unsigned int uStream;        // the port's stream it came with (see ResetPort)
    };

    // One port with decode state, or one that is only recorded (mode 0, no decode engine).
    struct _tat_port_decode {
        unsigned int dwMode;
        bool bWaitKeyFrame;
        int iQueuedBytes;
        int iConfiguredSize; // 0 or below: sized automatically
        CDecodeEngine* pDecodeEngine;
        CWriteFileEngine* pWriteEngine;
        CBipBuffer ring;
        std::deque<_tag_encode_data_info*> tasks;
        // Counts the streams the port has carried: packets of an earlier one are not decoded,
        // and its engine is replaced once no thread works in it.
        unsigned int uStream;
        bool bFreshEngine;
    };

    // threadCount: decode threads started by Initial; below 0 = 2 x processors, 0 = passes run
    // by hand (tests).
    explicit CDecodeManager(CPlayCtrlManager& playCtrl, int threadCount = -1);
    ~CDecodeManager();
    CDecodeManager(const CDecodeManager&) = delete;
    CDecodeManager& operator=(const CDecodeManager&) = delete;

    bool Initial();
    void Quit();

    bool OpenPort(int port, unsigned int mode);
    bool GetPortMode(int port, unsigned int& mode);
    bool ClosePort(int port);
    // The port's stream has ended and another may follow on it: what is queued or pending of
    // the old one is not decoded or played, the next one is decoded from its first key frame by
    // a fresh decoder (freshDecoder) or by the same one. A recorder still gets every packet.
    bool ResetPort(int port, bool freshDecoder = true);
    // True when the packet was taken or dropped as malformed; false = buffer full.
    bool InputData(int port, const unsigned char* packet, int len);
    bool AdjustBufPoolSize(int port, int size);
    bool StartAudio(int port);
    bool StopAudio(int port);
    bool SetDecodeCBFun(int port, VESKO_DECODE_CALLBACK fn, void* user);
    // False when the port records already or no file name fits the prefix.
    bool StartDataRecord(int port, const char* pathPrefix, int);
    bool StopDataRecord(int port);
    bool SetWriteFileCBFun(int port, VESKO_WRITE_FILE_CALLBACK fn, void* user);

    static void* DecodeProc(void* param);
    // One pass; true when a task was worked on.
    bool DecodeProc();

    // State of a port for diagnostics and tests: false when the port has no record.
    bool GetPortState(int port, int& bufferSize, int& queuedBytes, int& tasks, bool& pending);
    // How long a live port's oldest packet may wait while its controller runs dry
    // (microseconds); tests set 0.
    void SetLiveBacklogLimit(long long microseconds) { m_llLiveBacklogLimit = microseconds; }

private:
    bool AddEncodeData(int port, const unsigned char* data, int len,
                       const ZORM_DEFINE::_stream_header_info& sh,
                       const ZORM_DEFINE::_frame_header_info& fh);
    // Reserves len bytes in the ring; true when they fit.
    static bool Reserve(_tat_port_decode& record, int len, unsigned char** block);
    void AdjustBipBufferSize(_tat_port_decode& record, long long size);
    // Moves the queued packets, in order, into a new ring of the size; false (nothing changed)
    // while the port is being decoded or written, or when they would not fit.
    bool GrowBipBufferKeepingPackets(_tat_port_decode& record, long long size);
    void FreeTasks(_tat_port_decode& record);
    // Task records come from and go back to the spares (lock held).
    _tag_encode_data_info* NewTask();
    void DeleteTask(_tag_encode_data_info* task);
    // A live port (realtime, not recorded, not being decoded) whose oldest packet waited longer
    // than the limit while its controller runs dry drops its queued packets up to its newest
    // queued key frame, or, with none queued, all of them up to the next key frame to come.
    void SkipLateLivePackets(_tat_port_decode& record);
    // Drops the packets of earlier streams at the head of an idle port's queue (a recorded
    // port keeps them: its recorder writes them, nothing decodes them).
    void DropEndedStreamPackets(_tat_port_decode& record);
    // Releases one packet from the head of the queue, its bytes back to the ring.
    void DropHeadTask(_tat_port_decode& record);
    // The decoded frame the port's controller could not take yet goes (lock held).
    void DropPending(int port);
    void DestroyRecord(_tat_port_decode* record);
    _tat_port_decode* NewRecord(unsigned int mode);
    // The write-file callback for the result of a task (results 1, 2 and 5 call it).
    static void WriteFileCB(CWriteFileEngine* writer, _tag_encode_data_info* task, int result);
    // The task to work on next; the engines it marked busy come back in engine and writer.
    _tag_encode_data_info* GetOneDecodeTask(_tat_port_decode*& record, CDecodeEngine*& engine,
                                            CWriteFileEngine*& writer);
    // Works on the task, then takes up to `most` of the port's next tasks into run when the
    // port is only recorded (its recorder then stays marked busy).
    void DoOneDecodeTask(_tag_encode_data_info* task, _tat_port_decode* record,
                         CDecodeEngine* engine, CWriteFileEngine* writer, int most,
                         std::vector<_tag_encode_data_info*>& run);
    // The recorder a pass wrote for is no longer busy, or goes when it was stopped meanwhile
    // (lock held).
    void ReleaseWriter(_tat_port_decode* record, CWriteFileEngine* writer);
    // Up to `most` next queued tasks of a port that is only recorded, in order, for the thread
    // that has just written one of its packets (lock held); none when there is none or the
    // recorder stops. The recorder stays marked busy while there are some.
    void TakeRecordRun(_tat_port_decode* record, CWriteFileEngine* writer, int most,
                       std::vector<_tag_encode_data_info*>& run);
    // Writes the taken run of a port that is only recorded, then settles it under one lock and
    // takes the next run while `more` allows (its length is taken from it).
    void WriteRecordRuns(std::vector<_tag_encode_data_info*>& run, _tat_port_decode* record,
                         CWriteFileEngine* writer, int more);
    // Queued work that no thread is on and that waits for something other than a packet (a
    // pending frame, a free pooled frame): idle threads look at it again after the idle period.
    bool HasBlockedWork();
    // A port whose oldest queued task a pass could take now (lock held).
    bool IsChoosable(int port, const _tat_port_decode& record);
    // Wakes one idle decode thread unless one woken before has not yet looked for work: a
    // burst of packets costs one wake-up, not one each (lock held).
    void WakeForQueuedWork();

    std::vector<pthread_t> m_threads;
    std::atomic<bool> m_bRunning;
    int m_iThreadCount;
    int m_iTaskCount;
    unsigned long long m_ullNextOrder;
    std::atomic<long long> m_llLiveBacklogLimit;
    std::map<int, CDecodeFrame*> m_pending;
    std::map<int, _tat_port_decode*> m_ports;
    // Task records let go of, for the next packets (m_lock): a task is made on the thread that
    // inputs the packet and freed on a decode thread, which sent the allocator down its slow
    // path for every packet.
    std::vector<_tag_encode_data_info*> m_spareTasks;
    CLock m_lock;
    CPlayCtrlManager& m_playCtrl;
    // Idle decode threads; a queued packet wakes the one idle last (Quit wakes all).
    CIdleThreadStack m_idle;
    // A decode thread was woken for queued work and has not yet looked for it (m_lock).
    bool m_bWakeSent = false;
    // A stop waits (m_lock) for the write in progress of its recorder to end.
    std::condition_variable_any m_writerIdle;
};
