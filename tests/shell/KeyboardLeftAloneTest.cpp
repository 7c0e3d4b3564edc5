// Where the keyboard goes after the program's pages have shown and hidden their wait boxes, on
// an X server without a window manager, where keys go to the window under the pointer while the
// X input focus is the pointer's root: a focus that the user or another program moves to
// nobody stays there.
// Fixed: after any page's wait box, a focus set to the pointer's root, none or the root was
// taken back by the main window at once, so keys meant for another program reached the client.
#include "ClientWithRecorder.h"
#include "KeyboardSteps.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "funcpage/FuncPageCmdID.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

class KeyboardLeftAlone : public ClientWithRecorder
{
};

TEST_F(KeyboardLeftAlone, AFocusMovedToNobodyAfterAPageWasLeftStaysThere)
{
    ASSERT_FALSE(x.HasWindowManager()) << "for an X server without a window manager";

    const struct
    {
        unsigned int command;
        unsigned int node;
        const char* page;
        const char* field;
        const char* typed;
    } pages[] = {
        {FUNC_PAGE_CMD_ID::CMDID_MONITOR_SPOT_IMG_DISPLAY, channel, "image display", "nameEdit", "qv"},
        {FUNC_PAGE_CMD_ID::CMDID_DEVICE_NETWORK_CONFIG, device, "network", "httpPortEdit", "1"},
    };
    const struct
    {
        const char* name;
        unsigned long focus;
    } targets[] = {{"the pointer's root", 1}, {"none", 0}, {"the root", x.Root()}};
    for (const auto& page : pages) {
        for (const auto& target : targets) {
            const std::string row = std::string("the ") + page.page + " page left, then the focus to " + target.name;
            const std::string failed = TypeIntoPageField(x, window, page.command, page.node, page.field, page.typed);
            ASSERT_EQ("", failed) << row;
            EXPECT_EQ("", MoveFocusAway(x, target.focus)) << row;
            x.Focus(static_cast<unsigned long>(window->winId()));
            ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }))
                << row << ": the main window did not take the keyboard again";
        }
    }
}
