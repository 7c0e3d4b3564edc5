// One encoded talk frame (stream header, frame header, extension, payload) as the encode
// processing hands it to its observers: an owned copy of the bytes, made with one reference,
// with the device it is meant for and the encoder that made it.
#pragma once

#include "CFrameData.h"

class CEncodeFrameData : public CFrameData
{
public:
    CEncodeFrameData(const void* data, int len);

    unsigned int m_dwDeviceNodeID;
    unsigned int m_dwEncoderID;
};
