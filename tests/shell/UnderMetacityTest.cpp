// What the screen shows of the program under metacity, a compositing window manager
// (scripts/with-own-desktop with QV_WINDOW_MANAGER=metacity), read back from the X server.
// Fixed: a save's wait box, translucent and frameless, left where it had been a patch of what
// the window showed before, over the page opened next, until something drew there again.
#include "ClientWithRecorder.h"
#include "KeyboardSteps.h"
#include "ScreenReadBack.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/WaitingDlg.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Where each wait box of the program was shown, on the screen: the places together.
class BoxPlaces : public QObject
{
public:
    BoxPlaces() { qApp->installEventFilter(this); }
    ~BoxPlaces() override { qApp->removeEventFilter(this); }
    QRect covered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<WaitingDlg*>(watched))
                covered |= box->frameGeometry();
        return false;
    }
};

QWidget* OpenBasicSettings(XDriver& x, QWidget* window, unsigned int device)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_DEVICE_BASIC_CONFIG,
                                                            device, _tagFunc_Page_Jump_Param());
    QPushButton* ok = nullptr;
    waitFor([&] { return (ok = ShownReady<QPushButton>(window, "okButton")) != nullptr; });
    if (!ok)
        return nullptr;
    x.AskWindowManager();
    waitFor([&] { return x.WindowManagerAnswered(); });
    return ok;
}

} // namespace

class UnderMetacity : public ClientWithRecorder
{
};

// Basic settings saved, then opened again, round after round: where the save's wait box was, the
// screen shows what the page draws, as a grab of the window without the box gives it.
TEST_F(UnderMetacity, WhatTheWaitBoxCoveredShowsThePageOnceItGoes)
{
    ASSERT_TRUE(x.HasWindowManager()) << "needs a window manager (scripts/with-own-desktop)";
    const int rounds = 4;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("save " + std::to_string(round));
        QWidget* ok = OpenBasicSettings(x, window, device);
        ASSERT_NE(nullptr, ok) << "Basic settings did not open";
        BoxPlaces boxes;
        // The recorder holds its answer until the box is on the screen.
        sim->Suspend();
        ClickOn(x, ok);
        const bool boxShown = waitFor([&] {
            if (!boxes.covered.isValid() || IsReadyPage(window))
                return false;
            x.AskWindowManager();
            return waitFor([&] { return x.WindowManagerAnswered(); }) && DifferingPixels(window, boxes.covered) > 0;
        });
        sim->Continue();
        ASSERT_TRUE(boxShown) << "the save showed no wait box";
        ASSERT_TRUE(waitFor([&] { return !ok->isVisible() && IsReadyPage(window); }))
            << "the save did not end";

        ASSERT_NE(nullptr, OpenBasicSettings(x, window, device)) << "Basic settings did not open again";
        // The manager draws in its own time: the screen comes to show the page, or stays so.
        long differing = -1;
        const bool shown = waitFor([&] { return (differing = DifferingPixels(window, boxes.covered)) == 0; });
        EXPECT_TRUE(shown) << differing << " pixels of " << boxes.covered.width() << "x"
                           << boxes.covered.height() << " at " << boxes.covered.x() << ","
                           << boxes.covered.y() << " show something else";
        QWidget* cancel = ShownReady<QPushButton>(window, "cancelButton");
        ASSERT_NE(nullptr, cancel);
        ClickOn(x, cancel);
        ASSERT_TRUE(waitFor([&] { return !cancel->isVisible(); }));
    }
}
