// The alarm outputs: who receives record, preview and e-mail notices, what their close notices
// carry, and the shared alarm sound's count.
#include "AlarmTestSupport.h"

#include "Alarm/CAlarmManager.h"
#include "Alarm/CAlarmOutToAudio.h"
#include "Alarm/CAppNetTriggerCtrl.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

namespace alarm_test {
namespace {

using namespace ZORM_DEFINE;

_net_alarm_state_info Info(unsigned int node, unsigned char type)
{
    _net_alarm_state_info info;
    info.dwValue = 33;
    info.dwNodeID = node;
    info.byAlarmType = type;
    info.byState = 1;
    return info;
}

class OutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        m_World.reset(new CAlarmWorld);
        m_Factory.reset(new CAlarmServerFactory);
        DrainNotices(m_Log);
    }
    void TearDown() override
    {
        m_Factory.reset();
        m_World.reset();
    }

    std::unique_ptr<CAlarmWorld> m_World;
    std::unique_ptr<CAlarmServerFactory> m_Factory;
    CNoticeLog m_Log;
};

TEST_F(OutputTest, NoticesGoOnlyToALoggedInUserWhoMayActOnTheChannel)
{
    struct Case
    {
        const char* name;
        unsigned int user;
        unsigned int channel;
        bool sent;
    };
    const Case cases[] = {
        {"nobody logged in", 0, kChannel1, false},
        {"a user the store does not hold", 77, kChannel1, false},
        {"a locked user", kLocked, kChannel1, false},
        {"a user without the channel", kNoRights, kChannel1, false},
        {"an operator without this channel", kOperator, kChannel3, false},
        {"an operator with the channel", kOperator, kChannel1, true},
        {"the super administrator", kSuper, kChannel3, true},
    };
    for (unsigned char kind : {ALARM_TRIGGER_RECORD, ALARM_TRIGGER_PREVIEW, ALARM_TRIGGER_EMAIL}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + ": " + c.name);
            LogIn(c.user);
            CAlarmOut* out = m_Factory->CreateAlarmOut(kind, c.channel, 0);
            ASSERT_NE(out, nullptr);
            EXPECT_TRUE(out->OpenAlarmOut(Info(kSensor1, ULMO_ALARM_SENSOR)));
            out->CloseAlarmOut();
            const std::string k = std::to_string(kind) + " " + std::to_string(c.channel);
            const std::vector<std::string> expected =
                c.sent ? std::vector<std::string>{k + " 1 1", k + " 0 0"}
                       : std::vector<std::string>();
            EXPECT_EQ(DrainNotices(m_Log), expected);
            m_Factory->DestroyAlarmOut(out);
            EXPECT_EQ(out, nullptr);
        }
    }
}

TEST_F(OutputTest, CloseNoticeOfARecordGoesToAnyoneOfPreviewAndEmailOnlyToTheOpener)
{
    struct Case
    {
        unsigned char kind;
        bool closeAfterUserChange;
    };
    for (const Case& c : {Case{ALARM_TRIGGER_RECORD, true}, Case{ALARM_TRIGGER_PREVIEW, false},
                          Case{ALARM_TRIGGER_EMAIL, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const std::string k = std::to_string(c.kind) + " 101";
        CAlarmOut* out = m_Factory->CreateAlarmOut(c.kind, kChannel1, 0);
        LogIn(kOperator);
        out->OpenAlarmOut(Info(kChannel1, ULMO_ALARM_MOTION));
        // Another user logs in while the output is open.
        LogIn(kSuper);
        out->CloseAlarmOut();
        std::vector<std::string> expected{k + " 1 1"};
        if (c.closeAfterUserChange)
            expected.push_back(k + " 0 0");
        EXPECT_EQ(DrainNotices(m_Log), expected);

        // The same user at close time gets the close notice; a second close sends nothing.
        out->OpenAlarmOut(Info(kChannel1, ULMO_ALARM_MOTION));
        out->CloseAlarmOut();
        out->CloseAlarmOut();
        EXPECT_EQ(DrainNotices(m_Log), (std::vector<std::string>{k + " 1 1", k + " 0 0"}));

        // An open that sent nothing closes without a notice; a close without an open neither.
        LogIn(kNoRights);
        out->OpenAlarmOut(Info(kChannel1, ULMO_ALARM_MOTION));
        out->CloseAlarmOut();
        out->CloseAlarmOut();
        EXPECT_TRUE(DrainNotices(m_Log).empty());

        // An output that goes while open closes first.
        LogIn(kOperator);
        out->OpenAlarmOut(Info(kChannel1, ULMO_ALARM_MOTION));
        m_Factory->DestroyAlarmOut(out);
        EXPECT_EQ(DrainNotices(m_Log), (std::vector<std::string>{k + " 1 1", k + " 0 0"}));
    }
}

// The sound follows its count on the GUI thread; without a sound device it stays silent and
// counts all the same.
TEST_F(OutputTest, SharedSoundPlaysWhileAnyAlarmHoldsIt)
{
    CAlarmOut* first = m_Factory->CreateAlarmOut(ALARM_TRIGGER_AUDIO, 0, 0);
    CAlarmOut* second = m_Factory->CreateAlarmOut(ALARM_TRIGGER_AUDIO, 0, 0);
    ASSERT_EQ(first, second);
    CAlarmOutToAudio* sound = CAlarmOutToAudio::GetInstance();
    ASSERT_EQ(static_cast<CAlarmOut*>(sound), first);
    // The file the build makes, played when the machine has a sound device.
    sound->SetFilePath(QStringLiteral(QV_APP_DIR "/alarm_audio.wav"));

    struct Step
    {
        const char* name;
        bool open;
        int count;
        bool sounding;
    };
    const Step steps[] = {
        {"a close without an open changes nothing", false, 0, false},
        {"the first alarm starts the sound", true, 1, true},
        {"the second only counts", true, 2, true},
        {"one close leaves it on", false, 1, true},
        {"the last close stops it", false, 0, false},
        {"a further close keeps it at 0", false, 0, false},
        {"it starts again", true, 1, true},
        {"and stops", false, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.open)
            sound->OpenAlarmOut(Info(kSensor1, ULMO_ALARM_SENSOR));
        else
            sound->CloseAlarmOut();
        EXPECT_EQ(sound->GetUseCount(), s.count);
        QCoreApplication::processEvents();
        EXPECT_EQ(sound->IsSounding(), s.sounding);
    }
    // The output has played its data: it starts over only while the count is above 0.
    sound->finishedPlaying(QAudio::IdleState);
    EXPECT_FALSE(sound->IsSounding());

    // The shared output is never deleted by the factory; no notice comes from it.
    m_Factory->DestroyAlarmOut(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(CAlarmOutToAudio::HasInstance());
    EXPECT_TRUE(DrainNotices(m_Log).empty());
}

TEST_F(OutputTest, MissingSoundFileStaysSilentAndCounts)
{
    CAlarmOutToAudio* sound = CAlarmOutToAudio::GetInstance();
    sound->SetFilePath(QStringLiteral("/nonexistent/alarm_audio.wav"));
    sound->OpenAlarmOut(Info(kSensor1, ULMO_ALARM_SENSOR));
    QCoreApplication::processEvents();
    EXPECT_EQ(sound->GetUseCount(), 1);
    EXPECT_TRUE(sound->IsSounding());
    sound->finishedPlaying(QAudio::IdleState);
    sound->CloseAlarmOut();
    QCoreApplication::processEvents();
    EXPECT_EQ(sound->GetUseCount(), 0);
    EXPECT_FALSE(sound->IsSounding());
}

// Two sensors with the sound: the engine's alarms share it until the last one closes.
TEST_F(OutputTest, SoundRulesOfTwoSensorsShareTheSoundThroughTheEngine)
{
    CAlarmManager engine;
    engine.Initial(m_Factory.get());
    for (unsigned int sensor : {kSensor1, kSensor2}) {
        CTriggerNode rule(Rule(sensor, sensor, ULMO_ALARM_SENSOR, ALARM_TRIGGER_AUDIO, 0));
        engine.AddAlarmTrigger(&rule);
    }
    m_World->SetNeverScheduleToday(true);
    CAlarmOutToAudio* sound = CAlarmOutToAudio::GetInstance();
    auto state = [&](unsigned int sensor, bool on) {
        engine.UpdateState(1, 0, Index(sensor, ULMO_ALARM_SENSOR), on ? 1 : 0);
    };
    state(kSensor1, true);
    engine.TimeElapseProc(500);
    EXPECT_EQ(sound->GetUseCount(), 1);
    state(kSensor2, true);
    engine.TimeElapseProc(500);
    EXPECT_EQ(sound->GetUseCount(), 2);
    state(kSensor1, false);
    engine.TimeElapseProc(500);
    engine.TimeElapseProc(500);
    EXPECT_EQ(sound->GetUseCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sound->IsSounding());
    state(kSensor2, false);
    engine.TimeElapseProc(500);
    engine.TimeElapseProc(500);
    EXPECT_EQ(sound->GetUseCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sound->IsSounding());
    engine.RemoveAll();
    engine.Quit();
}

} // namespace
} // namespace alarm_test
