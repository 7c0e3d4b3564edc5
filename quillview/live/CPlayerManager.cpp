/*
 * Files players in a map by id and passes nearly all per-player operations to the player found
 * there. Pause, Fast and Slow go through ControlPlayerOrGroup to ControlPlayer, Play and Stop
 * straight to ControlPlayer, which reads the player's state before the command so that the event
 * can carry both old and new values. Group members, callers' group keys and seen group ids are
 * kept beside the player map under the same lock. Initial has to supply the factory before
 * CreatePlayPort can make a player.
 */
#include "CPlayerManager.h"

#include "CHeapTrim.h"
#include "CMySingleLock.h"
#include "CSinglePlay.h"
#include "CStreamCtrlAbstractFactroy.h"

#include <QCoreApplication>

#include <vector>

using MV_INTERACTION_DEF::event_notify_param;

namespace {

// Pairs a picture id with a path pattern in which %1 stands for the program's directory.
struct StatePicture {
    STATE_PICTURE id;
    const char* path;
};

// The speed pictures run from 0x300 (1/32) to 0x304 (1/2) and from 0x305 (2) to 0x309 (32); normal
// speed has no entry.
const StatePicture kStatePictures[] = {
    {0x100, "%1/skin/AudioState.ico"},       {0x200, "%1/skin/ZoomState_2.ico"},
    {0x201, "%1/skin/ZoomState_4.ico"},      {0x202, "%1/skin/ZoomState_8.ico"},
    {0x203, "%1/skin/ZoomState_16.ico"},     {0x300, "%1/skin/playSpeed_1-32.ico"},
    {0x301, "%1/skin/playSpeed_1-16.ico"},   {0x302, "%1/skin/playSpeed_1-8.ico"},
    {0x303, "%1/skin/playSpeed_1-4.ico"},    {0x304, "%1/skin/playSpeed_1-2.ico"},
    {0x305, "%1/skin/playSpeed_2.ico"},      {0x306, "%1/skin/playSpeed_4.ico"},
    {0x307, "%1/skin/playSpeed_8.ico"},      {0x308, "%1/skin/playSpeed_16.ico"},
    {0x309, "%1/skin/playSpeed_32.ico"},
};

} // namespace

// The counter starts at 888 because NextPlayerID increments before it answers, which makes 889 the
// first candidate.
CPlayerManager::CPlayerManager()
    : m_iLastPlayerID(FIRST_PLAYER_ID - 1), m_iSoundPlayer(-1), m_pFactory(nullptr)
{}

CPlayerManager::~CPlayerManager()
{
    // The map owns its players: those still filed at the end are deleted here, without a call to
    // Quit.
    for (auto& entry : m_PlayerMap)
        delete entry.second;
    m_PlayerMap.clear();
}

bool CPlayerManager::Initial(signed char, CStreamCtrlAbstractFactroy* factory)
{
    // Checked before the library is started, so a refused call leaves nothing to undo.
    if (!factory)
        return false;
    VESKO_Initial();
    m_pFactory = factory;
    const QString dir = QCoreApplication::applicationDirPath();
    // The UTF-8 path is a temporary that lives only until the call for its picture has returned.
    for (const StatePicture& picture : kStatePictures)
        VESKO_SetStatePicture(picture.id,
                              QString::fromLatin1(picture.path).arg(dir).toUtf8().constData());
    return true;
}

// With the factory cleared, CreatePlayPort refuses until Initial is called again.
void CPlayerManager::Quit()
{
    VESKO_Quit();
    m_pFactory = nullptr;
}

// Takes no lock itself. The caller must hold the manager lock for as long as it uses the pointer,
// since DestoryPort unfiles a player under that lock and deletes it afterwards.
CSinglePlay* CPlayerManager::FindPlayer(int playerId)
{
    auto it = m_PlayerMap.find(playerId);
    return it == m_PlayerMap.end() ? nullptr : it->second;
}

// Both containers are searched because a group made by CreateSynPlayPort has only a key at first;
// its member set appears when CreatePlayPort puts the first player into it. The caller holds the
// lock.
bool CPlayerManager::IsGroupID(int id)
{
    if (m_SyncGroups.count(id))
        return true;
    for (const auto& key : m_GroupKeys)
        if (key.second == id)
            return true;
    return false;
}

// Counts upward and never reuses an id. If 889 has been seen as a group handle, the first player
// gets 890. The caller holds the lock.
int CPlayerManager::NextPlayerID()
{
    do {
        ++m_iLastPlayerID;
    } while (m_SeenGroupIDs.count(m_iLastPlayerID));
    return m_iLastPlayerID;
}

// For the play-state and speed events p1 is the new value, p2 the old one, p3 the player id and p4
// the item data.
void CPlayerManager::SendEvent(unsigned int code, unsigned long long p1, unsigned long long p2,
                               unsigned long long p3, unsigned long long p4)
{
    event_notify_param event = {};
    event.dwEvent = code;
    event.ullParam1 = p1;
    event.ullParam2 = p2;
    event.ullParam3 = p3;
    event.ullParam4 = p4;
    NotifyObserver(event);
}

bool CPlayerManager::CreatePlayPort(int devType, unsigned int playType, int& playerId,
                                    int groupId)
{
    if (!m_pFactory)
        return false;
    CSinglePlay* player = m_pFactory->CreateStreamPlay(devType, playType);
    if (!player)
        return false;
    // A player that fails here has not been filed, so no other call can know it and it is disposed
    // of on the spot.
    if (!player->Initial(groupId)) {
        player->Quit();
        delete player;
        return false;
    }
    CMySingleLock guard(&m_ManagerLock);
    if (groupId != -1) {
        // Must come before NextPlayerID, so that the new player cannot get the number of the group
        // it joins: with group handle 889 and no earlier player, the player becomes 890.
        m_SeenGroupIDs.insert(groupId);
        m_SyncGroups[groupId];
    }
    playerId = NextPlayerID();
    m_PlayerMap[playerId] = player;
    if (groupId != -1)
        m_SyncGroups[groupId].insert(playerId);
    return true;
}

// Works in two stages: under the lock the player is taken out of the containers, so no later call
// can find it; the library group and the player itself are then torn down with the lock released.
void CPlayerManager::DestoryPort(int playerId, bool leaveGroup)
{
    CSinglePlay* player = nullptr;
    int emptiedGroup = -1;
    {
        CMySingleLock guard(&m_ManagerLock);
        auto it = m_PlayerMap.find(playerId);
        if (it == m_PlayerMap.end())
            return;
        player = it->second;
        m_PlayerMap.erase(it);
        // Its sound goes with its port.
        if (m_iSoundPlayer == playerId)
            m_iSoundPlayer = -1;
        // Without leaveGroup the id stays in its member set. Group queries and group control
        // therefore have to cope with members that FindPlayer no longer finds.
        if (leaveGroup) {
            for (auto group = m_SyncGroups.begin(); group != m_SyncGroups.end(); ++group) {
                if (!group->second.erase(playerId))
                    continue;
                if (group->second.empty()) {
                    // The id is saved before the erase, because the iterator is invalid after it;
                    // the key loop and the library call below still need the id.
                    emptiedGroup = group->first;
                    m_SyncGroups.erase(group);
                    // The keys must go with the group, or CreateSynPlayPort would keep answering
                    // with a destroyed handle.
                    for (auto key = m_GroupKeys.begin(); key != m_GroupKeys.end();) {
                        if (key->second == emptiedGroup)
                            key = m_GroupKeys.erase(key);
                        else
                            ++key;
                    }
                }
                // A player joins at most one group, when it is created, so the search can end. It
                // also has to end here, since the group iterator may just have been erased.
                break;
            }
        }
    }
    if (emptiedGroup != -1)
        VESKO_DestroySyncStartPlay(emptiedGroup);
    // The local pointer is now the manager's last hold on the player, which is quit before it is
    // deleted.
    player->Quit();
    delete player;
    CHeapTrim::Request();
}

// The pattern of the simple operations: lookup and call share one lock, so DestoryPort cannot
// unfile and delete the player between them, and an unknown id gives false.
bool CPlayerManager::SetItemData(int playerId, unsigned int data)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->SetItemData(data);
}

// 0 also answers for an unknown id, so it cannot be told from item data that is 0.
unsigned int CPlayerManager::GetItemData(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player ? player->GetItemData() : 0;
}

// The argument order changes on the way: the player takes the stream id before the window.
bool CPlayerManager::Attach(int playerId, void* window, unsigned int streamId, signed char flag)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->Attach(streamId, window, flag);
}

bool CPlayerManager::Attach(int playerId, void* window, unsigned int streamId1,
                            unsigned int streamId2, signed char flag)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->Attach(streamId1, streamId2, window, flag);
}

unsigned int CPlayerManager::Detach(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player ? player->Detach() : 0;
}

bool CPlayerManager::ControlPlayer(int playerId, unsigned int code)
{
    CSinglePlay* player = FindPlayer(playerId);
    if (!player)
        return false;
    // State, rate and item data are read before the command, which may change them.
    const unsigned int stateBefore = player->GetPlayState();
    // Only the speed event uses the old rate; for other codes the 0 is a filler.
    const int rateBefore =
        code == CSinglePlay::PLAY_CTRL_FAST || code == CSinglePlay::PLAY_CTRL_SLOW
            ? player->GetPlayRate()
            : 0;
    const unsigned int item = player->GetItemData();
    // A command the player refuses sends no event.
    if (!player->PlaybackControl(playerId, code, 0, nullptr))
        return false;
    switch (code) {
    case CSinglePlay::PLAY_CTRL_PLAY:
        SendEvent(EVENT_PLAY_STATE, CSinglePlay::PLAY_STATE_PLAYING, stateBefore,
                  static_cast<unsigned int>(playerId), item);
        break;
    // The stop event carries 0 where the others carry the item data.
    case CSinglePlay::PLAY_CTRL_STOP:
        SendEvent(EVENT_PLAY_STATE, CSinglePlay::PLAY_STATE_STOPPED, stateBefore,
                  static_cast<unsigned int>(playerId), 0);
        break;
    case CSinglePlay::PLAY_CTRL_PAUSE: {
        // Pause is a toggle, and the new state is worked out from the old one: paused gives
        // playing, playing gives paused, and from another state the event reports 0.
        unsigned int after = 0;
        if (stateBefore == CSinglePlay::PLAY_STATE_PAUSED)
            after = CSinglePlay::PLAY_STATE_PLAYING;
        else if (stateBefore == CSinglePlay::PLAY_STATE_PLAYING)
            after = CSinglePlay::PLAY_STATE_PAUSED;
        SendEvent(EVENT_PLAY_STATE, after, stateBefore, static_cast<unsigned int>(playerId),
                  item);
        break;
    }
    case CSinglePlay::PLAY_CTRL_FAST:
    case CSinglePlay::PLAY_CTRL_SLOW:
        // The rate is asked for again after the command, so the event tells what the player really
        // reached; old and new are equal if it did not change.
        SendEvent(EVENT_PLAY_RATE, static_cast<unsigned int>(player->GetPlayRate()),
                  static_cast<unsigned int>(rateBefore), static_cast<unsigned int>(playerId),
                  item);
        break;
    // Other codes reach the player but send no event.
    default:
        break;
    }
    return true;
}

bool CPlayerManager::ControlPlayerOrGroup(int id, unsigned int code)
{
    CMySingleLock guard(&m_ManagerLock);
    // An id that is no group is treated as a single player, and ControlPlayer returns false if it
    // is unknown.
    if (!IsGroupID(id))
        return ControlPlayer(id, code);
    // For a group the library's answer is the result; what the single members return is not looked
    // at.
    bool result = false;
    // Pause, Fast and Slow are the only callers, so the last branch can take the code to be Slow.
    if (code == CSinglePlay::PLAY_CTRL_PAUSE)
        result = VESKO_Pause(id);
    else if (code == CSinglePlay::PLAY_CTRL_FAST)
        result = VESKO_Fast(id);
    else
        result = VESKO_Slow(id);
    auto group = m_SyncGroups.find(id);
    if (group != m_SyncGroups.end()) {
        // Walks a copy because ControlPlayer delivers events under a recursive lock: an observer
        // on this thread may call DestoryPort and change the member set during the loop.
        const std::set<int> members = group->second;
        for (int member : members)
            ControlPlayer(member, code);
    }
    return result;
}

// Takes player ids only. A group id matches no player and gives false; Stop behaves the same way.
bool CPlayerManager::Play(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    return ControlPlayer(playerId, CSinglePlay::PLAY_CTRL_PLAY);
}

bool CPlayerManager::Stop(int playerId)
{
    // StopAudio takes the lock a second time below, which relies on the manager lock being
    // recursive.
    CMySingleLock guard(&m_ManagerLock);
    if (!FindPlayer(playerId))
        return false;
    // Callers close the sound first; a sounding player is silenced before it stops.
    if (m_iSoundPlayer == playerId)
        StopAudio(playerId);
    return ControlPlayer(playerId, CSinglePlay::PLAY_CTRL_STOP);
}

bool CPlayerManager::Pause(int id)
{
    return ControlPlayerOrGroup(id, CSinglePlay::PLAY_CTRL_PAUSE);
}

bool CPlayerManager::Fast(int id)
{
    return ControlPlayerOrGroup(id, CSinglePlay::PLAY_CTRL_FAST);
}

bool CPlayerManager::Slow(int id)
{
    return ControlPlayerOrGroup(id, CSinglePlay::PLAY_CTRL_SLOW);
}

// Goes to the player directly and not through ControlPlayer, so a single step sends no event.
bool CPlayerManager::OneByOneForward(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->PlaybackControl(playerId, CSinglePlay::PLAY_CTRL_STEP, 0, nullptr);
}

bool CPlayerManager::RefreshPlay(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->RefreshPlay();
}

unsigned int CPlayerManager::GetPlayState(int id)
{
    CMySingleLock guard(&m_ManagerLock);
    // A group that has a key but no members yet is not found here; it falls through to the player
    // lookup and gets the same 1.
    auto group = m_SyncGroups.find(id);
    if (group != m_SyncGroups.end()) {
        for (int member : group->second)
            if (CSinglePlay* player = FindPlayer(member))
                return player->GetPlayState();
        return 1;
    }
    CSinglePlay* player = FindPlayer(id);
    return player ? player->GetPlayState() : 1;
}

int CPlayerManager::GetPlayRate(int id)
{
    CMySingleLock guard(&m_ManagerLock);
    auto group = m_SyncGroups.find(id);
    if (group != m_SyncGroups.end()) {
        // Members without a player are passed over. If a group holds 889 and 890 and 889 was
        // destroyed without leaving it, 890 answers.
        for (int member : group->second)
            if (CSinglePlay* player = FindPlayer(member))
                return player->GetPlayRate();
        return 1;
    }
    CSinglePlay* player = FindPlayer(id);
    return player ? player->GetPlayRate() : 1;
}

bool CPlayerManager::PlayAudio(int playerId, unsigned int audioStreamId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    // Checked before the current sound is closed, so an unknown id does not silence the player
    // that is sounding.
    if (!player)
        return false;
    // Closing first also matters when the same player is asked again, perhaps with another stream:
    // CQlu_RealStreamPlay::OpenAudio refuses while its audio id is set, and CloseAudio resets that
    // id.
    if (m_iSoundPlayer != -1)
        StopAudio(m_iSoundPlayer);
    // If the new sound cannot be opened, the old one stays closed and the sounding player remains
    // -1.
    if (!player->OpenAudio(audioStreamId))
        return false;
    m_iSoundPlayer = playerId;
    return true;
}

// The mark is cleared only if it names this player, but CloseAudio is called on the player in
// either case.
void CPlayerManager::StopAudio(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    if (m_iSoundPlayer == playerId)
        m_iSoundPlayer = -1;
    if (CSinglePlay* player = FindPlayer(playerId))
        player->CloseAudio();
}

unsigned int CPlayerManager::GetAudioStreamID(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player ? player->GetAudioStreamID() : 0;
}

bool CPlayerManager::ZoomIn(int playerId, int factor)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->ZoomIn(factor);
}

bool CPlayerManager::ZoomReset(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->ZoomReset();
}

bool CPlayerManager::ZoomMove(int playerId, int dx, int dy)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->ZoomMove(dx, dy);
}

bool CPlayerManager::IsZoomIn(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->IsZoomIn();
}

bool CPlayerManager::SetStateText(int playerId, const QString& text)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->SetStateText(text);
}

// An empty string means either no text or an unknown id.
QString CPlayerManager::GetStateText(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player ? player->GetStateText() : QString();
}

bool CPlayerManager::SetStateImage(int playerId, int picture, signed char flag)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->SetStateImage(picture, flag);
}

void CPlayerManager::ClearAllStateImage(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    if (CSinglePlay* player = FindPlayer(playerId))
        player->ClearAllStateImage();
}

bool CPlayerManager::SetMotionAreaInfo(int playerId,
                                       const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->SetMotionAreaInfo(info);
}

bool CPlayerManager::ResizeDisplayWndArea(int playerId, int width, int height)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->Resize(width, height);
}

bool CPlayerManager::ConvertToBMPFile(int playerId, const unsigned char* frame, int len,
                                      tagBITMAPINFOHEADER header, QString path)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    return player && player->ConvertToBMPFile(frame, len, header, path);
}

bool CPlayerManager::AddObserver(int playerId, CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_ManagerLock);
    CSinglePlay* player = FindPlayer(playerId);
    if (!player)
        return false;
    // A null observer is skipped, yet the call still returns true when the player exists.
    if (observer)
        player->AddObserver(observer);
    return true;
}

void CPlayerManager::DeleteObserver(int playerId, CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_ManagerLock);
    if (CSinglePlay* player = FindPlayer(playerId))
        player->DeleteObserver(observer);
}

// Looks up the key, makes the library group with the lock released, then locks again to file it.
int CPlayerManager::CreateSynPlayPort(unsigned int key)
{
    {
        CMySingleLock guard(&m_ManagerLock);
        auto it = m_GroupKeys.find(key);
        if (it != m_GroupKeys.end())
            return it->second;
    }
    // Handles only grow, so making the group again ends once it misses every player id.
    int group = -1;
    // Handles that equal a player id are collected and destroyed after the search. With players
    // 889 and 890 filed and the library giving 889, 890 and 891, the group becomes 891 and the
    // first two are destroyed.
    std::vector<int> colliding;
    for (;;) {
        int made = -1;
        // A failure ends the loop without returning, so that handles collected earlier are still
        // destroyed.
        if (!VESKO_CreateSyncStartPlay(made) || made == -1) {
            group = -1;
            break;
        }
        bool isPlayer;
        {
            CMySingleLock guard(&m_ManagerLock);
            isPlayer = m_PlayerMap.count(made) > 0;
        }
        if (!isPlayer) {
            group = made;
            break;
        }
        colliding.push_back(made);
    }
    for (int handle : colliding)
        VESKO_DestroySyncStartPlay(handle);
    if (group == -1)
        return -1;
    CMySingleLock guard(&m_ManagerLock);
    // The lookup is repeated because the lock was free while the group was made. If the key has
    // been filed by now, that group wins and this one is given back.
    auto it = m_GroupKeys.find(key);
    if (it != m_GroupKeys.end()) {
        // Another call filed the key meanwhile.
        VESKO_DestroySyncStartPlay(group);
        return it->second;
    }
    m_GroupKeys[key] = group;
    // From here on NextPlayerID skips this number, even after the group is gone.
    m_SeenGroupIDs.insert(group);
    return group;
}

int CPlayerManager::GetSynPortByPlayPort(int playerId)
{
    CMySingleLock guard(&m_ManagerLock);
    // Searches the member sets only, so a group without players is never the answer.
    for (const auto& group : m_SyncGroups)
        if (group.second.count(playerId))
            return group.first;
    return -1;
}

// A group ends in DestoryPort, when its last member leaves.
void CPlayerManager::DestorySyncPlayback(int) {}
