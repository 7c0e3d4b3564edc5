// The encoder of the maker's devices: encodes microphone blocks of one output stream id on a
// media play port of its own and wraps each result in the 68-byte stream and frame header of
// a talk frame:
//
//   0  "SHFL"          6 stream type 8     7 key frame 1     12 u32 n + 36 (bytes after it)
//   32 frame type 1    33 extension 12     36 u32 n          56 12-byte extension, zero
//   68 the n encoded bytes
//
// Every other header byte is 0. The header is written once; only the two lengths change.
#pragma once

#include "CEncodeEngineBase.h"

#include <memory>

class CQluEncodeEngine : public CEncodeEngineBase
{
public:
    static constexpr int HEADER_LENGTH = 68;
    // The largest block encoded at once: one microphone block (40 ms of 16 kHz mono 16-bit).
    static constexpr int MAX_BLOCK_LENGTH = 1280;
    // Header, then room for every codec frame one block can complete (the media play library
    // guarantees the input's length plus one block).
    static constexpr int BUFFER_LENGTH = HEADER_LENGTH + 2 * MAX_BLOCK_LENGTH;

    CQluEncodeEngine(unsigned short codec, unsigned int outStreamId);
    ~CQluEncodeEngine() override;
    CQluEncodeEngine(const CQluEncodeEngine&) = delete;
    CQluEncodeEngine& operator=(const CQluEncodeEngine&) = delete;

    bool StreamEncode(CDecodeFrameData* block, CEncodeFrameData*& out) override;

    unsigned int GetOutStreamID() const { return m_dwOutStreamID; }

private:
    std::unique_ptr<unsigned char[]> m_pFrameBuffer;
    const int m_iHeaderLength;
    unsigned char* m_pStreamHeader;
    unsigned char* m_pFrameHeader;
    const unsigned int m_dwOutStreamID;
    int m_iPort;
};
