// Common ground of the SDK's command processors: handing sent bytes to the connection's
// command sink, the two ways of sending (request form and reply form), the playback packet,
// the task roles and the stop and completion parameters the transport asks for.
#pragma once

#include "Courier.h"

class CCmdProcParamPbStream;

class CCmdProcObelBase : public CCmdProcObject
{
public:
    CCmdProcObelBase(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcObelBase() override;

    using CCmdProcObject::ExecuteCommand;

    // Deliver: the bytes of a success reply go to the connection's command sink.
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    // Request form: the base send, then Deliver and OnCommandSent.
    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;

    // Error code of a task that ends without a result from the device.
    static const tuint32 ERR_TASK_LOST = 0x20000013;

protected:
    void DeliverData(const void* data, unsigned int length);
    // Reply form: the reply GUID into the extension, its two ids exchanged, flag 0, written
    // as it is.
    tint32 SendReplyForm(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend, unsigned int target,
                         const void* data, unsigned int length, const GUID& replyGUID);
    // Start, end, flags and count, then the 8-byte items, sent within the parameter's task;
    // 0 (nothing sent) when the data does not hold exactly the counted items.
    tint32 SendPlaybackPacket(const CCmdProcParamPbStream& param);
    // The live parameter's 8-byte stream value, sent within its task; the value becomes the
    // clone's stream handle.
    tint32 SendStreamValue(const CCmdProcParam* param, tuint64& handle);
    // 1/3/0 style roles: own id gives ownRole, either related id relatedRole, else 0.
    tuint32 TaskRole(unsigned int commandID, tuint32 ownRole, tuint32 relatedRole) const;

    static CCmdProcParam* NewLiveStreamStop(const _ulmo_pack_cmd_extend_task* task);
    static CCmdProcParam* NewPlaybackStop(const _ulmo_pack_cmd_extend_task* task);
    static CCmdProcParam* NewTaskComplete(const _ulmo_pack_cmd_extend_task* task);
    static CCmdProcParam* NewPlayStreamParam(const _ulmo_pack_cmd_extend_task* task,
                                             tuint32 taskWord, tuint32 errorCode);
    // The task GUID a parameter names: its own task field where its class has one, else the
    // clone's task GUID.
    GUID TaskOf(const CCmdProcParam* param) const;
};
