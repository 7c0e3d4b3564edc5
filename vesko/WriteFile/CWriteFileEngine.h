// A port's recorder: keeps the video packets as they came, decodes audio to 16-bit PCM, keeps
// both in step by time and cuts the recording into AVI files named after their local start
// time ("<prefix>_YYYYMMDDhhmmss.avi", then "(001)" ... when the name is taken). A new file
// starts at a key frame whose picture format differs and once a file reached its size limit.
// One decode thread at a time writes (the decode manager's busy mark); the lock guards the
// write-file callback.
#pragma once

#include "CLock.h"
#include "StreamHeader.h"
#include "Vesko.h"

#include <pthread.h>
#include <string>

class CAudioDecoderBase;
class CAVIWriter;

class CWriteFileEngine
{
public:
    enum _tag_write_result {
        WRITE_OK = 1,          // handled (written or nothing to write)
        WRITE_FAILED = 2,      // not written: no file, or the write failed
        WRITE_NO_DECODER = 3,  // audio of a codec that has no decoder
        WRITE_DECODE_FAILED = 4,
        WRITE_END = 5,         // the end marker of the stream
    };

    static constexpr int PATH_SIZE = 256;          // file names, terminator included
    static constexpr long long FILE_SIZE_LIMIT = 0x2A800000;
    static constexpr long long MAX_GAP_MS = 3000;  // longer pauses are not filled
    static constexpr int PCM_BUFFER_SIZE = 16384;

    // The prefix must leave room for the time and suffix in PATH_SIZE (see IsPrefixUsable).
    explicit CWriteFileEngine(const char* pathPrefix);
    // Finalises the current file.
    ~CWriteFileEngine();
    CWriteFileEngine(const CWriteFileEngine&) = delete;
    CWriteFileEngine& operator=(const CWriteFileEngine&) = delete;

    // data: what follows the frame header (codec extension when announced, then the payload).
    int WriteFrame(const ZORM_DEFINE::_stream_header_info& sh,
                   const ZORM_DEFINE::_frame_header_info& fh, const unsigned char* data, int len);
    // Closes the current file and starts one for the extension's picture format.
    bool OpenWriter(const ZORM_DEFINE::_frame_extension_info& ext, const long long& startMs);

    void SetWriteFileCBFun(VESKO_WRITE_FILE_CALLBACK fn, void* user);
    // Calls the write-file callback, when one is set, under the engine's lock.
    void CallWriteFileCB(int port, const FRAME_TYPE& frame, const std::uint64_t& time);

    // The name of the file being written; empty when none is open.
    std::string GetFileName() const { return m_fileName; }

    // False for a prefix with which no file name fits.
    static bool IsPrefixUsable(const char* pathPrefix);

    // Owned by the decode manager, under its lock. While busy, m_writer is the thread writing;
    // m_bStopWaits: a stop waits for that write to end and then closes the file itself.
    bool m_bBusy;
    bool m_bClosing;
    bool m_bStopWaits;
    pthread_t m_writer;

private:
    int WriteVideo(const ZORM_DEFINE::_stream_header_info& sh,
                   const ZORM_DEFINE::_frame_header_info& fh,
                   const ZORM_DEFINE::_frame_extension_info* ext, const unsigned char* payload,
                   int length);
    int WriteAudio(const ZORM_DEFINE::_frame_header_info& fh,
                   const ZORM_DEFINE::_frame_extension_info* ext, const unsigned char* payload,
                   int length);
    bool MakeFileName(const long long& startMs, std::string& name) const;

    std::string m_prefix;
    CLock m_lock;
    VESKO_WRITE_FILE_CALLBACK m_pfnWriteFile;
    void* m_pWriteFileUser;
    tagBITMAPINFOHEADER m_bih;
    unsigned char m_byStandard;
    unsigned char* m_pPcm;
    long m_lPcmLen;
    CAudioDecoderBase* m_pAudioDecoder;
    ZORM_DEFINE::_frame_extension_info m_audioExt;
    CAVIWriter* m_pWriter;
    std::string m_fileName;
    long long m_llStartMs;
    bool m_bHasVideoTime;
    long long m_llPrevVideoMs;
    long long m_llFrameIndex;
    bool m_bHasAudioTime;
    long long m_llPrevAudioMs;
    long long m_llAudioBytes;
};
