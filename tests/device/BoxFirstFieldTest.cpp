// Where the keyboard starts in the small boxes of the configuration pages: a box opened to type
// into starts in its first field that takes typing (the user box on the password where the
// recorder's administrator keeps name and level); a box with nothing to type keeps its default
// button, and the preset box the name field its design gives the keyboard.
// Fixed: the user box, the e-mail box and the time section box opened with the keyboard on their
// default button, so what was typed at once went nowhere.
#include "DeviceTestSupport.h"
#include "../widgets/WidgetTestSupport.h"

#include "device/DeleteBox.h"
#include "device/EMailBox.h"
#include "device/ManualCalibrateTimeBox.h"
#include "device/MonitorSpotPTZAddPresetBox.h"
#include "device/TimeSectionInputBox.h"
#include "device/UserInfoBox.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The user box for a recorder (device type 1), for a user of that name and level or, without
// a name, for a user to add.
QDialog* UserBox(const char* name, int level)
{
    auto* box = new DEVICE::UserInfoBox(DEVICE::UserInfoBox::DEVICE_DVR, 16, 16, nullptr);
    box->setUserTypeList(device_test::IdValues({{0, "admin"}, {1, "advance"}, {2, "normal"}}));
    if (name) {
        XML_DEVICE_INFO::_USER_ITEM_INFO_ user;
        user.name = name;
        user.password = "123456";
        user.level = level;
        box->setUserInfo(user);
    }
    return box;
}

} // namespace

TEST(BoxFirstField, TheKeyboardStartsWhereTheBoxIsTypedInto)
{
    widgetTestApp();
    const struct
    {
        const char* row;
        std::function<QDialog*()> make;
        const char* focus;
    } rows[] = {
        {"user box, Add", [] { return UserBox(nullptr, 0); }, "nameEdit"},
        {"user box, Modify of the administrator", [] { return UserBox("admin", 0); }, "passwordEdit"},
        {"user box, Modify of a user", [] { return UserBox("guard", 2); }, "nameEdit"},
        {"e-mail box with a name", [] { return new DEVICE::EMailBox(true, 32, 64, nullptr); }, "nameEdit"},
        {"e-mail box without a name", [] { return new DEVICE::EMailBox(false, 32, 64, nullptr); },
         "addressEdit"},
        {"time section box", [] { return new DEVICE::TimeSectionInputBox(QStringLiteral("Add"), nullptr); },
         "beginTime"},
        // What stays: nothing to type into, the time edit off while the computer's clock is
        // taken, and the name field the preset box gives the keyboard itself.
        {"delete box", [] { return new DEVICE::DeleteBox(nullptr); }, "yesButton"},
        {"clock box", [] { return new DEVICE::ManualCalibrateTimeBox(nullptr); }, "saveButton"},
        {"preset box", [] { return new DEVICE::MonitorSpotPTZAddPresetBox(QStringLiteral("Add"), nullptr); },
         "nameEdit"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        std::unique_ptr<QDialog> box(r.make());
        box->show();
        QApplication::setActiveWindow(box.get());
        QWidget* expected = box->findChild<QWidget*>(QString::fromLatin1(r.focus));
        ASSERT_NE(nullptr, expected);
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == expected; }))
            << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("nothing"));
    }
}
