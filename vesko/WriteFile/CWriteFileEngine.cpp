/*
 * Turns a port's timed packets into a series of AVI files. WriteFrame splits off the codec
 * extension and passes the payload to WriteVideo or WriteAudio. Key frames decide when OpenWriter
 * closes one file and starts the next, which also resets the video and audio clocks. Video time
 * becomes a frame index whose holes CAVIWriter fills, while audio time becomes a byte count that
 * is topped up with silence. A zero width or height in m_bih means that no file is ready: video
 * then fails and audio is ignored.
 */
#include "CWriteFileEngine.h"

#include "CAVIWriter.h"
#include "CAudioDecoderBase.h"
#include "CDecoderFactory.h"
#include "CMySingleLock.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

using namespace ZORM_DEFINE;

namespace {

// "_YYYYMMDDhhmmss(999).avi": the longest tail a file name gets.
const size_t kLongestTail = 24;
// Seconds between 1601-01-01 and 1970-01-01.
const long long kFileTimeEpochSeconds = 11644473600LL;

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

// No file is created here; the first one is opened by a key frame that brings a picture format.
CWriteFileEngine::CWriteFileEngine(const char* pathPrefix)
    : m_bBusy(false), m_bClosing(false), m_bStopWaits(false), m_writer(),
      m_prefix(pathPrefix ? pathPrefix : ""),
      m_pfnWriteFile(nullptr), m_pWriteFileUser(nullptr), m_bih(), m_byStandard(0),
      m_pPcm(nullptr), m_lPcmLen(0), m_pAudioDecoder(nullptr), m_audioExt(),
      m_pWriter(nullptr), m_llStartMs(0), m_bHasVideoTime(false), m_llPrevVideoMs(0),
      m_llFrameIndex(0), m_bHasAudioTime(false), m_llPrevAudioMs(0), m_llAudioBytes(0)
{
}

CWriteFileEngine::~CWriteFileEngine()
{
    delete m_pAudioDecoder;
    if (m_pWriter) {
        m_pWriter->Close();
        delete m_pWriter;
    }
    delete[] m_pPcm;
}

bool CWriteFileEngine::IsPrefixUsable(const char* pathPrefix)
{
    // The longest prefix accepted has 231 characters: 231 + 24 = 255, which leaves one byte for
    // the terminator.
    return pathPrefix && *pathPrefix && std::strlen(pathPrefix) + kLongestTail < PATH_SIZE;
}

void CWriteFileEngine::SetWriteFileCBFun(VESKO_WRITE_FILE_CALLBACK fn, void* user)
{
    CMySingleLock guard(&m_lock);
    m_pfnWriteFile = fn;
    m_pWriteFileUser = user;
}

void CWriteFileEngine::CallWriteFileCB(int port, const FRAME_TYPE& frame,
                                       const std::uint64_t& time)
{
    // The callback runs with the lock held, so another thread that replaces it in
    // SetWriteFileCBFun waits until a running call has ended. A slow callback delays that thread.
    CMySingleLock guard(&m_lock);
    if (m_pfnWriteFile)
        m_pfnWriteFile(port, frame, time, m_pWriteFileUser);
}

bool CWriteFileEngine::MakeFileName(const long long& startMs, std::string& name) const
{
    // startMs is in milliseconds since 1601, so 11644473600000 gives 0, the start of 1970.
    const std::time_t seconds = static_cast<std::time_t>(startMs / 1000 - kFileTimeEpochSeconds);
    std::tm local;
    char stamp[32] = "";
    if (localtime_r(&seconds, &local))
        std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &local);
    const std::string base = m_prefix + "_" + stamp;
    name = base + ".avi";
    // CAVIWriter::Open truncates what it finds, so names already taken are stepped over first.
    for (int i = 1; i <= 999 && Exists(name); ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "(%03d).avi", i);
        name = base + suffix;
    }
    // A name that does not fit is refused, never cut.
    return name.size() < PATH_SIZE;
}

bool CWriteFileEngine::OpenWriter(const _frame_extension_info& ext, const long long& startMs)
{
    if (!m_pWriter)
        m_pWriter = new CAVIWriter();
    // The old file gets its index and final header before m_bih and the clocks are reset for the
    // new one.
    m_pWriter->Close();
    m_fileName.clear();
    std::memset(&m_bih, 0, sizeof(m_bih));
    m_bih.biSize = 40;
    m_bih.biWidth = ext.v.video.width;
    m_bih.biHeight = ext.v.video.height;
    m_bih.biPlanes = 1;
    m_bih.biBitCount = 16;
    std::memcpy(&m_bih.biCompression, ext.u.fourcc, 4);
    m_byStandard = ext.standardOrChannels;

    // The audio of every file: 8 kHz mono 16-bit PCM.
    tWAVEFORMATEX wave = {1, 1, 8000, 16000, 2, 16, 18};
    // Both clocks start again at zero here: the next video frame gets index 0, and audio is
    // measured from startMs.
    m_llStartMs = startMs;
    m_bHasVideoTime = m_bHasAudioTime = false;
    m_llPrevVideoMs = m_llPrevAudioMs = 0;
    m_llFrameIndex = 0;
    m_llAudioBytes = 0;
    std::string name;
    if (!MakeFileName(startMs, name) ||
        !m_pWriter->Open(name.c_str(), &m_bih, &wave, m_byStandard == 0, AVI_TYPE_GROWING)) {
        // Nothing is written until the next key frame tries again.
        m_bih.biWidth = m_bih.biHeight = 0;
        m_bih.biCompression = 0;
        return false;
    }
    m_fileName = name;
    return true;
}

int CWriteFileEngine::WriteFrame(const _stream_header_info& sh, const _frame_header_info& fh,
                                 const unsigned char* data, int len)
{
    if (fh.frameType == FRAME_TYPE_END)
        return WRITE_END;
    // The decode manager checked that the extension and payload lie within len.
    const _frame_extension_info* ext = nullptr;
    _frame_extension_info extCopy;
    int offset = 0;
    // Copied out rather than cast, because data need not be aligned for the structure. With any
    // other extension length, the payload is taken to start at data itself.
    if (fh.exLength == FRAME_EXTENSION_INFO_LENGTH && data && len >= FRAME_EXTENSION_INFO_LENGTH) {
        std::memcpy(&extCopy, data, sizeof(extCopy));
        ext = &extCopy;
        offset = FRAME_EXTENSION_INFO_LENGTH;
    }
    long long length = fh.dataLength;
    if (length > len - offset)
        length = len - offset;
    const unsigned char* payload = data ? data + offset : nullptr;
    // Only a key frame may bring a new picture format, so the extension of a delta frame is
    // withheld.
    if (fh.frameType == FRAME_TYPE_VIDEO)
        return WriteVideo(sh, fh, sh.keyFrame ? ext : nullptr, payload, static_cast<int>(length));
    if (fh.frameType == FRAME_TYPE_AUDIO)
        return WriteAudio(fh, ext, payload, static_cast<int>(length));
    return WRITE_FAILED;
}

int CWriteFileEngine::WriteVideo(const _stream_header_info& sh, const _frame_header_info& fh,
                                 const _frame_extension_info* ext, const unsigned char* payload,
                                 int length)
{
    const bool key = sh.keyFrame != 0;
    const long long ms = static_cast<long long>(fh.timeStamp / 10000);
    if (key) {
        if (!m_pWriter)
            m_pWriter = new CAVIWriter();
        // Stands in for a missing extension. It repeats the current format, so such a key frame
        // can only start a new file because the old one is full.
        _frame_extension_info current = {};
        current.standardOrChannels = m_byStandard;
        std::memcpy(current.u.fourcc, &m_bih.biCompression, 4);
        current.v.video.width = static_cast<tuint16>(m_bih.biWidth);
        current.v.video.height = static_cast<tuint16>(m_bih.biHeight);
        const _frame_extension_info& format = ext ? *ext : current;
        const bool changed = format.v.video.width != m_bih.biWidth ||
                             format.v.video.height != m_bih.biHeight ||
                             std::memcmp(format.u.fourcc, &m_bih.biCompression, 4) != 0 ||
                             format.standardOrChannels != m_byStandard;
        // In 64 bits: a file that grew past 2 GB between key frames is still full.
        const unsigned long long limit = FILE_SIZE_LIMIT;
        // IsOpen is asked first because a closed writer reports 0xFFFFFFFF, which would count as
        // full. The size is looked at only on key frames, so a file can pass the limit until the
        // next one arrives.
        const bool full = m_pWriter->IsOpen() && m_pWriter->GetFileLength() >= limit;
        if (changed || full)
            OpenWriter(format, ms);
    }
    // Also protects the write below: these values are positive only after OpenWriter has created
    // m_pWriter.
    if (m_bih.biWidth <= 0 || m_bih.biHeight <= 0)
        return WRITE_FAILED;

    // Nominal frame time in milliseconds, matching the frame rate OpenWriter chose through the pal
    // argument.
    const long long f = m_byStandard ? 33 : 40;
    if (m_bHasVideoTime) {
        // The step is rounded to whole frames: at 40 ms, 55 gives (55 + 20) / 40 = 1 and 61 gives
        // 2. A 10 s pause is cut to 3000 and gives 75 frames. Time running backwards counts as one
        // frame.
        long long step = ms - m_llPrevVideoMs;
        if (step > MAX_GAP_MS)
            step = MAX_GAP_MS;
        if (step < 0)
            step = f;
        m_llFrameIndex += (step + f / 2) / f;
    }
    m_bHasVideoTime = true;
    m_llPrevVideoMs = ms;
    // The index has already advanced, so an empty frame leaves a hole that the writer fills before
    // the next stored one.
    if (length <= 0)
        return WRITE_OK;
    return m_pWriter->WriteData(payload, length, m_llFrameIndex, true, key) ? WRITE_FAILED
                                                                           : WRITE_OK;
}

int CWriteFileEngine::WriteAudio(const _frame_header_info& fh,
                                 const _frame_extension_info* ext, const unsigned char* payload,
                                 int length)
{
    if (m_bih.biWidth <= 0 || m_bih.biHeight <= 0)
        return WRITE_OK;
    // The decoder is made from the first audio frame that carries an extension and is then kept
    // across file changes. Until then, audio cannot be decoded.
    if (!m_pAudioDecoder) {
        if (!ext)
            return WRITE_NO_DECODER;
        m_pAudioDecoder = CDecoderFactory::CreateAudioDecoder(ext->audioCodec);
        if (!m_pAudioDecoder)
            return WRITE_NO_DECODER;
        m_audioExt = *ext;
    }
    if (ext)
        m_audioExt = *ext;
    if (!m_pPcm)
        m_pPcm = new unsigned char[PCM_BUFFER_SIZE];
    if (length <= 0)
        return WRITE_OK;
    // Goes in as the size of the buffer and is read afterwards as the number of decoded bytes.
    long pcmLen = PCM_BUFFER_SIZE;
    if (!m_pAudioDecoder->DecodeAudio(payload, length, m_pPcm, pcmLen))
        return WRITE_DECODE_FAILED;
    m_lPcmLen = pcmLen;
    tWAVEFORMATEX format = {};
    m_pAudioDecoder->GetDecFormat(m_audioExt, format);
    const long long rate = format.nAvgBytesPerSec;
    const long long align = format.nBlockAlign ? format.nBlockAlign : 1;

    const long long ms = static_cast<long long>(fh.timeStamp / 10000);
    // Sound from before the key frame that opened this file has no place on its timeline.
    if (ms < m_llStartMs)
        return WRITE_OK;
    // A pause longer than 3 s is not filled beyond 3 s.
    if (m_bHasAudioTime && ms - m_llPrevAudioMs > MAX_GAP_MS)
        m_llAudioBytes += (ms - m_llPrevAudioMs - MAX_GAP_MS) * rate / 1000;
    m_bHasAudioTime = true;
    m_llPrevAudioMs = ms;

    // Silence up to this frame's time, at most 3 s of it, in whole sample blocks.
    long long silence = (ms - m_llStartMs) * rate / 1000 - m_llAudioBytes;
    // A negative value means that the sound already stored runs ahead of the clock; nothing is cut
    // then, and the new samples simply follow.
    if (silence > 0) {
        const long long limit = MAX_GAP_MS * rate / 1000;
        long long written = silence < limit ? silence : limit;
        // Zeros may only be added in whole blocks, or the samples after them would be split at the
        // wrong byte: with 2-byte blocks, 4801 becomes 4800.
        written -= written % align;
        if (written > 0) {
            std::string zeros(static_cast<size_t>(written), '\0');
            m_pWriter->WriteData(reinterpret_cast<const unsigned char*>(zeros.data()),
                                 static_cast<int>(written), m_llFrameIndex, false, false);
        }
        // The full silence is booked, not just the part written, so what was left out is not owed
        // again. If the first sound comes 10 s into the file at 16000 bytes per second, 48000
        // zeros are written but 160000 are counted.
        m_llAudioBytes += silence;
    }
    m_llAudioBytes += pcmLen;
    // For audio, the writer only remembers the frame index and adds no fillers.
    return m_pWriter->WriteData(m_pPcm, static_cast<int>(pcmLen), m_llFrameIndex, false, false)
               ? WRITE_FAILED
               : WRITE_OK;
}
