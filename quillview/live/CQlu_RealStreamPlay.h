// The live player: a real-time media play port fed with the frames of one live stream task
// (and, while its sound is open, of one audio stream task), drawing into a display cell's
// native view.
//
// It receives every live frame of the program on the device SDK's threads and keeps only those
// of its two stream ids; the comparison reads two atomics. Frames go to the port unchanged.
//
// A state text that is cleared goes away with the next picture the port shows, not at once: a
// stream that has just been opened shows nothing until its first key frame, and the cell keeps
// saying so until then. The clearing happens in the draw call-back on the play clock's thread,
// under the player lock (the display lock, then the player lock, as for the motion grid).
#pragma once

#include "CSinglePlay.h"
#include "CStreamCaptureObserver.h"

class CQlu_RealStreamPlay : public CSinglePlay, public CStreamCaptureObserver
{
public:
    CQlu_RealStreamPlay();
    ~CQlu_RealStreamPlay() override;

    // False when the media play library gives no port: the player is then of no use.
    bool Initial(int groupId) override;
    void Quit() override;
    bool Attach(unsigned int streamId, void* window, signed char flag) override;
    unsigned int Detach() override;
    bool OpenAudio(unsigned int audioStreamId) override;
    void CloseAudio() override;
    bool PlaybackControl(int port, unsigned int code, unsigned int value,
                         unsigned int* result) override;
    bool RefreshPlay() override;
    bool ConvertToBMPFile(const unsigned char* frame, int len, tagBITMAPINFOHEADER header,
                          QString path) override;
    bool SetStateText(const QString& text) override;
    bool SetStateImage(int picture, signed char flag) override;
    void ClearAllStateImage() override;
    bool Resize(int width, int height) override;
    bool DrawMotion(void* dc) override;
    bool GetPictureSize(int* width, int* height) override;
    bool SetDisplayRegion(tagRECT* region) override;
    bool ResetDisplayRegion() override;
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;

    QString GetStateText() override;
    // Frames of this player's streams the port refused because its buffer was full.
    unsigned long long RefusedFrames() const { return m_ullRefused; }

private:
    static void OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);
    static void OnDraw(int port, void* dc, void* user);

    QString m_strStateText;
    // Under the player lock: a cleared text waits for a picture; a picture came since.
    bool m_bClearTextAtPicture;
    std::atomic<bool> m_bPictureSinceClear;
    bool m_bObserving;
    std::atomic<unsigned long long> m_ullRefused;
};
