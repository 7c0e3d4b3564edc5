/*
 * Reads a device's configuration as a task and hands the parsed document to a callback. Start
 * launches the task, Take picks its end out of the events and fetches the result, and slot_ended
 * parses it and answers. m_dwTask ties the steps together; 0 means no read is awaited.
 */
#include "CSaveReread.h"

#include "CAppConfigCtrl.h"
#include "CDeviceReply.h"

#include <QByteArray>

CSaveReread::CSaveReread() : m_pCtrl(nullptr), m_dwTask(0)
{
    connect(this, &CSaveReread::sig_ended, this, &CSaveReread::slot_ended, Qt::QueuedConnection);
}

bool CSaveReread::Start(CAppConfigCtrl* ctrl, unsigned int device, const Answer& answer, unsigned int& error)
{
    const QByteArray text = m_Request.toUtf8();
    const unsigned int task = ctrl->GetConfig(device, text.constData(), text.size() + 1);
    if (task == 0) {
        error = ctrl->LastError();
        return false;
    }
    // Stored before ExecuteTask, because Take needs them as soon as the task can report its end.
    m_Answer = answer;
    m_pCtrl = ctrl;
    m_dwTask = task;
    ctrl->ExecuteTask(task);
    return true;
}

bool CSaveReread::Take(const MV_INTERACTION_DEF::event_notify_param& event)
{
    const unsigned int task = m_dwTask;
    if (task == 0 || event.ullParam1 != task)
        return false;
    if (event.dwEvent != CAppConfigCtrl::EVENT_GET_CONFIG_OK && event.dwEvent != CAppConfigCtrl::EVENT_GET_CONFIG_FAIL)
        return false;
    // Fetched before the signal, since slot_ended reads m_Reply.
    if (event.dwEvent == CAppConfigCtrl::EVENT_GET_CONFIG_OK)
        m_pCtrl.load()->GetResultInfo(task, m_Reply);
    emit sig_ended(task, static_cast<long>(event.dwEvent), static_cast<unsigned int>(event.ullParam2));
    return true;
}

void CSaveReread::slot_ended(unsigned int task, long code, unsigned int error)
{
    if (task == 0 || task != m_dwTask)
        return; // dropped meanwhile
    // All state is cleared before the callback runs, so a Start made inside it is not overwritten.
    m_dwTask = 0;
    const std::string reply = m_Reply.m_strDocText;
    m_Reply = CMarkupSTL();
    const Answer answer = m_Answer;
    m_Answer = Answer();
    if (code != CAppConfigCtrl::EVENT_GET_CONFIG_OK) {
        answer(nullptr, error);
        return;
    }
    XML_DEVICE_INFO::CXmlParse fresh;
    if (!CDeviceReply::Load(fresh, reply, "</device_config_info>")) {
        answer(nullptr, 0);
        return;
    }
    // fresh is local, so the pointer is valid only during the call.
    answer(&fresh, 0);
}
