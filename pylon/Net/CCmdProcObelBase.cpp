/*
 * Gives the device command processors their shared ways of sending, and builds and reads the
 * parameters of their tasks. SendPlaybackPacket and SendStreamValue turn a typed parameter into
 * bytes and pass them to the inherited ExecuteCommand with the target node, task GUID and waiter.
 * SendExecuteCommand sends through the base class and then shows the same bytes to the connection,
 * while SendReplyForm turns the extension round and shows the connection nothing itself. The New
 * functions allocate stop and completion parameters, and TaskOf finds the task GUID a parameter
 * belongs to.
 */
#include "CCmdProcObelBase.h"

#include "CCmProcParamTaskComplete.h"
#include "CCmdProcParamLiveStream.h"
#include "CCmdProcParamPbStream.h"
#include "CCmdProcParamPlayStreamObelDevice.h"

#include <cstring>
#include <vector>

namespace {
// 8 bytes of start, 8 of end, 2 of flags, 1 of count and 1 reserved make 20.
const size_t kPlaybackHead = 20;
const size_t kItemLength = 8;
} // namespace

CCmdProcObelBase::CCmdProcObelBase(_ulmo_net_protocol_def_ command, signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcObelBase::~CCmdProcObelBase() {}

void CCmdProcObelBase::DeliverData(const void* data, unsigned int length)
{
    // A processor without a connection has no sink, so the bytes go nowhere.
    if (m_pNetNode)
        m_pNetNode->Deliver(this, data, length);
}

void CCmdProcObelBase::OnSendRequestCommand(const void* data, unsigned int length)
{
    DeliverData(data, length);
}

tint32 CCmdProcObelBase::SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                            unsigned int target, const void* data,
                                            unsigned int length)
{
    const signed char result = static_cast<signed char>(
        CCmdProcObject::SendExecuteCommand(head, extend, target, data, length));
    // The bytes are delivered whatever the send returned, and before the connection hears that the
    // command was sent.
    DeliverData(data, length);
    if (m_pNetNode)
        m_pNetNode->OnCommandSent(0);
    return result;
}

tint32 CCmdProcObelBase::SendReplyForm(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                       unsigned int target, const void* data, unsigned int length,
                                       const GUID& replyGUID)
{
    // The exchange addresses the reply back to the asker: source 5 and target 9 become source 9
    // and target 5. It changes the caller's extension, so a second call with the same one would
    // swap the ids back. Without an extension the data still goes out.
    if (extend) {
        extend->guid = replyGUID;
        const tuint32 source = extend->dwSourceID;
        extend->dwSourceID = extend->dwTargetID;
        extend->dwTargetID = source;
        extend->byFlag = 0;
    }
    return SendExeCommand(head, extend, target, data, length, 1);
}

tint32 CCmdProcObelBase::SendPlaybackPacket(const CCmdProcParamPbStream& param)
{
    const size_t items = param.m_byItemCount;
    // A null data pointer counts as length 0 whatever m_dwLength says, so it passes only with an
    // item count of 0.
    const size_t dataLength = param.m_pData ? param.m_dwLength : 0;
    // Three items need exactly 24 bytes and make a 44-byte packet; zero items make the 20-byte
    // head alone. A mismatch would put a count in the head that does not fit what follows.
    if (dataLength != items * kItemLength)
        return 0;
    std::vector<unsigned char> packet(kPlaybackHead + dataLength);
    // The fields are copied one by one to fixed offsets, in the host's byte order, so padding in
    // the parameter class cannot reach the packet.
    std::memcpy(&packet[0], &param.m_ullStartTime, 8);
    std::memcpy(&packet[8], &param.m_ullEndTime, 8);
    std::memcpy(&packet[16], &param.m_wFlags, 2);
    packet[18] = param.m_byItemCount;
    packet[19] = param.m_byReserved;
    // With no items the packet ends at byte 20, and taking the address of packet[20] would index
    // past its end.
    if (dataLength)
        std::memcpy(&packet[kPlaybackHead], param.m_pData, dataLength);
    GUID task = param.m_TaskGUID;
    return ExecuteCommand(packet.data(), static_cast<unsigned int>(packet.size()),
                          param.m_dwTargetNodeID, task, param.m_pWaiter);
}

tint32 CCmdProcObelBase::SendStreamValue(const CCmdProcParam* param, tuint64& handle)
{
    const CCmdProcParamLiveStream* request = dynamic_cast<const CCmdProcParamLiveStream*>(param);
    // A null parameter or one of another class ends here, and handle keeps its old value.
    if (!request)
        return 0;
    // The handle is set before the send, so the caller has it even when the send fails.
    handle = request->m_ullStreamValue;
    tuint64 value = handle;
    GUID task = request->m_TaskGUID;
    return ExecuteCommand(&value, sizeof(value), request->m_dwTargetNodeID, task,
                          request->m_pWaiter);
}

tuint32 CCmdProcObelBase::TaskRole(unsigned int commandID, tuint32 ownRole,
                                   tuint32 relatedRole) const
{
    // The own id is tested first and wins if a related id happens to equal it.
    if (commandID == m_dwCommand)
        return ownRole;
    if (commandID == m_dwRelated[0] || commandID == m_dwRelated[1])
        return relatedRole;
    return 0;
}

// The new parameter is not kept here. Its stream value stays 0, and without a task the target
// stays 0 and the GUID stays GUID_NULL.
CCmdProcParam* CCmdProcObelBase::NewLiveStreamStop(const _ulmo_pack_cmd_extend_task* task)
{
    CCmdProcParamLiveStream* param = new CCmdProcParamLiveStream;
    if (task) {
        param->m_dwTargetNodeID = task->dwTargetID;
        param->m_TaskGUID = task->taskGUID;
    }
    return param;
}

CCmdProcParam* CCmdProcObelBase::NewPlaybackStop(const _ulmo_pack_cmd_extend_task* task)
{
    CCmdProcParamPbStream* param = new CCmdProcParamPbStream;
    if (task) {
        param->m_dwTargetNodeID = task->dwTargetID;
        param->m_TaskGUID = task->taskGUID;
    }
    return param;
}

CCmdProcParam* CCmdProcObelBase::NewTaskComplete(const _ulmo_pack_cmd_extend_task* task)
{
    CCmProcParamTaskComplete* param = new CCmProcParamTaskComplete;
    // Set before the task is looked at, so a completion made without a task carries the error too.
    param->m_dwErrorCode = ERR_TASK_LOST;
    if (task) {
        param->m_dwTaskWord = task->dwTaskWord;
        param->m_TaskGUID = task->taskGUID;
    }
    return param;
}

CCmdProcParam* CCmdProcObelBase::NewPlayStreamParam(const _ulmo_pack_cmd_extend_task* task,
                                                    tuint32 taskWord, tuint32 errorCode)
{
    CCmdProcParamPlayStreamObelDevice* param = new CCmdProcParamPlayStreamObelDevice;
    // The task word and error code come from the caller, not from the task, so they are set even
    // when task is null; both GUIDs then stay GUID_NULL.
    param->m_dwTaskWord = taskWord;
    param->m_dwErrorCode = errorCode;
    if (task) {
        param->m_GuidA = task->taskGUID;
        param->m_GuidB = task->streamGUID;
    }
    return param;
}

GUID CCmdProcObelBase::TaskOf(const CCmdProcParam* param) const
{
    // The classes are tried in turn and the first match decides. A null parameter fails all three
    // casts and so falls back to this object's own GUID.
    if (auto* notice = dynamic_cast<const CCmdProcParamNotice*>(param))
        return notice->m_TaskGUID;
    if (auto* stream = dynamic_cast<const CCmdProcParamPlayStreamObelDevice*>(param))
        return stream->m_GuidA;
    if (auto* end = dynamic_cast<const CCmProcParamTaskComplete*>(param))
        return end->m_TaskGUID;
    return m_TaskGUID;
}
