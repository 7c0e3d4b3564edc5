// The keyboard after a short wait box, on a desktop that a window manager (openbox) manages: a
// simulated recorder on loopback answers a page's read at once, so the page's wait box is
// mapped and unmapped within milliseconds, before the manager has framed it. The field is then
// clicked and typed into through the X server, as a user does, page after page.
// Fixed: the toolkit took a late activation of the box already hidden as the window with the
// keyboard, so the main window kept the X input focus but no key reached a field until a
// drop-down or a dialog was opened and closed.
#include "ClientWithRecorder.h"
#include "KeyboardSteps.h"

#include "app/MainWindow.h"
#include "funcpage/FuncPageCmdID.h"

#include <gtest/gtest.h>

#include <string>

class TypingAfterWaitBox : public ClientWithRecorder
{
};

TEST_F(TypingAfterWaitBox, KeysTypedIntoAFieldReachItAfterEveryQuickWaitBox)
{
    ASSERT_TRUE(x.HasWindowManager()) << "needs a window manager (scripts/with-own-desktop)";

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
            // Left without saving: the next page reads the recorder's own values again.
            const std::string failed =
                TypeIntoPageField(x, window, field.command, field.node, field.name, field.typed);
            ASSERT_EQ("", failed) << open;
        }
    }
}
