// An audio encoder of the talk road: turns a microphone block into one talk frame.
#pragma once

class CDecodeFrameData;
class CEncodeFrameData;

class CEncodeEngineBase
{
public:
    virtual ~CEncodeEngineBase() {}
    // True with a new frame (one reference, the caller's) in out; false when the block is not
    // this engine's or produced nothing.
    virtual bool StreamEncode(CDecodeFrameData* block, CEncodeFrameData*& out) = 0;
};
