// The base of every player: one media play port behind one picture on the screen, fed with the
// frames of its streams, with the digital zoom every player shares. Decoded pictures and audio
// blocks the player shows or plays go to its observers.
//
// The virtual operations and their order are a contract with the player manager and the
// playback players: add new ones only after ResetDisplayRegion. An operation a kind of player
// does not offer answers false (or nothing) here; callers ask a player only for what its kind
// offers.
//
// Threads: the user-interface thread under the player manager's lock, the device SDK's threads
// (frames) and the media play library's clock thread (display and draw callbacks). The player
// lock guards the zoom state, the window and the motion grid; the stream ids and the port are
// atomic, so the per-frame filter takes no lock.
#pragma once

#include "CDecodeFrameData.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "CLock.h"
#include "Vesko.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class CSinglePlay : public CSyncObservable<CDecodeFrameData*>
{
public:
    // Play states.
    enum {
        PLAY_STATE_CREATED = 516,
        PLAY_STATE_STOPPED = 517,
        PLAY_STATE_PLAYING = 518,
        PLAY_STATE_PAUSED = 519,
    };
    // Play control codes.
    enum {
        PLAY_CTRL_PLAY = 1,
        PLAY_CTRL_STOP = 2,
        PLAY_CTRL_PAUSE = 3,
        PLAY_CTRL_FAST = 4,
        PLAY_CTRL_SLOW = 5,
        PLAY_CTRL_STEP = 7,
    };
    // State pictures: the sound picture and the zoom levels 2x to 16x.
    static constexpr STATE_PICTURE PICTURE_SOUND = 0x100;
    static constexpr STATE_PICTURE PICTURE_ZOOM_2 = 0x200;
    static constexpr int MAX_ZOOM = 16;

    CSinglePlay();
    ~CSinglePlay() override;
    CSinglePlay(const CSinglePlay&) = delete;
    CSinglePlay& operator=(const CSinglePlay&) = delete;

    // False when the player cannot be used (the player manager then files it not).
    virtual bool Initial(int groupId);
    virtual void Quit();
    virtual bool Attach(unsigned int streamId, void* window, signed char flag);
    virtual bool Attach(unsigned int streamId, void* window, int, signed char flag);
    virtual bool Attach(unsigned int streamId1, unsigned int streamId2, void* window,
                        signed char flag);
    // The video stream id it had (0xFFFFFFFF here).
    virtual unsigned int Detach();
    virtual bool OpenAudio(unsigned int audioStreamId);
    virtual void CloseAudio();
    virtual bool PlayFrame(unsigned long long time);
    virtual bool PlaybackControl(int port, unsigned int code, unsigned int value,
                                 unsigned int* result);
    virtual bool RefreshPlay();
    virtual bool GetPlayPos(unsigned int streamId, unsigned long long& position);
    // 1 here: normal speed.
    virtual int GetPlayRate();
    virtual unsigned int GetPlayState();
    virtual bool ConvertToBMPFile(const unsigned char* frame, int len,
                                  tagBITMAPINFOHEADER header, QString path);
    virtual void* GetDrawDC();
    virtual bool SetStateText(const QString& text);
    // The text shown over the picture; none here.
    virtual QString GetStateText();
    virtual bool SetStateImage(int picture, signed char flag);
    virtual void ClearAllStateImage();
    // Keeps a copy of the whole record.
    virtual bool SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info);
    virtual bool Resize(int width, int height);
    // Draws nothing here.
    virtual bool DrawMotion(void* dc);
    virtual bool GetPictureSize(int* width, int* height) = 0;
    virtual bool SetDisplayRegion(tagRECT* region) = 0;
    virtual bool ResetDisplayRegion() = 0;

    bool SetItemData(unsigned int data);
    unsigned int GetItemData() const { return m_dwItemData; }

    // Digital zoom by a further factor (the zoom grows while it is below 16x); false when the
    // zoom is at 16x already or the area cannot be placed.
    bool ZoomIn(int factor);
    // Moves the zoomed area by a distance in view pixels; false when not zoomed or without a
    // view.
    bool ZoomMove(int dx, int dy);
    bool ZoomReset();
    bool IsZoomIn();

    unsigned int GetVideoStreamID() const { return m_dwVideoStreamID; }
    unsigned int GetAudioStreamID() const { return m_dwAudioStreamID; }
    int GetPort() const { return m_lPort; }
    // A decoded picture (width, height and FOURCC from the header) converted and written as a
    // 24-bit BMP file; false when it cannot be. Touches no player, so any thread may call it.
    static bool WritePictureFile(const unsigned char* frame, int len,
                                 const tagBITMAPINFOHEADER& header, const QString& path);
    // The outlines of the grid's marked cells over a view of that size, in the drawing
    // surface's pixels (y counted upwards from the bottom edge); none for a grid without
    // columns or rows or whose cell words would not fit the record.
    static std::vector<tagRECT> MotionCellRects(
        const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& grid, int viewWidth, int viewHeight);
    void* GetWindow();
    int GetZoomFactor();

protected:
    // Lends a played picture or audio block of the port to the decoded-frame observers
    // (display callback, play clock thread).
    void NotifyDecodedFrame(const FRAME_TYPE& frame, const FRAME_INFO& info);
    // Places the zoomed area in the picture and shows it; false when it cannot be placed.
    bool Zoom();
    // Draws the cells of the motion grid over a view of that size (player lock held).
    bool DrawMotionGrid(int viewWidth, int viewHeight);

    std::atomic<unsigned int> m_dwVideoStreamID;
    std::atomic<unsigned int> m_dwAudioStreamID;
    std::atomic<unsigned int> m_dwItemData;
    std::atomic<unsigned int> m_dwPlayState;
    int m_iZoomFactor;
    double m_dZoomOffsetX;
    double m_dZoomOffsetY;
    CLock m_PlayerLock;
    void* m_pWindow;
    std::unique_ptr<MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO> m_pMotionInfo;
    signed char m_bKeepRatio;
    std::atomic<int> m_lPort;
};
