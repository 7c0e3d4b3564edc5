// Base of the command processors. A processor is registered once per device type as a
// prototype (COURIER_RegistCmdProcObject keeps a Clone); the transport clones the prototype for
// every command it sends or receives with that command id, attaches the clone to the node's
// connection and deletes it when the command or notice is done. README.md gives the order in
// which the transport calls the hooks.
//
// The virtual slot order is shared with the device SDK: never reorder, insert or remove one.
#pragma once

#include "courier_global.h"

#include "CourierDefine.h"

#include <vector>

class CCmdProcParam;
class CCmdProcParameter;
class CNetNode;

class COURIER_API CCmdProcObject
{
public:
    CCmdProcObject(_ulmo_net_protocol_def_ command, signed char baseFlag);
    virtual ~CCmdProcObject();
    CCmdProcObject(const CCmdProcObject&) = delete;
    CCmdProcObject& operator=(const CCmdProcObject&) = delete;

    // 3. Sends a command built from the parameter. Default: the parameter's data as it is.
    virtual tint32 ExecuteCommand(const CCmdProcParam* param);
    // 4. A request or notice of this command id arrived from the device. Default: nothing.
    virtual void OnRequestCommand(const void* data, unsigned long length, bool fromPeer);
    // 5. A success reply arrived; called before OnReplyCommandSuccess. Default: nothing.
    virtual void OnSendRequestCommand(const void* data, unsigned int length);
    // 6, 7. The reply. Defaults: ReplyCommandSuccess(data, length) and
    // ReplyCommandFail(the reply's leading word).
    virtual void OnReplyCommandSuccess(const void* data, unsigned int length, bool fromPeer);
    virtual void OnReplyCommandFail(const void* data, unsigned int length, bool fromPeer);
    // 8, 9. After the reply hooks. Defaults: nothing.
    virtual void OnSendCommandSuccess(const void* data, unsigned int length);
    virtual void OnSendCommandFail(const void* data, unsigned int length);
    // 10. A new processor of the same class with the same command id and base flag.
    virtual CCmdProcObject* Clone() const;
    // 11. Role of a command id in this processor's task: 1 start, 2 stop, 3 and 4 related ids
    // of a start or stop task, 5 data or index, 6 completion, 0 none. Default 0.
    virtual tuint32 GetTaskState(unsigned int commandID) const;
    // 12, 13. The command that stops / completes this processor's task; NO_COMMAND by default.
    virtual tuint32 GetStopCommand() const;
    virtual tuint32 GetCompleteCommand() const;
    // 14, 15. New parameter objects (the caller deletes them) for those commands; null by
    // default.
    virtual CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const;
    virtual CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const;
    // 16, 17. Forwarding of packets to other clients: this client forwards nothing (false).
    virtual bool RequestCommandForward(const _ulmo_pack_cmd& head, const void* data,
                                       unsigned int length);
    virtual bool ReplyCommandForward(const _ulmo_pack_cmd& head, const void* data,
                                     unsigned int length);
    // 18. Entry of a request from the device: takes the extension's GUID as task GUID, calls
    // OnRequestCommand, then, unless this id completes a task (task state 6), ExecuteCommand
    // with the transport's notice parameter.
    virtual void OnRequestCommandProc(const _ulmo_pack_cmd& head,
                                      const _ulmo_pack_cmd_extend* extend, const void* data,
                                      unsigned int length, const CCmdProcParam* param);
    // 19. Entry of a reply: keeps its bytes (GetReplyCmdBuf), then on success
    // OnSendRequestCommand, OnReplyCommandSuccess, OnSendCommandSuccess; on failure
    // OnReplyCommandFail, OnSendCommandFail.
    virtual void OnReplyCommandProc(const _ulmo_pack_cmd& head, const void* data,
                                    unsigned int length);
    // 20. True: a command cut off by a dropped connection fails with a reply holding
    // 0x20000017; false: it fails without reply.
    virtual bool NetDisconnectNeedReply() const;
    // 21, 22. The bytes of the last reply this processor received.
    virtual unsigned int GetReplyCmdLen() const;
    virtual const void* GetReplyCmdBuf() const;
    // 23-25. Send data to the node itself, to a target node id, or to a target within a task.
    // The waiter receives the outcome. Return 1 when the packet was written, 0 otherwise.
    virtual tint32 ExecuteCommand(const void* data, unsigned int length, CCmdProcParameter* waiter);
    virtual tint32 ExecuteCommand(const void* data, unsigned int length, tuint32 target,
                                  CCmdProcParameter* waiter);
    virtual tint32 ExecuteCommand(const void* data, unsigned int length, tuint32 target,
                                  GUID& task, CCmdProcParameter* waiter);
    // 26, 27. Defaults: ReplySuccess(data, length, 1) and ReplyFail(reply, 1).
    virtual void ReplyCommandSuccess(const void* data, unsigned int length);
    virtual void ReplyCommandFail(const _ulmo_net_reply* reply);
    // 28, 29. Store the outcome in the waiter (ok flag, reply bytes, event) and, with
    // finish non-zero, end the command; with 0 the command waits for further replies.
    virtual void ReplySuccess(const void* data, unsigned int length, signed char finish);
    virtual void ReplyFail(const _ulmo_net_reply* reply, signed char finish);
    // 30. Default: SendExeCommand(..., 0).
    virtual tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                      unsigned int target, const void* data, unsigned int length);
    // 31. Writes the packet. noReply 0 with a sequence other than NO_REPLY_SEQUENCE: a new
    // sequence number is taken and the command waits for its reply; otherwise the packet goes
    // as it is (a reply keeps the sequence it answers).
    virtual tint32 SendExeCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                                  unsigned int target, const void* data, unsigned int length,
                                  signed char noReply);

    _ulmo_net_protocol_def_ GetCommandID() const { return m_dwCommand; }
    signed char GetBaseFlag() const { return m_bBaseFlag; }
    const GUID& GetTaskGUID() const { return m_TaskGUID; }
    void SetTaskGUID(const GUID& task) { m_TaskGUID = task; }
    CNetNode* GetNetNode() const { return m_pNetNode; }
    CCmdProcParameter* GetWaiter() const { return m_pWaiter; }
    tuint32 GetRelatedCommand(int index) const { return m_dwRelated[index & 1]; }

protected:
    _ulmo_net_protocol_def_ m_dwCommand;
    signed char m_bBaseFlag;
    // Two further ids of the task the clone serves: the transport sets them to the task's
    // stop and complete commands.
    tuint32 m_dwRelated[2];
    GUID m_TaskGUID;
    CNetNode* m_pNetNode;

private:
    friend class CNetNode;

    // Set by the transport when it attaches the clone to a connection.
    CCmdProcParameter* m_pWaiter;
    // Sequence of the request this clone answers (a reply reuses it).
    tuint32 m_dwPeerSequence;
    std::vector<unsigned char> m_Reply;
};
