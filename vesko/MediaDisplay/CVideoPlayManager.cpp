#include "CVideoPlayManager.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"
#include "CPictureSurface.h"
#include "CVideoSurface.h"
#include "GLCharacterSurface.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The drawing exports call OpenGL only with a context current (a call without one would not
// reach any driver).
bool HasCurrentContext()
{
    return CGLVideoDisplay::HasCurrentContext();
}

} // namespace

CVideoPlayManager::CVideoPlayManager()
    : m_display(&CVideoPlayManager::OnDisplayRectChanged), m_ullShown(0), m_ullDropped(0),
      m_bLibrary(false), m_uDrawBudget(DEFAULT_DRAW_BUDGET), m_iLastDrawn(0)
{
}

CVideoPlayManager::~CVideoPlayManager()
{
    Quit();
}

bool CVideoPlayManager::Initial()
{
    CMySingleLock guard(&m_lock);
    if (!m_bLibrary) {
        CPictureSurface::InitialiseLibrary();
        m_bLibrary = true;
    }
    return m_display.Initial();
}

void CVideoPlayManager::Quit()
{
    CMySingleLock guard(&m_lock);
    for (auto& entry : m_ports)
        DestroyRecord(entry.second);
    m_ports.clear();
    {
        CMySingleLock pending(&m_pendingLock);
        m_shownPorts.clear();
        m_pendingText.clear();
    }
    m_display.Quit();
    if (m_bLibrary) {
        CPictureSurface::DeinitialiseLibrary();
        m_bLibrary = false;
    }
}

CVideoPlayManager::Record* CVideoPlayManager::Find(int port)
{
    auto it = m_ports.find(port);
    return it == m_ports.end() ? nullptr : it->second;
}

void CVideoPlayManager::DestroyRecord(Record* record)
{
    m_display.ReleasePortDisplay(*record);
    delete record;
}

void CVideoPlayManager::OnDisplayRectChanged(Record& record)
{
    if (!record.aspect[0] || !record.aspect[1] || !record.pSurface)
        return;
    const tagRECT& src = record.pSurface->GetSourceRect();
    const long long sw = static_cast<long long>(src.right) - src.left;
    const long long sh = static_cast<long long>(src.bottom) - src.top;
    if (sw <= 0 || sh <= 0)
        return;
    const long long width = record.iWidth;
    const long long height = record.iHeight;
    const long long need = height * sw / sh;
    if (width > need) {
        // Pillarbox.
        const int d = static_cast<int>((width - need) >> 1);
        record.displayRect.left = d;
        record.displayRect.right = static_cast<int>(width) - d;
    } else if (width < need) {
        // Letterbox.
        const long long shown = width * sh / sw;
        const int d = static_cast<int>((height - shown) >> 1);
        record.displayRect.top = d;
        record.displayRect.bottom = static_cast<int>(height) - d;
    }
}

bool CVideoPlayManager::Play(int port, void* view)
{
    if (!view)
        return false;
    CMySingleLock guard(&m_lock);
    if (m_ports.count(port))
        return false;
    Record* record = new Record();
    record->view = view;
    record->pSurface = new CVideoSurface();
    // Without a context the port is shown all the same and draws nothing.
    m_display.RegisterPort(*record);
    m_display.UpdateDisplayRect(*record);
    record->bDirty = true;
    m_ports[port] = record;
    CMySingleLock pending(&m_pendingLock);
    m_shownPorts.insert(port);
    return true;
}

bool CVideoPlayManager::Stop(int port)
{
    CMySingleLock guard(&m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end())
        return false;
    DestroyRecord(it->second);
    m_ports.erase(it);
    CMySingleLock pending(&m_pendingLock);
    m_shownPorts.erase(port);
    m_pendingText.erase(port);
    return true;
}

bool CVideoPlayManager::ReleasePort(int port)
{
    Stop(port);
    return true;
}

bool CVideoPlayManager::VideoProc(int port, CDecodeFrame* frame)
{
    if (!frame)
        return false;
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    if (record->pFrame) {
        if (record->bNewPicture)
            ++m_ullDropped;
        record->pFrame->Release();
    }
    frame->m_Ref.Increment();
    record->pFrame = frame;
    // The format is taken whether or not the port can draw, so that the picture size and the
    // resolution-change call-back serve a port without a drawing context too.
    if (record->pSurface->Start(frame->m_bitmap)) {
        if (record->pfnResolution)
            record->pfnResolution(port, record->pResolutionUser);
        // The rectangle of the old format is no base for the new one.
        m_display.UpdateDisplayRect(*record);
    }
    if (!CGLVideoDisplay::CanDraw(*record))
        return false;
    record->bNewPicture = true;
    record->bDirty = true;
    return true;
}

void CVideoPlayManager::OnClockTick()
{
    CMySingleLock guard(&m_lock);
    TakePendingText();
    std::vector<Record*> records;
    records.reserve(m_ports.size());
    for (auto& entry : m_ports)
        records.push_back(entry.second);
    m_display.FollowWindows(records);
    // The ports in turn, from the one after the port drawn last, while the tick's drawing
    // budget lasts (at least one port is drawn): a slow display then still leaves the
    // controllers a tick every budget, and the ports it did not reach come first next time.
    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    auto it = m_ports.upper_bound(m_iLastDrawn);
    for (size_t n = 0; n < m_ports.size(); ++n, ++it) {
        if (it == m_ports.end())
            it = m_ports.begin();
        Record& record = *it->second;
        // A window that cannot be seen costs nothing; it is drawn once it can be.
        if (!record.bDirty || !CGLVideoDisplay::IsVisible(record))
            continue;
        if (drawn && std::chrono::steady_clock::now() - start >=
                         std::chrono::microseconds(m_uDrawBudget))
            break;
        record.bDirty = false;
        if (m_display.PortVideoProc(it->first, record) && record.bNewPicture)
            ++m_ullShown;
        record.bNewPicture = false;
        m_iLastDrawn = it->first;
        drawn = true;
    }
}

CDecodeFrame* CVideoPlayManager::GetDisplayFrame(int port)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record || !record->pFrame)
        return nullptr;
    record->pFrame->m_Ref.Increment();
    return record->pFrame;
}

bool CVideoPlayManager::RefreshPlay(int port)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record || !CGLVideoDisplay::CanDraw(*record))
        return false;
    record->bDirty = true;
    return true;
}

bool CVideoPlayManager::SetDrawFun(int port, VESKO_DRAW_CALLBACK fn, void* user)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    record->pfnDraw = fn;
    record->pDrawUser = user;
    return true;
}

bool CVideoPlayManager::SetResolutionChangeCBFun(int port, VESKO_RESOLUTION_CALLBACK fn,
                                                 void* user)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    record->pfnResolution = fn;
    record->pResolutionUser = user;
    return true;
}

bool CVideoPlayManager::SetDisplayRegion(int port, unsigned int region, const tagRECT* rect,
                                         signed char enable)
{
    if (region >= 4)
        return false;
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    const bool result = record->pSurface->SetSourceRect(enable ? rect : nullptr);
    m_display.UpdateDisplayRect(*record);
    record->bDirty = true;
    return result;
}

bool CVideoPlayManager::GetPictureSize(int port, int& width, int& height)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    width = record->pSurface->GetFormat().biWidth;
    height = record->pSurface->GetFormat().biHeight;
    return true;
}

bool CVideoPlayManager::Resize(int port, int width, int height)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    const bool changed = width != record->iWidth || height != record->iHeight;
    record->iWidth = width;
    record->iHeight = height;
    m_display.UpdateDisplayRect(*record);
    // A paused port gets no new picture that would draw it at the new size.
    if (changed && CGLVideoDisplay::CanDraw(*record))
        record->bDirty = true;
    return true;
}

bool CVideoPlayManager::OriginalRatioModel(int port, signed char keep)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    record->aspect[0] = record->aspect[1] = keep ? 1 : 0;
    m_display.UpdateDisplayRect(*record);
    record->bDirty = true;
    return true;
}

bool CVideoPlayManager::GetDisplayRect(int port, int& width, int& height, tagRECT& rect)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    width = record->iWidth;
    height = record->iHeight;
    rect = record->displayRect;
    return true;
}

bool CVideoPlayManager::IsPortVisible(int port)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    return record && CGLVideoDisplay::IsVisible(*record);
}

bool CVideoPlayManager::SetStatePicture(STATE_PICTURE id, const char* path)
{
    if (!path)
        return false;
    CMySingleLock guard(&m_lock);
    m_display.SetStatePicture(id, path);
    return true;
}

bool CVideoPlayManager::ShowStatePicture(int port, STATE_PICTURE id)
{
    std::string path;
    {
        CMySingleLock guard(&m_lock);
        path = m_display.GetStatePicture(id);
        Record* record = Find(port);
        if (path.empty() || !record || !CGLVideoDisplay::CanDraw(*record))
            return false;
    }
    // The file is read without the lock, so drawing does not wait for it. A picture that
    // cannot be loaded leaves its class empty.
    std::unique_ptr<CPictureSurface> picture(new CPictureSurface());
    if (!picture->Load(path.c_str()))
        picture.reset();
    return ChangeSurface(port, [&](CVideoSurface& surface) {
        surface.SetPicture(static_cast<int>(id >> 8), picture.release());
    });
}

bool CVideoPlayManager::HideStatePicture(int port, STATE_PICTURE id)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    record->pSurface->RemovePicture(static_cast<int>(id >> 8));
    record->bDirty = true;
    return CGLVideoDisplay::CanDraw(*record);
}

bool CVideoPlayManager::ShowText(int port, const char* text)
{
    {
        CMySingleLock pending(&m_pendingLock);
        if (!m_shownPorts.count(port))
            return false;
    }
    // Laid out without any lock, as image files are read.
    std::unique_ptr<GLCharacterSurface> line;
    if (text && *text) {
        line.reset(new GLCharacterSurface());
        if (!line->Render(text))
            line.reset();
    }
    CMySingleLock pending(&m_pendingLock);
    // Stopped meanwhile: the line would land on a later port of the same number.
    if (!m_shownPorts.count(port))
        return false;
    m_pendingText[port] = std::move(line);
    return true;
}

void CVideoPlayManager::TakePendingText()
{
    std::map<int, std::unique_ptr<GLCharacterSurface>> lines;
    {
        CMySingleLock pending(&m_pendingLock);
        lines.swap(m_pendingText);
    }
    for (auto& entry : lines) {
        Record* record = Find(entry.first);
        // A port that cannot draw keeps no text, as before it could.
        if (!record || !CGLVideoDisplay::CanDraw(*record))
            continue;
        record->pSurface->SetText(entry.second.release());
        record->bDirty = true;
    }
}

bool CVideoPlayManager::ChangeSurface(int port, const std::function<void(CVideoSurface&)>& change)
{
    CMySingleLock guard(&m_lock);
    Record* record = Find(port);
    if (!record)
        return false;
    change(*record->pSurface);
    record->bDirty = true;
    return true;
}

bool CVideoPlayManager::SetColor(unsigned char r, unsigned char g, unsigned char b)
{
    if (!HasCurrentContext())
        return false;
    glColor3f(r / 255.0f, g / 255.0f, b / 255.0f);
    return true;
}

bool CVideoPlayManager::SetLineWidth(int width)
{
    if (!HasCurrentContext())
        return false;
    glLineWidth(static_cast<GLfloat>(width));
    return true;
}

bool CVideoPlayManager::DrawRect(short left, short top, short right, short bottom)
{
    const tagRECT rect = {left, top, right, bottom};
    return DrawRects(&rect, 1);
}

bool CVideoPlayManager::DrawRects(const tagRECT* rects, int count)
{
    if (count < 0 || (count > 0 && !rects) || !HasCurrentContext())
        return false;
    // Each outline as four separate segments, not a line loop: the segments and so the pixels
    // are the same, but the separate segments of many rectangles reach the renderer as one
    // primitive, where each loop is one of its own (a software renderer pays dearly per
    // primitive, and a full motion grid is hundreds of rectangles).
    glBegin(GL_LINES);
    for (int i = 0; i < count; ++i) {
        // Taken as shorts, as DrawRect takes them.
        const GLint left = static_cast<short>(rects[i].left);
        const GLint top = static_cast<short>(rects[i].top);
        const GLint right = static_cast<short>(rects[i].right);
        const GLint bottom = static_cast<short>(rects[i].bottom);
        glVertex2i(left, top);
        glVertex2i(left, bottom);
        glVertex2i(left, bottom);
        glVertex2i(right, bottom);
        glVertex2i(right, bottom);
        glVertex2i(right, top);
        glVertex2i(right, top);
        glVertex2i(left, top);
    }
    glEnd();
    return true;
}

void CVideoPlayManager::GetStatistics(unsigned long long& shown, unsigned long long& dropped)
{
    CMySingleLock guard(&m_lock);
    shown = m_ullShown;
    dropped = m_ullDropped;
}
