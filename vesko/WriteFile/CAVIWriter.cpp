/*
 * Lays out the header, chunk stream and index of an AVI file and keeps their offsets consistent.
 * WriteData turns frames into chunks through AppendChunk, which records an index entry and
 * normally gathers the bytes in m_buffer; FlushBuffer moves that buffer to the file at
 * m_llDataEnd. m_llDataEnd and m_ullMoviSize mark the same point, one from the start of the file
 * and one from offset 2044, so they must advance together. The header is written at Open with zero
 * counts and again at Close with the real ones. The private helpers take no lock and rely on their
 * public caller holding m_lock.
 */
#include "CAVIWriter.h"

#include "CMySingleLock.h"

#include <cstring>
#include <unistd.h>

namespace {

// Puts the first character in the lowest byte, so a little-endian write stores the text in reading
// order: "00db" becomes 0x62643030.
unsigned int FourCC(const char* text)
{
    return static_cast<unsigned int>(static_cast<unsigned char>(text[0])) |
           static_cast<unsigned int>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[3])) << 24;
}

// The digits are the stream number, so BuildHeader has to keep listing the video stream (00)
// before the audio stream (01).
const unsigned int kVideoKey = FourCC("00db");
const unsigned int kVideoDelta = FourCC("00dc");
const unsigned int kAudio = FourCC("01wb");
const unsigned int kIndexKeyFrame = 0x10;

// Little-endian fields written at a moving position.
class CHeaderBytes
{
public:
    // The vector must already have its full size: writes go to existing elements and never grow
    // it.
    explicit CHeaderBytes(std::vector<unsigned char>& bytes) : m_bytes(bytes), m_pos(0) {}
    CHeaderBytes& At(size_t pos)
    {
        m_pos = pos;
        return *this;
    }
    CHeaderBytes& U8(unsigned int v)
    {
        m_bytes[m_pos++] = static_cast<unsigned char>(v);
        return *this;
    }
    CHeaderBytes& U16(unsigned int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    CHeaderBytes& U32(unsigned int v) { return U16(v & 0xFFFF).U16(v >> 16); }
    CHeaderBytes& Tag(const char* text) { return U32(FourCC(text)); }
    CHeaderBytes& Raw(const void* data, size_t length)
    {
        std::memcpy(&m_bytes[m_pos], data, length);
        m_pos += length;
        return *this;
    }
    size_t Pos() const { return m_pos; }

private:
    std::vector<unsigned char>& m_bytes;
    size_t m_pos;
};

unsigned int AsU32(long long v)
{
    return static_cast<unsigned int>(v);
}

} // namespace

CAVIWriter::CAVIWriter()
    : m_pFile(nullptr), m_bOpen(false), m_bStarted(false), m_bWritten(false), m_llDataEnd(0),
      m_ullMoviSize(4), m_llLastVideoIndex(-1), m_llLastFrameIndex(-1), m_iBufferedFrames(0),
      m_dwState(0), m_bih(), m_wave(), m_bHasWave(false), m_bPal(true), m_dwVideoChunks(0),
      m_dwLargestVideo(0), m_ullAudioBytes(0)
{
}

CAVIWriter::~CAVIWriter()
{
    Close();
}

std::vector<unsigned char> CAVIWriter::BuildHeader(bool final) const
{
    // Zero-filled, so the padding bytes that are not set below are 0 in the file.
    std::vector<unsigned char> bytes(HEADER_SIZE, 0);
    CHeaderBytes h(bytes);
    // Bytes of the hdrl list from its FourCC on: 4 + 64 (avih) + 124 (video strl) + 24 (odml) =
    // 216; the audio strl adds 102. A field added to the header must change these numbers too.
    const unsigned int hdrlSize = m_bHasWave ? 318 : 216;
    const unsigned int scale = m_bPal ? 1 : 1001;
    const unsigned int rate = m_bPal ? 25 : 30000;
    const unsigned int width = static_cast<unsigned int>(static_cast<int>(
        static_cast<short>(m_bih.biWidth)));
    const unsigned int height = static_cast<unsigned int>(static_cast<int>(
        static_cast<short>(m_bih.biHeight)));
    const unsigned long long moviSize = m_ullMoviSize;
    // The RIFF size leaves out its own first 8 bytes, and the idx1 chunk header adds 8, so the two
    // cancel and neither appears in the sum.
    const unsigned long long riffSize = MOVI_FOURCC_OFFSET + moviSize + 16ULL * m_index.size();

    h.Tag("RIFF").U32(final ? AsU32(riffSize) : 2040).Tag("AVI ");
    h.Tag("LIST").U32(hdrlSize).Tag("hdrl");
    // Main header.
    h.Tag("avih").U32(56);
    // Microseconds per frame, rounded: 40000 at 25 frames per second, otherwise 1001 * 1000000 /
    // 30000 = 33367.
    h.U32(static_cast<unsigned int>(scale * (1000000.0 / rate) + 0.5));
    h.U32(0).U32(0).U32(0x110);
    h.U32(final ? m_dwVideoChunks : 0).U32(0);
    h.U32(m_bHasWave ? 2 : 1).U32(0);
    h.U32(width).U32(height).U32(0).U32(0).U32(0).U32(0);
    // Video stream.
    h.Tag("LIST").U32(116).Tag("strl");
    h.Tag("strh").U32(56).Tag("vids").U32(m_bih.biCompression);
    h.U32(0).U16(0).U16(0).U32(0);
    h.U32(scale).U32(rate).U32(0);
    h.U32(final ? m_dwVideoChunks : 0).U32(final ? m_dwLargestVideo : 0);
    h.U32(0xFFFFFFFF).U32(0);
    h.U16(0).U16(0).U16(width & 0xFFFF).U16(height & 0xFFFF);
    // The declared size is fixed while Raw copies sizeof, so this structure must stay exactly 40
    // bytes, and m_wave below 18, or all later fields shift.
    h.Tag("strf").U32(40).Raw(&m_bih, sizeof(m_bih));
    if (m_bHasWave) {
        h.Tag("LIST").U32(94).Tag("strl");
        h.Tag("strh").U32(56).Tag("auds").U32(0);
        h.U32(0).U16(0).U16(0).U32(0);
        // Scale and rate are the block size and the bytes per second, so the stream length below
        // counts blocks: with 2 and 16000, one second is 8000 blocks.
        h.U32(m_wave.nBlockAlign).U32(m_wave.nAvgBytesPerSec).U32(0);
        const unsigned long long blocks =
            m_wave.nBlockAlign ? m_ullAudioBytes / m_wave.nBlockAlign : 0;
        h.U32(final ? AsU32(static_cast<long long>(blocks)) : 0);
        const unsigned int perSample =
            m_wave.nSamplesPerSec ? m_wave.nAvgBytesPerSec / m_wave.nSamplesPerSec : 0;
        h.U32(perSample).U32(0xFFFFFFFF).U32(m_wave.wFormatTag == 1 ? perSample : 1);
        h.U16(0).U16(0).U16(0).U16(0);
        h.Tag("strf").U32(18).Raw(&m_wave, sizeof(m_wave));
    }
    h.Tag("LIST").U32(16).Tag("odml").Tag("dmlh").U32(4).U32(final ? m_dwVideoChunks : 0);
    // The padding ends at offset 2036 with or without audio: its payload starts at 244 and has
    // 1792 bytes, or starts at 346 and has 1690.
    h.Tag("JUNK").U32(2008 - hdrlSize);
    // These two words lie inside the JUNK payload, which RIFF readers skip. The second is
    // 0xFFFFFFFF while the file is being written and 0 once it is closed.
    h.At(2016).U32(0x00020000).U32(final ? 0 : 0xFFFFFFFF);
    // Starting the list at 2036 puts "movi" at 2044 and the first chunk at 2048, as
    // MOVI_FOURCC_OFFSET and HEADER_SIZE require.
    h.At(2036).Tag("LIST").U32(AsU32(static_cast<long long>(moviSize))).Tag("movi");
    return bytes;
}

// On success the file position is left just behind the data; AppendChunk and Close depend on this
// when they continue with plain fwrite.
bool CAVIWriter::WriteAt(long long offset, const void* data, size_t length)
{
    if (fseeko(m_pFile, offset, SEEK_SET) != 0)
        return false;
    return length == 0 || std::fwrite(data, 1, length, m_pFile) == length;
}

bool CAVIWriter::Open(const char* path, const tagBITMAPINFOHEADER* bih,
                      const tWAVEFORMATEX* wave, bool pal, AVI_TYPE type)
{
    CMySingleLock guard(&m_lock);
    if (m_bOpen || !path || !bih || type != AVI_TYPE_GROWING)
        return false;
    m_pFile = std::fopen(path, "wb");
    if (!m_pFile)
        return false;
    m_bih = *bih;
    m_bHasWave = wave != nullptr;
    if (wave)
        m_wave = *wave;
    m_bPal = pal;
    m_bOpen = true;
    m_bStarted = m_bWritten = false;
    m_dwState = STATE_OPEN;
    m_index.clear();
    m_index.reserve(18000);
    m_buffer.clear();
    m_buffer.reserve(CHUNK_BUFFER_SIZE);
    // The list size counts the "movi" FourCC itself, so an empty list has size 4, which is also
    // the index offset of the first chunk.
    m_ullMoviSize = 4;
    m_llDataEnd = HEADER_SIZE;
    m_llLastVideoIndex = m_llLastFrameIndex = -1;
    m_iBufferedFrames = 0;
    m_dwVideoChunks = m_dwLargestVideo = 0;
    m_ullAudioBytes = 0;
    const std::vector<unsigned char> header = BuildHeader(false);
    if (!WriteAt(0, header.data(), header.size()) || std::fflush(m_pFile) != 0) {
        FreeAll();
        return false;
    }
    fsync(fileno(m_pFile));
    return true;
}

bool CAVIWriter::FlushBuffer()
{
    if (!m_buffer.empty()) {
        // The counters move and the buffer is emptied only after the write and flush succeed.
        // After a failure, the next attempt writes the same bytes at the same offset.
        if (!WriteAt(m_llDataEnd, m_buffer.data(), m_buffer.size()) || std::fflush(m_pFile) != 0)
            return false;
        fsync(fileno(m_pFile));
        m_llDataEnd += static_cast<long long>(m_buffer.size());
        m_ullMoviSize += m_buffer.size();
        m_buffer.clear();
    }
    m_iBufferedFrames = 0;
    return true;
}

int CAVIWriter::AppendChunk(unsigned int fourcc, const unsigned char* data, int length,
                            unsigned int flags)
{
    if (length < 0 || (length > 0 && !data))
        return -1;
    // A 5-byte payload takes 6 bytes plus the 8-byte chunk header, 14 in all, while the chunk
    // header and the index both say 5.
    const size_t padded = static_cast<size_t>(length) + (length & 1);
    const size_t total = 8 + padded;
    // Flushes before the new chunk would fill the buffer, or once 150 video frames are waiting,
    // which is 6 s at 25 frames per second. A chunk larger than the whole buffer also gets here,
    // so the buffer is empty when it goes straight to the file.
    if (m_buffer.size() + total > CHUNK_BUFFER_SIZE - 1 || m_iBufferedFrames >= FLUSH_FRAMES) {
        if (!FlushBuffer())
            return -1;
    }
    unsigned char head[8];
    for (int i = 0; i < 4; ++i) {
        head[i] = static_cast<unsigned char>(fourcc >> (8 * i));
        head[4 + i] = static_cast<unsigned char>(static_cast<unsigned int>(length) >> (8 * i));
    }
    // Must be taken before the counters below grow, since it is the offset at which this chunk
    // starts. A flush does not alter the sum: it only moves bytes from one term to the other.
    const IndexEntry entry = {fourcc, flags,
                              static_cast<unsigned int>(m_ullMoviSize + m_buffer.size()),
                              static_cast<unsigned int>(length)};
    const unsigned char pad = 0;
    if (total <= static_cast<size_t>(CHUNK_BUFFER_SIZE)) {
        m_buffer.insert(m_buffer.end(), head, head + 8);
        m_buffer.insert(m_buffer.end(), data, data + length);
        if (padded > static_cast<size_t>(length))
            m_buffer.push_back(pad);
    } else {
        // Too big for the buffer (which was just written out): straight to the file.
        if (!WriteAt(m_llDataEnd, head, 8) ||
            std::fwrite(data, 1, static_cast<size_t>(length), m_pFile) !=
                static_cast<size_t>(length) ||
            (padded > static_cast<size_t>(length) && std::fwrite(&pad, 1, 1, m_pFile) != 1) ||
            std::fflush(m_pFile) != 0)
            return -1;
        fsync(fileno(m_pFile));
        m_llDataEnd += static_cast<long long>(total);
        m_ullMoviSize += total;
    }
    // Reached only when the chunk was stored, so a failed direct write leaves no index entry.
    m_index.push_back(entry);
    return 0;
}

int CAVIWriter::WriteData(const unsigned char* data, int length, long long frameIndex,
                          bool video, bool key)
{
    CMySingleLock guard(&m_lock);
    if (!m_bOpen)
        return -1;
    if (!m_bStarted) {
        // A dropped delta frame counts as success and leaves m_bWritten unset, so GetFileLength
        // still reports 0.
        if (video && !key)
            return 0;
        m_bStarted = true;
    }
    if (video) {
        // One chunk per frame index keeps playback time right: after index 4, a frame with index 7
        // first gets two fillers, for 5 and 6. An index that does not advance adds none.
        for (long long i = m_llLastVideoIndex + 1; i < frameIndex; ++i) {
            const int result = AppendChunk(kVideoDelta, nullptr, 0, 0);
            if (result) {
                m_dwState = STATE_FILLER_FAILED;
                return result;
            }
            ++m_dwVideoChunks;
        }
        m_llLastVideoIndex = frameIndex;
        const int result =
            AppendChunk(key ? kVideoKey : kVideoDelta, data, length, key ? kIndexKeyFrame : 0);
        if (result)
            return result;
        if (static_cast<unsigned int>(length) > m_dwLargestVideo)
            m_dwLargestVideo = static_cast<unsigned int>(length);
        ++m_dwVideoChunks;
        // Fillers are left out here, so only real frames count towards the limit of FLUSH_FRAMES.
        ++m_iBufferedFrames;
    } else {
        const int result = AppendChunk(kAudio, data, length, kIndexKeyFrame);
        if (result)
            return result;
        m_ullAudioBytes += static_cast<unsigned int>(length);
    }
    m_bWritten = true;
    m_llLastFrameIndex = frameIndex;
    return 0;
}

void CAVIWriter::Close()
{
    CMySingleLock guard(&m_lock);
    if (!m_bOpen)
        return;
    m_dwState = STATE_CLOSED;
    // If this fails, the chunks stay in m_buffer, and the sums below still count them so that
    // positions agree with the index offsets.
    FlushBuffer();
    // The index starts on a 4-byte boundary 1 to 4 bytes after the last chunk.
    const unsigned long long used = m_ullMoviSize + m_buffer.size();
    // For example, 10 becomes 12 and 12 becomes 16. Offset 2044 is itself a multiple of 4, so the
    // index is aligned in the file as well.
    const unsigned long long finalMovi = (used / 4 + 1) * 4;
    const size_t gap = static_cast<size_t>(finalMovi - used);
    const unsigned char zeros[4] = {0, 0, 0, 0};
    WriteAt(m_llDataEnd + static_cast<long long>(m_buffer.size()), zeros, gap);
    m_ullMoviSize = finalMovi;

    std::vector<unsigned char> index(8 + 16 * m_index.size());
    CHeaderBytes h(index);
    h.Tag("idx1").U32(static_cast<unsigned int>(16 * m_index.size()));
    for (const IndexEntry& e : m_index)
        h.U32(e.fourcc).U32(e.flags).U32(e.offset).U32(e.length);
    // Continues at the position the gap write left.
    std::fwrite(index.data(), 1, index.size(), m_pFile);
    // Needs the enlarged m_ullMoviSize and the still filled m_index for its sizes, so it comes
    // after the gap and before FreeAll.
    const std::vector<unsigned char> header = BuildHeader(true);
    WriteAt(0, header.data(), header.size());
    std::fflush(m_pFile);
    fsync(fileno(m_pFile));
    FreeAll();
}

void CAVIWriter::FreeAll()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bOpen = false;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<unsigned char>().swap(m_buffer);
    std::vector<IndexEntry>().swap(m_index);
}

unsigned long long CAVIWriter::GetFileLength()
{
    CMySingleLock guard(&m_lock);
    if (!m_bOpen)
        return 0xFFFFFFFFULL;
    if (!m_bWritten)
        return 0;
    // Buffered chunks count as if already on disk; the 8 is the idx1 chunk header.
    return static_cast<unsigned long long>(m_llDataEnd) + m_buffer.size() + 16ULL * m_index.size() +
           8;
}

bool CAVIWriter::IsOpen()
{
    CMySingleLock guard(&m_lock);
    return m_bOpen;
}

bool CAVIWriter::Flush()
{
    CMySingleLock guard(&m_lock);
    return m_bOpen && FlushBuffer();
}

unsigned int CAVIWriter::GetFrameNum()
{
    CMySingleLock guard(&m_lock);
    // Counts index entries, so audio chunks and empty fillers are included along with the video
    // frames.
    return m_bOpen ? static_cast<unsigned int>(m_index.size()) : 0;
}

long long CAVIWriter::GetFirstFrameTime()
{
    CMySingleLock guard(&m_lock);
    return m_bOpen ? m_llLastFrameIndex : -1;
}

unsigned int CAVIWriter::FileCheck()
{
    CMySingleLock guard(&m_lock);
    // Keeps its value after the file is closed, and is 0 until the first Open gets as far as
    // creating a file.
    return m_dwState;
}
