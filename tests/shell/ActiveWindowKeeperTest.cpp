// The keyboard after a modal box that goes at once, read through the X server: a window with a
// field, a modal box over it shown and hidden (or deleted) as quickly as a device's answer takes
// it away, then a click into the field and keys typed as a user types them. Built into two
// programs: one on an X server of its own without a window manager, where the X input focus
// falls back to the root when the box that held it goes, and one under openbox, where the
// toolkit's late activation of the hidden box took the keyboard.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "KeyboardSteps.h"
#include "XDriver.h"

#include "shell/ActiveWindowKeeper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the keys a widget is given.
class KeyCounter : public QObject
{
public:
    int keys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

// Runs `act` when the watched window is hidden.
class OnHide : public QObject
{
public:
    explicit OnHide(std::function<void()> act) : m_Act(std::move(act)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_Act();
        return false;
    }

private:
    std::function<void()> m_Act;
};

// A window with a field of its own, shown at a place of its own.
std::unique_ptr<QWidget> FieldWindow(QWidget* parent, Qt::WindowFlags flags, const QRect& place,
                                     QLineEdit*& edit)
{
    std::unique_ptr<QWidget> window(new QWidget(parent, flags));
    auto* layout = new QVBoxLayout(window.get());
    edit = new QLineEdit(window.get());
    layout->addWidget(edit);
    window->setGeometry(place);
    return window;
}

} // namespace

// A window with a field that has the keyboard, the keeper installed.
class ActiveWindowKeeperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
        widgetTestApp();
        ActiveWindowKeeper::Install();
        window.reset(new QWidget);
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        layout->addWidget(edit);
        window->resize(400, 200);
        window->show();
        ASSERT_TRUE(waitFor([&] {
            if (!window->isActiveWindow())
                window->activateWindow();
            return window->isActiveWindow();
        })) << "the window never had the keyboard";
    }

    XDriver x;
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
};

TEST_F(ActiveWindowKeeperTest, KeysReachTheFieldAfterEveryModalBoxThatWentAtOnce)
{
    // How the box goes: before the events of its showing, after them, once the server shows it
    // (the box has the keyboard then, and keeps it from the window), or deleted at once.
    enum Going { AtOnce, AfterItsEvents, WhenShown, Deleted, Kinds };
    const char* const names[] = {"at once", "after its events", "when shown", "deleted"};
    QString typed;
    for (int i = 0; i < 6 * Kinds; ++i) {
        const Going going = static_cast<Going>(i % Kinds);
        const std::string box = std::string("box ") + std::to_string(i + 1) + " (" + names[going] + ")";
        auto* dialog = new QDialog(window.get(), Qt::FramelessWindowHint);
        dialog->setModal(true);
        dialog->resize(200, 100);
        KeyCounter boxKeys;
        dialog->installEventFilter(&boxKeys);
        dialog->show();
        if (going == AfterItsEvents)
            QCoreApplication::processEvents();
        if (going == WhenShown) {
            ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); })) << box << ": never had the keyboard";
            x.Type("z");
            EXPECT_TRUE(waitFor([&] { return boxKeys.keys > 0; })) << box << ": the key went nowhere";
            EXPECT_EQ(typed, edit->text()) << box << ": a key reached the window behind the box";
        }
        dialog->hide();
        if (going == Deleted)
            delete dialog;
        else
            dialog->deleteLater();

        const std::string failed = TypeIntoField(x, edit, "a");
        ASSERT_EQ("", failed) << box;
        typed += QLatin1Char('a');
        EXPECT_TRUE(waitFor([&] { return edit->text() == typed; }))
            << box << ": the field reads \"" << edit->text().toStdString() << "\"; " << KeyboardHolder();
        ASSERT_EQ(typed.toStdString(), edit->text().toStdString()) << box;
    }
}

// Once a window has gone and the keyboard is back, where the user or another program moves the
// focus is theirs: nobody's (the pointer's root, none, the root) or another program's window.
TEST_F(ActiveWindowKeeperTest, AFocusMovedAwayAfterAWindowWentIsLeftThere)
{
    // A window manager gives a focus left with nobody to a window of its choice.
    if (x.HasWindowManager())
        GTEST_SKIP() << "for an X server without a window manager";
    const unsigned long other = x.OwnWindow();
    ASSERT_TRUE(waitFor([&] { return x.Viewable(other); })) << "the other program's window never showed";
    const struct
    {
        const char* name;
        unsigned long focus;
    } targets[] = {{"the pointer's root", 1}, {"none", 0}, {"the root", x.Root()},
                   {"another program's window", other}};
    enum Going { BoxAtOnce, BoxWhenShown, ToolTip, Kinds };
    const char* const names[] = {"a modal box gone at once", "a modal box gone once shown",
                                 "a tool tip"};
    QString typed;
    for (const auto& target : targets) {
        for (int going = 0; going < Kinds; ++going) {
            const std::string row = std::string(names[going]) + ", then the focus to " + target.name;
            if (going == ToolTip) {
                QWidget tip(nullptr, Qt::ToolTip);
                tip.resize(80, 20);
                tip.show();
                ASSERT_TRUE(waitFor([&] { return tip.windowHandle()->isExposed(); })) << row;
                tip.hide();
            } else {
                auto* dialog = new QDialog(window.get(), Qt::FramelessWindowHint);
                dialog->setModal(true);
                dialog->resize(200, 100);
                dialog->show();
                if (going == BoxWhenShown) {
                    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); })) << row;
                }
                dialog->hide();
                dialog->deleteLater();
            }
            // The keyboard is back with the field, and the window's going is over.
            const std::string failed = TypeIntoField(x, edit, "a");
            ASSERT_EQ("", failed) << row;
            typed += QLatin1Char('a');
            ASSERT_TRUE(waitFor([&] { return edit->text() == typed; })) << row << ": " << KeyboardHolder();

            EXPECT_EQ("", MoveFocusAway(x, target.focus)) << row;
            x.Focus(static_cast<unsigned long>(window->winId()));
            ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }))
                << row << ": the window did not take the keyboard again";
        }
    }
}

// A box shown over a tool window of the program (as the folder box over the backup panel, a
// window that a window manager does not pick when another goes): once the box goes, however it
// ends, the keyboard is the tool window's again; and a click on another program's window after
// that keeps the keyboard there.
// Fixed: under openbox the keyboard went to the main window while the tool window stayed open,
// so Escape and typing did not reach it.
TEST_F(ActiveWindowKeeperTest, TheKeyboardComesBackToTheBoxAnInnerBoxWasShownOver)
{
    // Another program's window; then the main window has the keyboard again, and then the tool
    // window (a window manager that does not pick the tool window when a box goes picks the main
    // window then, as in the program, rather than the other program's).
    const unsigned long other = x.OwnWindow();
    ASSERT_TRUE(waitFor([&] { return x.Viewable(other); })) << "the other program's window never showed";
    ASSERT_TRUE(waitFor([&] {
        if (!HasKeyboard(x, window.get()))
            x.Focus(static_cast<unsigned long>(window->winId()));
        return HasKeyboard(x, window.get());
    })) << "the main window never had the keyboard again; " << KeyboardHolder();
    QLineEdit* panelEdit = nullptr;
    const std::unique_ptr<QWidget> panel = FieldWindow(
        nullptr, Qt::Tool | Qt::FramelessWindowHint, QRect(1300, 750, 400, 200), panelEdit);
    panel->show();
    ASSERT_TRUE(waitFor([&] {
        if (!HasKeyboard(x, panel.get()))
            x.Focus(static_cast<unsigned long>(panel->winId()));
        return HasKeyboard(x, panel.get());
    })) << "the tool window never had the keyboard; " << KeyboardHolder();

    // The last: as a window manager may, something gives the keyboard to the main window as the
    // box goes.
    enum Ending { Escape, ReturnOnOk, HiddenByTheProgram, GivenToTheMainWindow, Endings };
    const char* const names[] = {"Escape", "Return on its default button", "hidden by the program",
                                 "hidden while the main window is given the keyboard"};
    QString typed;
    for (int round = 0; round < 2; ++round) {
        for (int ending = 0; ending < Endings; ++ending) {
            const std::string row = std::string("box ") + std::to_string(round * Endings + ending + 1)
                                    + " ended by " + names[ending];
            QDialog box(panel.get(), Qt::FramelessWindowHint);
            auto* ok = new QPushButton(QStringLiteral("OK"), &box);
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
            box.setModal(true);
            box.setGeometry(1350, 800, 200, 100);
            box.show();
            ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, &box); }))
                << row << ": the box never had the keyboard; " << KeyboardHolder();
            OnHide toMain([&] { x.SetInputFocus(static_cast<unsigned long>(window->winId())); });
            if (ending == GivenToTheMainWindow)
                box.installEventFilter(&toMain);
            if (ending == Escape)
                x.Press("Escape");
            else if (ending == ReturnOnOk)
                x.Press("Return");
            else
                box.hide();
            ASSERT_TRUE(waitFor([&] { return !box.isVisible(); })) << row << ": the box stayed";
            box.removeEventFilter(&toMain);

            const std::string failed = TypeIntoField(x, panelEdit, "a");
            ASSERT_EQ("", failed) << row;
            typed += QLatin1Char('a');
            ASSERT_TRUE(waitFor([&] { return panelEdit->text() == typed; }))
                << row << ": the field reads \"" << panelEdit->text().toStdString() << "\"; "
                << KeyboardHolder();
        }
    }

    // The user takes the keyboard to another program: it stays there.
    QDialog box(panel.get(), Qt::FramelessWindowHint);
    box.setModal(true);
    box.setGeometry(1350, 800, 200, 100);
    box.show();
    ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, &box); })) << KeyboardHolder();
    x.Press("Escape");
    ASSERT_TRUE(waitFor([&] { return !box.isVisible() && HasKeyboard(x, panel.get()); }))
        << "the keyboard did not come back; " << KeyboardHolder();
    EXPECT_EQ("", ClickAway(x, other));
}

// A tool window shown beside the main window without taking the keyboard (as the talk box beside
// the live view) stays without it: the keyboard is the main window's, also once a box shown over
// the main window went.
TEST_F(ActiveWindowKeeperTest, AToolWindowShownWithoutTheKeyboardStaysWithoutIt)
{
    // A tool dialog of the main window, shown as the live view shows its talk box.
    QDialog tool(window.get(), Qt::Tool | Qt::FramelessWindowHint);
    auto* toolEdit = new QLineEdit(&tool);
    tool.setGeometry(1300, 750, 400, 200);
    tool.show();
    ASSERT_TRUE(waitFor([&] { return tool.windowHandle()->isExposed(); }));
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(HasKeyboard(x, window.get())) << "the tool window took the keyboard; " << KeyboardHolder();

    QString typed;
    for (int ending = 0; ending < 2; ++ending) {
        const std::string row = ending == 0 ? "box ended by Escape" : "box hidden by the program";
        QDialog box(window.get(), Qt::FramelessWindowHint);
        box.setModal(true);
        box.setGeometry(100, 100, 200, 100);
        box.show();
        ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, &box); })) << row << "; " << KeyboardHolder();
        if (ending == 0)
            x.Press("Escape");
        else
            box.hide();
        ASSERT_TRUE(waitFor([&] { return !box.isVisible(); })) << row;
        const std::string failed = TypeIntoField(x, edit, "a");
        ASSERT_EQ("", failed) << row;
        typed += QLatin1Char('a');
        ASSERT_TRUE(waitFor([&] { return edit->text() == typed; })) << row << "; " << KeyboardHolder();
        EXPECT_EQ(QString(), toolEdit->text()) << row;
    }
}

// Boxes shown with no window under them (a message box made without a parent), over the window
// with the keyboard: as each is answered with Escape, the keyboard is the one's under it again,
// the window's last, with no click.
// Fixed: such a box counted as the last main window with the keyboard, so once it went the
// keyboard was nobody's without a window manager.
TEST_F(ActiveWindowKeeperTest, TheKeyboardComesBackAfterBoxesShownWithoutAWindowUnderThem)
{
    for (int count = 1; count <= 2; ++count) {
        const std::string row = std::to_string(count) + " box(es)";
        std::vector<std::unique_ptr<QDialog>> boxes;
        for (int i = 0; i < count; ++i) {
            boxes.emplace_back(new QDialog(nullptr, Qt::FramelessWindowHint));
            QDialog* box = boxes.back().get();
            box->setModal(true);
            box->setGeometry(100 + 50 * i, 100 + 50 * i, 200, 100);
            box->show();
            ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, box); })) << row << "; " << KeyboardHolder();
        }
        for (int i = count - 1; i >= 0; --i) {
            x.Press("Escape");
            ASSERT_TRUE(waitFor([&] { return !boxes[i]->isVisible(); })) << row;
            QWidget* under = i > 0 ? static_cast<QWidget*>(boxes[i - 1].get()) : window.get();
            EXPECT_TRUE(waitFor([&] { return HasKeyboard(x, under); }))
                << row << ": box " << i + 1 << " went; " << KeyboardHolder();
        }
        const QString typed = edit->text() + QLatin1Char('b');
        x.Type("b");
        EXPECT_TRUE(waitFor([&] { return edit->text() == typed; })) << row << "; " << KeyboardHolder();
    }
}
