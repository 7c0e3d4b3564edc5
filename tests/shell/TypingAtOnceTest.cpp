// Where keys typed at once go when a box or a page opened for typing comes up, as the program
// builds them, with keys sent through the X server: the keyboard starts in the first field that
// takes typing (the one the page names, where it names one). Built into two programs: one on an
// X server without a window manager, one under openbox.
// Fixed: the device user box opened with the keyboard on its default OK button (the title
// bar's close button comes first in the tab order, and a dialog then hands the keyboard to its
// default button), so a name typed at once went nowhere; the area page, and every page that
// gives its field the keyboard while it opens, came up with the keyboard nowhere (opening a
// page took the focus from the field again); a user's e-mail page gave its field none.
#include "BoxGuard.h"
#include "ClientWithRecorder.h"
#include "KeyBurst.h"
#include "KeyboardSteps.h"
#include "ServerKeyPresses.h"
#include "WidgetTestSupport.h"

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "config/CAppBasicConfig.h"
#include "device/AreaBodyDlg.h"
#include "device/UserInfoBox.h"
#include "user/COnlineUserManager.h"
#include "user/CPasswordRetryDelay.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using UiText::Text;

namespace {

const char kTyped[] = "qv";

// Counts the keys the program is given (those that type the text given, where one is), as each
// reaches its window.
class KeyCount : public QObject
{
public:
    explicit KeyCount(const QString& text = QString()) : m_Text(text) { qApp->installEventFilter(this); }
    ~KeyCount() override { qApp->removeEventFilter(this); }
    int keys = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)
            && (m_Text.isEmpty() || static_cast<QKeyEvent*>(event)->text() == m_Text))
            ++keys;
        return false;
    }

private:
    QString m_Text;
};

// Waits until the window manager, if any, has handled every window the program mapped, and the
// window has the keyboard for both the X server and the toolkit.
std::string WaitForKeyboard(XDriver& x, QWidget* window)
{
    x.AskWindowManager();
    if (!waitFor([&] { return x.WindowManagerAnswered(); }))
        return "the window manager did not answer";
    if (!waitFor([&] {
            return x.KeyboardFocus() == static_cast<unsigned long>(window->winId())
                   && QGuiApplication::focusWindow() == window->windowHandle();
        }))
        return "the window never had the keyboard; " + KeyboardHolder();
    return std::string();
}

// Types the text at once, touching nothing first, and waits until the program has been given
// every key. Returns the step that failed, or an empty text.
std::string TypeAtOnce(XDriver& x, QWidget* window)
{
    const std::string failed = WaitForKeyboard(x, window);
    if (!failed.empty())
        return failed;
    KeyCount count;
    x.Type(kTyped);
    if (!waitFor([&] { return count.keys >= static_cast<int>(sizeof(kTyped) - 1); }))
        return "the keys never reached the program";
    return std::string();
}

// Clicks the button through the X server and runs `act` on the user box that opens from it,
// inside the box's own event loop; the box is closed afterwards. False when no box came.
bool InUserBox(XDriver& x, QWidget* button, const std::function<void(DEVICE::UserInfoBox*)>& act)
{
    bool seen = false;
    QTimer poll;
    const BoxGuard::Expect expect([](QWidget* w) { return qobject_cast<DEVICE::UserInfoBox*>(w) != nullptr; });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<DEVICE::UserInfoBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen = true;
        act(box);
        box->reject();
    });
    poll.start(10);
    ClickOn(x, button);
    const bool closed = waitFor([&] { return seen && !QApplication::activeModalWidget(); });
    poll.stop();
    return seen && closed;
}

} // namespace

class TypingAtOnce : public ClientWithRecorder
{
protected:
    // The device's user page, loaded.
    QWidget* OpenUserPage()
    {
        OpenPage(FUNC_PAGE_CMD_ID::CMDID_DEVICE_USERS_MANAGE, device);
        QPushButton* add = WaitForShown<QPushButton>(window, "add");
        if (add) {
            EXPECT_EQ("", WaitForKeyboard(x, window));
        }
        return add;
    }

    // Clicks "Add a new area" on Add a Device and types the area's name into the field of the
    // page it opens, which it gives.
    void GoToNewArea(const std::string& area, QLineEdit*& areaName)
    {
        QWidget* link = WaitForShown<QWidget>(window, "addAreaLink");
        ASSERT_NE(nullptr, link);
        ClickOn(x, link);
        areaName = WaitForShown<QLineEdit>(window, "areaNameEdit");
        ASSERT_NE(nullptr, areaName) << "the area page did not show";
        ASSERT_EQ("", WaitForKeyboard(x, window));
        x.Type(area);
        ASSERT_TRUE(waitFor([&] { return areaName->text().toStdString() == area; }))
            << "the area's name reads \"" << areaName->text().toStdString() << "\"";
    }

    // Add a Device opened with its address, user and password filled in, and a "1" typed into
    // `field` (clicked first; null: none, Device Name has the keyboard). Gives the form, its
    // Device Name, the field that has the keyboard and what each field then holds.
    struct Form {
        QWidget* page = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* keyboard = nullptr;
        QMap<QString, QString> held;
    };
    void OpenFilledForm(const char* field, Form& form)
    {
        ASSERT_EQ("", WaitForKeyboard(x, window));
        OpenPage(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0);
        form.name = WaitForShown<QLineEdit>(window, "nameEdit");
        ASSERT_NE(nullptr, form.name) << "Add a Device did not show";
        form.page = form.name->parentWidget();
        const struct
        {
            const char* field;
            const char* text;
        } filled[] = {{"portEdit", "6036"}, {"userEdit", "admin"}, {"passwordEdit", "123456"}};
        for (const auto& f : filled) {
            QLineEdit* edit = form.page->findChild<QLineEdit*>(QLatin1String(f.field));
            ASSERT_NE(nullptr, edit) << f.field;
            edit->setText(QLatin1String(f.text));
        }
        form.keyboard = field ? form.page->findChild<QLineEdit*>(QLatin1String(field)) : form.name;
        ASSERT_NE(nullptr, form.keyboard);
        if (field) {
            const QString typed = form.keyboard->text() + QLatin1Char('1');
            ASSERT_EQ("", TypeIntoField(x, form.keyboard, "1"));
            ASSERT_TRUE(waitFor([&] { return form.keyboard->text() == typed; }))
                << "the click and key did not reach the field; " << KeyboardHolder();
        }
        for (const char* f : kFormFields)
            form.held[QLatin1String(f)] = form.page->findChild<QLineEdit*>(QLatin1String(f))->text();
    }

    // The field that had the keyboard holds what it held and `typed` after it; every other
    // field holds what it held.
    void ExpectFormHolds(const Form& form, const QString& typed)
    {
        for (const char* f : kFormFields) {
            QLineEdit* edit = form.page->findChild<QLineEdit*>(QLatin1String(f));
            const QString before = form.held.value(QLatin1String(f));
            if (edit == form.keyboard)
                EXPECT_EQ((before + typed).toStdString(), edit->text().toStdString())
                    << f << ": the keys went to " << FocusName();
            else
                EXPECT_EQ(before.toStdString(), edit->text().toStdString()) << f;
        }
    }

    // A fresh Add a Device takes the keys in Device Name, in place of the default name.
    void ExpectAFreshFormTakesTheKeysInItsName()
    {
        ASSERT_EQ("", WaitForKeyboard(x, window));
        OpenPage(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0);
        QLineEdit* name = WaitForShown<QLineEdit>(window, "nameEdit");
        ASSERT_NE(nullptr, name);
        ASSERT_EQ("", TypeAtOnce(x, window));
        EXPECT_EQ(kTyped, name->text().toStdString()) << "the keys went to " << FocusName();
        ASSERT_TRUE(LeavePage(name));
    }

    static constexpr const char* kFormFields[] = {"nameEdit", "portEdit", "userEdit", "passwordEdit"};

    // The password of the user the client registered.
    static constexpr const char kPassword[] = "Secret1";

    // A burst kept for LockAndType, made afresh for each call.
    KeyBurst& Burst()
    {
        m_pBurst.reset(new KeyBurst);
        return *m_pBurst;
    }

    // What became of a lock: asked, locked, unlocked (the lock gone by the password), what its
    // password field held (and of it selected), whether the field had the keyboard, the failed
    // attempts counted, what the lock's message boxes said, and the step that failed.
    struct LockEnd {
        bool asked = false;
        bool locked = false;
        bool unlocked = false;
        QString held;
        QString selected;
        bool fieldHasKeyboard = false;
        int failures = 0;
        QStringList errors;
        std::string failed;
    };

    // How a lock is typed into beyond the burst on the question: keys sent once the lock has the
    // keyboard (their presses counted in LockAndType's), and how a lock that stays locked is
    // opened: the password typed in place of what its field holds (Ctrl+A first), or typed
    // straight in.
    struct LockKeys {
        KeyBurst* atTheLock = nullptr;
        bool typedStraightIn = false;
    };

    // Start -> Lock, by the menu's command.
    std::function<std::string()> LockFromTheMenu()
    {
        return [this] {
            auto* menu = window->findChild<MainMenuBar*>();
            if (!menu)
                return std::string("no menu bar");
            QMetaObject::invokeMethod(menu, "slot_lock", Qt::QueuedConnection);
            return std::string();
        };
    }

    // Opens the lock with `open`; once "Lock the client?" has the keyboard, sends `burst`, which
    // answers it and types on, `presses` keys pressed in all. Once the toolkit has read the whole
    // burst and handled what it read, and a password's check has ended, the lock is judged and
    // ended by hand where it stayed.
    LockEnd LockAndType(const std::function<std::string()>& open, KeyBurst& burst, int presses)
    {
        return LockAndType(open, burst, presses, LockKeys());
    }
    LockEnd LockAndType(const std::function<std::string()>& open, KeyBurst& burst, int presses,
                        const LockKeys& then)
    {
        LockEnd end;
        EXPECT_EQ("", WaitForKeyboard(x, window));
        const CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
            COnlineUserManager::ATTEMPT_UNLOCK);
        const int failuresBefore = delay.FailureCount();
        ServerKeyPresses keys;
        // The answers left waiting (a box that never came) end with the locals they use.
        struct Drop
        {
            ~Drop() { DropPendingAnswers(); }
        } drop;
        whenMessageBoxShown([&](QWidget* question) {
            end.asked = true;
            if (!waitFor([&] { return HasKeyboard(x, question); })) {
                end.failed = "the question never had the keyboard; " + KeyboardHolder();
                PressBoxButton(question, Vyre_MessageBox::No);
                return;
            }
            keys.presses = 0;
            burst.Send();
            // The question is answered once its Return is handled (then left, it would be judged
            // again, and taken by the answer below).
            if (!waitFor([&] { return !question->isVisible(); }))
                end.failed = "the Return did not answer the question";
            // What the lock box says of a wrong password is answered and kept.
            whenMessageBoxShown([&](QWidget* box) {
                end.errors << LabelTexts(box).join(QLatin1Char('|'));
                QTest::keyClick(box, Qt::Key_Return);
            });
        });
        whenDialogShown("LockMonitorDlg", [&](QWidget* lock) {
            end.locked = true;
            auto* field = lock->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
            if (then.atTheLock) {
                if (waitFor([&] { return HasKeyboard(x, lock) || !lock->isVisible(); }) && lock->isVisible())
                    then.atTheLock->Send();
                else if (end.failed.empty())
                    end.failed = "the lock never had the keyboard; " + KeyboardHolder();
            }
            waitFor([&] { return keys.presses >= presses || !lock->isVisible(); });
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const auto checking = [&] {
                QWidget* wait = lock->findChild<QWidget*>(QStringLiteral("waitBox"));
                return wait && wait->isVisible();
            };
            // A check under way ends with the lock gone or its message.
            if (lock->isVisible() && checking())
                waitFor([&] { return !lock->isVisible() || !end.errors.isEmpty(); });
            end.unlocked = !lock->isVisible();
            end.failures = delay.FailureCount() - failuresBefore;
            if (field) {
                end.held = field->text();
                end.selected = field->selectedText();
                // Once the lock has the keyboard, that is.
                end.fieldHasKeyboard = !end.unlocked && waitFor([&] { return HasKeyboard(x, lock); })
                                       && QApplication::focusWidget() == field;
            }
            if (end.unlocked)
                return;
            // Unlocked as the user unlocks it, once it has the keyboard: the password typed in
            // place of what the field holds (a lock ended at once leaves the toolkit without the
            // window that has the keyboard when the window manager is slow; no user ends it so).
            const QStringList judged = end.errors;
            if (waitFor([&] { return HasKeyboard(x, lock); })) {
                KeyBurst typed;
                if (!then.typedStraightIn)
                    typed.With("Control_L", "a");
                typed.Text(kPassword).Key("Return").Send();
                waitFor([&] { return !lock->isVisible() || end.errors.size() > judged.size(); });
            }
            if (lock->isVisible()) {
                if (end.failed.empty())
                    end.failed = "the password typed into the lock did not open it; " + KeyboardHolder();
                // Its Cancel and close do nothing.
                static_cast<QDialog*>(lock)->accept();
            }
            end.errors = judged;
        });
        const std::string opened = open();
        if (!opened.empty()) {
            end.failed = opened;
            return end;
        }
        EXPECT_TRUE(waitFor([&] {
            return end.asked && (end.locked || !end.failed.empty()) && !QApplication::activeModalWidget();
        })) << "the lock did not end";
        if (end.failed.empty() && !end.asked)
            end.failed = "no question came";
        return end;
    }

private:
    std::unique_ptr<KeyBurst> m_pBurst;
};

TEST_F(TypingAtOnce, TheUserBoxTakesTheKeysInItsFirstFieldThatTakesTyping)
{
    QWidget* add = OpenUserPage();
    ASSERT_NE(nullptr, add) << "the user page did not load";
    auto* users = window->findChild<QTreeWidget*>(QStringLiteral("users"));
    ASSERT_NE(nullptr, users);
    const QList<QTreeWidgetItem*> admin = users->findItems(QStringLiteral("admin"), Qt::MatchExactly, 0);
    ASSERT_EQ(1, admin.size());

    const struct
    {
        const char* row;
        const char* button;
        const char* field;    // where the keys land
        const char* untouched; // a field that keeps what it showed
    } rows[] = {
        {"Add", "add", "nameEdit", "passwordEdit"},
        // The recorder's administrator keeps name and level: the password is the first field.
        {"Modify of the administrator", "modify", "passwordEdit", "nameEdit"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        users->setCurrentItem(admin.first());
        QWidget* button = WaitForShown<QPushButton>(window, r.button);
        ASSERT_NE(nullptr, button);
        std::string failed;
        QString field;
        QString untouched;
        QString untouchedBefore;
        std::string holder;
        ASSERT_TRUE(InUserBox(x, button, [&](DEVICE::UserInfoBox* box) {
            untouchedBefore = box->findChild<QLineEdit*>(QLatin1String(r.untouched))->text();
            failed = TypeAtOnce(x, box);
            holder = FocusName();
            field = box->findChild<QLineEdit*>(QLatin1String(r.field))->text();
            untouched = box->findChild<QLineEdit*>(QLatin1String(r.untouched))->text();
        })) << "no user box came";
        ASSERT_EQ("", failed);
        // A filled field has its text selected: what is typed replaces it.
        EXPECT_EQ(kTyped, field.toStdString()) << "the keys went to " << holder;
        EXPECT_EQ(untouchedBefore.toStdString(), untouched.toStdString());
    }
}

TEST_F(TypingAtOnce, APageOpenedForTypingTakesTheKeysInItsField)
{
    CAreaTreeNLRIterator areas;
    CLocalNode* hall = areas.GetNext();
    ASSERT_NE(nullptr, hall);
    const unsigned int area = hall->GetNodeID();
    const unsigned int me = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();

    const struct
    {
        const char* row;
        unsigned int command;
        unsigned int node;
        const char* link; // clicked on the opened page to reach the one typed into
        const char* field;
    } rows[] = {
        {"Add a Device", FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0, nullptr, "nameEdit"},
        {"Add a Device, then Add a new area", FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0, "addAreaLink",
         "areaNameEdit"},
        // The page gives its field the keyboard when it is handed the area, before it shows.
        {"the area's new name", FUNC_PAGE_CMD_ID::CMDID_CHANGE_AREA_NAME, area, nullptr, "areaNameEdit"},
        {"a user's e-mail", FUNC_PAGE_CMD_ID::CMDID_CHANGE_USER_ACCOUNT_EMAIL, me, nullptr, "emailEdit"},
        {"the device's password", FUNC_PAGE_CMD_ID::CMDID_CHANGE_DEVICE_PASS, device, nullptr, "passwordEdit"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ("", WaitForKeyboard(x, window));
        OpenPage(r.command, r.node);
        QWidget* from = nullptr;
        if (r.link) {
            from = WaitForShown<QWidget>(window, r.link);
            ASSERT_NE(nullptr, from) << "the page with the link did not show";
            ClickOn(x, from);
        }
        QLineEdit* field = WaitForShown<QLineEdit>(window, r.field);
        ASSERT_NE(nullptr, field) << "the page did not show its field";
        ASSERT_EQ("", TypeAtOnce(x, window));
        // A filled field has its text selected: what is typed replaces it.
        EXPECT_EQ(kTyped, field->text().toStdString()) << "the keys went to " << FocusName();
        ASSERT_TRUE(LeavePage(field));
        if (from) {
            ASSERT_TRUE(LeavePage(from));
        }
    }
}

// Back on Add a Device from "Add a new area" (a name typed, OK): the new area is chosen, every
// field holds what it held, and keys typed at once land in the field that had the keyboard before
// the area page opened, else in the first field; a fresh Add a Device afterwards takes them in
// Device Name. Fixed: on the return no field had the keyboard, and the keys went nowhere.
TEST_F(TypingAtOnce, AddADeviceBackFromANewAreaTakesTheKeysInTheFieldThatHadThem)
{
    const struct
    {
        const char* row;
        const char* field;  // clicked before the link, typed into at once after the return
        bool linkByKeys;     // the link reached with the keyboard and pressed with Space
        bool okByReturn;     // the area page ended with Return, else a click on its OK
    } rows[] = {
        {"Device Name, OK clicked", "nameEdit", false, false},
        {"User Name, OK by Return", "userEdit", false, true},
        {"Password, OK clicked", "passwordEdit", false, false},
        {"no field: the link pressed from the keyboard", nullptr, true, true},
    };
    int areas = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        Form form;
        ASSERT_NO_FATAL_FAILURE(OpenFilledForm(r.field, form));
        QWidget* page = form.page;
        QLineEdit* name = form.name;
        QWidget* link = WaitForShown<QWidget>(window, "addAreaLink");
        ASSERT_NE(nullptr, link);

        if (r.linkByKeys) {
            link->setFocus(Qt::TabFocusReason); // as Tab brings it there
            x.Press("space");
        } else {
            ClickOn(x, link);
        }
        QLineEdit* areaName = WaitForShown<QLineEdit>(window, "areaNameEdit");
        ASSERT_NE(nullptr, areaName) << "the area page did not show";
        const std::string area = "Area" + std::to_string(++areas);
        ASSERT_EQ("", WaitForKeyboard(x, window));
        x.Type(area);
        ASSERT_TRUE(waitFor([&] { return areaName->text().toStdString() == area; }))
            << "the area's name reads \"" << areaName->text().toStdString() << "\"";
        if (r.okByReturn) {
            x.Press("Return");
        } else {
            QWidget* ok = WaitForShown<QPushButton>(window, "okButton");
            ASSERT_NE(nullptr, ok);
            ClickOn(x, ok);
        }
        auto* areaBox = page->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
        ASSERT_NE(nullptr, areaBox);
        ASSERT_TRUE(waitFor([&] {
            return !areaName->isVisible() && ShownReady<QLineEdit>(window, "nameEdit") == name
                   && areaBox->currentText().toStdString() == area;
        })) << "not back on Add a Device with the new area chosen";

        ASSERT_EQ("", TypeAtOnce(x, window));
        ExpectFormHolds(form, QLatin1String(kTyped));
        ASSERT_TRUE(LeavePage(name));
    }

    // A fresh page afterwards: the keys replace the default name.
    ExpectAFreshFormTakesTheKeysInItsName();
}

// The way back to Add a Device from "Add a new area" and the keys after it in one burst, with no
// wait between them (for a button, from its release, once its press has reached the program):
// they land in the field that gets the keyboard (the one clicked before the link, else Device
// Name), the area made is chosen and the other fields keep their text; a Return among them
// presses no OK on the form, as the wait box took it before. Fixed: the save's wait
// box, between the OK and the form, took the keys (the form's window was blocked, the box used
// none), so those typed in the first tenth of a second after the Return were lost.
TEST_F(TypingAtOnce, KeysTypedWithTheWayBackFromANewAreaLandInTheField)
{
    enum Way { RETURN, OK_CLICKED, ESCAPE, CANCEL_CLICKED };
    const struct
    {
        const char* row;
        const char* field; // clicked before the link; null: none, Device Name has the keyboard
        Way way;
        bool returnAgain;  // a Return after the keys, in the burst: it presses no OK on the form
    } rows[] = {
        {"User Name, Return", "userEdit", RETURN, false},
        {"no field clicked, Return", nullptr, RETURN, false},
        {"Password, OK clicked", "passwordEdit", OK_CLICKED, false},
        {"Device Name, Return, the keys and Return again", "nameEdit", RETURN, true},
        // Back without a save: these kept the keys before the mend too.
        {"Device Name, Escape", "nameEdit", ESCAPE, false},
        {"User Name, Cancel clicked", "userEdit", CANCEL_CLICKED, false},
    };
    int areas = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        Form form;
        ASSERT_NO_FATAL_FAILURE(OpenFilledForm(r.field, form));
        QWidget* page = form.page;
        QLineEdit* name = form.name;
        auto* areaBox = page->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
        ASSERT_NE(nullptr, areaBox);
        const bool saves = r.way == RETURN || r.way == OK_CLICKED;
        std::string area = areaBox->currentText().toStdString();

        const std::string typedName = "Burst" + std::to_string(++areas);
        QLineEdit* areaName = nullptr;
        ASSERT_NO_FATAL_FAILURE(GoToNewArea(typedName, areaName));
        if (saves)
            area = typedName;

        if (r.way == RETURN || r.way == ESCAPE) {
            x.Press(r.way == RETURN ? "Return" : "Escape");
        } else {
            auto* button = WaitForShown<QPushButton>(window, r.way == OK_CLICKED ? "okButton" : "cancelButton");
            ASSERT_NE(nullptr, button);
            const QPoint at = button->mapToGlobal(button->rect().center());
            x.ButtonDown(at.x(), at.y());
            ASSERT_TRUE(waitFor([&] { return button->isDown(); })) << "the press did not reach the button";
            x.ButtonUp();
        }
        x.Type(kTyped);
        if (r.returnAgain)
            x.Press("Return");
        ASSERT_TRUE(waitFor([&] {
            return !areaName->isVisible() && ShownReady<QLineEdit>(window, "nameEdit") == name
                   && areaBox->currentText().toStdString() == area;
        })) << "not back on Add a Device with the area \"" << area << "\" chosen";
        // One more key once the form is back: when it has come, so has every key before it.
        ASSERT_EQ("", WaitForKeyboard(x, window));
        KeyCount count(QStringLiteral("z"));
        x.Type("z");
        ASSERT_TRUE(waitFor([&] { return count.keys > 0; })) << "the last key never reached the program";
        EXPECT_TRUE(name->isVisible() && IsReadyPage(window)) << "the form went on";
        ExpectFormHolds(form, QLatin1String(kTyped) + QLatin1Char('z'));
        ASSERT_TRUE(LeavePage(name));
    }

    // A fresh page afterwards: the keys replace the default name.
    ExpectAFreshFormTakesTheKeysInItsName();
}

// What opening a page leaves alone: a page without a field to type into takes the keyboard
// from the widget that held it before (a field of the page left), and gives it to nothing.
TEST_F(TypingAtOnce, APageWithoutAFieldLeavesTheKeyboardWithNothingOutsideIt)
{
    CAreaTreeNLRIterator areas;
    CLocalNode* hall = areas.GetNext();
    ASSERT_NE(nullptr, hall);
    OpenPage(FUNC_PAGE_CMD_ID::CMDID_CHANGE_AREA_NAME, hall->GetNodeID());
    QLineEdit* field = WaitForShown<QLineEdit>(window, "areaNameEdit");
    ASSERT_NE(nullptr, field);
    ASSERT_EQ("", WaitForKeyboard(x, window));
    ClickOn(x, field);
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }))
        << "the click left the keyboard with " << FocusName();

    OpenPage(FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_AREA, 0);
    ASSERT_FALSE(field->isVisible());
    AreaBodyDlg* page = nullptr;
    for (AreaBodyDlg* p : window->findChildren<AreaBodyDlg*>())
        if (p->isVisible())
            page = p;
    ASSERT_NE(nullptr, page) << "the area page did not show";
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || page->isAncestorOf(focus)) << "held by " << FocusName();
}

// The keys that press a button (Return, Enter with any modifier, Escape) typed in one burst with
// the Return that saves "Add a new area": the area's wait box takes them or nothing does; none
// presses OK or Cancel on Add a Device once the box has gone, so the form stays with what its
// fields held and nothing is saved again; the text typed after them lands in the field, and the
// menu bar stays as it was. Fixed: Shift or Ctrl with keypad Enter was kept and replayed into the
// form, where the default OK took it; a Return or an Escape handled after the box had gone went on
// to the form; the Alt of Alt+keypad Enter reached the window alone, so that its menu bar took the
// keyboard and the text after it.
TEST_F(TypingAtOnce, KeysThatPressAButtonTypedWithTheNewAreasReturnLeaveAddADeviceAlone)
{
    auto* menuBar = window->findChild<MainMenuBar*>();
    ASSERT_NE(nullptr, menuBar);
    const struct
    {
        const char* row;
        std::function<void(KeyBurst&)> keys; // after the Return, in its burst
        const char* text;                    // typed after them, in the burst
    } rows[] = {
        {"Return twice", [](KeyBurst& b) { b.Key("Return"); }, ""},
        {"Return, Escape twice", [](KeyBurst& b) { b.Key("Escape").Key("Escape"); }, ""},
        {"Return, Shift+keypad Enter", [](KeyBurst& b) { b.With("Shift_L", "KP_Enter"); }, ""},
        {"Return, Ctrl+keypad Enter", [](KeyBurst& b) { b.With("Control_L", "KP_Enter"); }, ""},
        {"Return, Alt+keypad Enter, \"wx\"", [](KeyBurst& b) { b.With("Alt_L", "KP_Enter"); }, "wx"},
    };
    int areas = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        Form form;
        ASSERT_NO_FATAL_FAILURE(OpenFilledForm("userEdit", form));
        QLineEdit* name = form.name;
        auto* areaBox = form.page->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
        ASSERT_NE(nullptr, areaBox);
        QLineEdit* areaName = nullptr;
        const std::string area = "Button" + std::to_string(++areas);
        ASSERT_NO_FATAL_FAILURE(GoToNewArea(area, areaName));

        KeyBurst burst;
        burst.Key("Return");
        r.keys(burst);
        burst.Text(r.text);
        burst.Send();
        ASSERT_TRUE(waitFor([&] { return !areaName->isVisible() && IsReadyPage(window); }))
            << "the area page stayed";
        // One more key once the page is back: when it has come, so has every key before it, and
        // what those keys did is done.
        KeyCount count(QStringLiteral("z"));
        ASSERT_EQ("", WaitForKeyboard(x, window));
        x.Type("z");
        ASSERT_TRUE(waitFor([&] { return count.keys > 0; })) << "the last key never reached the program";
        QCoreApplication::processEvents();
        EXPECT_TRUE(name->isVisible() && ShownReady<QLineEdit>(window, "nameEdit") == name)
            << "Add a Device went: " << FocusName() << " has the keyboard";
        EXPECT_EQ(area, areaBox->currentText().toStdString());
        EXPECT_TRUE(!menuBar->activeAction() && !menuBar->hasFocus()) << "the menu bar took the keyboard";
        if (!name->isVisible())
            continue;
        ExpectFormHolds(form, QLatin1String(r.text) + QLatin1Char('z'));
        ASSERT_TRUE(LeavePage(name));
    }
}

// Start -> Lock, then Return on "Lock the client?", the password and Return typed in one burst,
// as a user who knows the question types on: the keys after the question reach the password
// field, and the client unlocks. Fixed: the keys typed before the lock box had the keyboard were
// lost, the box said the password was wrong, and the client stayed locked.
TEST_F(TypingAtOnce, ThePasswordTypedAtOnceAfterTheLockQuestionUnlocks)
{
    const LockEnd end = LockAndType(LockFromTheMenu(), Burst().Key("Return").Text(kPassword).Key("Return"),
                                    static_cast<int>(sizeof(kPassword) - 1) + 2);
    ASSERT_EQ("", end.failed);
    ASSERT_TRUE(end.locked) << "the client did not lock";
    EXPECT_TRUE(end.unlocked) << "the client stayed locked; the password field held " << end.held.size() << " of "
                              << (sizeof(kPassword) - 1) << " characters; the box said: "
                              << end.errors.join(QLatin1String(" / ")).toStdString();
    EXPECT_TRUE(end.errors.isEmpty()) << end.errors.join(QLatin1String(" / ")).toStdString();
}

// Return typed twice on "Lock the client?": the second Return was typed for the question, or
// comes once the lock has the keyboard, and presses Login with the field empty, which is no
// attempt: the lock shows with an empty field that has the keyboard, no message, and no failed
// attempt counted; the password typed next unlocks. What is left alone: a wrong password and
// Return keep the client locked, with the lock's message, and count a failed attempt; its field
// keeps the wrong password, selected, so that the right one typed next unlocks. Fixed: the second
// Return pressed the lock's Login with an empty password: "Wrong password. The client stays
// locked.", and a failed attempt counted (in one burst, and with a person's pause between the
// Returns); the wrong password stayed unselected, and the right one typed next was appended to it.
TEST_F(TypingAtOnce, ReturnTypedTwiceOnTheLockQuestionPressesNothingOnTheLock)
{
    const struct
    {
        const char* row;
        int pause;            // milliseconds between the two Returns; -1: the second once the lock has the keyboard
        const char* password; // typed after the Returns; null: none
        bool message;         // the lock says the password is wrong
    } rows[] = {
        {"Return twice in one burst", 0, nullptr, false},
        {"Return twice, 50 ms apart", 50, nullptr, false},
        {"Return twice, 150 ms apart", 150, nullptr, false},
        {"Return, and Return again once the lock has the keyboard", -1, nullptr, false},
        {"Return, a wrong password and Return", 0, "Wrong1", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        KeyBurst& burst = Burst().Key("Return");
        KeyBurst atTheLock;
        LockKeys then;
        then.typedStraightIn = true;
        int keys = 2;
        if (r.pause < 0) {
            atTheLock.Key("Return");
            then.atTheLock = &atTheLock;
        } else {
            if (r.password) {
                burst.Text(r.password);
                keys += static_cast<int>(std::strlen(r.password));
            }
            burst.Pause(static_cast<unsigned int>(r.pause)).Key("Return");
        }
        const LockEnd end = LockAndType(LockFromTheMenu(), burst, keys, then);
        ASSERT_EQ("", end.failed);
        ASSERT_TRUE(end.locked) << "the client did not lock";
        EXPECT_FALSE(end.unlocked);
        EXPECT_EQ(r.password ? r.password : "", end.held.toStdString());
        EXPECT_EQ(r.message ? 1 : 0, end.errors.size()) << end.errors.join(QLatin1String(" / ")).toStdString();
        EXPECT_EQ(r.message ? 1 : 0, end.failures) << "failed attempts counted";
        if (r.message && end.errors.size() == 1) {
            EXPECT_TRUE(end.errors.first().contains(Text("IDCS_UNLOCK_FAIL_PSW_WRONG")))
                << end.errors.first().toStdString();
            EXPECT_EQ(r.password, end.selected.toStdString()) << "the wrong password is not selected";
        }
        if (!r.message) {
            EXPECT_TRUE(end.fieldHasKeyboard) << KeyboardHolder();
        }
    }
}

// Lock chosen with the keyboard (Start opened, the arrow keys and Return in one burst), then
// Return on the question, the password and Return in one burst: the client unlocks. The Return
// that chose Lock closes the menu before its release comes, which is aimed at the menu gone.
// Fixed: that release was held for the lock, and the keys typed into the question waited behind
// it (the question never had its Return).
TEST_F(TypingAtOnce, LockChosenWithTheKeyboardThenThePasswordTypedAtOnceUnlocks)
{
    auto* menu = window->findChild<MainMenuBar*>();
    ASSERT_NE(nullptr, menu);
    QAction* lock = nullptr;
    int downs = 0;
    for (QAction* action : menu->startMenu()->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        ++downs;
        if (action->text() == Text("IDCS_LOCK")) {
            lock = action;
            break;
        }
    }
    ASSERT_NE(nullptr, lock) << "no Lock in the Start menu";
    const auto choose = [&, downs] {
        const QRect start = menu->actionGeometry(menu->startMenu()->menuAction());
        const QPoint at = menu->mapToGlobal(start.center());
        x.Click(at.x(), at.y());
        if (!waitFor([&] { return menu->startMenu()->isVisible(); }))
            return std::string("the Start menu did not open");
        KeyBurst keys;
        for (int i = 0; i < downs; ++i)
            keys.Key("Down");
        keys.Key("Return").Send();
        return std::string();
    };
    const LockEnd end = LockAndType(choose, Burst().Key("Return").Text(kPassword).Key("Return"),
                                    static_cast<int>(sizeof(kPassword) - 1) + 2);
    ASSERT_EQ("", end.failed);
    ASSERT_TRUE(end.locked) << "the client did not lock";
    EXPECT_TRUE(end.unlocked) << "the client stayed locked; the password field held " << end.held.size()
                              << " characters; the box said: " << end.errors.join(QLatin1String(" / ")).toStdString();
    EXPECT_TRUE(end.errors.isEmpty()) << end.errors.join(QLatin1String(" / ")).toStdString();
}

// What the keeping of keys leaves alone: editing keys typed with the Return that saves "Add a new
// area", in its burst, act on the field that had the keyboard in the order typed.
TEST_F(TypingAtOnce, EditingKeysTypedWithTheNewAreasReturnActInOrderInTheField)
{
    Form form;
    ASSERT_NO_FATAL_FAILURE(OpenFilledForm("userEdit", form));
    auto* areaBox = form.page->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
    ASSERT_NE(nullptr, areaBox);
    QLineEdit* areaName = nullptr;
    ASSERT_NO_FATAL_FAILURE(GoToNewArea("Editing", areaName));

    // "ab", BackSpace, "c", Left, "d": "adc" after what the field held.
    KeyBurst().Key("Return").Text("ab").Key("BackSpace").Text("c").Key("Left").Text("d").Send();
    ASSERT_TRUE(waitFor([&] {
        return !areaName->isVisible() && ShownReady<QLineEdit>(window, "nameEdit") == form.name
               && areaBox->currentText() == QLatin1String("Editing");
    })) << "not back on Add a Device with the new area chosen";
    ASSERT_EQ("", WaitForKeyboard(x, window));
    KeyCount count(QStringLiteral("z"));
    x.Press("End");
    x.Type("z");
    ASSERT_TRUE(waitFor([&] { return count.keys > 0; })) << "the last key never reached the program";
    ExpectFormHolds(form, QStringLiteral("adcz"));
    ASSERT_TRUE(LeavePage(form.name));
}
