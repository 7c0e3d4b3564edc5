// The broadcast window driven as an operator does, against simulated recorders: devices chosen
// and listed, a broadcast to three devices of which one is offline (the two others hear the
// microphone's tone in their own codec), the row menu, refusals when the microphone or the
// speaker is busy or missing, and closing or destroying the window ending every stream it
// requested.
#include "LiveWindowTestSupport.h"

#include "BroadcastDlg.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CSimSession.h"
#include "LiveListWidget.h"
#include "WidgetTestSupport.h"
#include "widgets/CustomButton.h"
#include "widgets/QluButton.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace live_test;

namespace {

// Drives the broadcast window with simulated clicks and keys, then checks its row states, its log
// lines, the shared audio device and what the simulators received. A test starts devices, makes a
// window with NewDialog, fills its list with AddDevices and then presses buttons or uses a row's
// menu. Modal boxes and popups run inside the call that opens them, so their answer is armed
// first. What depends on a device's reply is waited for; what is read straight after a click has
// to be set by that click itself.
typedef std::vector<std::string> Lines;
typedef CAppLiveAndTalkbackStreamCtrl Streams;

class BroadcastDlgTest : public CTalkWindowFixture
{
protected:
    // The dialog goes before the base fixture is taken down: it was given the addresses of m_log
    // and m_services and may still have streams to end.
    void TearDown() override
    {
        m_dialog.reset();
        CTalkWindowFixture::TearDown();
    }
    // A second call destroys the previous dialog, but only after the new one is constructed.
    // Pointers returned by earlier calls are dangling from then on.
    BroadcastDlg* NewDialog()
    {
        m_dialog.reset(new BroadcastDlg);
        m_dialog->SetLogHooks(&m_log);
        m_dialog->SetServices(&m_services);
        m_dialog->show();
        return m_dialog.get();
    }
    // T must be the widget's class or a base of it. findChild gives null for a wrong name or type,
    // and the callers use the result unchecked.
    template <class T>
    T* Child(const char* name)
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }
    // Adds devices through the chooser: every offered one, or those listed.
    void AddDevices(const std::vector<unsigned int>& only = {})
    {
        // Armed before the click below, because the chooser runs inside that click. The devices
        // are therefore listed by the time AddDevices returns.
        whenModalShown([only](QWidget* modal) {
            auto* tree = modal->findChild<QTreeWidget*>(QStringLiteral("broadcastDeviceChoice"));
            QTreeWidgetItem* all = tree->topLevelItem(0);
            // Space on the current row flips its check box, as a click on it does.
            if (only.empty()) {
                tree->setCurrentItem(all);
                QTest::keyClick(tree->viewport(), Qt::Key_Space);
            }
            // With an empty list nothing matches here, so the top item's check box alone selects
            // the devices. An id that the chooser does not offer is passed over silently.
            for (int i = 0; i < all->childCount(); ++i) {
                const unsigned int id = all->child(i)->data(0, Qt::UserRole).toUInt();
                if (std::find(only.begin(), only.end(), id) != only.end()) {
                    tree->setCurrentItem(all->child(i));
                    QTest::keyClick(tree->viewport(), Qt::Key_Space);
                }
            }
            QTest::mouseClick(modal->findChild<QluPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(Child<CustomButton>("broadcastAdd"), Qt::LeftButton);
    }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    // A device without a row gives an empty text, so a wait for its state runs out instead of
    // reading through a null row.
    QString State(unsigned int device)
    {
        QTreeWidgetItem* row = m_dialog->deviceRow(device);
        return row ? row->text(BroadcastDlg::COL_STATE) : QString();
    }
    bool WaitState(unsigned int device, const char* id)
    {
        return WaitForUI([&] { return State(device) == Tr(id); });
    }
    // Right-clicks the device's row and answers the menu: its one entry's text, clicked.
    QString RowMenu(unsigned int device)
    {
        QTreeWidgetItem* row = m_dialog->deviceRow(device);
        LiveListWidget* list = m_dialog->deviceList();
        const QPoint at = list->visualItemRect(row).center();
        QString entry;
        WhenPopupShown([&entry](QWidget* popup) {
            auto* menu = static_cast<QMenu*>(popup);
            // The text is read before the click, since the click triggers the entry and closes the
            // menu.
            entry = menu->actions().value(0)->text();
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(menu->actions().value(0)).center());
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return entry;
    }
    // Runs the action, answers the error box it opens and returns the box's text.
    QString ErrorBoxOf(const std::function<void()>& action)
    {
        QString text;
        whenModalShown([&text](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().size() > text.size())
                    text = label->text();
            typeKey(box, Qt::Key_Return);
        });
        action();
        return text;
    }
    // The tasks the dialog requested, by the stream tasks' 771 events.
    std::vector<unsigned int> RequestedTasks()
    {
        std::vector<unsigned int> tasks;
        for (const auto& e : m_streamEvents.Of(Streams::EVENT_REQUEST_SENT))
            if (e.pOwner == m_dialog.get())
                tasks.push_back(static_cast<unsigned int>(e.ullParam1));
        return tasks;
    }
    // Only the success of GetTaskNodeID counts here: it tells that the controller still knows the
    // task. The node id it writes is not used.
    bool AnyTaskLeft(const std::vector<unsigned int>& tasks)
    {
        for (unsigned int task : tasks) {
            unsigned int node = 0;
            if (Streams::GetInstance()->GetTaskNodeID(task, node))
                return true;
        }
        return false;
    }
    CAudioDeviceManager* Audio() { return CAudioDeviceManager::GetInstance(); }

    std::unique_ptr<BroadcastDlg> m_dialog;
};

TEST_F(BroadcastDlgTest, ThreeDevicesOneOfThemOfflineTheOthersHearTheMicrophone)
{
    ASSERT_TRUE(StartDevices(2, 1));
    UseTestMicrophone();
    BroadcastDlg* dialog = NewDialog();
    AddDevices();
    ASSERT_EQ(3, dialog->deviceList()->topLevelItemCount());
    // The expected order of the rows, which is also the order of the log lines below: 1000, 1100,
    // then 1900 for the offline device.
    const unsigned int devices[] = {Online(0), Online(1), Offline(0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(devices[i]);
        QTreeWidgetItem* row = dialog->deviceList()->topLevelItem(i);
        EXPECT_EQ(devices[i], row->data(0, Qt::UserRole).toUInt());
        EXPECT_EQ(Name(devices[i]), row->text(BroadcastDlg::COL_NAME));
        EXPECT_EQ(QStringLiteral("type 258"), row->text(BroadcastDlg::COL_TYPE));
        EXPECT_EQ(Tr("IDCS_NOT_BROADCAST"), row->text(BroadcastDlg::COL_STATE));
    }
    EXPECT_TRUE(Child<QPushButton>("broadcastStart")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("broadcastStop")->isEnabled());

    Click("broadcastStart");
    // Read without waiting: the click itself puts the row into the requesting state, before a
    // device's answer is handled.
    EXPECT_EQ(Tr("IDCS_REQUEST_BROADCAST"), State(Online(0)));
    ASSERT_TRUE(WaitState(Online(0), "IDCS_BROADCASTING"));
    ASSERT_TRUE(WaitState(Online(1), "IDCS_BROADCASTING"));
    ASSERT_TRUE(WaitState(Offline(0), "IDCS_DEVICE_NOT_ONLINE"));
    EXPECT_TRUE(Child<QPushButton>("broadcastStop")->isEnabled());
    // False means that the microphone is held, here by the broadcast. The same call gives true
    // again after the stop.
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    // The offline device gets no encoder, so three requests leave two.
    EXPECT_EQ(2u, dialog->EncoderCount());
    // Starts are logged when they are requested, so the offline device has its line too.
    EXPECT_EQ(Lines({"broadcast start 1000 1", "broadcast start 1100 1", "broadcast start 1900 1"}),
              m_log.Lines());

    // The microphone goes on until both devices have a second of it in their codec.
    const size_t kFrames = 25;
    // The condition also feeds the microphone: each poll that finds too few frames supplies one
    // more step, so the sound advances only as long as the test is waiting.
    ASSERT_TRUE(WaitForUI([&] {
        if (Sim(0).GetRequests(devsim::CMD_TALK_DATA).size() >= kFrames &&
            Sim(1).GetRequests(devsim::CMD_TALK_DATA).size() >= kFrames)
            return true;
        m_microphone->Supply(1);
        return false;
    }));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(Online(i));
        const std::vector<devsim::CSimRequest> got = Sim(i).GetRequests(devsim::CMD_TALK_DATA);
        std::vector<unsigned char> alaw;
        // Takes the last 25 frames, leaving out how the stream began. The wait above ensures there
        // are at least that many, so the subtraction cannot wrap below zero.
        for (size_t k = got.size() - kFrames; k < got.size(); ++k) {
            // Each payload is 68 bytes followed by 320 bytes of sound. The size is asserted first
            // because the next lines skip those 68 bytes by pointer arithmetic.
            ASSERT_EQ(68u + 320u, got[k].payload.size());
            EXPECT_EQ(Online(i), got[k].target);
            alaw.insert(alaw.end(), got[k].payload.begin() + 68, got[k].payload.end());
        }
        ToneMatch match;
        ASSERT_TRUE(CompareAlawWithTone(alaw, match));
        // A-law has one byte for each sample, so 25 frames of 320 bytes give 8000 samples, one
        // second at 8 kHz.
        EXPECT_EQ(kFrames * 320, match.samples);
        // A-law loses precision, so the samples are held to limits and not to exact equality.
        EXPECT_LE(match.worst, 256);
        EXPECT_LT(match.relativeError, 0.03);
    }

    // Empties the log, so that the comparison below sees the stop lines alone.
    m_log.Take();
    Click("broadcastStop");
    // All three rows go back at once on the click, the failed one included; the streams themselves
    // finish closing later.
    for (unsigned int device : devices)
        EXPECT_EQ(Tr("IDCS_NOT_BROADCAST"), State(device));
    EXPECT_FALSE(Child<QPushButton>("broadcastStop")->isEnabled());
    EXPECT_EQ(Lines({"broadcast stop 1000 1", "broadcast stop 1100 1", "broadcast stop 1900 1"}),
              m_log.Lines());
    ASSERT_TRUE(WaitEventHandled(Streams::EVENT_CLOSED, 3)); // two opened, one failed
    // Read after the closed events have been handled, since the click does not wait for the
    // streams to finish closing.
    EXPECT_EQ(0u, dialog->EncoderCount());
    EXPECT_EQ(0u, dialog->ActiveDeviceCount());
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_BROADCAST_STOP, 1, std::chrono::seconds(60)));
    EXPECT_TRUE(Sim(1).WaitForRequests(devsim::CMD_BROADCAST_STOP, 1, std::chrono::seconds(60)));
}

TEST_F(BroadcastDlgTest, WhenEveryDeviceFailsTheMicrophoneIsLetGo)
{
    ASSERT_TRUE(StartDevices(0, 2));
    UseTestMicrophone();
    BroadcastDlg* dialog = NewDialog();
    AddDevices();
    Click("broadcastStart");
    // The microphone is taken by the click, before it is known whether a device will answer.
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    ASSERT_TRUE(WaitState(Offline(0), "IDCS_DEVICE_NOT_ONLINE"));
    // Both failures are needed: while one request is still open, its device counts as active and
    // keeps the microphone held.
    ASSERT_TRUE(WaitState(Offline(1), "IDCS_DEVICE_NOT_ONLINE"));
    EXPECT_EQ(0u, dialog->ActiveDeviceCount());
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    EXPECT_FALSE(Child<QPushButton>("broadcastStop")->isEnabled());
}

TEST_F(BroadcastDlgTest, ABusyOrMissingMicrophoneOrSpeakerOpensNothing)
{
    ASSERT_TRUE(StartDevices(1));
    struct Case {
        const char* name;
        bool microphone;    // this computer has one
        bool captured;      // a talk holds it
        bool speakerTaken;  // a sound plays
        const char* message;
    };
    const Case cases[] = {
        {"a live sound plays", true, false, true, "IDCS_AUDIO_OCCUPY"},
        {"a talk holds the microphone", true, true, false, "IDCS_AUDIO_OCCUPY"},
        {"no microphone", false, false, false, "IDCS_NO_MICROPHONE"},
    };
    // Each round sets up one obstacle, expects its message and removes the obstacle again, so the
    // cases do not depend on each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous round's microphone; without this the last case would still have one.
        m_microphone.reset();
        if (c.microphone)
            UseTestMicrophone();
        if (c.captured) {
            ASSERT_TRUE(Audio()->CaptureAudioIN());
        }
        if (c.speakerTaken)
            Audio()->OpenSound(0x5151);
        // Cleared before the dialog is made, so the empty checks below also cover opening the
        // window and adding a device, not just the refused start.
        m_streamEvents.Clear();
        m_log.Take();
        BroadcastDlg* dialog = NewDialog();
        AddDevices();
        const QString shown = ErrorBoxOf([&] { Click("broadcastStart"); });
        EXPECT_EQ(Tr(c.message), shown);
        EXPECT_EQ(0u, dialog->ActiveDeviceCount());
        EXPECT_TRUE(m_streamEvents.Events().empty());
        // A refused start is not logged, unlike a start whose device turns out to be offline.
        EXPECT_TRUE(m_log.Lines().empty());
        EXPECT_EQ(Tr("IDCS_NOT_BROADCAST"), State(Online(0)));
        // Both are given back in every round, whether or not this case took them, so the next one
        // begins with the audio device free.
        Audio()->CloseSound(0x5151);
        Audio()->ReleaseAudioIN();
    }
    EXPECT_TRUE(Sim(0).GetRequests(devsim::CMD_BROADCAST_START).empty());
}

TEST_F(BroadcastDlgTest, TheRowMenuStartsAndStopsOneDevice)
{
    ASSERT_TRUE(StartDevices(2));
    UseTestMicrophone();
    CHeldReply held;
    // Holding back the reply of device 1000 keeps it in the requesting state for as long as the
    // menu checks below need.
    Sim(0).SetHandler(devsim::CMD_BROADCAST_START, held.Handler());
    NewDialog();
    AddDevices();

    // One device started from its row starts the microphone as the Start button does.
    EXPECT_EQ(Tr("IDCS_START_BROADCAST"), RowMenu(Online(1)));
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    ASSERT_TRUE(WaitState(Online(1), "IDCS_BROADCASTING"));
    EXPECT_EQ(Tr("IDCS_NOT_BROADCAST"), State(Online(0)));
    EXPECT_EQ(Lines({"broadcast start 1100 1"}), m_log.Lines());

    // A device still being requested is offered the stop.
    EXPECT_EQ(Tr("IDCS_START_BROADCAST"), RowMenu(Online(0)));
    EXPECT_EQ(Tr("IDCS_REQUEST_BROADCAST"), State(Online(0)));
    // Choosing the stop here withdraws a request that has not been answered. Device 1100 goes on
    // broadcasting meanwhile.
    EXPECT_EQ(Tr("IDCS_STOP_BROADCAST"), RowMenu(Online(0)));
    ASSERT_TRUE(WaitState(Online(0), "IDCS_NOT_BROADCAST"));

    EXPECT_EQ(Tr("IDCS_STOP_BROADCAST"), RowMenu(Online(1)));
    ASSERT_TRUE(WaitState(Online(1), "IDCS_NOT_BROADCAST"));
    // The microphone is let go only now, when the last of the two devices has stopped.
    EXPECT_TRUE(Audio()->TestAudioInDevice());
    EXPECT_EQ(Lines({"broadcast start 1100 1", "broadcast start 1000 1", "broadcast stop 1000 1",
                     "broadcast stop 1100 1"}),
              m_log.Lines());
    // Lets the withheld reply go before held leaves its scope, as the simulator still has the
    // handler made from it.
    held.Release();
}

TEST_F(BroadcastDlgTest, ClosingOrDestroyingTheWindowEndsEveryStreamItRequested)
{
    ASSERT_TRUE(StartDevices(2));
    UseTestMicrophone();
    CHeldReply held;
    // Device 1100 never gets past its request, so each way of ending the window meets one open
    // stream and one pending request.
    Sim(1).SetHandler(devsim::CMD_BROADCAST_START, held.Handler());
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    // The actions reach the dialog through m_dialog when they run, so each one works on the window
    // made in its own round.
    const Case cases[] = {
        {"the title bar's close button",
         [&] { QTest::mouseClick(Child<QluButton>("dialogCloseButton"), Qt::LeftButton); }},
        {"Escape", [&] { typeKey(m_dialog.get(), Qt::Key_Escape); }},
        {"destruction", [&] { m_dialog.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_streamEvents.Clear();
        BroadcastDlg* dialog = NewDialog();
        AddDevices();
        Click("broadcastStart");
        // One device broadcasts, the other has not answered yet.
        ASSERT_TRUE(WaitState(Online(0), "IDCS_BROADCASTING"));
        EXPECT_EQ(Tr("IDCS_REQUEST_BROADCAST"), State(Online(1)));
        // Collected before the window ends: in the last case m_dialog is null afterwards and no
        // owner is left to filter by.
        const std::vector<unsigned int> tasks = RequestedTasks();
        ASSERT_EQ(2u, tasks.size());
        c.end();
        // Checked with no wait in between: the tasks must be gone when the closing or the
        // destructor returns.
        EXPECT_FALSE(AnyTaskLeft(tasks));
        // After the destruction case the pointer dialog dangles, so the window is examined only
        // where it was closed and still exists.
        if (m_dialog) {
            EXPECT_FALSE(dialog->isVisible());
            // Closing also empties the device list, which leaves nothing to start, stop or remove.
            EXPECT_EQ(0, dialog->deviceList()->topLevelItemCount());
            EXPECT_FALSE(Child<QPushButton>("broadcastStart")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>("broadcastStop")->isEnabled());
            EXPECT_FALSE(Child<CustomButton>("broadcastRemove")->isEnabled());
            ASSERT_TRUE(WaitEventHandled(Streams::EVENT_CLOSED, 2));
            EXPECT_EQ(0u, dialog->EncoderCount());
        }
        EXPECT_TRUE(Audio()->TestAudioInDevice());
    }
    held.Release();
}

TEST_F(BroadcastDlgTest, RemovingABroadcastingDeviceClosesItsStreamOnly)
{
    ASSERT_TRUE(StartDevices(2));
    UseTestMicrophone();
    BroadcastDlg* dialog = NewDialog();
    AddDevices();
    Click("broadcastStart");
    ASSERT_TRUE(WaitState(Online(0), "IDCS_BROADCASTING"));
    ASSERT_TRUE(WaitState(Online(1), "IDCS_BROADCASTING"));
    m_log.Take();
    // The remove button works on the current row, so the row is made current first, which also
    // enables the button.
    dialog->deviceList()->setCurrentItem(dialog->deviceRow(Online(0)));
    EXPECT_TRUE(Child<CustomButton>("broadcastRemove")->isEnabled());
    QTest::mouseClick(Child<CustomButton>("broadcastRemove"), Qt::LeftButton);
    EXPECT_EQ(nullptr, dialog->deviceRow(Online(0)));
    ASSERT_TRUE(WaitEventHandled(Streams::EVENT_CLOSED, 1));
    EXPECT_EQ(1u, dialog->EncoderCount());
    EXPECT_TRUE(dialog->IsDeviceActive(Online(1)));
    EXPECT_TRUE(Child<QPushButton>("broadcastStop")->isEnabled());
    // The microphone stays held, as device 1100 still broadcasts.
    EXPECT_FALSE(Audio()->TestAudioInDevice());
    // Removing a device writes no stop line, in contrast to the Stop button, although the device
    // itself is told to stop.
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_BROADCAST_STOP, 1, std::chrono::seconds(60)));
}

TEST_F(BroadcastDlgTest, PressingStartAgainOpensOnlyTheDevicesThatAreNotActive)
{
    ASSERT_TRUE(StartDevices(1, 1));
    UseTestMicrophone();
    NewDialog();
    AddDevices();
    Click("broadcastStart");
    ASSERT_TRUE(WaitState(Online(0), "IDCS_BROADCASTING"));
    ASSERT_TRUE(WaitState(Offline(0), "IDCS_DEVICE_NOT_ONLINE"));
    Click("broadcastStart");
    EXPECT_EQ(Tr("IDCS_BROADCASTING"), State(Online(0)));
    // The second click put this row back to requesting, so this waits for a new failure and not
    // for the text left by the first.
    ASSERT_TRUE(WaitState(Offline(0), "IDCS_DEVICE_NOT_ONLINE"));
    EXPECT_EQ(1u, Sim(0).GetRequests(devsim::CMD_BROADCAST_START).size());
    // The log names both devices again on the second press, while the request count above shows
    // that the active one was not asked twice.
    EXPECT_EQ(Lines({"broadcast start 1000 1", "broadcast start 1900 1", "broadcast start 1000 1",
                     "broadcast start 1900 1"}),
              m_log.Lines());
}

TEST_F(BroadcastDlgTest, AnotherStreamTakingTheSpeakerEndsARunningBroadcastOnly)
{
    ASSERT_TRUE(StartDevices(1));
    UseTestMicrophone();
    BroadcastDlg* dialog = NewDialog();
    AddDevices();
    // Idle: a live cell's sound moving to another cell changes nothing here.
    Audio()->OpenSound(1);
    // The second sound takes the speaker from the first, and this change is what the dialog is
    // notified of.
    Audio()->OpenSound(2);
    QCoreApplication::processEvents(); // the queued notice
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(m_log.Lines().empty());
    // The speaker has to be free again, otherwise the start below would be refused as occupied.
    Audio()->CloseSound(2);

    Click("broadcastStart");
    ASSERT_TRUE(WaitState(Online(0), "IDCS_BROADCASTING"));
    Audio()->OpenSound(1);
    Audio()->OpenSound(2);
    // The window closes itself once the queued notice arrives, so this has to be waited for.
    ASSERT_TRUE(WaitForUI([&] { return !dialog->isVisible(); }));
    // The row is still there: unlike closing by the operator, this end keeps the device list.
    EXPECT_EQ(Tr("IDCS_NOT_BROADCAST"), State(Online(0)));
    EXPECT_EQ(Lines({"broadcast start 1000 1", "broadcast stop 1000 1"}), m_log.Lines());
    ASSERT_TRUE(WaitEventHandled(Streams::EVENT_CLOSED, 1));
    EXPECT_TRUE(Audio()->TestAudioInDevice());
}

} // namespace
