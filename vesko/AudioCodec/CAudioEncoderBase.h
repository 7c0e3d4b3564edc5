// Audio encoder: 16 kHz mono 16-bit PCM is gathered into a codec block (40 ms of sound), which
// is encoded once full.
#pragma once

#include "Vesko.h"

class CAudioEncoderBase
{
public:
    explicit CAudioEncoderBase(int bufferSize);
    virtual ~CAudioEncoderBase();
    CAudioEncoderBase(const CAudioEncoderBase&) = delete;
    CAudioEncoderBase& operator=(const CAudioEncoderBase&) = delete;

    // The format of the encoded data for input in the given format; the tag is the codec id.
    virtual bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) = 0;
    // Encodes the gathered block. On entry outLen is the room at out; on return the bytes
    // written. False when the encoded block does not fit.
    virtual bool EncodeData(const void* in, int inLen, void* out, int& outLen) = 0;
    // Takes samples of 16 kHz input into the block; returns the input bytes consumed.
    virtual int ConvertAudioToBuffer(const void* pcm, int len) = 0;

    bool IsBufferFull() const { return m_iFilled == m_iBufSize; }
    const unsigned char* GetBuffer() const { return m_pBuf; }
    int GetFilled() const { return m_iFilled; }
    void ClearBuffer() { m_iFilled = 0; }

protected:
    // Appends every second 16 kHz sample (8 kHz, no filter) as far as the block has room.
    int HalveIntoBuffer(const void* pcm, int len);
    static void FillFormat(tWAVEFORMATEX& format, unsigned tag, unsigned rate, unsigned avgBytes,
                           unsigned blockAlign, unsigned bits);

    int m_iBufSize;
    unsigned char* m_pBuf;
    int m_iFilled;
};
