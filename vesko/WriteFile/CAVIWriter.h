// Writes an AVI file that grows as chunks arrive: a 2048-byte header, the "movi" list and, at
// close, the "idx1" index. Chunks are gathered in a buffer and written in one call; every write
// of the buffer is followed by a flush and a sync, so a crash loses at most the buffered
// chunks. Chunks are padded to even length as RIFF requires (the index holds their real
// length). All operations are serialised by the writer's lock.
#pragma once

#include "CLock.h"
#include "Vesko.h"

#include <cstdio>
#include <vector>

enum AVI_TYPE {
    AVI_TYPE_GROWING = 0,
    AVI_TYPE_FIXED = 1, // a pre-sized layout; not offered
};

class CAVIWriter
{
public:
    static constexpr int HEADER_SIZE = 2048;
    static constexpr int MOVI_FOURCC_OFFSET = 2044;
    static constexpr int CHUNK_BUFFER_SIZE = 0x60000;
    static constexpr int FLUSH_FRAMES = 150;
    static constexpr unsigned int STATE_OPEN = 258;
    static constexpr unsigned int STATE_CLOSED = 257;
    static constexpr unsigned int STATE_FILLER_FAILED = 261;

    struct IndexEntry {
        unsigned int fourcc;
        unsigned int flags;
        unsigned int offset; // of the chunk header, from the "movi" FourCC
        unsigned int length;
    };

    CAVIWriter();
    ~CAVIWriter();
    CAVIWriter(const CAVIWriter&) = delete;
    CAVIWriter& operator=(const CAVIWriter&) = delete;

    // Creates (truncates) the file and writes the header; wave null: video only. pal: 25 frames
    // per second, else 30000/1001. False when the file cannot be written (it may remain).
    bool Open(const char* path, const tagBITMAPINFOHEADER* bih, const tWAVEFORMATEX* wave,
              bool pal, AVI_TYPE type);
    // 0 on success. Video: empty "00dc" fillers keep the frame index; until the first key frame
    // (or audio chunk) delta frames are dropped.
    int WriteData(const unsigned char* data, int length, long long frameIndex, bool video,
                  bool key);
    // Writes what is buffered, the index and the final header, and closes the file.
    void Close();

    // The length the file would have if closed now; 0 when nothing was written, 0xFFFFFFFF
    // when not open.
    unsigned long long GetFileLength();
    bool IsOpen();
    bool Flush();
    unsigned int GetFrameNum();
    // The frame index passed with the last chunk; -1 when not open or nothing written.
    long long GetFirstFrameTime();
    unsigned int FileCheck();

private:
    // The 2048 header bytes; final: with the counts and sizes of a closed file.
    std::vector<unsigned char> BuildHeader(bool final) const;
    int AppendChunk(unsigned int fourcc, const unsigned char* data, int length,
                    unsigned int flags);
    bool FlushBuffer();
    bool WriteAt(long long offset, const void* data, size_t length);
    void FreeAll();

    CLock m_lock;
    std::FILE* m_pFile;
    bool m_bOpen;
    bool m_bStarted;
    bool m_bWritten;
    std::vector<unsigned char> m_buffer;
    std::vector<IndexEntry> m_index;
    long long m_llDataEnd;
    unsigned long long m_ullMoviSize;
    long long m_llLastVideoIndex;
    long long m_llLastFrameIndex;
    int m_iBufferedFrames;
    unsigned int m_dwState;

    tagBITMAPINFOHEADER m_bih;
    tWAVEFORMATEX m_wave;
    bool m_bHasWave;
    bool m_bPal;
    unsigned int m_dwVideoChunks;
    unsigned int m_dwLargestVideo;
    unsigned long long m_ullAudioBytes;
};
