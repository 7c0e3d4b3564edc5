// The player of the playback page (player kind 2): receives its frames from the playback
// stream controller (CAppPlaybackStreamCtrl), reports the end of its stream with 0xD01 and
// its displayed frame indexes through IntelligentPlaybackSignal.
#pragma once

#include "CQlu_FileStreamPlay.h"

class CQlu_FileStream_Intelligent : public CQlu_FileStreamPlay
{
public:
    static constexpr unsigned int END_CODE = 0xD01;

    CQlu_FileStream_Intelligent();
    ~CQlu_FileStream_Intelligent() override;

    bool ConvertToBMPFile(const unsigned char* frame, int len, tagBITMAPINFOHEADER header,
                          QString path) override;

protected:
    void AddToStreamCtrl() override;
    void RemoveFromStreamCtrl() override;
};
