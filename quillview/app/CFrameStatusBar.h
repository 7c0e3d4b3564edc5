// The strip along the bottom of the main window: the running downloads, a button that pulses
// the manually triggered alarm output of a device for three seconds, the logged-in user with a
// pop-up card, the processor and memory load, a clock, and a button that shows or hides the
// real-time alarm list.
//
// The device calls of the pulse wait for the device's answer; they run one after another on a
// worker of the bar, never on the GUI thread, and their results come back to the GUI thread.
// An output still on when the program closes is switched off by SwitchOffManualAlarm before
// the device SDK stops; the closing window goes on once that call has ended, without the GUI
// thread waiting for it.
#pragma once

#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QluButton;
class StretchImage;
class UserInfoLabel;

class CFrameStatusBar : public QWidget
{
    Q_OBJECT
public:
    // Switches a device's alarm output on or off; false with the device SDK's error code.
    typedef std::function<bool(unsigned int device, int output, bool on, unsigned int& error)>
        AlarmOutSwitch;

    static const int DEFAULT_PULSE_MS = 3000;
    static const int SWITCH_OFF_LIMIT_MS = 30000;

    explicit CFrameStatusBar(QWidget* parent);
    ~CFrameStatusBar() override;

    void SetShowUser(const QString& name, const QString& type);
    void ShowAlarmOutBtn(bool show, const QString& tip);
    void ChangeStatusButtonState(bool hide);
    void initConnect();
    // Switches off an output the pulse left on (after a switch-on still under way), then runs
    // `then` on the GUI thread; at once when there is nothing to wait for, else once the
    // device calls have ended, or after SWITCH_OFF_LIMIT_MS at the latest. The bar must live
    // until then.
    void SwitchOffManualAlarm(const std::function<void()>& then);
    // The same, waiting on the calling thread (bounded): for a window that goes without its
    // event loop.
    void SwitchOffManualAlarm();

    // For tests: the device call and the length of a pulse.
    void SetAlarmOutSwitch(const AlarmOutSwitch& alarmOutSwitch) { m_AlarmOutSwitch = alarmOutSwitch; }
    void SetPulseLength(int ms) { m_TriggerTimer.setInterval(ms); }
    // Waits until the device calls handed to the worker so far are done.
    void WaitForDeviceCalls();

    bool IsAlarmListShown() const { return m_bAlarmShow; }
    bool IsPulsing() const { return m_dwTriggerDevice != 0 && m_nTriggerOutput >= 0; }
    QluButton* manualTriggerButton() const { return m_pManualTrigger; }
    QluButton* alarmListButton() const { return m_pAlarmList; }
    UserInfoLabel* userLabel() const { return m_pUser; }
    QLabel* cpuLabel() const { return m_pCpu; }
    QLabel* memoryLabel() const { return m_pMemory; }
    QLabel* clockLabel() const { return m_pClock; }

signals:
    void sgAlarmShow(bool onShow);

public slots:
    void slTimeout();

private slots:
    void slAlarmShow();
    void slManualTriggerTimeout();
    void slManualTrigger();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetAlarmListLook(bool shown);
    // Runs the calls on the worker in order; result goes to the GUI thread.
    void SwitchOnDevice(unsigned int device, int output, unsigned int previousDevice,
                        int previousOutput);
    void SwitchOffDevice(unsigned int device, int output);
    // Runs `then` on the GUI thread once the calls handed to the worker so far have ended.
    void AfterDeviceCalls(const std::function<void()>& then);

    StretchImage* m_pLeft;
    StretchImage* m_pMiddle;
    StretchImage* m_pRight;
    QLabel* m_pDownloadTips;
    QluButton* m_pManualTrigger;
    UserInfoLabel* m_pUser;
    QLabel* m_pCpu;
    QLabel* m_pMemory;
    QLabel* m_pClock;
    QluButton* m_pAlarmList;
    QTimer m_ClockTimer;
    QTimer m_TriggerTimer;
    bool m_bAlarmShow;
    unsigned int m_dwTriggerDevice;
    int m_nTriggerOutput;
    AlarmOutSwitch m_AlarmOutSwitch;
    QThreadPool m_DeviceCalls;
};
