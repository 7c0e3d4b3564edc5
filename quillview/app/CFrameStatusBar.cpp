/*
 * Shows the status strip and drives the timed pulse of one alarm output. A click reads the
 * configured device and output, SwitchOnDevice hands the call to a one-thread pool, and the queued
 * result records the output and starts the pulse timer, whose timeout hands over the switch-off.
 * The pair m_dwTriggerDevice and m_nTriggerOutput is the pulse's whole state and is touched on the
 * GUI thread alone. Both forms of SwitchOffManualAlarm first take pending results, so that a
 * switch-on that has just succeeded is also undone.
 */
#include "CFrameStatusBar.h"

#include "skin/SkinPictures.h"
#include "widgets/StretchImage.h"
#include "shell/UserInfoLabel.h"
#include "device/CErrorCodeString.h"
#include "playback/DownloadTipsLabel.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluButton.h"
#include "widgets/SkinStyleSheet.h"

#include "CCfgItemIterator.h"
#include "CConfigItemBase.h"
#include "CSysHelper.h"
#include "Lexa.h"
#include "Pylon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Id of the settings item from which slManualTrigger reads the device and the output.
const unsigned int MANUAL_TRIGGER_ITEM = 268;

// The default m_AlarmOutSwitch. It runs on the worker, and the error is fetched right after the
// failed call, before another SDK call can replace it.
bool SwitchThroughSdk(unsigned int device, int output, bool on, unsigned int& error)
{
    const bool done = PYLON_SetDevAlarmOut(device, output, on ? 1 : 0);
    error = done ? 0 : PYLON_GetLastError();
    return done;
}

// The first element of that name in the settings item's document, by its node value.
QString FirstValue(const QDomDocument& doc, const char* name)
{
    const QDomNodeList nodes = doc.elementsByTagName(QString::fromLatin1(name));
    return nodes.isEmpty() ? QString() : nodes.at(0).nodeValue();
}

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent)
    : QWidget(parent), m_bAlarmShow(false), m_dwTriggerDevice(0), m_nTriggerOutput(-1),
      m_AlarmOutSwitch(SwitchThroughSdk)
{
    m_pLeft = new StretchImage(SkinPicture::StatusL, this);
    m_pMiddle = new StretchImage(SkinPicture::StatusM, this);
    m_pRight = new StretchImage(SkinPicture::StatusR, this);
    // A shared instance, borrowed as a child for the bar's lifetime; the destructor has to take it
    // out again before Qt deletes the children.
    m_pDownloadTips = DownloadTipsLabel::GetInstance();
    m_pDownloadTips->setParent(this);
    m_pManualTrigger = new QluButton(this);
    m_pManualTrigger->setObjectName(QStringLiteral("manualTriggerButton"));
    m_pManualTrigger->setToolTip(LANGUAGE_SRC_GetResourceString("IDCS_MANUALLY_TRIGGER_ALARM"));
    m_pManualTrigger->hide();
    m_pUser = new UserInfoLabel(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME"), this);
    m_pCpu = new QLabel(QStringLiteral("CPU"), this);
    m_pMemory = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_STR_RAM"), this);
    m_pClock = new QLabel(this);
    // The cast gives the user label the same pointer type as the others; a braced list in a
    // range-for needs one element type.
    for (QLabel* label : {m_pDownloadTips, static_cast<QLabel*>(m_pUser), m_pCpu, m_pMemory, m_pClock})
        label->setProperty("statusText", true);
    m_pAlarmList = new QluButton(this);
    m_pAlarmList->setObjectName(QStringLiteral("alarmListButton"));
    m_pAlarmList->setFixedSize(31, 25);
    m_pAlarmList->setToolTip(LANGUAGE_SRC_GetResourceString("IDCS_ALARM_OUTPUT_LIST"));

    // One thread makes the pool a queue: a switch-off handed over before a switch-on also reaches
    // the device before it.
    m_DeviceCalls.setMaxThreadCount(1);
    m_TriggerTimer.setInterval(DEFAULT_PULSE_MS);
    // Single shot: one switch-on is followed by one timeout.
    m_TriggerTimer.setSingleShot(true);
    initConnect();
    connect(m_pManualTrigger, &QluButton::clicked, this, &CFrameStatusBar::slManualTrigger);
    connect(&m_ClockTimer, &QTimer::timeout, this, &CFrameStatusBar::slTimeout);
    connect(&m_TriggerTimer, &QTimer::timeout, this, &CFrameStatusBar::slManualTriggerTimeout);
    SetAlarmListLook(false);
    m_ClockTimer.start(1000);
}

// The wait has no time limit. It ends the worker's use of this object while the object is still
// whole; results still queued to the bar are dropped by Qt with it.
CFrameStatusBar::~CFrameStatusBar()
{
    m_ClockTimer.stop();
    m_TriggerTimer.stop();
    m_DeviceCalls.waitForDone();
    // The download label is the playback subsystem's: it outlives the bar.
    m_pDownloadTips->setParent(nullptr);
}

// Disconnects first so that a repeated call leaves one connection. With two, a click would run
// slAlarmShow twice and the second toggle would undo the first.
void CFrameStatusBar::initConnect()
{
    disconnect(m_pAlarmList, &QluButton::clicked, this, &CFrameStatusBar::slAlarmShow);
    connect(m_pAlarmList, &QluButton::clicked, this, &CFrameStatusBar::slAlarmShow);
}

void CFrameStatusBar::SetShowUser(const QString& name, const QString& type)
{
    m_pUser->setText(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME") + QStringLiteral(": ") + name);
    m_pUser->setUserInfo(name, type);
}

void CFrameStatusBar::ShowAlarmOutBtn(bool show, const QString& tip)
{
    m_pManualTrigger->setVisible(show);
    m_pManualTrigger->setToolTip(tip);
}

void CFrameStatusBar::SetAlarmListLook(bool shown)
{
    SkinStyleSheet::setLook(m_pAlarmList, "shown", shown);
}

// Takes over a state decided elsewhere: the button follows, but sgAlarmShow is not emitted, unlike
// in slAlarmShow where the user decides. The argument is inverted, so hide == true stores false.
void CFrameStatusBar::ChangeStatusButtonState(bool hide)
{
    m_bAlarmShow = !hide;
    SetAlarmListLook(m_bAlarmShow);
}

void CFrameStatusBar::slAlarmShow()
{
    m_bAlarmShow = !m_bAlarmShow;
    SetAlarmListLook(m_bAlarmShow);
    emit sgAlarmShow(m_bAlarmShow);
}

void CFrameStatusBar::slTimeout()
{
    // The text is fetched again at each tick because arg() replaces the marker; the label's own
    // text has none left to fill.
    m_pMemory->setText(LANGUAGE_SRC_GetResourceString("IDCS_STR_RAM")
                           .arg(CSysHelper::GetMemoryUsageRate()));
    m_pCpu->setText(QStringLiteral("CPU: %1%").arg(CSysHelper::GetCPUUsageRate()));
    m_pClock->setText(QDateTime::currentDateTime().toString(
        LANGUAGE_SRC_GetResourceString("IDCS_STATUS_CLOCK_FORMAT")));
}

// Starts a pulse on the configured output. A pulse already running is ended early by the worker
// job that switches the new output on.
void CFrameStatusBar::slManualTrigger()
{
    unsigned int device = 0;
    int output = -1;
    // The first item of this id is used; further ones are not looked at.
    CCfgItemIterator items(MANUAL_TRIGGER_ITEM);
    if (CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr) {
        QDomDocument doc;
        if (item->GetItemInfo(doc)) {
            const QString deviceText = FirstValue(doc, "device_id");
            const QString outputText = FirstValue(doc, "alarm_out_index");
            device = deviceText.isEmpty() ? 0 : deviceText.toUInt();
            output = outputText.isEmpty() ? -1 : outputText.toInt();
        }
    }
    // Device 0 and output -1 are the "no output" values that IsPulsing tests as well; output 0 is
    // a valid one.
    if (device == 0 || output < 0)
        return;
    unsigned int previousDevice = 0;
    int previousOutput = -1;
    // The running pulse is moved into the previous pair and its state cleared, so neither the
    // timer nor a shutdown switches it off a second time. With device 5, output 0 pulsing, the
    // worker first gets "5, 0, off", then the new "on".
    if (IsPulsing()) {
        m_TriggerTimer.stop();
        previousDevice = m_dwTriggerDevice;
        previousOutput = m_nTriggerOutput;
        m_dwTriggerDevice = 0;
        m_nTriggerOutput = -1;
    }
    SwitchOnDevice(device, output, previousDevice, previousOutput);
}

void CFrameStatusBar::SwitchOnDevice(unsigned int device, int output, unsigned int previousDevice,
                                     int previousOutput)
{
    QPointer<CFrameStatusBar> self(this);
    // Copied on the GUI thread, so the worker does not read the member while SetAlarmOutSwitch may
    // replace it.
    const AlarmOutSwitch call = m_AlarmOutSwitch;
    m_DeviceCalls.start([self, call, device, output, previousDevice, previousOutput] {
        unsigned int error = 0;
        if (previousDevice != 0)
            call(previousDevice, previousOutput, false, error);
        // Overwrites the error of the switch-off before it; the result reported to the user is
        // that of the switch-on.
        const bool on = call(device, output, true, error);
        // Posts to the bar's thread: members, the timer and message boxes may be used there, not
        // on the worker.
        QMetaObject::invokeMethod(
            self.data(),
            [self, on, error, device, output] {
                if (!self)
                    return;
                // The pulse is recorded and timed from the device's confirmation, not from the
                // click, so a slow answer does not shorten it. After a failure IsPulsing stays
                // false and there is nothing to switch off.
                if (on) {
                    self->m_dwTriggerDevice = device;
                    self->m_nTriggerOutput = output;
                    self->m_TriggerTimer.start();
                } else {
                    AlertMessageBox::message(CErrorCodeString::GetErrorCodeString(error));
                }
            },
            Qt::QueuedConnection);
    });
}

// The result is dropped: the caller has already cleared the pulse state and no user action waits
// for it.
void CFrameStatusBar::SwitchOffDevice(unsigned int device, int output)
{
    const AlarmOutSwitch call = m_AlarmOutSwitch;
    m_DeviceCalls.start([call, device, output] {
        unsigned int error = 0;
        call(device, output, false, error);
    });
}

// Also called directly by both forms of SwitchOffManualAlarm, hence the check for a running pulse
// and the stop of a timer that may not have fired yet.
void CFrameStatusBar::slManualTriggerTimeout()
{
    if (!IsPulsing())
        return;
    m_TriggerTimer.stop();
    SwitchOffDevice(m_dwTriggerDevice, m_nTriggerOutput);
    m_dwTriggerDevice = 0;
    m_nTriggerOutput = -1;
}

void CFrameStatusBar::AfterDeviceCalls(const std::function<void()>& then)
{
    // The worker runs its calls in order, and their results are queued to this thread before
    // this one is: `then` sees every earlier call done and its result taken.
    QPointer<CFrameStatusBar> self(this);
    m_DeviceCalls.start([self, then] {
        QMetaObject::invokeMethod(self.data(), [self, then] {
            if (self)
                then();
        }, Qt::QueuedConnection);
    });
}

void CFrameStatusBar::SwitchOffManualAlarm(const std::function<void()>& then)
{
    // Results already queued to this thread count: a pulse they start must go off too.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // With no call under way and no pulse, `then` runs inside this call, before it returns.
    if (m_DeviceCalls.activeThreadCount() == 0 && !IsPulsing()) {
        then();
        return;
    }
    // Shared by the time limit and the chain below: whichever comes first sets it and runs `then`,
    // and the later one finds it set.
    auto done = std::make_shared<bool>(false);
    auto once = [done, then] {
        if (*done)
            return;
        *done = true;
        then();
    };
    // A device that never answers holds the worker: the window goes on without it.
    QTimer::singleShot(SWITCH_OFF_LIMIT_MS, this, once);
    // Two rounds: the first lets a switch-on under way finish and then hands over the switch-off,
    // the second waits for that switch-off. A single round would report completion with the
    // switch-off still queued.
    AfterDeviceCalls([this, once] {
        slManualTriggerTimeout();
        AfterDeviceCalls(once);
    });
}

// Each of the two waits gets half the limit, 15000 of 30000 ms, so together they stay within it.
void CFrameStatusBar::SwitchOffManualAlarm()
{
    // A switch-on still under way ends first; its result is taken before the output goes off.
    m_DeviceCalls.waitForDone(SWITCH_OFF_LIMIT_MS / 2);
    // Without an event loop this delivers the worker's queued result, which may start a pulse that
    // the next line then ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    slManualTriggerTimeout();
    m_DeviceCalls.waitForDone(SWITCH_OFF_LIMIT_MS / 2);
}

void CFrameStatusBar::WaitForDeviceCalls()
{
    m_DeviceCalls.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// The side pictures keep 374 and 280 pixels and the middle takes the rest; the other items from
// the trigger button on hang on the right edge. At a width of 1280 the middle spans 374 to 1000,
// the user label starts at 580, the clock at 1070 and the alarm button at 1230.
void CFrameStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pLeft->setGeometry(0, 0, 374, h);
    m_pMiddle->setGeometry(374, 0, w - 280 - 374, h);
    m_pRight->setGeometry(w - 280, 0, 280, h);
    m_pDownloadTips->setGeometry(120, 2, 150, h);
    m_pManualTrigger->setGeometry(w - 740, h - 24, 24, 24);
    m_pUser->setGeometry(w - 700, 2, 298, h);
    m_pCpu->setGeometry(w - 400, 2, 100, h);
    m_pMemory->setGeometry(w - 300, 2, 90, h);
    m_pClock->setGeometry(w - 210, 2, 160, h);
    m_pAlarmList->move(w - 50, 5);
}
