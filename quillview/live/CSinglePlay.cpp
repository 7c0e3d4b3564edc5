/*
 * Holds the zoom state, the motion grid and the default answers that concrete players build on.
 * The zoom is a factor plus the offset of the shown area's centre from the picture's centre, in
 * picture pixels. ZoomIn and ZoomMove change these under the player lock and then call Zoom, which
 * computes a rectangle and passes it to the derived SetDisplayRegion. The grid takes a similar
 * path: SetMotionAreaInfo stores a copy, and DrawMotionGrid turns it into outlines in a derived
 * player's draw step. NotifyDecodedFrame wraps a block from the port and passes it to the
 * observers.
 */
#include "CSinglePlay.h"

#include "CCfgItemIterator.h"
#include "CCfgItem_VideoParam.h"
#include "CMySingleLock.h"
#include "CNativeViewSize.h"

#include <QDomDocument>

#include <climits>
#include <cmath>
#include <utility>

namespace {

const unsigned int kVideoParamItem = 265;
const int kKeepProportion = 4;

// The video display settings say whether pictures keep their proportion.
signed char ReadKeepRatio()
{
    // A missing or unreadable record gives 0, so the proportion is kept only when the setting was
    // read and equals kKeepProportion.
    CCfgItemIterator it(kVideoParamItem);
    if (!it.HasNext())
        return 0;
    CConfigItemBase* item = it.GetNext();
    QDomDocument doc;
    if (!item || !item->GetItemInfo(doc))
        return 0;
    // Zeroed first, so a field the parser leaves alone reads as 0 and not as stack contents.
    _tagVideo_Display_Param param = {};
    CCfgItem_VideoParam::xmlExplain(param, doc);
    return param.nDisplayProportion == kKeepProportion ? 1 : 0;
}

// Converting a double outside the int range is undefined in C++, so such values are pinned to the
// nearest limit. The test is written negated so that NaN, which fails both comparisons, is caught
// too and becomes INT_MIN.
int Trunc(double value)
{
    if (!(value > INT_MIN && value < INT_MAX))
        return value > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(value);
}

} // namespace

// The zoom factor must start at 1, not 0: ZoomIn multiplies it and divides by it, and Zoom divides
// the picture size by it. The proportion setting is read once here, on construction.
CSinglePlay::CSinglePlay()
    : m_dwVideoStreamID(0),
      m_dwAudioStreamID(0),
      m_dwItemData(0),
      m_dwPlayState(PLAY_STATE_CREATED),
      m_iZoomFactor(1),
      m_dZoomOffsetX(0),
      m_dZoomOffsetY(0),
      m_pWindow(nullptr),
      m_bKeepRatio(ReadKeepRatio()),
      m_lPort(-1)
{}

CSinglePlay::~CSinglePlay() = default;

bool CSinglePlay::Initial(int)
{
    return true;
}

void CSinglePlay::Quit() {}

bool CSinglePlay::Attach(unsigned int, void*, signed char)
{
    return false;
}

bool CSinglePlay::Attach(unsigned int, void*, int, signed char)
{
    return false;
}

bool CSinglePlay::Attach(unsigned int, unsigned int, void*, signed char)
{
    return false;
}

unsigned int CSinglePlay::Detach()
{
    return 0xFFFFFFFF;
}

bool CSinglePlay::OpenAudio(unsigned int)
{
    return false;
}

void CSinglePlay::CloseAudio() {}

bool CSinglePlay::PlayFrame(unsigned long long)
{
    return false;
}

bool CSinglePlay::PlaybackControl(int, unsigned int, unsigned int, unsigned int*)
{
    return false;
}

bool CSinglePlay::RefreshPlay()
{
    return false;
}

bool CSinglePlay::GetPlayPos(unsigned int, unsigned long long&)
{
    return false;
}

int CSinglePlay::GetPlayRate()
{
    return 1;
}

unsigned int CSinglePlay::GetPlayState()
{
    return m_dwPlayState;
}

bool CSinglePlay::ConvertToBMPFile(const unsigned char*, int, tagBITMAPINFOHEADER, QString)
{
    return false;
}

// The header's size and FOURCC are moved into the library's own frame description. The cast only
// drops const for the library's parameter type, and the UTF-8 path is a temporary that lives until
// the call returns.
bool CSinglePlay::WritePictureFile(const unsigned char* frame, int len,
                                   const tagBITMAPINFOHEADER& header, const QString& path)
{
    if (path.isEmpty() || !frame || len <= 0)
        return false;
    FRAME_INFO info = {};
    info.iWidth = header.biWidth;
    info.iHeight = header.biHeight;
    info.dwFormat = header.biCompression;
    return VESKO_ConvertToBMPFile(const_cast<unsigned char*>(frame), len, info,
                                  path.toUtf8().constData());
}

// The frame object is on the stack and points into the port's buffer, so an observer that needs
// the data after its call returns must copy it. The stream id is the one held at this moment, read
// from the atomics without the player lock.
void CSinglePlay::NotifyDecodedFrame(const FRAME_TYPE& frame, const FRAME_INFO& info)
{
    if (!frame.pData || frame.iLength <= 0)
        return;
    // Lent to the observers for the call: no copy.
    CDecodeFrameData decoded(frame.pData, frame.iLength, 0);
    if (frame.bAudio) {
        decoded.m_dwKind = CDecodeFrameData::KIND_AUDIO;
        decoded.m_dwStreamID = m_dwAudioStreamID;
    } else {
        decoded.m_dwKind = CDecodeFrameData::KIND_PICTURE;
        decoded.m_dwStreamID = m_dwVideoStreamID;
        decoded.m_BitmapHeader.biWidth = info.iWidth;
        decoded.m_BitmapHeader.biHeight = info.iHeight;
        decoded.m_BitmapHeader.biCompression = info.dwFormat;
    }
    decoded.m_ullTime = info.ullTime;
    NotifyObserver(&decoded);
}

void* CSinglePlay::GetDrawDC()
{
    return nullptr;
}

bool CSinglePlay::SetStateText(const QString&)
{
    return false;
}

QString CSinglePlay::GetStateText()
{
    return QString();
}

bool CSinglePlay::SetStateImage(int, signed char)
{
    return false;
}

void CSinglePlay::ClearAllStateImage() {}

// The record is allocated on the first call and overwritten afterwards; until then the null
// pointer tells DrawMotionGrid there is nothing to draw. The lock keeps a draw on the clock thread
// from seeing a half-copied grid.
bool CSinglePlay::SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info)
{
    CMySingleLock guard(&m_PlayerLock);
    if (!m_pMotionInfo)
        m_pMotionInfo.reset(new MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO);
    *m_pMotionInfo = info;
    return true;
}

bool CSinglePlay::Resize(int, int)
{
    return false;
}

bool CSinglePlay::DrawMotion(void*)
{
    return true;
}

bool CSinglePlay::SetItemData(unsigned int data)
{
    m_dwItemData = data;
    return true;
}

void* CSinglePlay::GetWindow()
{
    CMySingleLock guard(&m_PlayerLock);
    return m_pWindow;
}

int CSinglePlay::GetZoomFactor()
{
    CMySingleLock guard(&m_PlayerLock);
    return m_iZoomFactor;
}

bool CSinglePlay::IsZoomIn()
{
    CMySingleLock guard(&m_PlayerLock);
    return m_iZoomFactor != 1;
}

// Factors multiply: 2 and then 4 gives 8. The new factor is stored before Zoom runs, because Zoom
// reads it from the member, and the lock is released first, because Zoom takes it itself.
bool CSinglePlay::ZoomIn(int factor)
{
    {
        CMySingleLock guard(&m_PlayerLock);
        if (m_iZoomFactor >= MAX_ZOOM)
            return false;
        // A factor that would make the area vanish or the product overflow is refused.
        if (factor < 1 || factor > INT_MAX / m_iZoomFactor)
            return false;
        m_iZoomFactor *= factor;
    }
    if (!Zoom()) {
        CMySingleLock guard(&m_PlayerLock);
        // The multiplication was checked for overflow, so this division restores the earlier
        // factor exactly.
        m_iZoomFactor /= factor;
        return false;
    }
    int zoom = GetZoomFactor();
    STATE_PICTURE picture = 0;
    // Picture ids run in step with the doublings: 2x is 0x200, 4x is 0x201, 8x is 0x202 and 16x is
    // 0x203. Another factor, such as 3, matches no level and leaves picture at 0.
    for (int level = 2, id = PICTURE_ZOOM_2; level <= MAX_ZOOM; level *= 2, ++id)
        if (zoom == level)
            picture = static_cast<STATE_PICTURE>(id);
    if (picture)
        VESKO_ShowStatePicture(m_lPort, picture);
    return true;
}

bool CSinglePlay::Zoom()
{
    int width = 0;
    int height = 0;
    // Without a picture size there is nothing to place, but this counts as success: ZoomIn keeps
    // its new factor, and a later Zoom applies it.
    if (!GetPictureSize(&width, &height))
        return true;
    tagRECT region;
    {
        CMySingleLock guard(&m_PlayerLock);
        const int z = m_iZoomFactor;
        // Half the size of the shown area. A 1920x1080 picture at 2x gives hw 480 and hh 270
        // around the centre 960,540, so with no offset the area is 480..1440 by 270..810.
        const int hw = width / (2 * z);
        const int hh = height / (2 * z);
        const int cx = width / 2;
        const int cy = height / 2;
        int left = Trunc(m_dZoomOffsetX + (cx - hw));
        int right = Trunc(m_dZoomOffsetX + (cx + hw));
        int top = Trunc(m_dZoomOffsetY + (cy - hh));
        int bottom = Trunc(m_dZoomOffsetY + (cy + hh));
        if (left > right || top > bottom)
            return false;
        // The area stays inside the picture; the offset follows, so a later move starts there.
        if (left < 0) {
            left = 0;
            right = width / z;
            // With 1920 pixels at 2x, an offset of -600 gives left -120; the area becomes 0..960
            // and the offset -480. Keeping -600 would make the next 120 pixels of movement to the
            // right show nothing.
            m_dZoomOffsetX = hw - cx;
        }
        if (right > width) {
            left = width - width / z;
            right = width;
            m_dZoomOffsetX = cx - hw;
        }
        if (top < 0) {
            top = 0;
            bottom = height / z;
            m_dZoomOffsetY = hh - cy;
        }
        if (bottom > height) {
            top = height - height / z;
            bottom = height;
            m_dZoomOffsetY = cy - hh;
        }
        region.left = left;
        region.top = top;
        region.right = right;
        region.bottom = bottom;
    }
    // Called after the player lock is released: this is a derived player's operation, and the live
    // player takes the display lock before the player lock.
    SetDisplayRegion(&region);
    return true;
}

bool CSinglePlay::ZoomMove(int dx, int dy)
{
    if (!IsZoomIn())
        return false;
    int width = 0;
    int height = 0;
    if (!GetPictureSize(&width, &height))
        return true;
    int viewWidth = 0;
    int viewHeight = 0;
    void* window = GetWindow();
    if (!window || !CNativeViewSize::Get(window, viewWidth, viewHeight) || viewWidth <= 0 ||
        viewHeight <= 0)
        return false;
    {
        CMySingleLock guard(&m_PlayerLock);
        const double z = m_iZoomFactor;
        // View pixels become picture pixels, and a higher zoom moves the area less. For a
        // 1920-wide picture in a 960-wide view, dx 100 moves it 100 picture pixels at 2x and 50 at
        // 4x.
        m_dZoomOffsetX += static_cast<double>(dx) * width / (viewWidth * z);
        m_dZoomOffsetY += static_cast<double>(dy) * height / (viewHeight * z);
    }
    Zoom();
    return true;
}

bool CSinglePlay::ZoomReset()
{
    {
        CMySingleLock guard(&m_PlayerLock);
        m_iZoomFactor = 1;
        m_dZoomOffsetX = 0;
        m_dZoomOffsetY = 0;
    }
    ResetDisplayRegion();
    // Pictures are held per kind: this hides whichever zoom level is shown.
    VESKO_HideStatePicture(m_lPort, PICTURE_ZOOM_2);
    return true;
}

std::vector<tagRECT> CSinglePlay::MotionCellRects(
    const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& grid, int viewWidth, int viewHeight)
{
    std::vector<tagRECT> rects;
    const unsigned int columns = grid.dwWidth;
    const unsigned int rows = grid.dwHeight;
    // Only a grid whose cell words fit the record is drawn.
    if (columns == 0 || rows == 0)
        return rects;
    // Each row starts on a new 32-bit word: 32 columns take one word, 33 take two. Subtracting
    // before dividing avoids the overflow that rounding up by addition could cause.
    const unsigned int words = (columns - 1) / 32 + 1;
    const unsigned int capacity = sizeof(grid.dwArea) / sizeof(grid.dwArea[0]);
    // Dividing the capacity instead of multiplying rows by words keeps a huge row count from
    // wrapping round and passing the test.
    if (words > capacity || rows > capacity / words)
        return rects;
    const double sx = static_cast<double>(viewWidth - 1) / columns;
    const double sy = static_cast<double>(viewHeight - 1) / rows;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int c = 0; c < columns; ++c) {
            // The lowest bit is the leftmost column of its word, so column 33 is bit 1 of the
            // row's second word.
            if (!((grid.dwArea[r * words + c / 32] >> (c % 32)) & 1u))
                continue;
            // With a 705-pixel view and 22 columns, sx is 32, so column 1 spans 33 to 65. Taking
            // the width as a difference of truncated edges makes neighbouring cells meet even when
            // sx is fractional.
            int x1 = Trunc(c * sx + 1);
            int x2 = x1 + Trunc((c + 1) * sx) - Trunc(c * sx);
            int y1 = Trunc(r * sy + 1);
            int y2 = y1 + Trunc((r + 1) * sy) - Trunc(r * sy);
            // A view size of 0 makes the scale negative, which can reverse the edges.
            if (x1 > x2)
                std::swap(x1, x2);
            if (y1 > y2)
                std::swap(y1, y2);
            // The drawing surface counts y upwards from the bottom edge.
            rects.push_back(tagRECT{x1, viewHeight - y1, x2, viewHeight - y2});
        }
    }
    return rects;
}

// The caller must hold the player lock, since the grid is read here without taking it. Having no
// grid is a success, not a failure.
bool CSinglePlay::DrawMotionGrid(int viewWidth, int viewHeight)
{
    if (!m_pMotionInfo)
        return true;
    VESKO_SetLineWidth(1);
    VESKO_SetColor(0, 255, 0);
    // One batch: a full grid is hundreds of outlines every frame.
    const std::vector<tagRECT> rects = MotionCellRects(*m_pMotionInfo, viewWidth, viewHeight);
    VESKO_DrawRects(rects.data(), static_cast<int>(rects.size()));
    return true;
}
