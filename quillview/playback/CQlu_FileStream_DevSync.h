// The player of synchronised playback (player kind 3): receives its frames from the
// synchronised playback stream controller (CAppDevSynPlaybackStreamCtrl), which relays every
// channel of a multi-channel stream, and keeps those of its own channel. It may belong to a
// start-together group of the media library; pause and speed of a player in a group are the
// group owner's, the player only follows the state. Reports the end of its stream with 0xD02
// and its displayed frame indexes through DevSyncPlaybackSignal.
#pragma once

#include "CQlu_FileStreamPlay.h"

class CQlu_FileStream_DevSync : public CQlu_FileStreamPlay
{
public:
    static constexpr unsigned int END_CODE = 0xD02;

    CQlu_FileStream_DevSync();
    ~CQlu_FileStream_DevSync() override;

    // Keeps the start-together group (-1: none).
    bool Initial(int groupId) override;
    void Quit() override;
    int GetGroup() const { return m_iGroup; }

protected:
    void AddToStreamCtrl() override;
    void RemoveFromStreamCtrl() override;
    bool OpenPortStream() override;
    bool IsInGroup() const override { return m_iGroup != -1; }

private:
    int m_iGroup;
};
