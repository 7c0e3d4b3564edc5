// The device as a store of the save path: a page's document goes to the device through the
// configuration controller's save request, and the device's answer (the controller's save
// event for that task) is the save's answer; the device clock is set on a worker of the pool,
// since the SDK's call waits for the device. A save sent while the device was connected that
// the transport ends itself (the connection ended first, or no reply came within its wait) is
// answered as not answered: the device may have stored it. A save waits for its answer as long
// as the transport waits for the device (AnswerWaitMs), so a late answer is still the save's.
//
// Threads: requests on the GUI thread; Update on the SDK thread of the result, inside the
// controller's notice (its locks held), where it only hands the answer over; the clock's
// answer on the worker. The target's own lock is taken after the controller's. A clock worker
// holds nothing of the controller or of the target (it calls the SDK through copies of the
// controller's calls); the program waits for the workers before it releases the SDK.
#pragma once

#include "funcpage/CDeviceTarget.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "Observer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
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
    // The transport's wait for a command, and the time its end takes to reach the save.
    int AnswerWaitMs() const override;

    // The success flag of a save's operation log record (CHelperBase's): stored, not known
    // when no answer said what became of the save (the device may have stored it), else failed.
    static signed char LogFlag(const CSaveOutcome& outcome);

    // Returns once no clock set is under way. The program calls it once the transport has
    // stopped (which ends their waits), before it releases the SDK.
    void WaitForClockSets();

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

private:
    // How a save went to the device: its node, whether the device was connected, when, and how
    // long the transport then waits for the answer.
    struct Sending {
        unsigned int node = 0;
        bool connected = false;
        std::chrono::steady_clock::time_point at;
        unsigned int waitMs = 0;

        static Sending Now(unsigned int node);
    };
    // A save sent, until the device answers it.
    struct Sent {
        CSaveAnswer answer;
        Sending sending;
    };
    // Gives the answer of the SDK's end of a save (any thread). A failure that the transport
    // made rather than the device, of a save sent while the device was connected, is no
    // answer: the device may have stored the save.
    static void GiveEnd(const CSaveAnswer& answer, const Sending& sending, bool stored,
                        unsigned int error);

    // The clock sets under way; shared with their workers.
    struct ClockSets {
        std::mutex lock;
        std::condition_variable ended;
        int running = 0;
    };

    CAppConfigCtrl& m_Controller;
    std::mutex m_Lock;
    // The saves sent, by task.
    std::map<unsigned int, Sent> m_Saves;
    std::shared_ptr<ClockSets> m_pClockSets;
};
