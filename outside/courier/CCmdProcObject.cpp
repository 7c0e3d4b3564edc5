/*
 * Supplies the default path of a command in both directions. To send, the ExecuteCommand overloads
 * attach the waiter, build the packet head on the stack and go through SendExecuteCommand and
 * SendExeCommand to the node's WritePacket. An arriving reply enters at OnReplyCommandProc, which
 * keeps its bytes and runs the hooks; by default these end in ReplySuccess or ReplyFail, where the
 * waiter is filled, the node told and the event set, in that order. An object without a node sends
 * nothing and returns 0.
 */
#include "CCmdProcObject.h"

#include "CCmdProcParam.h"
#include "CCmdProcParameter.h"
#include "CCourierManager.h"
#include "CNetNode.h"

#include <cstring>

// A new object is detached: the node and waiter are filled in later, and the peer sequence stays
// NO_REPLY_SEQUENCE until OnRequestCommandProc stores one.
CCmdProcObject::CCmdProcObject(_ulmo_net_protocol_def_ command, signed char baseFlag)
    : m_dwCommand(command), m_bBaseFlag(baseFlag),
      m_dwRelated{COURIER_DEFINE::NO_COMMAND, COURIER_DEFINE::NO_COMMAND}, m_TaskGUID(GUID_NULL),
      m_pNetNode(nullptr), m_pWaiter(nullptr),
      m_dwPeerSequence(COURIER_DEFINE::NO_REPLY_SEQUENCE)
{
}

CCmdProcObject::~CCmdProcObject() {}

tint32 CCmdProcObject::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    return ExecuteCommand(param->m_pData, param->m_dwLength, param->m_pWaiter);
}

void CCmdProcObject::OnRequestCommand(const void*, unsigned long, bool) {}

void CCmdProcObject::OnSendRequestCommand(const void*, unsigned int) {}

void CCmdProcObject::OnReplyCommandSuccess(const void* data, unsigned int length, bool)
{
    ReplyCommandSuccess(data, length);
}

void CCmdProcObject::OnReplyCommandFail(const void* data, unsigned int length, bool)
{
    _ulmo_net_reply reply = {0};
    // A missing or short payload leaves the struct zeroed, so ReplyCommandFail still gets a
    // complete reply to read.
    if (data && length >= sizeof(reply))
        std::memcpy(&reply, data, sizeof(reply));
    // Handing over the kept reply bytes lets ReplyFail store the whole failure reply.
    if (data == GetReplyCmdBuf() && length >= sizeof(reply))
        ReplyCommandFail(static_cast<const _ulmo_net_reply*>(GetReplyCmdBuf()));
    else
        ReplyCommandFail(&reply);
}

void CCmdProcObject::OnSendCommandSuccess(const void*, unsigned int) {}

void CCmdProcObject::OnSendCommandFail(const void*, unsigned int) {}

CCmdProcObject* CCmdProcObject::Clone() const
{
    // Copies just the two constructor arguments; task GUID, node, waiter and kept reply start
    // afresh. A derived class has to override this, or its clones would be plain base objects
    // without its hooks.
    return new CCmdProcObject(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcObject::GetTaskState(unsigned int) const
{
    return 0;
}

tuint32 CCmdProcObject::GetStopCommand() const
{
    return COURIER_DEFINE::NO_COMMAND;
}

tuint32 CCmdProcObject::GetCompleteCommand() const
{
    return COURIER_DEFINE::NO_COMMAND;
}

CCmdProcParam* CCmdProcObject::GetStopCommandParam(_ulmo_pack_cmd_extend_task*) const
{
    return nullptr;
}

CCmdProcParam* CCmdProcObject::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task*) const
{
    return nullptr;
}

bool CCmdProcObject::RequestCommandForward(const _ulmo_pack_cmd&, const void*, unsigned int)
{
    return false;
}

bool CCmdProcObject::ReplyCommandForward(const _ulmo_pack_cmd&, const void*, unsigned int)
{
    return false;
}

void CCmdProcObject::OnRequestCommandProc(const _ulmo_pack_cmd& head,
                                          const _ulmo_pack_cmd_extend* extend, const void* data,
                                          unsigned int length, const CCmdProcParam* param)
{
    // Without an extension the GUID set earlier stays in place.
    if (extend)
        m_TaskGUID = extend->guid;
    // Stored before the hook runs, so that a reply sent from inside OnRequestCommand already finds
    // the sequence it has to reuse.
    m_dwPeerSequence = head.dwSequence;
    OnRequestCommand(data, length, true);
    if (GetTaskState(m_dwCommand) != 6)
        ExecuteCommand(param);
}

void CCmdProcObject::OnReplyCommandProc(const _ulmo_pack_cmd& head, const void* data,
                                        unsigned int length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Null data gives an empty range whatever the length says.
    m_Reply.assign(bytes, bytes + (data ? length : 0));
    // The hooks get the kept copy, not the caller's buffer: OnReplyCommandFail and ReplyFail
    // recognise it by its address and then pass on the whole reply.
    const void* kept = m_Reply.empty() ? nullptr : m_Reply.data();
    const unsigned int keptLength = static_cast<unsigned int>(m_Reply.size());
    if (head.byKind == COURIER_DEFINE::PACKET_REPLY_SUCCESS) {
        OnSendRequestCommand(kept, keptLength);
        OnReplyCommandSuccess(kept, keptLength, true);
        // By now ReplySuccess may have reported the command as finished to the node, so this
        // object and m_Reply must outlive that report.
        OnSendCommandSuccess(kept, keptLength);
    } else {
        OnReplyCommandFail(kept, keptLength, true);
        OnSendCommandFail(kept, keptLength);
    }
}

bool CCmdProcObject::NetDisconnectNeedReply() const
{
    return true;
}

unsigned int CCmdProcObject::GetReplyCmdLen() const
{
    return static_cast<unsigned int>(m_Reply.size());
}

const void* CCmdProcObject::GetReplyCmdBuf() const
{
    // Null stands for no reply, since data() of an empty vector need not be null. The pointer
    // holds until the next OnReplyCommandProc refills m_Reply.
    return m_Reply.empty() ? nullptr : m_Reply.data();
}

tint32 CCmdProcObject::ExecuteCommand(const void* data, unsigned int length,
                                      CCmdProcParameter* waiter)
{
    // Attached before the write, because the reply can arrive before the send call returns.
    if (m_pNetNode)
        m_pNetNode->AttachWaiter(this, waiter);
    _ulmo_pack_cmd head = {0, m_dwCommand, 0, COURIER_DEFINE::PACKET_REQUEST, 0, 0};
    return SendExecuteCommand(head, nullptr, 0, data, length);
}

tint32 CCmdProcObject::ExecuteCommand(const void* data, unsigned int length, tuint32 target,
                                      CCmdProcParameter* waiter)
{
    if (m_pNetNode)
        m_pNetNode->AttachWaiter(this, waiter);
    _ulmo_pack_cmd head = {0, m_dwCommand, 0, COURIER_DEFINE::PACKET_REQUEST, 0, 0};
    _ulmo_pack_cmd_extend extend;
    // Fields not set below go out as zero instead of leftover stack bytes.
    std::memset(&extend, 0, sizeof(extend));
    extend.guid = m_TaskGUID;
    extend.dwSourceID = CCourierManager::Instance().GetAppNodeID();
    extend.dwTargetID = target;
    return SendExecuteCommand(head, &extend, target, data, length);
}

tint32 CCmdProcObject::ExecuteCommand(const void* data, unsigned int length, tuint32 target,
                                      GUID& task, CCmdProcParameter* waiter)
{
    // The node's reader thread compares the task ids of all running commands.
    if (m_pNetNode)
        m_pNetNode->SetTaskGUID(this, task);
    else
        m_TaskGUID = task;
    // The GUID must be in place before this call, which copies m_TaskGUID into the packet's
    // extension.
    return ExecuteCommand(data, length, target, waiter);
}

void CCmdProcObject::ReplyCommandSuccess(const void* data, unsigned int length)
{
    ReplySuccess(data, length, 1);
}

void CCmdProcObject::ReplyCommandFail(const _ulmo_net_reply* reply)
{
    ReplyFail(reply, 1);
}

void CCmdProcObject::ReplySuccess(const void* data, unsigned int length, signed char finish)
{
    if (m_pWaiter) {
        // Flag and bytes are complete before the event is set, so a woken thread reads the full
        // outcome.
        m_pWaiter->m_bSucceeded = 1;
        m_pWaiter->SetReply(data, length);
    }
    // The node learns the outcome before the waiter's event wakes anybody.
    if (m_pNetNode)
        m_pNetNode->OnProcessorReplied(this, true, finish != 0);
    // Set for an interim reply (finish 0) as well, so waking up does not prove that the command
    // has ended. The waiter is used here after the node call and must still exist.
    if (m_pWaiter && m_pWaiter->m_pEvent)
        m_pWaiter->m_pEvent->SetEvent();
}

void CCmdProcObject::ReplyFail(const _ulmo_net_reply* reply, signed char finish)
{
    if (m_pWaiter) {
        m_pWaiter->m_bSucceeded = 0;
        // The address tells how many bytes lie behind the pointer. If it is the kept reply, say 40
        // bytes long, all 40 are stored; any other pointer vouches for one _ulmo_net_reply and no
        // more. A null reply clears what the waiter held.
        if (reply && reply == GetReplyCmdBuf())
            m_pWaiter->SetReply(reply, GetReplyCmdLen());
        else if (reply)
            m_pWaiter->SetReply(reply, sizeof(*reply));
        else
            m_pWaiter->SetReply(nullptr, 0);
    }
    if (m_pNetNode)
        m_pNetNode->OnProcessorReplied(this, false, finish != 0);
    if (m_pWaiter && m_pWaiter->m_pEvent)
        m_pWaiter->m_pEvent->SetEvent();
}

tint32 CCmdProcObject::SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                          unsigned int target, const void* data,
                                          unsigned int length)
{
    return SendExeCommand(head, extend, target, data, length, 0);
}

// The target argument is unnamed because it is not used here: the destination travels in
// extend->dwTargetID, so a caller that passes a target must fill the extension too.
tint32 CCmdProcObject::SendExeCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                      unsigned int, const void* data, unsigned int length,
                                      signed char noReply)
{
    if (!m_pNetNode)
        return 0;
    const bool expectReply =
        noReply == 0 && head.dwSequence != COURIER_DEFINE::NO_REPLY_SEQUENCE;
    return m_pNetNode->WritePacket(this, head, extend, data, length, expectReply) ? 1 : 0;
}
