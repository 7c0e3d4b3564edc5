// What the two playback players share: one recorded-stream media port in one video window,
// fed with the relayed frames of one main stream id (and of one channel of it), with the play
// controls and speed steps of recorded video, the speed shown as a state picture, displayed
// frame indexes reported for acknowledgement, and the end of the stream reported as event 776
// to the player manager's observers (third parameter: the end's reason, 0 for a normal end, for
// example 0x20000013 when the connection to the device was lost).
//
// A frame the port refuses (its buffer is full) waits with every later one in a pending list,
// in arrival order, until the port takes them: nothing is dropped for lack of room. A frame
// shorter than its headers or without the "SHFL" mark is dropped unread, and so is every frame
// of a player without a port.
//
// Threads: play controls, attach and sound on the user-interface thread (under the player
// manager's lock); StreamCapture on the device SDK's playback data thread inside the stream
// controller's relay (the pending list is touched only there and in the destructor); the
// display and draw callbacks on the media library's clock thread. Event 776 is handed to the
// user-interface thread, where the player manager's observers are called.
#pragma once

#include "live/CSinglePlay.h"

#include "CStreamCaptureObserver.h"

#include <QString>

#include <atomic>
#include <deque>
#include <vector>

class PlaybackRefreshSignal;

class CQlu_FileStreamPlay : public CSinglePlay, public CStreamCaptureObserver
{
public:
    enum : unsigned int {
        EVENT_STREAM_END = 776,
        // Speed pictures: one slot (768 >> 8); 768 is also the code that hides it.
        PICTURE_SPEED_SLOT = 768,
    };

    ~CQlu_FileStreamPlay() override;

    // False when no media port can be made; the player then receives no frames.
    bool Initial(int groupId) override;
    void Quit() override;
    // A stream (the main stream id), its channel and a native window; false for a zero stream
    // or a null window.
    bool Attach(unsigned int streamId, unsigned int channel, void* window,
                signed char flag) override;
    unsigned int Detach() override;
    bool OpenAudio(unsigned int audioStreamId) override;
    void CloseAudio() override;
    bool PlayFrame(unsigned long long) override { return false; }
    // Codes 1 play, 2 stop, 3 pause toggle, 4 faster, 5 slower, 7 one frame; always true.
    bool PlaybackControl(int port, unsigned int code, unsigned int value,
                         unsigned int* result) override;
    bool RefreshPlay() override;
    int GetPlayRate() override { return m_iPlayRate; }
    bool ConvertToBMPFile(const unsigned char* frame, int len, tagBITMAPINFOHEADER header,
                          QString path) override;
    // False, drawing nothing, when the text is already shown.
    bool SetStateText(const QString& text) override;
    QString GetStateText() override;
    bool Resize(int width, int height) override;
    bool GetPictureSize(int* width, int* height) override;
    bool SetDisplayRegion(tagRECT* region) override;
    bool ResetDisplayRegion() override;

    void StreamCapture(unsigned int streamId, const char* data, unsigned long length,
                       unsigned int flag) override;

    unsigned int GetChannel() const { return m_dwChannel; }
    // Frames waiting for room in the port (SDK thread, or when no frame can arrive).
    size_t PendingFrames() const { return m_Pending.size(); }

    // The rate one step faster or slower: 1, 2, 4 ... 32 times, -2 ... -32 for a half to a
    // thirty-second of normal speed.
    static int FasterRate(int rate);
    static int SlowerRate(int rate);
    // The state picture of a rate; 0 for a rate that shows none (normal speed).
    static unsigned int SpeedPicture(int rate);
    // Whether a displayed frame index is acknowledged, given the last one acknowledged.
    static bool ShouldAcknowledge(unsigned int index, unsigned int lastAcknowledged, int rate);

protected:
    // endCode: the first parameter of event 776; refresh: where displayed indexes go.
    CQlu_FileStreamPlay(unsigned int endCode, PlaybackRefreshSignal* refresh);

    // Adding and removing this player as frame receiver of its stream controller.
    virtual void AddToStreamCtrl() = 0;
    virtual void RemoveFromStreamCtrl() = 0;
    // Opens the port's input stream (alone, or in a start-together group).
    virtual bool OpenPortStream();
    // A player in a group leaves pause and speed to the group's owner.
    virtual bool IsInGroup() const { return false; }
    // Hands the frame to the port; false when the port's buffer is full.
    virtual bool InputToPort(const unsigned char* data, int length);

private:
    static void OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void OnDraw(int port, void* context, void* user);
    void OnDisplayedFrame(const FRAME_TYPE& frame, const FRAME_INFO& info);
    void ShowSpeed();
    // reason: the stream's end code, 0 for its normal end.
    void NotifyEnd(unsigned int reason);
    // Offers the waiting frames, oldest first; false when one was refused.
    bool DrainPending();

    const unsigned int m_dwEndCode;
    PlaybackRefreshSignal* m_pRefresh;
    std::atomic<int> m_iPlayRate;
    // Clock thread only.
    unsigned int m_dwLastAckIndex;
    std::deque<std::vector<unsigned char>> m_Pending;
    std::atomic<unsigned int> m_dwChannel;
    QString m_strStateText;
    bool m_bInStreamCtrl;
};
