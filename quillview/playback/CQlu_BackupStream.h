// The recording backup stream: keeps the frames of the one playback stream it is attached to
// (relayed by the playback stream controller) and feeds them, in arrival order, into a media
// port that records them to AVI files named base path + "_" + the first frame's local time. The
// port's write callback becomes the backup events: progress (783) at most once per five
// seconds of record time or when it runs back, the end (780), a full disk (782) or a failed
// write (779, second parameter 0). The relayed end is reported once the port has written the
// frames before it: 780, or 779 with END_FAILED for an end with a non-zero flag or for frames
// the port did not take.
//
// The relaying thread is the device connection's reader, which carries every stream of the
// device: it never waits for the port. The port's queue is large enough to take a download's
// bursts; frames it refuses are kept and handed over first, and the end that finds frames
// still kept leaves them to a thread of the backup's own.
//
// Threads: StreamCapture on the relaying thread, the write callback on the media library's
// thread; both notify under the backup's lock. Initial, Attach, Detach and Quit on the caller's.
#pragma once

#include "CSingleBackup.h"
#include "CStreamCaptureObserver.h"

#include "Vesko.h"

#include <QByteArray>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CQlu_BackupStream : public CSingleBackup, public CStreamCaptureObserver
{
public:
    // Free bytes of the file system that holds a folder; the system's answer by default.
    typedef std::function<unsigned long long(const QString& folder)> FreeSpaceFunction;

    CQlu_BackupStream();
    ~CQlu_BackupStream() override;

    // Registers with the playback stream controller and creates the port: 0 on success, -1
    // without a port (nothing is then recorded or collected).
    int Initial(const QString& folder) override;
    void Quit() override;
    int Attach(tuint32 streamId, tuint64 start, tuint64 end) override;
    tuint32 Detach() override;
    QString GetStreamFileFullPath() const override { return m_strBasePath; }

    void StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                       unsigned int reason) override;

    // What the write callback does with one frame the port handled (time: 100-ns units since
    // 1601).
    void FrameWritten(const FRAME_TYPE& frame, tuint64 time);
    // The record time last reported as progress, seconds since 1970.
    tuint64 LastProgressTime() const { return m_ullProgressTime; }
    size_t PendingFrames();
    int Port() const { return m_lPort; }

    static void SetFreeSpaceFunction(FreeSpaceFunction function);
    // A stream header with an end frame and no payload: once the port has written it, the
    // write callback reports the end.
    static std::vector<unsigned char> EndMarker();

private:
    // Hands the refused frames to the port, oldest first; false when it refuses one again
    // (pending lock held).
    bool FlushPending();
    void End(unsigned int flag);
    // The end's thread: the kept frames, then the end marker, as the port takes them.
    void Drain();
    // Queues the end marker behind the frames; the end is reported at once when the port
    // refuses it, or when frames were lost before it.
    void InputEndMarker(bool framesLost);
    void StopDrain();
    static void WrittenOneFrameCB(int port, const FRAME_TYPE& frame, const std::uint64_t& time,
                                  void* user);

    int m_lPort;
    std::mutex m_PendingLock;
    std::deque<QByteArray> m_Pending;
    std::thread m_Drain;
    std::atomic<bool> m_bStopDrain;
    // Each backup paces its own progress.
    std::atomic<tuint64> m_ullProgressTime;
    std::atomic<unsigned int> m_uEndFlag;
};
