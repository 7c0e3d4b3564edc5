// The talk window driven as an operator does, against simulated recorders: talking both ways
// (the device hears the microphone's tone, this computer plays the device), the status line
// and log records of every ending, a microphone that a broadcast holds, a machine without a
// microphone, the speaker taken by another sound, and two panes' windows.
#include "LiveWindowTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CSimSession.h"
#include "Pylon.h"
#include "TalkbackDlg.h"
#include "WidgetTestSupport.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluPushButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace live_test;

namespace {

typedef std::vector<std::string> Lines;

// Owns the dialogs of a test and drives them as a pane would. In the log lines expected below, the
// first number is the device's node and the last is 1 for success and 0 for failure.
class TalkbackDlgTest : public CTalkWindowFixture
{
protected:
    void TearDown() override
    {
        // The dialogs hold pointers to the fixture's log and services, so they are destroyed
        // before the base class tears down. Left to the member's own destructor, they would
        // outlive that step.
        m_dialogs.clear();
        CTalkWindowFixture::TearDown();
    }
    TalkbackDlg* NewDialog()
    {
        // The vector holds pointers, so a dialog stays where it is when a second one is added, and
        // the returned pointer is good until TearDown.
        m_dialogs.emplace_back(new TalkbackDlg);
        TalkbackDlg* dialog = m_dialogs.back().get();
        dialog->SetLogHooks(&m_log);
        dialog->SetServices(&m_services);
        return dialog;
    }
    // Attaches the device, shows the window as the pane does and waits for the talk.
    bool Talk(TalkbackDlg* dialog, unsigned int device)
    {
        // AttachNode also returns false for the device that is already attached, so Talk cannot be
        // used to repeat a talk.
        if (!dialog->AttachNode(device))
            return false;
        dialog->show();
        const QString talking = Tr("IDCS_TALKBACK_CURRENT_STATE_S", Name(device));
        return WaitForUI([&] { return dialog->statusText() == talking; });
    }
    CAudioDeviceManager* Audio() { return CAudioDeviceManager::GetInstance(); }
    CAppLiveAndTalkbackStreamCtrl* Streams() { return CAppLiveAndTalkbackStreamCtrl::GetInstance(); }

    std::vector<std::unique_ptr<TalkbackDlg>> m_dialogs;
};

TEST_F(TalkbackDlgTest, TheDeviceHearsTheMicrophoneAndThisComputerPlaysTheDevice)
{
    ASSERT_TRUE(StartDevices(1));
    UseTestMicrophone();
    TalkbackDlg* dialog = NewDialog();
    const unsigned int device = Online(0);
    ASSERT_TRUE(dialog->AttachNode(device));
    dialog->show();
    ASSERT_TRUE(WaitForUI([&] {
        return dialog->statusText() == Tr("IDCS_TALKBACK_CURRENT_STATE_S", Name(device));
    }));
    EXPECT_EQ(Lines({"talk start 1000 1"}), m_log.Lines());
    // False means that somebody holds the microphone, true that it is free; the checks after the
    // close read it the same way.
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    // The speaker is tied to the talk by its task id: the audio manager's current stream is the
    // dialog's own task.
    EXPECT_EQ(dialog->GetTaskStreamID(), Audio()->GetCurrAudioStreamID());

    // The device's A-law frames play here, and name the codec the microphone is sent in.
    const unsigned int stream = dialog->GetTaskStreamID();
    // Waiting for played frames before Supply makes sure that the device's audio has arrived, and
    // with it the codec, when the first block is encoded.
    ASSERT_TRUE(WaitForUI([&] { return m_factory.Played(stream) >= 3; }));
    const int kBlocks = 25;
    m_microphone->Supply(kBlocks);
    ASSERT_TRUE(Sim(0).WaitForRequests(devsim::CMD_TALK_DATA, kBlocks, std::chrono::seconds(30)));
    std::vector<unsigned char> alaw;
    // Checks each packet's head, then joins the audio behind the 68 bytes in order of arrival, so
    // that the blocks can be compared as one continuous tone.
    for (const devsim::CSimRequest& r : Sim(0).GetRequests(devsim::CMD_TALK_DATA)) {
        ASSERT_EQ(68u + 320u, r.payload.size());
        EXPECT_EQ(0, std::memcmp(r.payload.data(), "SHFL", 4));
        EXPECT_EQ(8, r.payload[6]) << "talk audio";
        EXPECT_EQ(device, r.target);
        alaw.insert(alaw.end(), r.payload.begin() + 68, r.payload.end());
    }
    ToneMatch match;
    ASSERT_TRUE(CompareAlawWithTone(alaw, match));
    // A-law has one byte per sample: 25 blocks of 320 make 8000 samples. The coding is lossy, so
    // the two checks that follow allow a bounded deviation instead of asking for equal samples.
    EXPECT_EQ(static_cast<size_t>(kBlocks) * 320, match.samples);
    EXPECT_LE(match.worst, 256);
    EXPECT_LT(match.relativeError, 0.03);

    // Kept to show at the end that the closing event, handled after the window has dropped its
    // task id, leaves the status line alone.
    const QString talking = dialog->statusText();
    QTest::mouseClick(dialog->findChild<QluPushButton*>(QStringLiteral("talkClose")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(0u, dialog->GetTaskStreamID());
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    EXPECT_TRUE(Audio()->TestAudioOutDevice());
    EXPECT_EQ(Lines({"talk start 1000 1", "talk stop 1000 1"}), m_log.Lines());
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_TALK_STOP, 1, std::chrono::seconds(60)));
    // The close's own 774 belongs to no talk any more.
    ASSERT_TRUE(WaitEventHandled(CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED, 1));
    EXPECT_EQ(talking, dialog->statusText());
}

// UseTestMicrophone is not called here, which is what leaves the talk without a microphone. The
// talk still counts as started and is logged with 1.
TEST_F(TalkbackDlgTest, WithoutAMicrophoneTheDeviceIsHeardAndTheWindowSaysItCannotHear)
{
    ASSERT_TRUE(StartDevices(1));
    TalkbackDlg* dialog = NewDialog();
    ASSERT_TRUE(dialog->AttachNode(Online(0)));
    dialog->show();
    const QString listening = Tr("IDCS_TALKBACK_NO_MICROPHONE_S", Name(Online(0)));
    ASSERT_TRUE(WaitForUI([&] { return dialog->statusText() == listening; }));
    // Free although the talk is running, since nothing was captured; for the same reason there is
    // neither an out stream nor an encoder.
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    EXPECT_EQ(0u, dialog->GetOutStreamID());
    EXPECT_EQ(0u, dialog->GetEncoderID());
    // Ten played frames show that the stream has been running for a while, so the empty list of
    // talk data below is not just a matter of looking too early.
    ASSERT_TRUE(WaitForUI([&] { return m_factory.played >= 10; }));
    EXPECT_TRUE(Sim(0).GetRequests(devsim::CMD_TALK_DATA).empty());
    dialog->close();
    EXPECT_EQ(Lines({"talk start 1000 1", "talk stop 1000 1"}), m_log.Lines());
    EXPECT_TRUE(Audio()->TestAudioOutDevice());
}

TEST_F(TalkbackDlgTest, EveryFailureIsToldStopsTheTalkAndHidesTheWindow)
{
    ASSERT_TRUE(StartDevices(2, 1));
    const unsigned int kRefusal = 0x20000099;
    Sim(1).SetHandler(devsim::CMD_TALK_START,
                      [kRefusal](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
                          session.ReplyError(packet, kRefusal);
                      });
    const unsigned int kEndReason = 0x2000001A;
    // A talk that never opened logs a single start with 0. One that ran and was then ended logs a
    // start with 1 and a stop with 1.
    struct Case {
        const char* name;
        unsigned int device;
        bool endAfterOpen; // the device ends the talk stream once it runs
        unsigned int error;
        Lines log;
    };
    const Case cases[] = {
        {"device offline", Offline(0), false, 0x20000017, {"talk start 1900 0"}},
        {"device refuses", Online(1), false, kRefusal, {"talk start 1100 0"}},
        {"stream ended by the device", Online(0), true, kEndReason,
         {"talk start 1000 1", "talk stop 1000 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log, the events and the message box are shared by the cases, so each is emptied
        // first; otherwise a box left by the case before could satisfy the checks of this one.
        m_log.Take();
        m_streamEvents.Clear();
        AlertMessageBox::clear();
        TalkbackDlg* dialog = NewDialog();
        ASSERT_TRUE(dialog->AttachNode(c.device));
        dialog->show();
        const QString error = m_services.GetErrorCodeString(c.error);
        if (c.endAfterOpen) {
            // The start record shows that the talk is open. Ending the stream earlier would test a
            // failed open instead of a running talk that breaks off.
            ASSERT_TRUE(WaitForUI([&] { return m_log.Records().size() == 1; }));
            const std::vector<devsim::CSimRequest> opens = Sim(0).GetRequests(devsim::CMD_TALK_START);
            // Exactly one open is expected at this simulator: the offline case reached none, and
            // the refused one went to Sim(1). Its task number is what EndTask needs.
            ASSERT_EQ(1u, opens.size());
            ASSERT_TRUE(Sim(0).EndTask(opens[0].task, devsim::CMD_TALK_END, kEndReason));
        }
        ASSERT_TRUE(WaitForUI([&] { return !dialog->isVisible(); }));
        // The window is hidden but not destroyed, so its last status line can still be read.
        EXPECT_EQ(Tr("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S", Name(c.device), error),
                  dialog->statusText());
        ASSERT_NE(nullptr, AlertMessageBox::instance());
        EXPECT_TRUE(AlertMessageBox::instance()->text().contains(Tr("IDCS_TALKBACK_FAIL_S", error)));
        EXPECT_EQ(c.log, m_log.Lines());
        EXPECT_EQ(0u, dialog->GetTaskStreamID());
        EXPECT_TRUE(Audio()->TestAudioInDevice());
        EXPECT_TRUE(Audio()->TestAudioOutDevice());
    }

    // A device that left the node tree before the talk: no task, the unknown-device line.
    m_log.Take();
    TalkbackDlg* dialog = NewDialog();
    // Refused inside AttachNode itself, so there is no window to show and nothing to wait for: the
    // status line and the log record are there on return.
    EXPECT_FALSE(dialog->AttachNode(4242));
    EXPECT_EQ(Tr("IDCS_TALKBACK_UNKNOW_DEVICE_STOP_S", m_services.GetErrorCodeString(0x2000000B)),
              dialog->statusText());
    EXPECT_EQ(Lines({"talk start 4242 0"}), m_log.Lines());
    EXPECT_EQ(0u, dialog->GetTaskStreamID());
}

TEST_F(TalkbackDlgTest, AMicrophoneHeldByABroadcastRefusesTheTalk)
{
    ASSERT_TRUE(StartDevices(1));
    UseTestMicrophone();
    // What a broadcast holds: the capture, not the speaker.
    ASSERT_TRUE(Audio()->CaptureAudioIN());
    const unsigned int broadcastOut = Audio()->CreateOutStreamID();
    TalkbackDlg* dialog = NewDialog();
    ASSERT_TRUE(dialog->AttachNode(Online(0)));
    dialog->show();
    ASSERT_TRUE(WaitForUI([&] { return !dialog->isVisible(); }));
    // The reason given is the text for occupied audio, not one looked up from an error code, as
    // the device itself refused nothing.
    EXPECT_EQ(Tr("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S", Name(Online(0)), Tr("IDCS_AUDIO_OCCUPY")),
              dialog->statusText());
    EXPECT_EQ(Lines({"talk start 1000 0"}), m_log.Lines());
    // The broadcast keeps its microphone; nobody holds the speaker.
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    EXPECT_TRUE(Audio()->TestAudioOutDevice());
    // Released only after the checks, so that the microphone found in use above is still the
    // broadcast's.
    Audio()->DestoryOutStreamID(broadcastOut);
    // The stream towards the device had been requested before the talk was given up, so it has to
    // be stopped there too, even though the log has no stop record.
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_TALK_STOP, 1, std::chrono::seconds(60)));
    EXPECT_TRUE(Sim(0).GetRequests(devsim::CMD_TALK_DATA).empty());
}

TEST_F(TalkbackDlgTest, AnotherSoundTakingTheSpeakerEndsTheTalk)
{
    ASSERT_TRUE(StartDevices(1));
    UseTestMicrophone();
    TalkbackDlg* dialog = NewDialog();
    ASSERT_TRUE(Talk(dialog, Online(0)));
    // A live cell's sound is opened.
    Audio()->OpenSound(0x7777);
    // No wait here: the talk is expected to have ended by the time OpenSound returns.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(0u, dialog->GetTaskStreamID());
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    // Ending the talk must not take the speaker away from the sound that replaced it.
    EXPECT_EQ(0x7777u, Audio()->GetCurrAudioStreamID());
    EXPECT_EQ(Lines({"talk start 1000 1", "talk stop 1000 1"}), m_log.Lines());
}

TEST_F(TalkbackDlgTest, AttachingAnotherDeviceEndsTheFirstTalkAndTheSameDeviceChangesNothing)
{
    ASSERT_TRUE(StartDevices(2));
    UseTestMicrophone();
    TalkbackDlg* dialog = NewDialog();
    ASSERT_TRUE(Talk(dialog, Online(0)));
    const unsigned int first = dialog->GetTaskStreamID();
    // False here means that nothing was done, not that something failed: the task id stays the
    // same and the log at the end shows no second start for this device.
    EXPECT_FALSE(dialog->AttachNode(Online(0)));
    EXPECT_EQ(first, dialog->GetTaskStreamID());

    ASSERT_TRUE(Talk(dialog, Online(1)));
    EXPECT_NE(first, dialog->GetTaskStreamID());
    unsigned int node = 0;
    EXPECT_FALSE(Streams()->GetTaskNodeID(first, node)) << "the first talk's task is closed";
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_TALK_STOP, 1, std::chrono::seconds(60)));
    // The first talk's stop comes before the second one's start, so the two never overlap in the
    // log.
    EXPECT_EQ(Lines({"talk start 1000 1", "talk stop 1000 1", "talk start 1100 1"}), m_log.Lines());
}

TEST_F(TalkbackDlgTest, TheSecondPanesTalkTakesTheSpeakerAndMicrophoneFromTheFirst)
{
    ASSERT_TRUE(StartDevices(2));
    UseTestMicrophone();
    TalkbackDlg* first = NewDialog();
    TalkbackDlg* second = NewDialog();
    ASSERT_TRUE(Talk(first, Online(0)));
    ASSERT_TRUE(Talk(second, Online(1)));
    // Already hidden when the second talk is up. The first window has given up its task, and the
    // out stream id of the second shows that it has the microphone.
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(0u, first->GetTaskStreamID());
    EXPECT_NE(0u, second->GetOutStreamID());
    EXPECT_EQ(Lines({"talk start 1000 1", "talk stop 1000 1", "talk start 1100 1"}), m_log.Lines());
    // The microphone now goes to the second device only, once its audio named the codec.
    const unsigned int stream = second->GetTaskStreamID();
    ASSERT_TRUE(WaitForUI([&] { return m_factory.Played(stream) >= 3; }));
    // Forgets whatever the first device received during its own talk, so the final check covers
    // only the five blocks supplied next.
    Sim(0).ClearRequests();
    m_microphone->Supply(5);
    // The second device is waited for first. Once it has all five blocks, an empty list at the
    // first one shows that they were not sent to both.
    ASSERT_TRUE(Sim(1).WaitForRequests(devsim::CMD_TALK_DATA, 5, std::chrono::seconds(30)));
    EXPECT_TRUE(Sim(0).GetRequests(devsim::CMD_TALK_DATA).empty());
}

TEST_F(TalkbackDlgTest, EscapeWhileRequestingClosesTheTaskWithoutALogRecord)
{
    ASSERT_TRUE(StartDevices(1));
    // A device that answers the open only when the test has seen the request pending.
    CHeldReply held;
    Sim(0).SetHandler(devsim::CMD_TALK_START, held.Handler());
    TalkbackDlg* dialog = NewDialog();
    ASSERT_TRUE(dialog->AttachNode(Online(0)));
    dialog->show();
    // Remembered because the dialog resets its own id to 0 on closing, and the task must be looked
    // up afterwards.
    const unsigned int task = dialog->GetTaskStreamID();
    ASSERT_TRUE(Sim(0).WaitForRequests(devsim::CMD_TALK_START, 1, std::chrono::seconds(60)));
    // The request must have reached the device and its event must have been handled by the window;
    // only then is the requesting text certain to be on the status line.
    ASSERT_TRUE(WaitEventHandled(CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT, 1));
    EXPECT_EQ(Tr("IDCS_REQUESTING_TALKBACK_DEVICE_S", Name(Online(0))), dialog->statusText());
    typeKey(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(0u, dialog->GetTaskStreamID());
    unsigned int node = 0;
    EXPECT_FALSE(Streams()->GetTaskNodeID(task, node));
    // Neither a start nor a stop is logged, as the request was given up before it had succeeded or
    // failed.
    EXPECT_TRUE(m_log.Lines().empty());
    // The device's answer is let go only now, when the task it belongs to is already closed.
    held.Release();
}

} // namespace
