// The keyboard after a short wait box, on a desktop that a window manager (openbox) manages: a
// simulated recorder on loopback answers a page's read at once, so the page's wait box is
// mapped and unmapped within milliseconds, before the manager has framed it. The field is then
// clicked and typed into through the X server, as a user does, page after page.
// Fixed: the toolkit took a late activation of the box already hidden as the window with the
// keyboard, so the main window kept the X input focus but no key reached a field until a
// drop-down or a dialog was opened and closed.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "KeyboardSteps.h"
#include "XDriver.h"

#include "app/MainWindow.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/WaitingDlg.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// The visible field of that name on a page of the window that shows no wait box any more.
QLineEdit* ReadyField(QWidget* window, const char* name)
{
    for (WaitingDlg* box : window->findChildren<WaitingDlg*>())
        if (box->isVisible())
            return nullptr;
    for (auto* edit : window->findChildren<QLineEdit*>(QString::fromLatin1(name)))
        if (edit->isVisible() && edit->isEnabled())
            return edit;
    return nullptr;
}

// A visible button of that name on the page round the widget.
QWidget* PageButton(QWidget* inside, const char* name)
{
    for (QWidget* w = inside; w; w = w->parentWidget())
        for (QWidget* button : w->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (button->isVisible())
                return button;
    return nullptr;
}

} // namespace

TEST(TypingAfterWaitBox, KeysTypedIntoAFieldReachItAfterEveryQuickWaitBox)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ASSERT_TRUE(x.HasWindowManager()) << "needs a window manager (scripts/with-own-desktop)";
    devsim::CSimDeviceConfig config;
    config.channels = 2;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start());
    StartedClient client;
    MainWindow* window = client.window();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); })) << "the main window has the keyboard";
    const unsigned int device = AddSimulatedRecorder(static_cast<unsigned short>(sim.GetPort()), 2);
    ASSERT_NE(0u, device) << "not stored, or no login";
    CDevCHIterator channels(device);
    ASSERT_TRUE(channels.HasNext());
    const unsigned int channel = channels.GetNext()->GetNodeID();

    struct Field
    {
        unsigned int command;
        unsigned int node;
        const char* page;
        const char* name;
        const char* typed;
    };
    const Field fields[] = {
        {FUNC_PAGE_CMD_ID::CMDID_DEVICE_BASIC_CONFIG, device, "basic settings", "nameEdit", "qv"},
        {FUNC_PAGE_CMD_ID::CMDID_DEVICE_NETWORK_CONFIG, device, "network", "httpPortEdit", "1"},
        {FUNC_PAGE_CMD_ID::CMDID_MONITOR_SPOT_IMG_DISPLAY, channel, "image display", "nameEdit", "qv"},
    };
    const int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        for (const Field& field : fields) {
            const std::string open = "open " + std::to_string(round + 1) + " of the " + field.page + " page";
            CFunPageShortcutManager::GetInstance()->ExecuteShortcut(field.command, field.node,
                                                                   _tagFunc_Page_Jump_Param());
            QLineEdit* edit = nullptr;
            ASSERT_TRUE(waitFor([&] { return (edit = ReadyField(window, field.name)) != nullptr; }))
                << open << ": the page did not show its field";
            const QString before = edit->text();
            const std::string failed = TypeIntoField(x, edit, field.typed);
            ASSERT_EQ("", failed) << open;
            const QString expected = before + QString::fromLatin1(field.typed);
            EXPECT_TRUE(waitFor([&] { return edit->text() == expected; }))
                << open << ": the field reads \"" << edit->text().toStdString() << "\", not \""
                << expected.toStdString() << "\"; " << KeyboardHolder();
            ASSERT_EQ(expected.toStdString(), edit->text().toStdString()) << open;
            // Left without saving: the next page reads the recorder's own values again.
            QWidget* cancel = PageButton(edit, "cancelButton");
            ASSERT_NE(nullptr, cancel) << open;
            QTest::mouseClick(cancel, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !edit->isVisible(); })) << open << ": Cancel did not leave the page";
        }
    }
}
