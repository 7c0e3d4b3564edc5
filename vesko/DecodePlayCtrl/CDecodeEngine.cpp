/*
 * Turns one packet at a time into a CDecodeFrame: an end marker, PCM sound or a picture from a
 * reused pool. Video begins at a key frame with an extension, which sets up the decoder, the
 * output format, the pool and the time base; a later change of size or codec does so again. Each
 * video unit's index and times are stored under a tag that travels through the decoder and comes
 * back with its picture. A frame handed out carries a reference that the receiver must release,
 * and pool frames are rewritten only after that.
 */
#include "CDecodeEngine.h"

#include "CAudioDecoderBase.h"
#include "CDecoderFactory.h"
#include "CVideoDecoderBase.h"
#include "CVideoOutput.h"

#include <cstring>
#include <new>

using namespace ZORM_DEFINE;

namespace {

// The codec extension of a packet, only when the frame header announces one of 12 bytes.
const _frame_extension_info* ExtensionOf(const _frame_header_info& fh, const unsigned char* data,
                                         int len)
{
    if (fh.exLength != FRAME_EXTENSION_INFO_LENGTH || !data || len < FRAME_EXTENSION_INFO_LENGTH)
        return nullptr;
    return reinterpret_cast<const _frame_extension_info*>(data);
}

// The payload lies inside the packet.
bool PayloadFits(const _frame_header_info& fh, int len)
{
    // The sum is made in 64 bits, so a huge dataLength cannot wrap round and pass the test.
    return len >= 0 && static_cast<tuint64>(fh.exLength) + fh.dataLength <= static_cast<tuint64>(len);
}

void StampFrame(CDecodeFrame* frame, const _stream_header_info& sh, const _frame_header_info& fh)
{
    frame->m_dwSeqIndex = sh.sendIndex;
    frame->m_ullRecordTime = CDecodeEngine::GetRecTime(sh, fh);
}

} // namespace

CDecodeEngine::CDecodeEngine()
    : m_bBusy(false), m_bClosing(false), m_pPcm(nullptr), m_iPoolIndex(0), m_lOutLen(0),
      m_pAudioDecoder(nullptr), m_pVideoDecoder(nullptr), m_ullBaseRecTime(0),
      m_ullBaseTimestamp(0), m_pfnDecode(nullptr), m_pDecodeUser(nullptr), m_ullLastTag(0),
      m_bVideoHeld(false)
{
    std::memset(m_pool, 0, sizeof(m_pool));
    std::memset(m_stamps, 0, sizeof(m_stamps));
    ClearFormat();
}

// The decoder is ended before it is deleted, but only if it was begun. ReleasePool gives up the
// engine's references only, so frames still held elsewhere outlive the engine.
CDecodeEngine::~CDecodeEngine()
{
    delete m_pAudioDecoder;
    if (m_pVideoDecoder && HasInputFormat())
        m_pVideoDecoder->DecodeEnd();
    delete m_pVideoDecoder;
    delete[] m_pPcm;
    ReleasePool();
}

// The packet's timeStamp stands in when the stream header has no record time: with recordTime 0
// and timeStamp 5000 the result is 5000.
tuint64 CDecodeEngine::GetRecTime(const _stream_header_info& sh, const _frame_header_info& fh)
{
    return sh.recordTime != 0 ? sh.recordTime : fh.timeStamp;
}

void CDecodeEngine::SetDecodeCBFun(VESKO_DECODE_CALLBACK fn, void* user)
{
    m_pfnDecode = fn;
    m_pDecodeUser = user;
}

// A non-zero input format also marks a begun decoder, because BeginDecodeVideo clears the format
// on each of its failures. DecodeEnd depends on this test to stay paired with DecodeBegin.
bool CDecodeEngine::HasInputFormat() const
{
    return m_inHeader.biWidth != 0 || m_inHeader.biHeight != 0 || m_inHeader.biCompression != 0;
}

void CDecodeEngine::ClearFormat()
{
    std::memset(&m_inHeader, 0, sizeof(m_inHeader));
    std::memset(&m_outHeader, 0, sizeof(m_outHeader));
    m_inHeader.biSize = sizeof(tagBITMAPINFOHEADER);
}

void CDecodeEngine::ReleasePool()
{
    for (CDecodeFrame*& frame : m_pool) {
        if (frame)
            frame->Release();
        frame = nullptr;
    }
    m_iPoolIndex = 0;
}

// On true, out holds a frame for the caller to release; on false it is null.
bool CDecodeEngine::DecodeFrame(const _stream_header_info& sh, const _frame_header_info& fh,
                                unsigned char* data, int len, CDecodeFrame*& out)
{
    out = nullptr;
    switch (fh.frameType) {
    case FRAME_TYPE_END: {
        CDecodeFrame* frame = new CDecodeFrame(data, len);
        // An end packet may have no bytes, so a null m_pData is a failure only when len is above
        // 0.
        if (len > 0 && !frame->m_pData) {
            frame->Release();
            return false;
        }
        frame->m_dwKind = DECODE_FRAME_FILE_END;
        StampFrame(frame, sh, fh);
        out = frame;
        return true;
    }
    case FRAME_TYPE_AUDIO:
        return DecodeAudioFrame(sh, fh, data, len, out);
    case FRAME_TYPE_VIDEO:
        return DecodeVideoFrame(sh, fh, data, len, out);
    default:
        return false;
    }
}

// Every sound packet needs the extension, not just the first: GetDecFormat reads it to fill the
// frame's wave format.
bool CDecodeEngine::DecodeAudioFrame(const _stream_header_info& sh, const _frame_header_info& fh,
                                     unsigned char* data, int len, CDecodeFrame*& out)
{
    const _frame_extension_info* ext = ExtensionOf(fh, data, len);
    if (!ext || !PayloadFits(fh, len))
        return false;
    if (!m_pAudioDecoder) {
        // The first codec stays for the life of the engine.
        m_pAudioDecoder = CDecoderFactory::CreateAudioDecoder(ext->audioCodec);
        if (!m_pAudioDecoder)
            return false;
    }
    // One buffer serves all packets. If it cannot be allocated, this packet goes out as an empty
    // frame and the next one tries again.
    if (!m_pPcm)
        m_pPcm = new (std::nothrow) unsigned char[PCM_BUFFER_SIZE];

    CDecodeFrame* frame = nullptr;
    const int n = static_cast<int>(fh.dataLength);
    // In and out: the room in m_pPcm before the call, the decoded bytes after it.
    m_lOutLen = PCM_BUFFER_SIZE;
    if (n != 0 && m_pPcm &&
        m_pAudioDecoder->DecodeAudio(data + fh.exLength, n, m_pPcm, m_lOutLen)) {
        frame = new CDecodeFrame(m_pPcm, static_cast<int>(m_lOutLen));
        frame->m_dwKind = DECODE_FRAME_AUDIO;
    } else {
        // An empty payload, a missing buffer and a failed decode all end here and still return
        // true, so the packet's times reach the controller.
        frame = new CDecodeFrame(nullptr, 4);
        frame->m_dwKind = DECODE_FRAME_AUDIO_EMPTY;
    }
    StampFrame(frame, sh, fh);
    // Sound takes the packet's timeStamp as it is, without the shift to the record time that
    // pictures get.
    frame->m_ullDisplayTime = fh.timeStamp;
    m_pAudioDecoder->GetDecFormat(*ext, frame->m_wave);
    out = frame;
    return true;
}

bool CDecodeEngine::DecodeVideoFrame(const _stream_header_info& sh, const _frame_header_info& fh,
                                     unsigned char* data, int len, CDecodeFrame*& out)
{
    if (!PayloadFits(fh, len))
        return false;
    const _frame_extension_info* ext = ExtensionOf(fh, data, len);
    // Only a key frame with an extension may create or restart the decoder. Units before the first
    // one are refused further down, as there is no output format yet.
    if (sh.keyFrame && ext) {
        tuint32 fourcc;
        std::memcpy(&fourcc, ext->u.fourcc, sizeof(fourcc));
        if (!m_pVideoDecoder) {
            m_pVideoDecoder = CDecoderFactory::CreateVideoDecoder(fourcc);
            if (!m_pVideoDecoder)
                return false;
        }
        if (ext->v.video.width != m_inHeader.biWidth || ext->v.video.height != m_inHeader.biHeight ||
            fourcc != m_inHeader.biCompression) {
            // The time base moves only with a successful restart, so later key frames of the same
            // format leave the display times continuous.
            if (BeginDecodeVideo(*ext)) {
                m_ullBaseRecTime = GetRecTime(sh, fh);
                m_ullBaseTimestamp = fh.timeStamp;
            }
        }
    }
    // A failed BeginDecodeVideo leaves both headers zeroed: units are refused here, and the next
    // key frame differs from the zero format and tries again.
    if (!m_pVideoDecoder || m_outHeader.biWidth <= 0 || m_outHeader.biHeight <= 0)
        return false;

    CDecodeFrame* frame = TakePoolFrame();
    if (!frame)
        return false;
    StampFrame(frame, sh, fh);
    // With a base record time of 1000000 and a base timestamp of 400, a unit stamped 440 is shown
    // at 1000040.
    frame->m_ullDisplayTime = m_ullBaseRecTime + (fh.timeStamp - m_ullBaseTimestamp);
    frame->m_bitmap = m_outHeader;

    const int n = static_cast<int>(fh.dataLength);
    // Offers the whole pool frame as room; a picture counts only when the decoder fills exactly
    // that many bytes.
    m_lOutLen = frame->m_iDataLen;
    bool picture = false;
    if (n != 0) {
        // With B-frames the picture that comes out belongs to an earlier unit: it takes that
        // unit's index and times.
        const tuint64 tag = RememberStamp(*frame);
        unsigned long long pictureTag = tag;
        // Set before decoding, whatever the result, since the decoder may keep this unit's picture
        // back for DrainVideo.
        m_bVideoHeld = true;
        picture = m_pVideoDecoder->DecodeStampedVideo(data + fh.exLength, n, tag, frame->m_pData,
                                                      m_lOutLen, pictureTag) &&
                  m_lOutLen == frame->m_iDataLen;
        // If the tag is no longer known, the frame keeps the current unit's index and times.
        if (picture)
            RestoreStamp(*frame, pictureTag);
    }
    // A unit without a (whole) picture still goes out, so pacing and callbacks see it; the
    // frame's old picture is not shown as new.
    frame->m_dwKind = picture ? DECODE_FRAME_PICTURE : DECODE_FRAME_VIDEO_EMPTY;
    out = frame;
    return true;
}

// Fetches one held-back picture per call by decoding an empty unit, so it is called until it
// returns false. After that it stays false until another video unit is decoded.
bool CDecodeEngine::DrainVideo(CDecodeFrame*& out)
{
    out = nullptr;
    if (!m_bVideoHeld || !m_pVideoDecoder || m_outHeader.biWidth <= 0 ||
        m_outHeader.biHeight <= 0)
        return false;
    CDecodeFrame* frame = TakePoolFrame();
    if (!frame)
        return false;
    m_lOutLen = frame->m_iDataLen;
    unsigned long long pictureTag = 0;
    if (!m_pVideoDecoder->DecodeStampedVideo(nullptr, 0, 0, frame->m_pData, m_lOutLen,
                                             pictureTag) ||
        m_lOutLen != frame->m_iDataLen) {
        // Run dry: the frame goes back to the pool.
        m_bVideoHeld = false;
        // Takes back the reference TakePoolFrame added; the pool's own remains, so the count
        // returns to 1 and the frame can be used again.
        frame->m_Ref.Decrement();
        return false;
    }
    // A pool frame still has the index and times of its earlier use. Clearing them first means an
    // unknown tag yields zeros, not stale values.
    frame->m_dwSeqIndex = 0;
    frame->m_ullRecordTime = frame->m_ullDisplayTime = 0;
    RestoreStamp(*frame, pictureTag);
    frame->m_bitmap = m_outHeader;
    frame->m_dwKind = DECODE_FRAME_PICTURE;
    out = frame;
    return true;
}

// Tags start at 1, which leaves 0 free to mean no unit. The slots form a ring, so a stamp is
// overwritten after STAMP_COUNT further units.
tuint64 CDecodeEngine::RememberStamp(const CDecodeFrame& frame)
{
    const tuint64 tag = ++m_ullLastTag;
    _tag_unit_stamp& stamp = m_stamps[tag % STAMP_COUNT];
    stamp.tag = tag;
    stamp.seqIndex = frame.m_dwSeqIndex;
    stamp.recordTime = frame.m_ullRecordTime;
    stamp.displayTime = frame.m_ullDisplayTime;
    return tag;
}

bool CDecodeEngine::RestoreStamp(CDecodeFrame& frame, tuint64 tag) const
{
    const _tag_unit_stamp& stamp = m_stamps[tag % STAMP_COUNT];
    // Tags that are STAMP_COUNT apart share a slot; comparing the stored tag tells a live stamp
    // from an overwritten one. On a mismatch the frame is left as it was.
    if (tag == 0 || stamp.tag != tag)
        return false;
    frame.m_dwSeqIndex = stamp.seqIndex;
    frame.m_ullRecordTime = stamp.recordTime;
    frame.m_ullDisplayTime = stamp.displayTime;
    return true;
}

// A count of 1 means that only the pool holds the frame. The added reference is the receiver's,
// and the index moves on so that frames are reused in turn.
CDecodeFrame* CDecodeEngine::TakePoolFrame()
{
    CDecodeFrame* frame = m_pool[m_iPoolIndex];
    if (!frame || frame->m_Ref != 1) {
        // Only frames that nobody else holds are written.
        if (IsEmptyFreeDecodeFrame())
            return nullptr;
        frame = m_pool[m_iPoolIndex];
        // Needed even after the search: IsEmptyFreeDecodeFrame also returns false for an empty
        // slot, as when no pool has been built.
        if (!frame || frame->m_Ref != 1)
            return nullptr;
    }
    frame->m_Ref.Increment();
    m_iPoolIndex = m_iPoolIndex == POOL_SIZE - 1 ? 0 : m_iPoolIndex + 1;
    return frame;
}

// Ends the previous run, agrees on the output format, begins the new run and replaces the pool.
// Each failure clears both formats, which keeps HasInputFormat true only for a begun decoder.
bool CDecodeEngine::BeginDecodeVideo(const _frame_extension_info& ext)
{
    if (!m_pVideoDecoder)
        return false;
    if (HasInputFormat())
        m_pVideoDecoder->DecodeEnd();
    // Pictures held from the ended run are given up, so DrainVideo must not ask for them.
    m_bVideoHeld = false;
    m_inHeader.biWidth = ext.v.video.width;
    m_inHeader.biHeight = ext.v.video.height;
    std::memcpy(&m_inHeader.biCompression, ext.u.fourcc, sizeof(m_inHeader.biCompression));
    if (!m_pVideoDecoder->GetFormat(m_inHeader, m_outHeader)) {
        ClearFormat();
        return false;
    }
    m_outHeader.biCompression = CVideoOutput::GetSupportCompression(m_outHeader.biCompression);
    // Without an image size the pool frames could not be sized, so the format is refused before
    // the decoder begins.
    if (m_outHeader.biSizeImage == 0 || !m_pVideoDecoder->DecodeBegin(m_inHeader, m_outHeader)) {
        ClearFormat();
        return false;
    }
    // Frames still held elsewhere live on until their holders release them.
    ReleasePool();
    // The decoder writes a pool frame before it goes out as a picture (a unit without one goes
    // out as an empty kind), so the pictures' bytes are not cleared first: clearing eleven
    // of them delayed the first picture. The frames lie back to back in one block, so that
    // huge pages hold all of them, not only each frame's first 2 MiB.
    const size_t size = m_outHeader.biSizeImage;
    std::shared_ptr<unsigned char> block = CDecodeFrame::AllocatePictures(size * POOL_SIZE);
    if (!block) {
        // The decoder has already begun at this point, so it has to be ended before the format
        // that marks it as begun is cleared.
        m_pVideoDecoder->DecodeEnd();
        ClearFormat();
        return false;
    }
    // With 3110400 bytes per picture, frame 2 starts at byte 6220800 of the block.
    for (int i = 0; i < POOL_SIZE; ++i)
        m_pool[i] = new CDecodeFrame(block, block.get() + size * static_cast<size_t>(i),
                                     static_cast<int>(size));
    m_iPoolIndex = 0;
    return true;
}

// True when every pool frame is held by someone else. Otherwise it moves m_iPoolIndex to the next
// free frame, a side effect TakePoolFrame relies on. With eleven frames and index 9, the search
// visits 10, 0, 1 and so on up to 8.
bool CDecodeEngine::IsEmptyFreeDecodeFrame()
{
    const CDecodeFrame* current = m_pool[m_iPoolIndex];
    if (!current || current->m_Ref == 1)
        return false;
    for (int step = 1; step < POOL_SIZE; ++step) {
        const int i = (m_iPoolIndex + step) % POOL_SIZE;
        if (m_pool[i] && m_pool[i]->m_Ref == 1) {
            m_iPoolIndex = i;
            return false;
        }
    }
    return true;
}
