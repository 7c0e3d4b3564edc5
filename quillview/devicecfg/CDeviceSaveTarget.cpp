#include "CDeviceSaveTarget.h"

#include "CAppConfigCtrl.h"

#include <QByteArray>
#include <QDateTime>
#include <QThreadPool>

CDeviceSaveTarget::CDeviceSaveTarget(CAppConfigCtrl& controller) : m_Controller(controller)
{
    m_Controller.CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
}

CDeviceSaveTarget::~CDeviceSaveTarget()
{
    // Before the members go: a notice under way ends first, later ones reach nobody.
    DetachFromAll();
}

bool CDeviceSaveTarget::SaveDocument(unsigned int node, const QByteArray& document,
                                     const CSaveAnswer& answer, unsigned int& error)
{
    // An empty text is no document read from the device: nothing is sent.
    if (document.isEmpty())
        return false;
    // The controller takes the text with its terminating zero.
    const unsigned int task =
        m_Controller.SaveConfig(node, document.constData(), document.size() + 1);
    if (task == 0) {
        error = m_Controller.LastError();
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Saves[task] = answer;
    }
    // Filed before the task runs, so its result cannot come first.
    m_Controller.ExecuteTask(task);
    return true;
}

bool CDeviceSaveTarget::SetTime(unsigned int node, const QDateTime& time,
                                const CSaveAnswer& answer, unsigned int&)
{
    CAppConfigCtrl* controller = &m_Controller;
    const QDate d = time.date();
    const QTime t = time.time();
    QThreadPool::globalInstance()->start([controller, node, d, t, answer] {
        const bool set = controller->ModifyDeviceTime(
            node, static_cast<unsigned short>(d.year()), static_cast<unsigned short>(d.month()),
            static_cast<unsigned short>(d.day()), static_cast<unsigned short>(t.hour()),
            static_cast<unsigned short>(t.minute()), static_cast<unsigned short>(t.second()));
        // The SDK's reason is the one left on this thread.
        answer.Give(set, set ? 0 : controller->LastError());
    });
    return true;
}

void CDeviceSaveTarget::Update(MV_INTERACTION_DEF::event_notify_param event,
                               CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if (event.dwEvent != CAppConfigCtrl::EVENT_SAVE_CONFIG_OK &&
        event.dwEvent != CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL)
        return;
    CSaveAnswer answer;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Saves.find(static_cast<unsigned int>(event.ullParam1));
        if (it == m_Saves.end())
            return;
        answer = it->second;
        m_Saves.erase(it);
    }
    answer.Give(event.dwEvent == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK,
                static_cast<unsigned int>(event.ullParam2));
}
