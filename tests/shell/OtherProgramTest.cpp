// Keys meant for another program beside the client, as the program builds it: a page's Return,
// a click on the other program's window and text typed at once, while the save's wait box is up
// or just before it goes. The other program (OtherProgramProbe) records its field and types the
// text the moment its window has the keyboard, as the fastest user would; without a window
// manager, where a click gives no program the keyboard, it takes the focus itself on the click.
// Built into two programs: under openbox, and without a window manager.
// Fixed: once the wait box went, the client took the keyboard back from the other program (the
// box's hide, the hand-over of the keys kept meanwhile), so the text reached the client's field
// or the other program lost the keyboard a moment after it had it.
#include "ClientWithRecorder.h"
#include "KeyBurst.h"
#include "KeyboardSteps.h"
#include "WidgetTestSupport.h"

#include "BoxGuard.h"
#include "ScreenReadBack.h"

#include "Alarm/CAlarmPreviewSettings.h"
#include "app/MainWindow.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluComboBoxTree.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAlarmTriggerIterator.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimAlarmScript.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Tessel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A named namespace: the unity build puts other tests' helpers of file scope beside these.
namespace other_program {

// What the other program types: letters the client's fields hold nowhere else.
const char kOtherText[] = "k2xyz";

// The other program, started beside the client and ended with the test.
class OtherProgram
{
public:
    OtherProgram()
    {
        m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_Process, &QProcess::readyReadStandardOutput, [this] { Read(); });
        // The bottom right corner of the screen, clear of the pages and of the wait box.
        m_Process.start(QStringLiteral(QV_OTHER_PROGRAM), {"1640", "900", "240", "120"});
    }
    ~OtherProgram()
    {
        m_Process.closeWriteChannel();
        if (!m_Process.waitForFinished(10000))
            m_Process.kill();
        m_Process.waitForFinished();
    }

    // Waits until its window is mapped; 0 when it never was.
    unsigned long Window()
    {
        waitFor([&] { return m_Window != 0 || m_Process.state() == QProcess::NotRunning; });
        return m_Window;
    }
    void Command(const char* line)
    {
        m_Process.write(QByteArray(line) + '\n');
        m_Process.waitForBytesWritten();
    }
    // Gives it the text to type once its window has the keyboard; returns once it has read it
    // (false when it never did). What it reports from then on is counted afresh.
    bool Arm(const char* text)
    {
        m_bArmed = false;
        Command((std::string("type ") + text).c_str());
        return waitFor([&] { return m_bArmed || m_Process.state() == QProcess::NotRunning; }) && m_bArmed;
    }
    // What its field took since it was armed; whether it has typed the text since; how often its
    // window lost the keyboard since; all it reported since, for a failure's message.
    std::string Field() const { return m_Field.substr(m_Base); }
    bool Typed() const { return m_bTyped; }
    int FocusLosses() const { return m_nLosses; }
    bool Running() const { return m_Process.state() == QProcess::Running; }
    std::string Reported() const { return m_Reported.join(QLatin1String(", ")).toStdString(); }

private:
    void Read()
    {
        while (m_Process.canReadLine()) {
            const QString line = QString::fromLatin1(m_Process.readLine()).trimmed();
            if (line == QLatin1String("armed")) {
                m_Base = m_Field.size();
                m_bTyped = false;
                m_nLosses = 0;
                m_Reported.clear();
                m_bArmed = true;
            }
            m_Reported << line;
            if (line.startsWith(QLatin1String("window ")))
                m_Window = line.mid(7).toULong();
            else if (line.startsWith(QLatin1String("text ")))
                m_Field = line.mid(5).toStdString();
            else if (line == QLatin1String("typed"))
                m_bTyped = true;
            else if (line.startsWith(QLatin1String("focus out")))
                ++m_nLosses;
        }
    }

    QProcess m_Process;
    unsigned long m_Window = 0;
    std::string m_Field;
    size_t m_Base = 0;
    bool m_bArmed = false;
    QStringList m_Reported;
    bool m_bTyped = false;
    int m_nLosses = 0;
};

// Counts the keys with text that the client is given, as each reaches one of its windows
// (kept keys handed over later included).
class ClientKeys : public QObject
{
public:
    ClientKeys() { qApp->installEventFilter(this); }
    ~ClientKeys() override { qApp->removeEventFilter(this); }
    int keys = 0;
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (!typed.isEmpty() && typed.at(0).isLetterOrNumber()) {
                ++keys;
                text += typed;
            }
        }
        return false;
    }
};

// Whether the screen shows the window as it draws itself (all but a hundredth of its pixels).
bool ShowsItself(QWidget* window)
{
    const long differing = DifferingPixels(window, window->geometry());
    return differing >= 0 && differing * 100 <= static_cast<long>(window->width()) * window->height();
}

} // namespace other_program

using other_program::ClientKeys;
using other_program::kOtherText;
using other_program::OtherProgram;
using other_program::ShowsItself;

class OtherProgramTest : public ClientWithRecorder
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ClientWithRecorder::SetUp());
        // A recorder that holds a save sends nothing meanwhile: the connection stays up however
        // long a loaded machine makes the hold.
        COURIER_SetSilenceLimits(0, 600000);
        other.reset(new OtherProgram);
        otherWindow = other->Window();
        ASSERT_NE(0u, otherWindow) << "the other program did not show its window";
        ASSERT_TRUE(waitFor([&] { return x.Viewable(otherWindow); }));
        if (!x.HasWindowManager())
            other->Command("click-focus");
    }

    void TearDown() override
    {
        other.reset();
        COURIER_SetSilenceLimits(4000, 10000);
    }

    // The main window has the keyboard, and the other program's window is above it: a click on
    // its middle lands on it.
    std::string Ready()
    {
        x.AskWindowManager();
        if (!waitFor([&] { return x.WindowManagerAnswered(); }))
            return "the window manager did not answer";
        if (!waitFor([&] {
                if (!HasKeyboard(x, window))
                    x.Focus(static_cast<unsigned long>(window->winId()));
                return HasKeyboard(x, window);
            }))
            return "the main window never had the keyboard; " + KeyboardHolder();
        x.Raise(otherWindow);
        x.AskWindowManager();
        if (!waitFor([&] { return x.WindowManagerAnswered(); }))
            return "the window manager did not answer";
        return std::string();
    }

    // Return, then a click on the other program's window, in one burst; the other program types
    // its text the moment it has the keyboard. Returns once the text is typed, or what went wrong.
    std::string ReturnAndClickAway(ClientKeys& keys)
    {
        if (!other->Arm(kOtherText))
            return "the other program did not read its text";
        const QRect frame = x.FrameOf(otherWindow);
        KeyBurst burst;
        burst.Key("Return").Click(frame.center().x(), frame.center().y()).Send();
        if (!waitFor([&] { return other->Typed() || keys.keys > 0; }))
            return "the other program never had the keyboard; " + KeyboardHolder();
        return std::string();
    }

    // For the observation's length the other program keeps the X input focus (the client may
    // still take itself for the active program: keys go where the server sends them), and no
    // key reaches the client; its field holds the text. Returns what went wrong first, or an empty text.
    std::string OtherProgramKeepsTheKeyboardAndTheText(ClientKeys& keys, const char* text = kOtherText)
    {
        std::string wrong;
        const auto bad = [&] {
            if (keys.keys > 0)
                wrong = "the client was given \"" + keys.text.toStdString() + "\"";
            else if (!other->Running())
                wrong = "the other program ended";
            else if (x.KeyboardFocus() != otherWindow)
                wrong = "the other program lost the keyboard; " + KeyboardHolder();
            else if (other->FocusLosses() > 0)
                wrong = "the other program lost the keyboard for a moment";
            return !wrong.empty();
        };
        // The whole text reached somewhere first.
        waitFor([&] { return other->Field() == text || bad(); });
        // An observation, not a wait for success: three seconds in which the bad case may show.
        WaitGuarded(bad, 3000);
        if (!wrong.empty())
            return wrong + "; the other program's field reads \"" + other->Field() + "\"; it reported: "
                   + other->Reported();
        if (other->Field() != text)
            return "the other program's field reads \"" + other->Field() + "\"; it reported: " + other->Reported();
        return std::string();
    }

    // Add a Device opened and filled in for the recorder at the port, a "2" typed into Device
    // Name through the X server; Device Name, or null (a failure) when the form did not show.
    QLineEdit* OpenAddADeviceFor(unsigned short port)
    {
        OpenPage(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0);
        QLineEdit* name = WaitForShown<QLineEdit>(window, "nameEdit");
        EXPECT_NE(nullptr, name) << "Add a Device did not show";
        if (!name)
            return nullptr;
        QWidget* page = name->parentWidget();
        auto* ip = page->findChild<MyIpAddrEdit*>(QStringLiteral("ipEdit"));
        EXPECT_TRUE(ip && ip->setText(QStringLiteral("127.0.0.1")));
        // The recorder's type, as the simulator answers the login.
        auto* type = page->findChild<QComboBox*>(QStringLiteral("deviceTypeBox"));
        EXPECT_TRUE(type && type->findData(0x102u) >= 0);
        if (!ip || !type)
            return nullptr;
        type->setCurrentIndex(type->findData(0x102u));
        const struct
        {
            const char* field;
            QString text;
        } filled[] = {{"portEdit", QString::number(port)},
                      {"userEdit", QStringLiteral("admin")},
                      {"passwordEdit", QStringLiteral("123456")}};
        for (const auto& f : filled) {
            QLineEdit* edit = page->findChild<QLineEdit*>(QLatin1String(f.field));
            EXPECT_NE(nullptr, edit) << f.field;
            if (!edit)
                return nullptr;
            edit->setText(f.text);
        }
        const QString deviceName = name->text() + QLatin1Char('2');
        EXPECT_EQ("", TypeIntoField(x, name, "2"));
        EXPECT_TRUE(waitFor([&] { return name->text() == deviceName; }));
        return name->text() == deviceName ? name : nullptr;
    }

    std::unique_ptr<OtherProgram> other;
    unsigned long otherWindow = 0;
};

// Return on "Add a new area" (its save's wait box comes and goes at once), on Add a Device
// filled in for a second recorder (the wait box of its login, then that of the save), and on a
// device page whose save the recorder holds until the text is typed.
TEST_F(OtherProgramTest, TextTypedIntoAnotherProgramAfterReturnOnAPageStaysThere)
{
    devsim::CSimDeviceConfig config;
    config.channels = 1;
    devsim::CSimDevice second(config);
    ASSERT_TRUE(second.Start());

    enum Kind { NEW_AREA, DEVICE_LOGIN, HELD_SAVE };
    const struct
    {
        const char* row;
        Kind kind;
    } rows[] = {
        {"Return on Add a new area", NEW_AREA},
        {"Return on Add a Device: its login", DEVICE_LOGIN},
        {"Return on the basic settings, the save held by the recorder", HELD_SAVE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ("", Ready());
        QWidget* leave = nullptr; // a field of the page the save leads back to, left afterwards
        QLineEdit* typedInto = nullptr;
        std::function<bool()> waitOver;
        if (r.kind == NEW_AREA) {
            OpenPage(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0);
            QLineEdit* name = WaitForShown<QLineEdit>(window, "nameEdit");
            ASSERT_NE(nullptr, name) << "Add a Device did not show";
            QWidget* link = WaitForShown<QWidget>(window, "addAreaLink");
            ASSERT_NE(nullptr, link);
            ClickOn(x, link);
            QLineEdit* areaName = WaitForShown<QLineEdit>(window, "areaNameEdit");
            ASSERT_NE(nullptr, areaName) << "the area page did not show";
            ASSERT_EQ("", TypeIntoField(x, areaName, "Aside"));
            ASSERT_TRUE(waitFor([&] { return areaName->text().endsWith(QLatin1String("Aside")); }));
            auto* areaBox = name->parentWidget()->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
            ASSERT_NE(nullptr, areaBox);
            const QString area = areaName->text();
            waitOver = [=] {
                return !areaName->isVisible() && IsReadyPage(window) && name->isVisible()
                       && areaBox->currentText() == area;
            };
            leave = name;
            typedInto = name;
        } else if (r.kind == DEVICE_LOGIN) {
            QLineEdit* name = OpenAddADeviceFor(second.GetPort());
            ASSERT_NE(nullptr, name);
            // Done once the device is stored and the page has gone.
            waitOver = [=, &second] {
                return !second.GetLogins().empty() && IsReadyPage(window) && !name->isVisible();
            };
            typedInto = name;
        } else {
            OpenPage(FUNC_PAGE_CMD_ID::CMDID_DEVICE_BASIC_CONFIG, device);
            QLineEdit* name = WaitForShown<QLineEdit>(window, "nameEdit");
            ASSERT_NE(nullptr, name) << "the basic settings did not show";
            const QString typed = name->text() + QLatin1Char('3');
            ASSERT_EQ("", TypeIntoField(x, name, "3"));
            ASSERT_TRUE(waitFor([&] { return name->text() == typed; }));
            sim->Suspend();
            waitOver = [=] { return IsReadyPage(window); };
            typedInto = name;
        }
        const QString before = typedInto->text();

        ClientKeys keys;
        std::string failed = ReturnAndClickAway(keys);
        if (r.kind == HELD_SAVE) {
            // The other program may type before the client has read the Return: the box comes.
            EXPECT_TRUE(waitFor([&] { return !IsReadyPage(window); })) << "the save's wait box did not come";
            sim->Continue();
        }
        ASSERT_EQ("", failed);
        ASSERT_TRUE(waitFor(waitOver)) << "the save did not end where it leads";
        EXPECT_EQ("", OtherProgramKeepsTheKeyboardAndTheText(keys));
        EXPECT_EQ(before.toStdString(), typedInto->text().toStdString()) << "a field of the page took keys";

        if (leave) {
            ASSERT_EQ("", Ready());
            ASSERT_TRUE(LeavePage(leave));
        }
    }
}

// What is left alone: another program's window clicked while a long save waits (the recorder
// holds it, its box is up) keeps the keyboard and the text typed into it for as long
// as the wait lasts.
TEST_F(OtherProgramTest, AnotherProgramClickedWhileALongSaveWaitsKeepsItsText)
{
    ASSERT_EQ("", Ready());
    OpenPage(FUNC_PAGE_CMD_ID::CMDID_DEVICE_BASIC_CONFIG, device);
    QLineEdit* name = WaitForShown<QLineEdit>(window, "nameEdit");
    ASSERT_NE(nullptr, name) << "the basic settings did not show";
    const QString typed = name->text() + QLatin1Char('4');
    ASSERT_EQ("", TypeIntoField(x, name, "4"));
    ASSERT_TRUE(waitFor([&] { return name->text() == typed; }));
    ASSERT_EQ("", Ready());
    sim->Suspend();
    x.Press("Return");
    // The box is up, and whatever the window manager does about it, it has done.
    bool waiting = waitFor([&] {
        QWidget* box = QApplication::activeModalWidget();
        return !IsReadyPage(window) && box && box->windowHandle() && box->windowHandle()->isExposed();
    });
    x.AskWindowManager();
    waiting = waiting && waitFor([&] { return x.WindowManagerAnswered(); });
    std::string failed = waiting ? std::string() : "the save's wait box did not show; " + KeyboardHolder();
    ClientKeys keys;
    if (failed.empty()) {
        if (!other->Arm(kOtherText))
            failed = "the other program did not read its text";
        const QRect frame = x.FrameOf(otherWindow);
        if (failed.empty())
            KeyBurst().Click(frame.center().x(), frame.center().y()).Send();
        if (failed.empty() && !waitFor([&] { return other->Typed() || keys.keys > 0; }))
            failed = "the other program never had the keyboard; " + KeyboardHolder();
    }
    const std::string kept = failed.empty() ? OtherProgramKeepsTheKeyboardAndTheText(keys) : std::string();
    const bool stillWaiting = !IsReadyPage(window);
    sim->Continue();
    ASSERT_EQ("", failed);
    EXPECT_TRUE(stillWaiting) << "the save ended while the recorder held it";
    EXPECT_EQ("", kept);
    ASSERT_TRUE(waitFor([&] { return IsReadyPage(window); })) << "the save did not end";
    EXPECT_EQ(typed.toStdString(), name->text().toStdString());
}

// A box that opens late, at the end of a save or a login that the recorder held: with another
// program clicked and typed into meanwhile, the box comes up over the client without the keyboard,
// the other program keeps it, stays above the main window and takes the keys typed next, and the
// window manager is asked for the user's attention; each way back to the client (a click on the
// main window or on the box's text, the window manager's activation of the main window or of the
// box, as a task bar or Alt+Tab asks for it) gives the box the keyboard at once, its attention
// request is taken back, and its Return answers it. What is left alone: with the client still holding the keyboard, the box
// takes it, and its Return answers it. Fixed: the box took the keyboard from the other program as
// it opened, so that the keys typed for that program went to the box (a Return or a Space
// answered it unread); under openbox it raised the main window over the other program as it
// showed; a click on the box, and an activation through the window manager, left the keyboard
// with the other program (the Return typed next went there).
TEST_F(OtherProgramTest, ABoxThatOpensLateLeavesTheKeyboardWithTheProgramThatHasIt)
{
    devsim::CSimDeviceConfig config;
    config.channels = 1;
    devsim::CSimDevice second(config);
    ASSERT_TRUE(second.Start());
    const devsim::CSimDeviceConfig asStarted = sim->GetConfig();

    enum Kind { SAVE_REFUSED, LOGIN_REFUSED };
    // How the user comes back to the client once the box is up; KEPT: the client kept the
    // keyboard all along.
    enum Back { CLICK_MAIN, CLICK_BOX_TEXT, ACTIVATE_MAIN, ACTIVATE_BOX, KEPT };
    const struct
    {
        const char* row;
        Kind kind;
        Back back;
    } rows[] = {
        {"a save the recorder refuses once let go, another program typed into; back by a click on the main window",
         SAVE_REFUSED, CLICK_MAIN},
        {"the login of Add a Device refused once let go, another program typed into; back by a click on the main "
         "window",
         LOGIN_REFUSED, CLICK_MAIN},
        {"a save the recorder refuses once let go, another program typed into; back by one click on the box's text",
         SAVE_REFUSED, CLICK_BOX_TEXT},
        // Its box is shown over no window of the client's.
        {"the login of Add a Device refused once let go, another program typed into; back by one click on the box's "
         "text",
         LOGIN_REFUSED, CLICK_BOX_TEXT},
        {"a save the recorder refuses once let go, another program typed into; back by the window manager's "
         "activation of the main window (a task bar entry)",
         SAVE_REFUSED, ACTIVATE_MAIN},
        {"a save the recorder refuses once let go, another program typed into; back by the window manager's "
         "activation of the box",
         SAVE_REFUSED, ACTIVATE_BOX},
        {"a save the recorder refuses once let go, the client kept", SAVE_REFUSED, KEPT},
        {"the login of Add a Device refused once let go, the client kept", LOGIN_REFUSED, KEPT},
    };
    const auto demandsAttention = [&](unsigned long id) {
        const std::vector<std::string> state = x.NetWmState(id);
        return std::find(state.begin(), state.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") != state.end();
    };
    // Where the window manager keeps the request for attention of a box in full view (metacity
    // marks only a window something covers).
    const bool attentionKept = x.HasWindowManager() && x.WindowManagerName() != "Metacity";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const bool clickAway = r.back != KEPT;
        // Without a window manager nothing activates a window but a click.
        if ((r.back == ACTIVATE_MAIN || r.back == ACTIVATE_BOX) && !x.HasWindowManager())
            continue;
        // An answer left waiting (no box came) ends with the locals it uses.
        struct Drop
        {
            ~Drop() { DropPendingAnswers(); }
        } drop;
        ASSERT_EQ("", Ready());
        QLineEdit* name = nullptr;
        std::function<void()> letGo;
        if (r.kind == SAVE_REFUSED) {
            OpenPage(FUNC_PAGE_CMD_ID::CMDID_DEVICE_BASIC_CONFIG, device);
            name = WaitForShown<QLineEdit>(window, "nameEdit");
            ASSERT_NE(nullptr, name) << "the basic settings did not show";
            const QString typed = name->text() + QLatin1Char('5');
            ASSERT_EQ("", TypeIntoField(x, name, "5"));
            ASSERT_TRUE(waitFor([&] { return name->text() == typed; }));
            sim->Suspend();
            devsim::CSimDeviceConfig refusing = asStarted;
            refusing.errorAnswers[0x904] = 0x20000017;
            sim->SetConfig(refusing);
            letGo = [&] { sim->Continue(); };
        } else {
            name = OpenAddADeviceFor(second.GetPort());
            ASSERT_NE(nullptr, name);
            second.Suspend();
            devsim::CSimDeviceConfig refusing = config;
            refusing.password = "other";
            second.SetConfig(refusing);
            letGo = [&] { second.Continue(); };
        }
        ASSERT_EQ("", Ready());

        ClientKeys keys;
        std::string failed;
        if (clickAway) {
            failed = ReturnAndClickAway(keys);
        } else {
            x.Press("Return");
        }
        // Whether the other program took the keyboard first or the client read the Return first,
        // the wait box comes.
        EXPECT_TRUE(waitFor([&] { return !IsReadyPage(window); })) << "the wait box did not come";
        if (clickAway && failed.empty() && other->FocusLosses() > 0)
            failed = "the other program lost the keyboard before the box; it reported: " + other->Reported();

        std::string boxFailed;
        QString boxText;
        bool shown = false;
        whenMessageBoxShown([&](QWidget* box) {
            shown = true;
            boxText = LabelTexts(box).join(QLatin1Char('|'));
            const auto id = static_cast<unsigned long>(box->winId());
            x.AskWindowManager();
            if (!waitFor([&] { return x.Viewable(id) && x.WindowManagerAnswered(); })) {
                boxFailed = "the box did not show";
            } else if (clickAway) {
                const auto mainId = static_cast<unsigned long>(window->winId());
                if (x.KeyboardFocus() != otherWindow || other->FocusLosses() > 0)
                    boxFailed = "the other program lost the keyboard as the box opened; " + KeyboardHolder()
                                + "; it reported: " + other->Reported();
                // Over the client, for the user to see.
                else if (!x.StackedAbove(id, mainId))
                    boxFailed = "the box is under the main window";
                // What it says on the screen, though the client is not the user's program now.
                else if (!waitFor([&] { return ShowsItself(box); }))
                    boxFailed = "the screen does not show the box (" + std::to_string(DifferingPixels(box, box->geometry()))
                                + " of its pixels differ)";
                else if (attentionKept && !waitFor([&] { return demandsAttention(id); }))
                    boxFailed = "the window manager was not asked for the user's attention";
                // The keys typed next are the other program's.
                if (boxFailed.empty() && !other->Arm("later"))
                    boxFailed = "the other program did not read its text";
                if (boxFailed.empty())
                    boxFailed = OtherProgramKeepsTheKeyboardAndTheText(keys, "later");
                // The client stays where the user left it, under the program with the keyboard.
                if (boxFailed.empty() && !x.StackedAbove(otherWindow, mainId))
                    boxFailed = "the main window came up over the other program";
                // The user comes back.
                if (boxFailed.empty()) {
                    switch (r.back) {
                    case CLICK_MAIN: {
                        // Clear of the box.
                        const QPoint corner = window->mapToGlobal(QPoint(40, window->height() - 40));
                        x.Click(corner.x(), corner.y());
                        break;
                    }
                    case CLICK_BOX_TEXT:
                        if (QLabel* text = box->findChild<QLabel*>(QStringLiteral("messageText")))
                            ClickOn(x, text);
                        else
                            boxFailed = "the box shows no text";
                        break;
                    case ACTIVATE_MAIN:
                        x.Activate(mainId);
                        break;
                    case ACTIVATE_BOX:
                        x.Activate(id);
                        break;
                    case KEPT:
                        break;
                    }
                }
            }
            if (boxFailed.empty() && !waitFor([&] { return HasKeyboard(x, box); }))
                boxFailed = "the box never had the keyboard; " + KeyboardHolder();
            // The user is back: the request for attention is taken back.
            if (boxFailed.empty() && clickAway && attentionKept
                && !waitFor([&] { return !demandsAttention(static_cast<unsigned long>(box->winId())); }))
                boxFailed = "the request for the user's attention stayed";
            if (boxFailed.empty()) {
                x.Press("Return");
                if (!waitFor([&] { return !box->isVisible(); }))
                    boxFailed = "the box's Return did not answer it; " + KeyboardHolder();
            }
            if (box->isVisible())
                PressBoxButton(box, Vyre_MessageBox::Ok);
        });
        letGo();
        EXPECT_TRUE(waitFor([&] { return shown && !QApplication::activeModalWidget() && IsReadyPage(window); }))
            << "no box came";
        // The user is back at the client: once the box is answered, the keyboard is the main
        // window's, with no help.
        if (shown && boxFailed.empty()) {
            EXPECT_TRUE(waitFor([&] { return HasKeyboard(x, window); }))
                << "the main window did not have the keyboard after the box; " << KeyboardHolder();
        }
        sim->SetConfig(asStarted);
        second.SetConfig(config);
        ASSERT_EQ("", failed);
        EXPECT_EQ("", boxFailed) << "the box: " << boxText.toStdString();

        ASSERT_EQ("", Ready());
        ASSERT_TRUE(LeavePage(name));
    }
}

// A sensor alarm with the alarm preview's automatic pop-up on, while another program has the
// keyboard: the preview pops up as a floating window, without the keyboard; the other program
// keeps it and the text typed into it. One click on the pop-up gives it the keyboard. Fixed: the
// pop-up took the keyboard as it showed under openbox, and the keys typed for the other program
// went to the client (its tab menu opened on them).
TEST_F(OtherProgramTest, TheAlarmPreviewThatPopsUpLeavesTheKeyboardWithTheProgramThatHasIt)
{
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    CViewElement* alarm = views->GetViewContentByType(CViewElement::VIEW_TYPE_ALARM_PREVIEW);
    ASSERT_NE(nullptr, alarm);
    ASSERT_FALSE(alarm->IsShowView()) << "the preview waits in a tab behind";
    // Automatic pop-up on, full screen off, four cells.
    CAlarmPreviewSettings::Write({1, 0, -1, 4, 5});
    // The recorder's first sensor shows its first channel in the preview.
    unsigned int sensor = 0;
    {
        CDevSensorIterator sensors(device);
        ASSERT_TRUE(sensors.HasNext()) << "the recorder has no sensors";
        sensor = sensors.GetNext()->GetNodeID();
    }
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_CreateAlarmTrigger(pack, sensor, ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW,
                                          channel, 0));
    CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    ASSERT_TRUE(waitFor([&] { return CAlarmTriggerIterator(sensor, ULMO_ALARM_SENSOR).HasNext(); }))
        << "the rule was not stored";

    // The user turns to the other program and types into it.
    ASSERT_EQ("", Ready());
    ClientKeys keys;
    ASSERT_TRUE(other->Arm(kOtherText)) << "the other program did not read its text";
    const QRect frame = x.FrameOf(otherWindow);
    KeyBurst().Click(frame.center().x(), frame.center().y()).Send();
    ASSERT_TRUE(waitFor([&] { return other->Typed() || keys.keys > 0; }))
        << "the other program never had the keyboard; " << KeyboardHolder();
    ASSERT_EQ("", OtherProgramKeepsTheKeyboardAndTheText(keys));

    // The recorder raises the alarm, as the simulator program takes it on its standard input.
    std::FILE* answers = std::tmpfile();
    ASSERT_NE(nullptr, answers);
    {
        devsim::CSimAlarmScript script({sim.get()}, answers, nullptr);
        script.Execute("alarm 1 sensor 0 on");
    }
    std::fclose(answers);
    QWidget* popup = nullptr;
    ASSERT_TRUE(waitFor([&] {
        if (!alarm->IsShowView() || !alarm->IsFloatingMode())
            return false;
        popup = alarm->m_pViewUI->GetViewTopWnd()->window();
        return popup && popup != window && popup->isVisible() && x.Viewable(static_cast<unsigned long>(popup->winId()));
    })) << "the alarm preview did not pop up";
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));

    // The keys typed next are the other program's.
    ASSERT_TRUE(other->Arm("later")) << "the other program did not read its text";
    EXPECT_EQ("", OtherProgramKeepsTheKeyboardAndTheText(keys, "later"));

    // The user clicks the pop-up once.
    ClickOn(x, popup);
    EXPECT_TRUE(waitFor([&] { return HasKeyboard(x, popup); }))
        << "the click gave the pop-up no keyboard; " << KeyboardHolder();

    answers = std::tmpfile();
    ASSERT_NE(nullptr, answers);
    {
        devsim::CSimAlarmScript script({sim.get()}, answers, nullptr);
        script.Execute("alarm 1 sensor 0 off");
    }
    std::fclose(answers);
    views->SwitchViewMode(alarm->m_dwViewID, CViewElement::VIEW_MODE_TABBED);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
