// The status bar: its texts before and after the clock's tick, the user card, text that is
// shortened only while painted too narrow, and the manual alarm-output pulse with its device
// calls made off the GUI thread.
#include "device/CErrorCodeString.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/CFrameStatusBar.h"
#include "widgets/ElidedLabel.h"
#include "shell/UserInfoLabel.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluButton.h"

#include "CCfgItemFactory_MC.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "ConfigPackItemID.h"
#include "LocalCfgStruct.h"
#include "Lexa.h"

#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

using namespace CONFIGPACK_STRUCT;

namespace {

// Looks the text up in the loaded language, so the expectations below follow the translation
// instead of fixing one language's wording.
QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The pattern is searched for anywhere in the text, so a caller that means the whole text has to
// anchor it with ^ and $.
bool Matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// The manual-trigger setting (local settings item 268).
void SetManualTrigger(tuint64 device, int output, int enable)
{
    // Zeroed first, so the fields not set here are 0 and the rest of the name buffer is empty.
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof(record));
    record.dwDeviceID = device;
    record.nAlarmOutIndex = output;
    std::strcpy(record.szAlarmName, "Siren");
    record.nEnable = enable;
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_MANUAL_TRIGGER;
    // One record is packed, so the length of one entry (subLen) and the length of the whole block
    // (len) are both sizeof(record).
    head.num = 1;
    head.operatorType = OPERATOR_MODIFY;
    head.subLen = sizeof(record);
    head.len = sizeof(record);
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record));
    CLocalConfigManager::GetInstance()->Update(&pack);
}

// Records the device calls (and the thread they ran on) and answers as told; while held, a
// call waits for Let() (a device slow to answer).
struct FakeDevice
{
    // Guards calls and held, which the test's thread and the thread making the device calls both
    // use.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> calls;
    // Combined by "and" over the calls, so a single call on the GUI thread turns it false for
    // good; it also stays true when no call came.
    bool offGuiThread = true;
    bool succeed = true;
    bool held = false;

    // The returned function keeps a pointer to this object, so the fake has to outlive the bar it
    // is installed in. The GUI thread is passed in because the function itself runs elsewhere and
    // compares its own thread with it.
    CFrameStatusBar::AlarmOutSwitch Switch(QThread* gui)
    {
        return [this, gui](unsigned int device, int output, bool on, unsigned int& error) {
            std::unique_lock<std::mutex> guard(lock);
            // Waiting releases the mutex, so Let() can still lock it to clear held; when nothing
            // is held the call goes straight on.
            changed.wait(guard, [this] { return !held; });
            offGuiThread = offGuiThread && QThread::currentThread() != gui;
            calls.push_back(std::string(on ? "on " : "off ") + std::to_string(device) + "/"
                            + std::to_string(output));
            error = succeed ? 0 : 0x20000017;
            return succeed;
        };
    }
    // Empties the record as it reads it, so an expectation sees just the calls made since the
    // previous Take().
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    void Hold()
    {
        std::lock_guard<std::mutex> guard(lock);
        held = true;
    }
    void Let()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            held = false;
        }
        // Notified after the inner scope has released the mutex, so a woken call can take it at
        // once. The flag has to be cleared before this, or the waiting call would find held still
        // true and sleep on.
        changed.notify_all();
    }
};

} // namespace

TEST(StatusBar, TextsBeforeAndAfterTheFirstTick)
{
    widgetTestApp();
    CFrameStatusBar bar(nullptr);
    EXPECT_EQ(QStringLiteral("CPU"), bar.cpuLabel()->text());
    EXPECT_EQ(Text("IDCS_STR_RAM"), bar.memoryLabel()->text());
    EXPECT_TRUE(bar.clockLabel()->text().isEmpty());
    EXPECT_EQ(Text("IDCS_USER_NAME"), bar.userLabel()->text());
    // Called directly, so the test need not wait for the timer.
    bar.slTimeout();
    EXPECT_TRUE(Matches(bar.cpuLabel()->text(), "^CPU: \\d{1,3}%$")) << bar.cpuLabel()->text().toStdString();
    // The memory load cannot be known beforehand, so the number shown is read back and put into
    // the resource text: from a label ending in " 42%", section gives "42%", the number is 42, and
    // arg(42) must rebuild the whole label.
    EXPECT_EQ(Text("IDCS_STR_RAM").arg(bar.memoryLabel()->text().section(QLatin1Char(' '), 1).remove(QLatin1Char('%')).toInt()),
              bar.memoryLabel()->text());
    EXPECT_TRUE(Matches(bar.clockLabel()->text(), "^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2}$"))
        << bar.clockLabel()->text().toStdString();
}

TEST(StatusBar, TheUserCardHoldsTheUserOfTheLastLogin)
{
    widgetTestApp();
    CFrameStatusBar bar(nullptr);
    bar.SetShowUser(QStringLiteral("admin"), Text("IDCS_SUPER_ADMIN"));
    EXPECT_EQ(Text("IDCS_USER_NAME") + QStringLiteral(": admin"), bar.userLabel()->text());
    UserInfoLabel::UserInfoToolTip* card = bar.userLabel()->card();
    EXPECT_EQ(Text("IDCS_USER_NAME") + QStringLiteral(": admin"), card->nameText());
    EXPECT_EQ(Text("IDCS_USER_TYPE") + QStringLiteral(": ") + Text("IDCS_SUPER_ADMIN"), card->typeText());
    // Not anchored at the start, because a translated caption stands before the colon; the year
    // comes first here, unlike on the clock.
    EXPECT_TRUE(Matches(card->loginTimeText(), ": \\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"));
}

TEST(StatusBar, AShortenedTextGrowsBackWithTheLabel)
{
    widgetTestApp();
    ElidedLabel label;
    const QString name = QStringLiteral("A very long user name that does not fit");
    label.setText(name);
    // The label is never shown in this test, so shownText has to follow the size without a paint.
    label.resize(80, 20);
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << label.shownText().toStdString();
    EXPECT_EQ(name, label.text()) << "the text itself stays whole";
    label.resize(600, 20);
    EXPECT_EQ(name, label.shownText());
}

// A status bar whose pulse goes to the fake device, with the local settings it reads.
class StatusBarPulse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        CLocalConfigManager::GetInstance()->Initial(&m_factory);
        m_bar.reset(new CFrameStatusBar(nullptr));
        m_bar->SetAlarmOutSwitch(device.Switch(QThread::currentThread()));
        // Long enough that a pulse does not run out during a test; a test that wants the timed end
        // sets a shorter length itself.
        m_bar->SetPulseLength(60000);
    }
    void TearDown() override
    {
        // The bar goes first, while the settings it reads still exist. The manager is let go here
        // too, because it was given a pointer to m_factory, which ends with the fixture.
        m_bar.reset();
        CLocalConfigManager::GetInstance()->Quit();
        CLocalConfigManager::ReleaseInstance();
    }

    CCfgItemFactory_MC m_factory;
    FakeDevice device;
    std::unique_ptr<CFrameStatusBar> m_bar;
};

TEST_F(StatusBarPulse, EachClickPulsesTheOutputForItsLength)
{
    CFrameStatusBar& bar = *m_bar;
    QluButton* button = bar.manualTriggerButton();

    SetManualTrigger(0, 2, 1);
    button->click();
    // The device call is made on another thread, so without this wait Take() could look before the
    // call was recorded.
    bar.WaitForDeviceCalls();
    EXPECT_TRUE(device.Take().empty()) << "no device: nothing happens";

    SetManualTrigger(7, 2, 1);
    button->click();
    bar.WaitForDeviceCalls();
    EXPECT_EQ((std::vector<std::string>{"on 7/2"}), device.Take());
    EXPECT_TRUE(bar.IsPulsing());
    button->click();
    bar.WaitForDeviceCalls();
    EXPECT_EQ((std::vector<std::string>{"off 7/2", "on 7/2"}), device.Take())
        << "a click during a pulse switches off and on again";

    bar.SetPulseLength(20);
    button->click();
    bar.WaitForDeviceCalls();
    // Drops the off and on of the restarted pulse, so that the next Take() shows just the
    // switch-off of the timed end.
    device.Take();
    ASSERT_TRUE(waitFor([&] { return !bar.IsPulsing(); }));
    bar.WaitForDeviceCalls();
    EXPECT_EQ((std::vector<std::string>{"off 7/2"}), device.Take()) << "the pulse ends by itself";

    bar.SetPulseLength(60000);
    button->click();
    bar.WaitForDeviceCalls();
    device.Take();
    // No wait follows: without a callback, the switch-off must already be recorded when this
    // returns.
    bar.SwitchOffManualAlarm();
    EXPECT_EQ((std::vector<std::string>{"off 7/2"}), device.Take()) << "closing switches it off";
    EXPECT_FALSE(bar.IsPulsing());

    device.succeed = false;
    // The fake refuses the switch-on with 0x20000017, so no pulse may begin and that code's text
    // must reach the alert.
    button->click();
    bar.WaitForDeviceCalls();
    EXPECT_FALSE(bar.IsPulsing());
    ASSERT_NE(nullptr, AlertMessageBox::instance());
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000017), AlertMessageBox::instance()->text())
        << "the device's own error is what the operator reads";
    EXPECT_TRUE(device.offGuiThread) << "every device call ran off the GUI thread";
}

// Fixed: the closing window waited on the GUI thread for the device to answer the switch-off
// (up to twice 15 s).
TEST_F(StatusBarPulse, ClosingSwitchesTheOutputOffWithoutTheGuiThreadWaiting)
{
    CFrameStatusBar& bar = *m_bar;
    SetManualTrigger(7, 2, 1);

    // Nothing to switch off: the shutdown goes on at once.
    bool done = false;
    bar.SwitchOffManualAlarm([&done] { done = true; });
    // Checked with no event loop in between, so the callback must have run inside the call.
    EXPECT_TRUE(done);

    // A switch-on the device has not answered yet when the window closes.
    device.Hold();
    // Held before the click, so the switch-on is stuck in the fake device when the close comes.
    bar.manualTriggerButton()->click();
    // Still true from the first part; left so, the next two checks of it would say nothing.
    done = false;
    bar.SwitchOffManualAlarm([&done] { done = true; });
    EXPECT_FALSE(done) << "the GUI thread would have waited for the device";
    device.Let();
    ASSERT_TRUE(waitFor([&done] { return done; }));
    // The order matters: an "off" that overtook the pending "on" would leave the output switched
    // on after the close.
    EXPECT_EQ((std::vector<std::string>{"on 7/2", "off 7/2"}), device.Take())
        << "the switch-on's answer is taken, then the output goes off";
    EXPECT_FALSE(bar.IsPulsing());
}
