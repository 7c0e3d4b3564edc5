// The IP address field of Add a Device across a trip to "Add a new area", as the program builds
// them, keys sent through the X server: digits typed into a byte before the trip and after it
// make one number. Built into the programs of the desktop suites (openbox, metacity).
// Fixed: back on the form the byte that had the keyboard had its text selected, so the first
// key typed replaced the digits typed before ("19", the trip, "2.16" read "2.16").
#include "ClientWithRecorder.h"
#include "KeyboardSteps.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluComboBoxTree.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the key presses the program's windows are given while it lives.
class KeyPresses : public QObject
{
public:
    KeyPresses() { qApp->installEventFilter(this); }
    ~KeyPresses() override { qApp->removeEventFilter(this); }
    int keys = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched))
            ++keys;
        return false;
    }
};

std::string Parts(MyIpAddrEdit* edit)
{
    QStringList parts;
    for (int p = MyIpPartLineEdit::PART1; p <= MyIpPartLineEdit::PART4; ++p)
        parts << edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(p))->text();
    return parts.join(QLatin1Char('.')).toStdString();
}

} // namespace

class IpFieldAfterNewArea : public ClientWithRecorder
{
};

TEST_F(IpFieldAfterNewArea, DigitsTypedBeforeAndAfterTheTripMakeOneNumber)
{
    ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, window); })) << KeyboardHolder();
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0,
                                                            _tagFunc_Page_Jump_Param());
    MyIpAddrEdit* ip = nullptr;
    ASSERT_TRUE(waitFor([&] { return (ip = ShownReady<MyIpAddrEdit>(window, "ipEdit")) != nullptr; }))
        << "Add a Device did not show its IP address field";
    QLineEdit* name = ReadyField(window, "nameEdit");
    ASSERT_NE(nullptr, name);
    QLineEdit* first = ip->getIpPartLineEdit(MyIpPartLineEdit::PART1);
    ASSERT_EQ("", TypeIntoField(x, first, "19"));
    ASSERT_TRUE(waitFor([&] { return first->text() == QLatin1String("19"); }))
        << "the first byte reads \"" << first->text().toStdString() << "\"";

    QWidget* link = nullptr;
    ASSERT_TRUE(waitFor([&] { return (link = ShownReady<QWidget>(window, "addAreaLink")) != nullptr; }));
    ClickOn(x, link);
    QLineEdit* areaName = nullptr;
    ASSERT_TRUE(waitFor([&] { return (areaName = ReadyField(window, "areaNameEdit")) != nullptr; }))
        << "the area page did not show";
    ASSERT_TRUE(waitFor([&] { return HasKeyboard(x, window) && areaName->hasFocus(); }))
        << "the area's name has no keyboard; " << KeyboardHolder();
    x.Type("IpArea");
    ASSERT_TRUE(waitFor([&] { return areaName->text() == QLatin1String("IpArea"); }))
        << "the area's name reads \"" << areaName->text().toStdString() << "\"";
    x.Press("Return");
    auto* areaBox = name->parentWidget()->findChild<QluComboBoxTree*>(QStringLiteral("areaBox"));
    ASSERT_NE(nullptr, areaBox);
    ASSERT_TRUE(waitFor([&] {
        return !areaName->isVisible() && ReadyField(window, "nameEdit") == name
               && areaBox->currentText() == QLatin1String("IpArea");
    })) << "not back on Add a Device with the new area chosen";

    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered() && HasKeyboard(x, window); }))
        << KeyboardHolder();
    KeyPresses presses;
    x.Type("2");
    x.Press("period");
    x.Type("16");
    ASSERT_TRUE(waitFor([&] { return presses.keys >= 4; })) << "the keys never reached the program";
    EXPECT_EQ("192.16..", Parts(ip)) << "the keys went to " << FocusName();
    EXPECT_EQ(ip->getIpPartLineEdit(MyIpPartLineEdit::PART2), QApplication::focusWidget());
}
