// Placeholder until the live view subsystem lands: the base of every player, which hands its
// decoded frames to its observers.
#pragma once

#include "CDecodeFrameData.h"
#include "Observer.h"

class CSinglePlay : public CSyncObservable<CDecodeFrameData*>
{
public:
    virtual ~CSinglePlay() {}

    bool SetItemData(unsigned int data)
    {
        m_dwItemData = data;
        return true;
    }
    unsigned int GetItemData() const { return m_dwItemData; }
    unsigned int GetVideoStreamID() const { return m_dwVideoStreamID; }

protected:
    unsigned int m_dwVideoStreamID = 0;
    unsigned int m_dwAudioStreamID = 0;
    unsigned int m_dwItemData = 0;
};
