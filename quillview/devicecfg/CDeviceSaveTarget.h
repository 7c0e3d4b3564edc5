// The device as a store of the save path: a page's document goes to the device through the
// configuration controller's save request, and the device's answer (the controller's save
// event for that task) is the save's answer; the device clock is set on a worker of the pool,
// since the SDK's call waits for the device.
//
// Threads: requests on the GUI thread; Update on the SDK thread of the result, inside the
// controller's notice (its locks held), where it only hands the answer over; the clock's
// answer on the worker. The target's own lock is taken after the controller's.
#pragma once

#include "funcpage/CDeviceTarget.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "Observer.h"

#include <map>
#include <mutex>

class CAppConfigCtrl;

class CDeviceSaveTarget : public CDeviceTarget,
                          public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit CDeviceSaveTarget(CAppConfigCtrl& controller);
    ~CDeviceSaveTarget() override;

    bool SaveDocument(unsigned int node, const QByteArray& document, const CSaveAnswer& answer,
                      unsigned int& error) override;
    bool SetTime(unsigned int node, const QDateTime& time, const CSaveAnswer& answer,
                 unsigned int& error) override;

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

private:
    CAppConfigCtrl& m_Controller;
    std::mutex m_Lock;
    // The saves sent, by task, until the device answers them.
    std::map<unsigned int, CSaveAnswer> m_Saves;
};
