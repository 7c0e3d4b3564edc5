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
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
