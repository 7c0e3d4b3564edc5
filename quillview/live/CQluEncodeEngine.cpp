/*
 * Turns a microphone block into a complete talk frame in one reused buffer. The constructor
 * prepares the encoder port and the fixed header bytes; StreamEncode then has the library write
 * its output directly behind the header, patches the two lengths and wraps the buffer in a new
 * frame object.
 */
#include "CQluEncodeEngine.h"

#include "CDecodeFrameData.h"
#include "CEncodeFrameData.h"
#include "StreamHeader.h"
#include "Vesko.h"

#include <cstring>

namespace {

// Writes the lowest byte first, whatever the machine's own order: 1000 becomes E8 03 00 00.
void PutU32(unsigned char* p, unsigned int value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value >> 16);
    p[3] = static_cast<unsigned char>(value >> 24);
}

} // namespace

// The buffer is declared before the header pointers, so it already exists, zeroed, when they are
// derived from it.
CQluEncodeEngine::CQluEncodeEngine(unsigned short codec, unsigned int outStreamId)
    : m_pFrameBuffer(new unsigned char[BUFFER_LENGTH]()),
      m_iHeaderLength(HEADER_LENGTH),
      m_pStreamHeader(m_pFrameBuffer.get()),
      m_pFrameHeader(m_pFrameBuffer.get() + ZORM_DEFINE::NET_STREAM_HEADER_LENGTH),
      m_dwOutStreamID(outStreamId),
      m_iPort(-1)
{
    int port = -1;
    if (VESKO_CreatePort(port)) {
        m_iPort = port;
        // A codec the library has no encoder for leaves the port without one: nothing is sent.
        tWAVEFORMATEX format;
        VESKO_StartAudioEncode(m_iPort, codec, format);
    }
    std::memcpy(m_pStreamHeader, "SHFL", 4);
    m_pStreamHeader[6] = ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO;
    m_pStreamHeader[7] = 1;
    m_pFrameHeader[0] = ZORM_DEFINE::FRAME_TYPE_AUDIO;
    m_pFrameHeader[1] = ZORM_DEFINE::FRAME_EXTENSION_INFO_LENGTH;
}

CQluEncodeEngine::~CQluEncodeEngine()
{
    if (m_iPort != -1)
        VESKO_DestroyPort(m_iPort);
}

bool CQluEncodeEngine::StreamEncode(CDecodeFrameData* block, CEncodeFrameData*& out)
{
    // Blocks of other streams are turned away.
    if (!block || block->m_dwStreamID != m_dwOutStreamID)
        return false;
    const int length = block->GetFrameDataLen();
    // The buffer holds what one microphone block gives, no more.
    if (m_iPort == -1 || length <= 0 || length > MAX_BLOCK_LENGTH)
        return false;
    int produced = 0;
    if (!VESKO_AudioEncode(m_iPort, block->GetFrameData(), length,
                           m_pFrameBuffer.get() + m_iHeaderLength, produced))
        return false;
    if (produced <= 0 || produced > BUFFER_LENGTH - m_iHeaderLength)
        return false;
    // For 640 encoded bytes offset 12 gets 676, offset 36 gets 640, and the frame is 708 bytes
    // long.
    PutU32(m_pStreamHeader + 12, static_cast<unsigned int>(produced) + 36);
    PutU32(m_pFrameHeader + 4, static_cast<unsigned int>(produced));
    out = new CEncodeFrameData(m_pFrameBuffer.get(), m_iHeaderLength + produced);
    return true;
}
