// Video output of a library without a display: pictures are played (paced, reported to the
// display callback) and not drawn.
#pragma once

#include "CVideoOutput.h"

class CNullVideoOutput : public CVideoOutput
{
public:
    bool Initial() override { return true; }
    void Quit() override {}
    bool VideoProc(int, CDecodeFrame*) override { return false; }
    bool ReleasePort(int) override { return true; }
};
