// Talk audio the client sends to a device (command 0x30001): the data is the audio block.
#pragma once

#include "Courier.h"

class CCmdProcParamAudioStream : public CCmdProcParam
{
public:
    CCmdProcParamAudioStream();
    ~CCmdProcParamAudioStream() override;

    tuint32 m_dwTargetNodeID;
};
