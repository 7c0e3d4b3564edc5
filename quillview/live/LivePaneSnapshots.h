// Snapshots of a live pane's cells. Snap registers the pane as a decoded-frame observer of the
// selected cell's player, for as many pictures as the snapshot setting asks; each picture is
// copied on the decode thread, handed to the GUI thread through the pane's queued sig_SnapPic
// and written as a BMP file named after the channel and the picture's time into the capture
// folder; after the last one the pane leaves the player. A missing folder refuses the snapshot
// with an error.
//
// Threads: Snap, SavePicture, Finish and Leave on the GUI thread; TakeFrame on the media
// library's decode threads, under the table's lock.
#pragma once

#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QString>

#include <map>
#include <mutex>

class CDecodeFrameData;

class LivePaneSnapshots
{
public:
    explicit LivePaneSnapshots(Vyre_LiveVideoDisplayAndFuncUI& pane);

    void Snap();
    void TakeFrame(CDecodeFrameData* frame);
    // On the GUI thread: writes the copy and drops it.
    void SavePicture(CDecodeFrameData* copy, unsigned int channel, int cell);
    // Leaves the players of every pending snapshot (the pane's destructor).
    void Leave();

    bool GetSnapInfo(int cell, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo& info);
    QString Folder() const { return m_strSnapFolder; }

    static QString FileName(const QString& folder, const QString& channelName,
                            unsigned long long time);
    // What the snapshots of every video pane share.
    // Pictures a snapshot takes (local configuration); 0 when the setting is missing.
    static int SnapFrameCount();
    // The capture folder of the local configuration; false when the setting is missing.
    static bool ReadCaptureFolder(QString& folder);
    // A usable capture folder ending in "/" (the default one is made when missing); false when
    // it is empty or not a folder.
    static bool PrepareFolder(QString& folder);
    // A copy of a decoded picture that outlives the decoder's call (one reference, Dec frees).
    static CDecodeFrameData* CopyPicture(const CDecodeFrameData* frame);
    // The full name of a channel node; false when the node is missing or not a channel.
    static bool ChannelFullName(unsigned int channel, QString& name);

private:
    void Finish(int cell);
    CSyncObserver<CDecodeFrameData*>* Observer();

    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    std::mutex m_SnapLock;
    std::map<int, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo> m_SnapTable;
    QString m_strSnapFolder;
};
