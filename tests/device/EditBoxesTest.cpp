// The small edit boxes of the remote configuration pages: the delete question, the e-mail
// receiver with its address pattern, the device user with its levels and password checks, the
// hand-set clock, the preset name and the check pop-up with its layout.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "device/DeleteBox.h"
#include "device/EMailBox.h"
#include "device/ManualCalibrateTimeBox.h"
#include "device/MonitorSpotPTZAddPresetBox.h"
#include "device/MonitorSpotWnd.h"
#include "device/UserInfoBox.h"
#include "widgets/MyMacAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace device_test;

namespace {

// The click lands in the middle of the button. The name must belong to a QluPushButton below the
// box: findChild gives null for any other, and then there is nothing to click.
void ClickButton(QWidget* box, const char* name)
{
    QTest::mouseClick(box->findChild<QluPushButton*>(name), Qt::LeftButton);
}

// Gives null when no QluLineEdit has this name. The result belongs to the box, so it must not be
// used after the box is gone.
QluLineEdit* Edit(QWidget* box, const char* name)
{
    return box->findChild<QluLineEdit*>(name);
}

class EditBoxesTest : public ::testing::Test
{
protected:
    // Runs before the body of each test, so the call comes ahead of the first widget the test
    // builds.
    void SetUp() override { widgetTestApp(); }
};

} // namespace

TEST_F(EditBoxesTest, TheDeleteBoxAnswersYesOrNo)
{
    for (const char* button : {"yesButton", "noButton"}) {
        SCOPED_TRACE(button);
        DEVICE::DeleteBox box(nullptr);
        EXPECT_TRUE(box.findChild<QluPushButton*>("yesButton")->isDefault());
        EXPECT_TRUE(LabelTexts(&box).contains(Text("IDCS_DEVC_SURE_TO_DELETE")));
        // The click has to be arranged before exec(), which does not return until the box is
        // closed. The button name is captured by value and used from inside that call.
        whenModalShown([button](QWidget* modal) { ClickButton(modal, button); });
        // The name is turned into a std::string so that its text is compared and not its address.
        // The expected 1 and 0 are the values of QDialog::Accepted and QDialog::Rejected.
        EXPECT_EQ(std::string(button) == "yesButton" ? 1 : 0, box.exec());
    }
}

TEST_F(EditBoxesTest, EMailAddressesAUserWouldWrite)
{
    const struct
    {
        const char* address;
        bool valid;
    } cases[] = {
        {"alarm@example.com", true},
        {"first.last+tag@mail.example.co.uk", true},
        {"night_shift-2@host-1.io", true},
        {"ops@example.museum", true},
        {"a@b", false},
        {"a@b.c", false},
        {"@example.com", false},
        {"ops@", false},
        {"ops@example..com", false},
        {"ops@examplecom", false}, // the dot is a dot, not any character
        {"two words@example.com", false},
        {"ops@@example.com", false},
        {"ops@example.com.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(c.valid, DEVICE::EMailBox::IsValidAddress(c.address));
    }
}

TEST_F(EditBoxesTest, TheEMailBoxChecksNameAndAddressBeforeSaving)
{
    const struct
    {
        const char* what;
        bool showName;
        QString name;
        QString address;
        const char* error; // null: accepted
    } cases[] = {
        {"hidden name is not looked at", false, "", "alarm@example.com", nullptr},
        {"spaces only as name", true, "   ", "alarm@example.com", "IDCS_DEVC_LOGIN_INVALID_USER"},
        {"empty address", true, "Ops", "  ", "IDCS_DEVC_PROMPT_INVALID_EMAIL"},
        {"not an address", true, "Ops", "alarm.example.com", "IDCS_DEVC_PROMPT_INVALID_EMAIL"},
        {"trimmed name and address", true, "  Ops ", " alarm@example.com ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DEVICE::EMailBox box(c.showName, 32, 64, nullptr);
        // The box is not shown yet, so isVisible() would be false in every row. isHidden() tells
        // whether the edit itself was hidden.
        EXPECT_EQ(c.showName, !Edit(&box, "nameEdit")->isHidden());
        // Stored values that differ from the ones typed below. In the row with the hidden name the
        // edit is emptied, yet "old" must come back, which shows that the hidden edit is not read
        // on saving.
        box.SetEmailInfo("old", "old@example.com");
        Edit(&box, "nameEdit")->setText(c.name);
        Edit(&box, "addressEdit")->setText(c.address);
        // show() returns at once, unlike exec(), so the test can click and then look at the box
        // and its result().
        box.show();
        CModalWatch error;
        // Expect() comes before the click because the message appears while the click is still
        // being handled. Rows without an error text do not announce one.
        if (c.error)
            error.Expect();
        ClickButton(&box, "saveButton");
        QString name, address;
        box.GetEmailInfo(name, address);
        if (c.error) {
            EXPECT_TRUE(box.isVisible());
            EXPECT_TRUE(error.texts.contains(Text(c.error))) << error.texts.join("|").toStdString();
            // The operator's input stays in place.
            EXPECT_EQ(c.name, Edit(&box, "nameEdit")->text());
            EXPECT_EQ(c.address, Edit(&box, "addressEdit")->text());
        } else {
            EXPECT_EQ(QDialog::Accepted, box.result());
            // With the name shown, "  Ops " comes back as "Ops"; with it hidden, the name given to
            // SetEmailInfo stays.
            EXPECT_EQ(c.showName ? c.name.trimmed() : QString("old"), name);
            EXPECT_EQ(c.address.trimmed(), address);
        }
    }
}

TEST_F(EditBoxesTest, ALongReceiverNameIsCutOnACharacterBoundary)
{
    // The name limit of 8 counts UTF-8 bytes. "Jürgen" takes seven, as ü needs two, and the next ä
    // would end at byte nine. It is dropped whole, so the name stops at seven bytes and does not
    // fill the eighth with half a letter.
    DEVICE::EMailBox box(true, 8, 64, nullptr);
    // Eight characters, ten bytes: the cut must not split "ä".
    Edit(&box, "nameEdit")->setText(QString::fromUtf8("Jürgenää"));
    Edit(&box, "addressEdit")->setText("j@example.com");
    box.show();
    ClickButton(&box, "saveButton");
    QString name, address;
    box.GetEmailInfo(name, address);
    EXPECT_EQ(QString::fromUtf8("Jürgen"), name);
}

namespace {

XML_DEVICE_INFO::ID_VALUE_LIST Levels()
{
    // The ids start at 1 while the rows of the combo box start at 0, so a test that mixed up id
    // and row would fail: "normal" has id 3 and row 2.
    return IdValues({{1, "admin"}, {2, "advance"}, {3, "normal"}, {4, "guest"}});
}

// A stored user as the device would report it. The id 7 and the right entry for key 3 are marks:
// TheUserBoxHandsBackTheEditedUser checks that both survive an edit that does not touch them.
XML_DEVICE_INFO::_USER_ITEM_INFO_ User(const char* name, int level)
{
    XML_DEVICE_INFO::_USER_ITEM_INFO_ user;
    user.id = 7;
    user.name = name;
    user.password = "secret";
    user.level = level;
    user.mac = "00:00:00:00:00:00";
    // Indexing the map is enough to insert the key, which is all the later count(3) needs.
    user.ChRightMap[3] = XML_DEVICE_INFO::_USER_ITEM_RIGHT_();
    return user;
}

QStringList Items(QluComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST_F(EditBoxesTest, TheUserBoxOffersTheLevelsOfTheDevice)
{
    const QString admin = Text("IDCS_DEVC_ADMINISTRATOR");
    const QString advance = Text("IDCS_DEVC_ADVANCE_USER");
    const QString normal = Text("IDCS_DEVC_NORMAL_USER");
    // "advance" and "normal" are shown translated in every row and "guest" as the device sent it.
    // "admin" is translated for type 0, and for type 1 only when the user has level 1; otherwise
    // the raw word stays. Only the type 1 administrator is locked; the same level on type 2 can be
    // edited.
    const struct
    {
        const char* what;
        int deviceType;
        int level;
        QStringList items;
        int current;
        bool locked; // name and level cannot be changed
    } cases[] = {
        {"DVR administrator", 1, 1, {admin, advance, normal, "guest"}, 0, true},
        {"DVR other user", 1, 3, {"admin", advance, normal, "guest"}, 2, false},
        {"IPC other user", 0, 2, {admin, advance, normal, "guest"}, 1, false},
        {"NVR administrator", 2, 1, {"admin", advance, normal, "guest"}, 0, false},
        {"level not in the list", 0, 9, {admin, advance, normal, "guest"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DEVICE::UserInfoBox box(c.deviceType, 16, 16, nullptr);
        box.setUserTypeList(Levels());
        // The list is set first, so the user's level id has items to be matched with. Level 3
        // selects row 2, and level 9, which is not in the list, leaves row 0 selected.
        box.setUserInfo(User("operator", c.level));
        box.show();
        auto* levels = box.findChild<QluComboBox*>("levelBox");
        EXPECT_EQ(c.items, Items(levels));
        EXPECT_EQ(c.current, levels->currentIndex());
        EXPECT_EQ(c.locked, !levels->isEnabled());
        EXPECT_EQ(c.locked, !Edit(&box, "nameEdit")->isEnabled());
        EXPECT_EQ(Text("IDCS_USER_INFO"), box.title());
    }
}

// Fixed: an added user's box opened on the level whose id was the empty record's 0, "admin" on
// recorders, else on the first level. It opens on "normal" where the device has it, else on the
// last level that is not "admin".
TEST_F(EditBoxesTest, AnAddedUserStartsAtTheLeastPrivilegedLevel)
{
    // The rows put "admin" first, last and alone, so that neither a fixed position nor a fixed id
    // can pass. In "admin last" the ids are 3, 4, 0: there is no "normal", the last entry is
    // "admin", and so 4 is chosen. With "admin" alone there is nothing else to fall back on.
    const struct
    {
        const char* what;
        std::vector<std::pair<int, const char*>> levels;
        int current; // the level's id
    } cases[] = {
        {"a recorder's levels", {{0, "admin"}, {1, "advance"}, {2, "normal"}}, 2},
        {"normal before others", {{1, "admin"}, {2, "advance"}, {3, "normal"}, {4, "guest"}}, 3},
        {"no normal", {{0, "admin"}, {1, "advance"}, {5, "operator"}}, 5},
        {"admin last", {{3, "advance"}, {4, "operator"}, {0, "admin"}}, 4},
        {"admin alone", {{0, "admin"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XML_DEVICE_INFO::ID_VALUE_LIST levels;
        for (const auto& l : c.levels) {
            XML_DEVICE_INFO::_ID_VALUE_ level;
            level.id = l.first;
            level.value = l.second;
            levels.push_back(level);
        }
        // setUserInfo is left out here on purpose: a box that was given no user is the one for
        // adding a user.
        DEVICE::UserInfoBox box(DEVICE::UserInfoBox::DEVICE_DVR, 16, 16, nullptr);
        box.setUserTypeList(levels);
        box.show();
        auto* level = box.findChild<QluComboBox*>("levelBox");
        // The level id is kept as the item's data. Comparing it and not the row keeps the check
        // independent of the order of the list.
        EXPECT_EQ(c.current, level->currentData().toInt());
        EXPECT_TRUE(level->isEnabled());
        EXPECT_TRUE(Edit(&box, "nameEdit")->isEnabled());
    }
}

TEST_F(EditBoxesTest, TheUserBoxRefusesWhatTheDeviceWouldNotTake)
{
    // The name is trimmed before it is tested for being empty, but passwords are compared as
    // typed: "pass" and "pass " differ.
    const struct
    {
        const char* what;
        QString name;
        QString password;
        QString confirm;
        const char* error;
        const char* focus;
    } cases[] = {
        {"spaces only as name", "  ", "a", "a", "IDCS_USER_NAME_EMPTY", "nameEdit"},
        {"confirmation with a trailing space", "op", "pass", "pass ", "IDCS_DEVC_PASSWORD_NOT_SAME",
         "passwordEdit"},
        {"confirmation differs", "op", "pass1", "pass2", "IDCS_DEVC_PASSWORD_NOT_SAME", "passwordEdit"},
        // Eight characters fit the edits but are twelve bytes: refused, never cut.
        {"password over the byte limit", "op", QString::fromUtf8("pässwört"), QString::fromUtf8("pässwört"),
         "IDCS_PASSWORD_TOO_LONG_D", "passwordEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both limits are 8. The edits accept the eight characters of "pässwört", but ä and ö take
        // two bytes each in UTF-8, so the password has ten bytes and is refused when OK is
        // clicked.
        DEVICE::UserInfoBox box(0, 8, 8, nullptr);
        box.setUserTypeList(Levels());
        box.show();
        // The box is made the active window so that the move of the focus to the faulty edit can
        // take effect.
        QApplication::setActiveWindow(&box);
        Edit(&box, "nameEdit")->setText(c.name);
        Edit(&box, "passwordEdit")->setText(c.password);
        Edit(&box, "confirmEdit")->setText(c.confirm);
        CModalWatch error;
        error.Expect();
        ClickButton(&box, "okButton");
        EXPECT_TRUE(box.isVisible());
        // This message has a placeholder for the limit, so the expected text is filled in with 8
        // before it is compared.
        const QString text = std::string(c.error) == "IDCS_PASSWORD_TOO_LONG_D" ? Text(c.error).arg(8) : Text(c.error);
        EXPECT_TRUE(error.texts.contains(text)) << error.texts.join("|").toStdString();
        EXPECT_EQ(box.findChild<QWidget*>(c.focus), box.focusWidget());
        EXPECT_EQ(c.password, Edit(&box, "passwordEdit")->text());
        // A fresh record, and the box was given no user, so a password found here could only come
        // from the refused input. It must still be empty.
        XML_DEVICE_INFO::_USER_ITEM_INFO_ user;
        box.getUserInfo(user);
        EXPECT_EQ(QString(), user.password);
    }
}

TEST_F(EditBoxesTest, TheUserBoxHandsBackTheEditedUser)
{
    DEVICE::UserInfoBox box(1, 8, 16, nullptr);
    XML_DEVICE_INFO::_USER_ITEM_INFO_ user;
    // Read before any user is set: the box hands out the all-zero MAC address by itself and not an
    // empty text.
    box.getUserInfo(user);
    EXPECT_EQ("00:00:00:00:00:00", user.mac);

    box.setUserTypeList(Levels());
    box.setUserInfo(User("operator", 3));
    box.show();
    auto* mac = box.findChild<MyMacAddrEdit*>("macEdit");
    EXPECT_FALSE(mac->isEnabled());
    // The confirmation is filled with the stored password too. Otherwise saving a user whose
    // password was not touched would fail the comparison of the two edits.
    EXPECT_EQ("secret", Edit(&box, "confirmEdit")->text());
    EXPECT_EQ(QLineEdit::Password, Edit(&box, "passwordEdit")->echoMode());
    // The check box controls whether the address can be edited, so it has to be set before the MAC
    // is written.
    box.findChild<QluCheckBox*>("bindBox")->setChecked(true);
    EXPECT_TRUE(mac->isEnabled());
    mac->setText("00:1a:2b:3c:4d:5e");
    // Twelve bytes of name are cut to eight, whole characters only.
    Edit(&box, "nameEdit")->setText(QString::fromUtf8(" Bärbel "));
    // The blanks at both ends must come back, in contrast to the name, which is returned without
    // them.
    Edit(&box, "passwordEdit")->setText(" new pw ");
    Edit(&box, "confirmEdit")->setText(" new pw ");
    // Row 1 is the level "advance" with id 2, the value expected from getUserInfo below.
    box.findChild<QluComboBox*>("levelBox")->setCurrentIndex(1);
    ClickButton(&box, "okButton");
    // Stops the test here if the box was refused, as the values read afterwards would say nothing
    // about the edit.
    ASSERT_EQ(QDialog::Accepted, box.result());
    box.getUserInfo(user);
    EXPECT_EQ(QString::fromUtf8("Bärbel"), user.name);
    EXPECT_EQ(" new pw ", user.password);
    EXPECT_EQ(2, user.level);
    EXPECT_TRUE(user.bind);
    // Lower case on both sides, so the test does not depend on how the edit writes its hex digits.
    EXPECT_EQ("00:1a:2b:3c:4d:5e", user.mac.toLower());
    // The same record was read before setUserInfo was called, so the 7 and the right entry must
    // have travelled through the box.
    EXPECT_EQ(7, user.id);
    EXPECT_EQ(1u, user.ChRightMap.count(3));
}

TEST_F(EditBoxesTest, TheClockBoxReturnsTheTimeItWasOpenedAtUntilUnchecked)
{
    // The edit's format ends at seconds. A time cut to whole seconds can lie up to 999 ms behind
    // the clock, so the lower bound is moved back by a full second.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    DEVICE::ManualCalibrateTimeBox box(nullptr);
    const QDateTime after = QDateTime::currentDateTime();
    auto* edit = box.findChild<QluDateTimeEdit*>("timeEdit");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ("yyyy-MM-dd hh:mm:ss", edit->displayFormat());
    QDateTime opened;
    box.getManualTime(opened);
    EXPECT_LE(before, opened);
    EXPECT_GE(after, opened);
    box.show();
    ClickButton(&box, "saveButton");
    QDateTime saved;
    box.getManualTime(saved);
    // The edit was left disabled, so saving must not put a newer time in place of the one taken at
    // opening.
    EXPECT_EQ(opened, saved);

    DEVICE::ManualCalibrateTimeBox manual(nullptr);
    manual.show();
    // The box starts checked, and this click unchecks it. The point near the left edge aims at the
    // mark; without it the click would go to the middle of the widget, which may lie beyond mark
    // and text.
    QTest::mouseClick(manual.findChild<QluCheckBox*>("syncBox"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    auto* manualEdit = manual.findChild<QluDateTimeEdit*>("timeEdit");
    ASSERT_TRUE(manualEdit->isEnabled());
    // Whole seconds only, so the value passes through the edit's format without loss and can be
    // compared exactly.
    const QDateTime set(QDate(2021, 3, 4), QTime(5, 6, 7));
    manualEdit->setDateTime(set);
    ClickButton(&manual, "saveButton");
    EXPECT_EQ(QDialog::Accepted, manual.result());
    QDateTime result;
    manual.getManualTime(result);
    EXPECT_EQ(set, result);
}

TEST_F(EditBoxesTest, APresetNameIsAtMostThirtyTwoBytes)
{
    DEVICE::MonitorSpotPTZAddPresetBox box("Add Preset", nullptr);
    box.show();
    QApplication::setActiveWindow(&box);
    // Typing starts once the name edit has the focus, which the box must give it without a click.
    ASSERT_TRUE(waitFor([&box] { return box.focusWidget() == Edit(&box, "nameEdit"); }));
    // Real key strokes, so the edit's own length limit applies: of 40 letters, 32 are kept.
    QTest::keyClicks(Edit(&box, "nameEdit"), QString(40, 'p'));
    EXPECT_EQ(QString(32, 'p'), Edit(&box, "nameEdit")->text());

    // The edit limits characters, the returned name bytes. é takes two bytes, so 32 of them make
    // 64 and 16 fit. The other letter takes three: eleven make 33, and ten are kept with 30 bytes,
    // since the two bytes left cannot hold another.
    const struct
    {
        const char* what;
        QString typed;
        QString name;
    } cases[] = {
        {"trimmed", "  Gate  ", "Gate"},
        {"32 two-byte letters cut to 16", QString(32, QChar(0x00E9)), QString(16, QChar(0x00E9))},
        {"three-byte letters cut whole", QString(11, QChar(0x95E8)), QString(10, QChar(0x95E8))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DEVICE::MonitorSpotPTZAddPresetBox named("Rename", nullptr);
        EXPECT_EQ("Rename", named.title());
        named.setName(c.typed);
        // setName selects the whole text, blanks included, so that the first key typed replaces
        // the old name. Trimming happens later, on OK.
        EXPECT_EQ(c.typed, Edit(&named, "nameEdit")->selectedText());
        named.show();
        ClickButton(&named, "okButton");
        EXPECT_EQ(QDialog::Accepted, named.result());
        EXPECT_EQ(c.name, named.getNewName());
    }

    // A name of blanks is empty after trimming: the box stays open and getNewName returns nothing.
    DEVICE::MonitorSpotPTZAddPresetBox empty("Add", nullptr);
    empty.setName("   ");
    empty.show();
    CModalWatch error;
    error.Expect();
    ClickButton(&empty, "okButton");
    EXPECT_TRUE(empty.isVisible());
    EXPECT_TRUE(error.texts.contains(Text("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY")));
    EXPECT_EQ(QString(), empty.getNewName());
}

namespace {

// Ids run from count down to 1 and even ones are selected; Entries(3) gives 3 off, 2 on, 1 off.
// The blanks around each name let a test see that the pop-up trims it.
DEVICE::ALARM_OUT_LIST Entries(int count)
{
    DEVICE::ALARM_OUT_LIST items;
    for (int i = count; i >= 1; --i) // out of order on purpose
        items.append({i, i % 2 == 0, QString(" Out %1 ").arg(i)});
    return items;
}

} // namespace

TEST_F(EditBoxesTest, ThePopUpGrowsByRowsOfFour)
{
    // The buttons start at 75 + 25 * (entries / 4) in whole numbers, and the pop-up is 40 higher
    // than that. Three entries give 75 and 115. Four already give 100 and 140, so a full row
    // reserves the next one, and nine give 125 and 165.
    const struct
    {
        int entries;
        int buttonsTop;
        int height;
    } cases[] = {
        {0, 75, 115}, {1, 75, 115}, {3, 75, 115}, {4, 100, 140}, {5, 100, 140}, {7, 100, 140}, {8, 125, 165}, {9, 125, 165},
    };
    // The page is declared before its child, so the pop-up is destroyed first. The other way round
    // the parent would try to delete an object on the stack.
    QWidget page;
    DEVICE::MonitorSpotWnd popUp(&page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        popUp.AddAlarmOut(Entries(c.entries));
        EXPECT_EQ(QSize(500, c.height), popUp.size());
        // One pop-up serves all cases, so this count also fails when check boxes of the previous
        // fill are still its children.
        EXPECT_EQ(c.entries, popUp.findChildren<QluCheckBox*>().size());
        for (const char* button : {"allButton", "reverseButton", "okButton"})
            EXPECT_EQ(c.buttonsTop, popUp.findChild<QluPushButton*>(button)->y());
        EXPECT_EQ(QRect(425, c.buttonsTop, 65, 30), popUp.findChild<QluPushButton*>("okButton")->geometry());
    }
}

TEST_F(EditBoxesTest, ThePopUpHandsBackItsEntriesInIdOrder)
{
    QWidget page;
    DEVICE::MonitorSpotWnd popUp(&page);
    DEVICE::ALARM_OUT_LIST items = Entries(5);
    // Id 3 is already there, unselected. The first entry with an id wins, so "3-Out 3" is expected
    // below and not the selected "duplicate".
    items.append({3, true, "duplicate"});
    popUp.AddAlarmOut(items);
    EXPECT_EQ(5, popUp.findChildren<QluCheckBox*>().size());
    // The fifth box starts the second row.
    QList<QluCheckBox*> boxes = popUp.findChildren<QluCheckBox*>();
    // The order of findChildren follows the creation of the boxes, so they are sorted by their
    // text. Comparing text is enough here because the numbers have one digit.
    std::sort(boxes.begin(), boxes.end(), [](QluCheckBox* a, QluCheckBox* b) { return a->text() < b->text(); });
    EXPECT_EQ(QRect(5, 5, 120, 20), boxes[0]->geometry());
    // Columns are 120 apart, so the fourth box starts at 5 + 3 * 120 = 365. Rows are 25 apart.
    EXPECT_EQ(QRect(365, 5, 120, 20), boxes[3]->geometry());
    EXPECT_EQ(QRect(5, 30, 120, 20), boxes[4]->geometry());

    // Writes each entry as id, "+" or "-" for selected, and name. The list starts with entry 99 to
    // show that GetAlarmOut appends to what the caller passes and does not clear it.
    auto Read = [&popUp] {
        DEVICE::ALARM_OUT_LIST out;
        out.append({99, true, "kept"});
        popUp.GetAlarmOut(out);
        QStringList rows;
        for (const auto& item : out)
            rows << QString("%1%2%3").arg(item.id).arg(item.selected ? "+" : "-").arg(item.name);
        return rows.join(",");
    };
    EXPECT_EQ("99+kept,1-Out 1,2+Out 2,3-Out 3,4+Out 4,5-Out 5", Read());
    ClickButton(&popUp, "reverseButton");
    EXPECT_EQ("99+kept,1+Out 1,2-Out 2,3+Out 3,4-Out 4,5+Out 5", Read());
    // After the reversal 2 and 4 are off, so this click has boxes to switch on, and those already
    // on must stay on.
    ClickButton(&popUp, "allButton");
    EXPECT_EQ("99+kept,1+Out 1,2+Out 2,3+Out 3,4+Out 4,5+Out 5", Read());

    popUp.popup(QPoint(100, 100));
    ASSERT_TRUE(waitFor([&popUp] { return popUp.isVisible(); }));
    // The spy is set up after the earlier clicks, so it counts only what the OK button sends.
    QSignalSpy sent(&popUp, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut);
    ClickButton(&popUp, "okButton");
    EXPECT_EQ(1, sent.count());
    EXPECT_FALSE(popUp.isVisible());

    // Refilling replaces every box.
    popUp.AddAlarmOut(Entries(2));
    // Entry 1 is off again although every box was on before: the states come from the new entries,
    // not from the old boxes.
    EXPECT_EQ("99+kept,1-Out 1,2+Out 2", Read());
}
