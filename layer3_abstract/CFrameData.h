// Reference-counted stream frame: reads and patches the stream header, frame header and codec
// extension. Lengths read from the headers are clamped to the block, so no accessor points or
// counts past its end.
#pragma once

#include "CSharedBytes.h"
#include "StreamHeader.h"

class CFrameData : public CSharedBytes
{
public:
    CFrameData(const void* data, int length, signed char copy) : CSharedBytes(data, length, copy) {}

    unsigned char* GetFrameData() const { return m_pFrameData; }
    int GetFrameDataLen() const { return m_iLen; }

    unsigned char GetStreamType() const;
    bool IsKeyframe() const;
    tuint32 GetChannelID() const;

    // The pointer forms give null when the block is too short for the header.
    bool GetStreamInfoOfFrame(ZORM_DEFINE::STREAM_HEADER_INFO& out) const;
    const ZORM_DEFINE::STREAM_HEADER_INFO* GetStreamInfoOfFrame() const;
    bool GetHeaderInfoOfFrame(ZORM_DEFINE::_frame_header_info& out) const;
    const ZORM_DEFINE::_frame_header_info* GetHeaderInfoOfFrame() const;

    int GetExDataLen() const;
    const unsigned char* GetExData() const;
    int GetDataLen() const;
    const unsigned char* GetData() const;

    void SetStreamType(unsigned char type);
    bool SetSendIndex(unsigned int index);

    // True for the stream types whose payload follows the stream header directly.
    static bool IsHeaderlessType(unsigned char type);

private:
    bool HasStreamMark() const;
};
