/*
 * Sets up and tears down four sockets per interface and passes datagrams between them and the
 * owner. JoinGroup stores the owner, lets InitSocks open the sockets and SetSockOpts join the
 * groups and start the receive threads. The same slot number means the same interface in all four
 * arrays, and m_nNICCount tells how many slots are in use. Incoming data reaches the owner through
 * MulticastForward on a receive thread.
 */
#include "CMulticastSocketPair.h"

#include "CDevIPTool.h"
#include "CMultiCastPacket.h"

#include <cstring>

namespace {
// Each router lowers the TTL by one and drops the datagram at zero, so 5 crosses at most four
// routers.
const tuint32 MULTICAST_TTL = 5;
// Zero keeps sent datagrams from being delivered back to this host, so a searcher and a responder
// on one machine do not hear each other.
const signed char MULTICAST_LOOP = 0;
}

CMulticastSocketPair::CMulticastSocketPair()
    : m_pOwner(nullptr), m_dwTTL(MULTICAST_TTL), m_cLoop(MULTICAST_LOOP), m_nNICCount(0),
      m_enumerator(&Get_AllMacNIC_InfoEx)
{
}

CMulticastSocketPair::~CMulticastSocketPair()
{
    LeaveGroup();
}

void CMulticastSocketPair::SetNICEnumerator(const NIC_ENUMERATOR& enumerator)
{
    // An empty function restores the system enumeration, so m_enumerator can be called without a
    // test.
    m_enumerator = enumerator ? enumerator : NIC_ENUMERATOR(&Get_AllMacNIC_InfoEx);
}

bool CMulticastSocketPair::JoinGroup(const char* searchGroup, const char* notifyGroup,
                                     unsigned port, CDevIPTool* owner)
{
    // Stored before this set-up starts its receive threads, which read it in MulticastForward.
    m_pOwner = owner;
    m_dwTTL = MULTICAST_TTL;
    m_cLoop = MULTICAST_LOOP;
    InitSocks(searchGroup, notifyGroup, port);
    // If InitSocks failed, the count is 0 and this loops over nothing.
    SetSockOpts(m_dwTTL, m_cLoop);
    return true;
}

int CMulticastSocketPair::InitSocks(const char* searchGroup, const char* notifyGroup,
                                    unsigned port)
{
    // A second set-up starts from nothing, so no slot of the first stays open.
    if (m_nNICCount > 0)
        LeaveGroup();
    std::list<_TNICInfo> all;
    m_enumerator(all, false);
    // The limit equals the length of the socket arrays: of 12 usable interfaces the first 10 get
    // slots and the last two none.
    const std::vector<_TNICInfo> used = SelectSearchNICs(all, MAX_NIC_COUNT);

    for (std::size_t slot = 0; slot < used.size(); ++slot) {
        const _TNICInfo& nic = used[slot];
        const tuint16 groupPort = static_cast<tuint16>(port);
        m_searchSenders[slot].SetMulticastAddr(searchGroup);
        m_searchSenders[slot].SetMulticastPort(groupPort);
        m_searchReceivers[slot].SetMulticastAddr(searchGroup);
        m_searchReceivers[slot].SetMulticastPort(groupPort);
        m_notifySenders[slot].SetMulticastAddr(notifyGroup);
        m_notifySenders[slot].SetMulticastPort(groupPort);
        m_notifyReceivers[slot].SetMulticastAddr(notifyGroup);
        m_notifyReceivers[slot].SetMulticastPort(groupPort);

        // szName may fill its 16 bytes without a NUL; the extra zero byte ends the string.
        char name[sizeof(nic.szName) + 1] = {};
        std::memcpy(name, nic.szName, sizeof(nic.szName));
        if (m_searchSenders[slot].Create(nic.dwIP, name, 1) != 0 ||
            m_notifySenders[slot].Create(nic.dwIP, name, 1) != 0 ||
            m_notifyReceivers[slot].Create(nic.dwIP, name, 1) != 0 ||
            m_searchReceivers[slot].Create(nic.dwIP, name, 1) != 0) {
            // No interface is used then; leave nothing open behind.
            CloseAll();
            return -1;
        }
    }
    // Set only when all slots are open, because the option, send and leave loops trust it.
    m_nNICCount = static_cast<int>(used.size());
    return 0;
}

int CMulticastSocketPair::SetSockOpts(unsigned ttl, signed char loop)
{
    for (int slot = 0; slot < m_nNICCount; ++slot) {
        // Both options and both memberships must succeed before the slot starts its threads.
        if (m_searchSenders[slot].SetSockTTLOpt(static_cast<int>(ttl)) != 0 ||
            m_searchSenders[slot].SetSockLoopOpt(loop) != 0 ||
            m_notifySenders[slot].SetSockTTLOpt(static_cast<int>(ttl)) != 0 ||
            m_notifySenders[slot].SetSockLoopOpt(loop) != 0 ||
            m_notifyReceivers[slot].AddMemberShip() != 0 ||
            m_searchReceivers[slot].AddMemberShip() != 0)
            return -1;
        m_notifyReceivers[slot].SetCallBackAndParams(&CMulticastSocketPair::MulticastForward,
                                                     this);
        m_notifyReceivers[slot].StartReceive();
        m_searchReceivers[slot].SetCallBackAndParams(&CMulticastSocketPair::MulticastForward,
                                                     this);
        m_searchReceivers[slot].StartReceive();
    }
    return 0;
}

bool CMulticastSocketPair::LeaveGroup()
{
    for (int slot = 0; slot < m_nNICCount; ++slot) {
        m_searchSenders[slot].ShutDown();
        m_notifySenders[slot].ShutDown();
        // Leaving a group needs an open descriptor, so this comes before ShutDown.
        m_searchReceivers[slot].DropMemberShip();
        m_notifyReceivers[slot].DropMemberShip();
        m_searchReceivers[slot].ShutDown();
        m_notifyReceivers[slot].ShutDown();
    }
    m_nNICCount = 0;
    return true;
}

void CMulticastSocketPair::CloseAll()
{
    // Covers all ten slots and not m_nNICCount, which is still 0 when InitSocks fails halfway, say
    // at slot 2 with slots 0 and 1 open.
    for (int slot = 0; slot < MAX_NIC_COUNT; ++slot) {
        m_searchSenders[slot].ShutDown();
        m_notifySenders[slot].ShutDown();
        m_searchReceivers[slot].ShutDown();
        m_notifyReceivers[slot].ShutDown();
    }
    m_nNICCount = 0;
}

bool CMulticastSocketPair::SendTo_WhenSearch(const void* data, int length)
{
    // False means that a slot failed; the slots before it have already sent. With no interface the
    // result is true.
    for (int slot = 0; slot < m_nNICCount; ++slot)
        if (m_searchSenders[slot].SendTo(data, length) < 0)
            return false;
    return true;
}

bool CMulticastSocketPair::SendTo_WhenNotify(const void* data, int length)
{
    bool answer = false;
    char nicName[CMultiCastPacket::NIC_NAME_TEXT_SIZE] = {};
    // Only a full record is looked into; shorter data counts as no answer and goes out on every
    // slot. The name is copied because the field may lack a NUL.
    if (length >= CMultiCastPacket::PACKET_SIZE) {
        const MultiCastInfo* packet = static_cast<const MultiCastInfo*>(data);
        answer = packet->dwCommand == SONDE_DEF::CMD_ANSWER;
        CMultiCastPacket::NICNameText(packet->szNICName, nicName);
    }
    for (int slot = 0; slot < m_nNICCount; ++slot) {
        // An answer naming "eth0" skips the "eth1" slot. If no slot matches, nothing is sent and
        // the result is still true.
        if (answer && !m_notifySenders[slot].IsMatchNIC(nicName))
            continue;
        if (m_notifySenders[slot].SendTo(data, length) < 0)
            return false;
    }
    return true;
}

int CMulticastSocketPair::MulticastForward(void* user, char* data, int length)
{
    // The receive socket keeps a plain function pointer, so the object comes back through the user
    // argument.
    CMulticastSocketPair* pair = static_cast<CMulticastSocketPair*>(user);
    if (pair && pair->m_pOwner)
        pair->m_pOwner->OnReceiveCall(data, length);
    return 0;
}
