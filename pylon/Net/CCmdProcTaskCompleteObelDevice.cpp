/*
 * Turns the end of a task into one call on the data controller. ExecuteCommand takes the task id
 * from its parameter, OnRequestCommand takes raw data and uses m_TaskGUID; both work out an error
 * code and meet in EndTask, which picks the controller method by the processor's own command id.
 */
#include "CCmdProcTaskCompleteObelDevice.h"

#include "CAppNetDataCtrl.h"
#include "CCmProcParamTaskComplete.h"
#include "CCmdProcParamPlayStreamObelDevice.h"
#include <cstring>

CCmdProcTaskCompleteObelDevice::CCmdProcTaskCompleteObelDevice(_ulmo_net_protocol_def_ command,
                                                               signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag), m_ReplyGUID(GUID_NULL)
{}

CCmdProcTaskCompleteObelDevice::~CCmdProcTaskCompleteObelDevice() {}

// One class serves three completion ids. A processor with another id drops the end without a
// notice.
void CCmdProcTaskCompleteObelDevice::EndTask(GUID task, tuint32 error)
{
    CAppNetDataCtrl* data = CAppNetDataCtrl::GetInstance();
    switch (m_dwCommand) {
    case 0x10002:
        data->LiveTaskEnd(task, error);
        break;
    case 0x30002:
        data->TalkbackEnd(task, error);
        break;
    case 0x20002:
        data->PlayTaskEnd(task, error);
        break;
    default:
        break;
    }
}

tint32 CCmdProcTaskCompleteObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    // The error: the data's first word, else the code the parameter carries (a completion
    // made by the transport says why the task ended).
    tuint32 error = 0;
    // Data shorter than the code counts as none, and the parameter's class decides. If neither
    // class fits, the error stays 0. The code is copied with memcpy because the buffer's alignment
    // is not known.
    if (param->m_pData && param->m_dwLength >= sizeof(error))
        std::memcpy(&error, param->m_pData, sizeof(error));
    else if (auto* end = dynamic_cast<const CCmProcParamTaskComplete*>(param))
        error = end->m_dwErrorCode;
    else if (auto* stream = dynamic_cast<const CCmdProcParamPlayStreamObelDevice*>(param))
        error = stream->m_dwErrorCode;
    EndTask(TaskOf(param), error);
    return 0;
}

void CCmdProcTaskCompleteObelDevice::OnRequestCommand(const void* data, unsigned long length, bool)
{
    // A request too short to hold a code still ends the task, as ERR_TASK_LOST and not as 0.
    tuint32 error = ERR_TASK_LOST;
    if (data && length >= sizeof(error))
        std::memcpy(&error, data, sizeof(error));
    EndTask(m_TaskGUID, error);
}

tint32 CCmdProcTaskCompleteObelDevice::SendExecuteCommand(_ulmo_pack_cmd& head,
                                                          _ulmo_pack_cmd_extend* extend,
                                                          unsigned int target, const void* data,
                                                          unsigned int length)
{
    return SendReplyForm(head, extend, target, data, length, m_ReplyGUID);
}

CCmdProcObject* CCmdProcTaskCompleteObelDevice::Clone() const
{
    return new CCmdProcTaskCompleteObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcTaskCompleteObelDevice::GetTaskState(unsigned int commandID) const
{
    return commandID == m_dwCommand ? 6 : 0;
}
