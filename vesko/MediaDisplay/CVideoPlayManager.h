// The video display of the library: the shown ports with their views, the lock, and the
// exports behind VESKO_Play ... VESKO_DrawRect.
//
// Only the play clock thread draws: pictures (VideoProc) and every change made through the
// exports only mark the port, and OnClockTick, at the end of each clock tick, draws the marked
// ports on the clock thread, in turn, for as long as the tick's drawing budget lasts (the ports
// it does not reach are drawn first on the next tick, with their newest picture). Everything, drawing included, runs under one recursive lock;
// the draw and resolution-change callbacks run with it held and may call the display's own
// functions again (and nothing else of the library).
#pragma once

#include "CLock.h"
#include "CVideoDisplay.h"
#include "CVideoOutput.h"
#include "Vesko.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>

class GLCharacterSurface;

class CVideoPlayManager : public CVideoOutput
{
public:
    // Drawing time of one clock tick, microseconds: a picture period of 25 frames a second.
    static constexpr unsigned DEFAULT_DRAW_BUDGET = 40000;

    CVideoPlayManager();
    ~CVideoPlayManager() override;

    bool Initial() override;
    void Quit() override;
    bool VideoProc(int port, CDecodeFrame* frame) override;
    bool ReleasePort(int port) override;
    void OnClockTick() override;
    CDecodeFrame* GetDisplayFrame(int port) override;

    // False for a null view or a port already shown.
    bool Play(int port, void* view);
    bool Stop(int port);
    bool RefreshPlay(int port);
    bool SetDrawFun(int port, VESKO_DRAW_CALLBACK fn, void* user);
    bool SetResolutionChangeCBFun(int port, VESKO_RESOLUTION_CALLBACK fn, void* user);
    bool SetDisplayRegion(int port, unsigned int region, const tagRECT* rect, signed char enable);
    bool GetPictureSize(int port, int& width, int& height);
    bool Resize(int port, int width, int height);
    bool OriginalRatioModel(int port, signed char keep);
    bool SetStatePicture(STATE_PICTURE id, const char* path);
    bool ShowStatePicture(int port, STATE_PICTURE id);
    bool HideStatePicture(int port, STATE_PICTURE id);
    // Does not wait for a draw in progress: the line is laid out at once and goes on the port
    // at the start of the next tick. False for a port not shown.
    bool ShowText(int port, const char* text);

    // On the context current on this thread (inside the draw callback); false when none is.
    static bool SetColor(unsigned char r, unsigned char g, unsigned char b);
    static bool SetLineWidth(int width);
    static bool DrawRect(short left, short top, short right, short bottom);
    // False without a context, with a negative count or without rectangles for a count.
    static bool DrawRects(const tagRECT* rects, int count);

    static bool IsSupportYUV(unsigned int fourcc) { return fourcc == SUPPORTED_COMPRESSION; }
    // The aspect rule on a display rectangle that holds the whole view.
    static void OnDisplayRectChanged(CGLVideoDisplay::_tag_port_display& record);

    // Pictures drawn, and pictures replaced by a newer one before they were drawn, since
    // construction (ports that can draw only).
    void GetStatistics(unsigned long long& shown, unsigned long long& dropped);
    // The drawing time of one tick (microseconds); 0 draws one port per tick.
    void SetDrawBudget(unsigned microseconds) { m_uDrawBudget = microseconds; }
    // The view size and display rectangle of a shown port.
    bool GetDisplayRect(int port, int& width, int& height, tagRECT& rect);
    // The port is drawn when it has something new: it has a context and a size and its window
    // is viewable, as far as the clock ticks so far have learnt.
    bool IsPortVisible(int port);

private:
    typedef CGLVideoDisplay::_tag_port_display Record;
    Record* Find(int port);
    void DestroyRecord(Record* record);
    // Changes the port's surface under the lock and marks the port; false when it is not shown.
    bool ChangeSurface(int port, const std::function<void(CVideoSurface&)>& change);
    // The text lines set since the last tick onto their ports (under m_lock).
    void TakePendingText();

    CLock m_lock;
    std::map<int, Record*> m_ports;
    CVideoDisplay m_display;
    unsigned long long m_ullShown;
    unsigned long long m_ullDropped;
    bool m_bLibrary; // the image library is initialised
    std::atomic<unsigned> m_uDrawBudget;
    int m_iLastDrawn; // the port drawn last (clock thread)
    // Text lines wait here, under a lock of their own, so that the GUI thread that sets a cell's
    // state text never waits for the clock thread's drawing (which holds m_lock for a whole
    // tick, and much longer on a loaded machine). An empty line removes the text.
    CLock m_pendingLock;
    std::set<int> m_shownPorts;
    std::map<int, std::unique_ptr<GLCharacterSurface>> m_pendingText;
};
