// Snapshots of a video pane's cells (the live pane and the alarm preview pane). Snap registers
// the pane as a decoded-frame observer of the selected cell's player, for as many pictures as
// the snapshot setting asks; each picture is copied on the decode thread (outside the table's
// lock), handed to the GUI thread through the pane's queued snapshot signal as a shared handle
// and written as a BMP file named after the channel and the picture's time into the capture
// folder, on a worker; after the last one the pane leaves the player. A missing folder refuses
// the snapshot with an error.
//
// Threads: Snap, SavePicture and Finish on the GUI thread; TakeFrame on the media library's
// decode threads; the file is converted and written on the worker pool.
#pragma once

#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QSharedPointer>
#include <QString>

#include <functional>
#include <map>
#include <mutex>

class CDecodeFrameData;
class CLiveVideoOPCtrl;
class QObject;
struct _tagPath_Info;

class LivePaneSnapshots
{
public:
    typedef std::function<CLiveVideoOPCtrl*()> ControllerFn;
    // Emits the pane's queued signal that brings a copied picture to SavePicture.
    typedef std::function<void(QSharedPointer<CDecodeFrameData>, unsigned int, int)> DeliverFn;

    // pane: the owning pane (replies come back to it); observer: its decoded-frame face;
    // controller: the view's controller, null while there is none.
    LivePaneSnapshots(QObject& pane, CSyncObserver<CDecodeFrameData*>& observer,
                      ControllerFn controller, DeliverFn deliver);

    void Snap();
    void TakeFrame(CDecodeFrameData* frame);
    // On the GUI thread: has the copy written on a worker and says how that went.
    void SavePicture(const QSharedPointer<CDecodeFrameData>& copy, unsigned int channel, int cell);

    bool GetSnapInfo(int cell, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo& info);
    QString Folder() const { return m_strSnapFolder; }

    static QString FileName(const QString& folder, const QString& channelName,
                            unsigned long long time);
    // What the snapshots of every video pane share.
    // Pictures a snapshot takes (local configuration); 0 when the setting is missing.
    static int SnapFrameCount();
    // The capture folder of the local configuration; false when the setting is missing.
    static bool ReadCaptureFolder(QString& folder);
    // The recording folder (record) or the snapshot folder of the path settings.
    static bool ReadPathFolder(QString& folder, bool record);
    // The whole path settings record; false when the setting is missing.
    static bool ReadPathRecord(_tagPath_Info& info);
    // A usable capture folder ending in "/" (the default one is made when missing); false when
    // it is empty or not a folder.
    static bool PrepareFolder(QString& folder);
    // Makes the folder when it is missing and is the default one (defaultFolder); a folder the
    // user chose is not made: it may be on a drive that is not there.
    static void MakeDefaultFolder(const QString& folder, const QString& defaultFolder);
    // The cell of the table whose snapshot wants a picture of this stream, its count taken
    // down (-1 for none); last: it was the last picture wanted; channel: the cell's channel.
    // The caller holds the table's lock.
    static int ClaimPicture(std::map<int, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo>& table,
                            unsigned int stream, bool& last, unsigned int& channel);
    // The full name of a channel node; false when the node is missing or not a channel.
    static bool ChannelFullName(unsigned int channel, QString& name);

private:
    void Finish(int cell);
    void Written(bool ok, const QString& file);
    CSyncObserver<CDecodeFrameData*>* Observer();

    QObject& m_Pane;
    CSyncObserver<CDecodeFrameData*>& m_Observer;
    ControllerFn m_Controller;
    DeliverFn m_Deliver;
    std::mutex m_SnapLock;
    std::map<int, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo> m_SnapTable;
    QString m_strSnapFolder;
};
