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
// bursts; frames it refuses are kept and handed over first. A disk slower than the device
// would have them pile up without bound: once HOLD_BYTES are kept the device is asked to hold
// the download, a feeder thread of the backup's own hands the kept frames to the port as it
// takes them, and below RESUME_BYTES the device goes on. The end that finds frames still kept
// leaves them to that thread too, which gives up once the port has taken nothing for a while.
//
// Threads: StreamCapture on the relaying thread, the write callback on the media library's
// thread; both notify under the backup's lock. The feeder holds only the backup's own locks.
// Initial, Attach, Detach and Quit on the caller's.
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

    // Kept bytes at which the device holds the download, and below which it goes on.
    static constexpr size_t HOLD_BYTES = 8 * 1024 * 1024;
    static constexpr size_t RESUME_BYTES = 2 * 1024 * 1024;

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
    size_t PendingBytes();
    // The device holds the download while the kept frames are handed over.
    bool IsHeld() const { return m_bHeld; }
    int Port() const { return m_lPort; }

    static void SetFreeSpaceFunction(FreeSpaceFunction function);
    // A stream header with an end frame and no payload: once the port has written it, the
    // write callback reports the end.
    static std::vector<unsigned char> EndMarker();

protected:
    // The media port's input; false when its queue is full.
    virtual bool InputToPort(const unsigned char* data, int length);
    // Asks the device to hold the download, or to go on with it.
    virtual void HoldDevice(bool hold);

private:
    // Hands the refused frames to the port, oldest first; false when it refuses one again
    // (pending lock held).
    bool FlushPending();
    void End(unsigned int flag);
    // Starts the feeder unless it runs (relaying thread).
    void StartFeeder();
    // The feeder: the kept frames as the port takes them; the device let go on below
    // RESUME_BYTES; after the relayed end, the end marker behind the last of them.
    void Feed();
    // Queues the end marker behind the frames; the end is reported at once when the port
    // refuses it, or when frames were lost before it.
    void InputEndMarker(bool framesLost);
    void StopFeeder();
    static void WrittenOneFrameCB(int port, const FRAME_TYPE& frame, const std::uint64_t& time,
                                  void* user);

    int m_lPort;
    std::mutex m_PendingLock;
    std::deque<QByteArray> m_Pending;
    size_t m_PendingBytes; // under the pending lock
    std::atomic<bool> m_bHeld;
    std::mutex m_FeederLock; // taken alone
    bool m_bFeeding;         // the feeder runs
    bool m_bEnding;          // the relayed end came
    std::thread m_Feeder;
    std::atomic<bool> m_bStopFeeder;
    // Each backup paces its own progress.
    std::atomic<tuint64> m_ullProgressTime;
    std::atomic<unsigned int> m_uEndFlag;
};
