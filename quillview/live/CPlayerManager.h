// The registry of players: every picture the program shows, live or played back, is shown by
// one player (CSinglePlay) that the manager made through the player factory and numbers from
// 889 upward. It offers every player operation by player id, keeps one sounding player at a
// time, reports play-state and speed changes (events 515 and 513) and gathers the players of a
// synchronised playback in a start-together group of the media play library.
//
// Threads: the user-interface thread. Every operation holds the manager lock (recursive) for
// its whole length, calls into the player and event delivery included, except where noted:
// players are made and initialised, quit and deleted, and media play groups made and
// destroyed, outside it. Observers must not wait for a thread that needs the manager.
//
// Ids: group ids are the media play library's handles; an operation that takes either kind
// looks among the group ids first. Player ids skip every group id the manager has seen, and a
// group whose handle equals a filed player id is made again, so the two never meet.
#pragma once

#include "CDecodeFrameData.h"
#include "CSingleton.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "CLock.h"
#include "Vesko.h"

#include <QString>

#include <atomic>
#include <map>
#include <set>

class CSinglePlay;
class CStreamCtrlAbstractFactroy;

class CPlayerManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                       public CSingleton<CPlayerManager>
{
    friend class CSingleton<CPlayerManager>;

public:
    enum {
        EVENT_PLAY_RATE = 513,
        EVENT_PLAY_STATE = 515,
    };
    static constexpr int FIRST_PLAYER_ID = 889;

    ~CPlayerManager() override;

    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;

    // Starts the media play library and registers the state pictures of the "skin" folder
    // beside the program. The factory (kept, not owned) must not be null.
    bool Initial(signed char, CStreamCtrlAbstractFactroy* factory);
    void Quit();

    // A new, initialised player from the factory, filed under a new player id (and in the
    // start-together group groupId unless it is -1); false when the factory has no player for
    // the types or the player could not be initialised.
    bool CreatePlayPort(int devType, unsigned int playType, int& playerId, int groupId);
    // Takes the player out (and, with leaveGroup, out of its group; an emptied group is
    // destroyed), then quits and deletes it. Unknown ids are ignored.
    void DestoryPort(int playerId, bool leaveGroup);

    bool SetItemData(int playerId, unsigned int data);
    unsigned int GetItemData(int playerId);
    bool Attach(int playerId, void* window, unsigned int streamId, signed char flag);
    bool Attach(int playerId, void* window, unsigned int streamId1, unsigned int streamId2,
                signed char flag);
    unsigned int Detach(int playerId);

    bool Play(int playerId);
    bool Stop(int playerId);
    // A group id controls the media play library's group and then every member player.
    bool Pause(int id);
    bool Fast(int id);
    bool Slow(int id);
    bool OneByOneForward(int playerId);
    bool RefreshPlay(int playerId);
    // For a group with members, the member with the lowest player id answers; 1 when none.
    unsigned int GetPlayState(int id);
    int GetPlayRate(int id);

    // Closes the sound of the sounding player first.
    bool PlayAudio(int playerId, unsigned int audioStreamId);
    void StopAudio(int playerId);
    unsigned int GetAudioStreamID(int playerId);
    // The sounding player or -1 (no lock).
    int GetCurAudioPort() const { return m_iSoundPlayer; }

    bool ZoomIn(int playerId, int factor);
    bool ZoomReset(int playerId);
    bool ZoomMove(int playerId, int dx, int dy);
    bool IsZoomIn(int playerId);

    bool SetStateText(int playerId, const QString& text);
    QString GetStateText(int playerId);
    bool SetStateImage(int playerId, int picture, signed char flag);
    void ClearAllStateImage(int playerId);
    bool SetMotionAreaInfo(int playerId, const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info);
    bool ResizeDisplayWndArea(int playerId, int width, int height);
    bool ConvertToBMPFile(int playerId, const unsigned char* frame, int len,
                          tagBITMAPINFOHEADER header, QString path);

    bool AddObserver(int playerId, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int playerId, CSyncObserver<CDecodeFrameData*>* observer);

    // The start-together group of a caller's key, made on first request; -1 when the media
    // play library could not make one (nothing is filed then).
    int CreateSynPlayPort(unsigned int key);
    // The first group (ascending id) holding the player, or -1.
    int GetSynPortByPlayPort(int playerId);
    // No effect.
    void DestorySyncPlayback(int id);

private:
    CPlayerManager();

    CSinglePlay* FindPlayer(int playerId);
    bool IsGroupID(int id);
    int NextPlayerID();
    // One control code on one player with its event; manager lock held.
    bool ControlPlayer(int playerId, unsigned int code);
    // Pause, Fast and Slow: the group first when id is one.
    bool ControlPlayerOrGroup(int id, unsigned int code);
    void SendEvent(unsigned int code, unsigned long long p1, unsigned long long p2,
                   unsigned long long p3, unsigned long long p4);

    CLock m_ManagerLock;
    std::map<int, CSinglePlay*> m_PlayerMap;
    int m_iLastPlayerID;
    std::atomic<int> m_iSoundPlayer;
    CStreamCtrlAbstractFactroy* m_pFactory;
    std::map<int, std::set<int>> m_SyncGroups;
    std::map<unsigned int, int> m_GroupKeys;
    // Every group id ever filed: player ids never take one.
    std::set<int> m_SeenGroupIDs;
};
