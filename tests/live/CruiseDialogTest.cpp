// The cruise dialog and its point dialog driven as an operator does: the choices a device's
// presets, dwell times and speed range give, points added, changed and deleted with their
// numbering, the limit on points, and the cruise name checked and cut.
#include "LiveWindowTestSupport.h"

#include "MonitorSpotPTZCruiseAddDlg.h"
#include "MonitorSpotPTZSelectPresetDlg.h"
#include "WidgetTestSupport.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace live_test;

namespace {

// The indexes 1, 2 and 7 leave a gap on purpose of the checks: position 2 in a choice is the Yard,
// whose preset index is 7, so a position taken for an index shows up.
std::list<XML_DEVICE_INFO::_PRESET_ITEM_> Presets()
{
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets;
    const std::pair<int, const char*> items[] = {{1, "Gate"}, {2, "Dock"}, {7, "Yard"}};
    for (const auto& item : items) {
        XML_DEVICE_INFO::_PRESET_ITEM_ p;
        p.index = item.first;
        p.name = QString::fromUtf8(item.second);
        presets.push_back(p);
    }
    return presets;
}

// Pairs of id and seconds. Points store the id, not the seconds: 5 s has id 3, while id 5 means 30
// s, so swapping the two gives a wrong row and not a lucky match.
std::list<XML_DEVICE_INFO::_ID_VALUE_> DwellTimes()
{
    std::list<XML_DEVICE_INFO::_ID_VALUE_> times;
    for (const auto& t : {std::make_pair(3, "5"), std::make_pair(4, "10"), std::make_pair(5, "30")}) {
        XML_DEVICE_INFO::_ID_VALUE_ v;
        v.id = t.first;
        v.value = QString::fromUtf8(t.second);
        times.push_back(v);
    }
    return times;
}

// The dwell argument is an id from DwellTimes, not a number of seconds. The name may be left out
// where a test does not look at it.
_CRUISE_PRESET_POINT_ Point(int preset, int speed, int dwell, const char* name = "")
{
    _CRUISE_PRESET_POINT_ p;
    p.iPresetIndex = preset;
    p.iSpeed = speed;
    p.iDwellTime = dwell;
    p.strPresetName = QString::fromUtf8(name);
    return p;
}

// Gives each item as "text=data", so one comparison covers the order, the shown text and the
// stored number. An item whose data is not a number would read "=0".
QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << QStringLiteral("%1=%2").arg(box->itemText(i)).arg(box->itemData(i).toInt());
    return items;
}

// Rows of the cruise dialog's list: number, name, speed, time and the preset index.
QStringList Rows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = list->topLevelItem(i);
        // The four texts are filled in by one call and the index afterwards. An empty name leaves
        // two spaces in a row, as in "2  1 4 [9]".
        rows << QStringLiteral("%1 %2 %3 %4 [%5]")
                    .arg(r->text(0), r->text(1), r->text(2), r->text(3))
                    .arg(r->data(0, Qt::UserRole).toInt());
    }
    return rows;
}

// Picks the message out of a box by length, since the labels are not looked up by name. It works
// while the message is longer than the other labels; on a tie the first found stays, and without
// labels the result is empty.
QString LongestLabel(QWidget* box)
{
    QString text;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text().size() > text.size())
            text = label->text();
    return text;
}

class CruiseDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { WindowTestApp(); }

    // A cruise dialog as the cruise setup page prepares it.
    std::unique_ptr<MonitorSpotPTZCruiseAddDlg> NewCruise(std::list<_CRUISE_PRESET_POINT_> points,
                                                          int maxPoints = 16)
    {
        std::unique_ptr<MonitorSpotPTZCruiseAddDlg> dialog(
            new MonitorSpotPTZCruiseAddDlg(QStringLiteral("Add Cruise")));
        dialog->m_iMaxPresetNum = maxPoints;
        std::list<XML_DEVICE_INFO::_ID_VALUE_> times = DwellTimes();
        // With speeds 1 to 8 the position in the speed choice is one less than the speed: position
        // 7 is speed 8 and position 4 is speed 5. The tests below count on this.
        dialog->SetDwellTimeSpeedInfo(times, 1, 8);
        dialog->InitialInfo(Presets(), points);
        // Shown and not executed, so control comes back to the test, which clicks the buttons
        // itself and reads result() afterwards.
        dialog->show();
        return dialog;
    }
    template <class T>
    static T* Child(QWidget* parent, const char* name)
    {
        // Searches the whole widget tree by object name and type and gives null when nothing
        // matches. The object names are therefore part of what these tests depend on, and renaming
        // a widget means changing them here too.
        return parent->findChild<T*>(QLatin1String(name));
    }
    static void Click(QWidget* parent, const char* name)
    {
        // The click is handled before this call returns. When the button runs a modal dialog,
        // whatever answers that dialog must be set up with whenModalShown before the click.
        QTest::mouseClick(Child<QPushButton>(parent, name), Qt::LeftButton);
    }
};

TEST_F(CruiseDialogTest, ThePointDialogOffersThePresetsDwellTimesAndSpeedRange)
{
    struct Range {
        int minimum, maximum;
        QStringList items;
    };
    // Both ends of the range belong to it: 1 to 8 gives eight items and 4 to 4 gives one. A
    // minimum above the maximum, 5 to 3, gives an empty choice.
    const Range ranges[] = {
        {1, 8, {"1=1", "2=2", "3=3", "4=4", "5=5", "6=6", "7=7", "8=8"}},
        {4, 4, {"4=4"}},
        {5, 3, {}},
    };
    MonitorSpotPTZSelectPresetDlg dialog;
    dialog.SetPresetInfo(Presets());
    EXPECT_EQ(QStringList({"Gate=1", "Dock=2", "Yard=7"}), Items(Child<QluComboBox>(&dialog, "presetChoice")));
    // One dialog serves all three ranges, so each call has to replace the items of the one before.
    // If they were appended, the second round would show nine speeds instead of "4=4".
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.minimum);
        dialog.SetDwellTimeSpeedInfo(DwellTimes(), r.minimum, r.maximum);
        EXPECT_EQ(r.items, Items(Child<QluComboBox>(&dialog, "speedChoice")));
    }
    // Checked after three calls with the same times: three items and not nine. The text carries
    // the seconds and the data the id that goes into a point.
    EXPECT_EQ(QStringList({"5 s=3", "10 s=4", "30 s=5"}),
              Items(Child<QluComboBox>(&dialog, "dwellTimeChoice")));
    EXPECT_EQ(QSize(420, 280), dialog.size());
    EXPECT_EQ(Tr("IDCS_DEVC_SELECT_PRESET_POINT"), dialog.title());
}

TEST_F(CruiseDialogTest, ThePointDialogPreselectsAPointAndNeedsAPreset)
{
    MonitorSpotPTZSelectPresetDlg dialog;
    dialog.SetPresetInfo(Presets());
    dialog.SetDwellTimeSpeedInfo(DwellTimes(), 1, 8);
    auto* preset = Child<QluComboBox>(&dialog, "presetChoice");
    auto* dwell = Child<QluComboBox>(&dialog, "dwellTimeChoice");
    auto* speed = Child<QluComboBox>(&dialog, "speedChoice");
    _CRUISE_PRESET_POINT_ point = Point(7, 6, 99); // a dwell time the device does not offer
    // Comes after both lists are filled, because a point is preselected by finding its values
    // among the items already there.
    dialog.SetCurPresetInfo(point);
    EXPECT_EQ(QStringLiteral("Yard"), preset->currentText());
    EXPECT_EQ(QStringLiteral("6"), speed->currentText());
    EXPECT_EQ(0, dwell->currentIndex()) << "the dwell-time choice keeps its first item";

    dialog.show();
    // Position 2 is 30 s with id 5, which is the iDwellTime expected after OK.
    dwell->setCurrentIndex(2);
    Click(&dialog, "okButton");
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(7, dialog.m_CurPresetInfo.iPresetIndex);
    // The point went in without a name, so the name can only come from the chosen preset.
    EXPECT_EQ(QStringLiteral("Yard"), dialog.m_CurPresetInfo.strPresetName);
    EXPECT_EQ(5, dialog.m_CurPresetInfo.iDwellTime);
    EXPECT_EQ(6, dialog.m_CurPresetInfo.iSpeed);

    // A channel without presets: OK stays open with the preset choice focused.
    MonitorSpotPTZSelectPresetDlg empty;
    // SetPresetInfo is left out here, which leaves the preset choice without items while speeds
    // and times are there.
    empty.SetDwellTimeSpeedInfo(DwellTimes(), 1, 8);
    empty.show();
    QApplication::setActiveWindow(&empty);
    Click(&empty, "okButton");
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(Child<QluComboBox>(&empty, "presetChoice"), empty.focusWidget());
    // The index is still 0, so the refused OK stored no preset.
    EXPECT_EQ(0, empty.m_CurPresetInfo.iPresetIndex);
}

TEST_F(CruiseDialogTest, PointsAreAddedChangedAndDeletedAndTheListIsRenumbered)
{
    // A stored point whose preset the channel no longer has keeps its index, without a name.
    auto dialog = NewCruise({Point(2, 3, 3, "old name"), Point(9, 1, 4, "gone")});
    auto* list = Child<QTreeWidget>(dialog.get(), "cruisePoints");
    // Names come from the channel's presets by index: "old name" is replaced by Dock, and index 9,
    // which is not among them, gets an empty name. The time column shows the id 3, not 5 s.
    EXPECT_EQ(QStringList({"1 Dock 3 3 [2]", "2  1 4 [9]"}), Rows(list));
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "modifyPoint")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "deletePoint")->isEnabled());

    // Add: the point dialog, the Yard at speed 8 for 30 s.
    whenModalShown([](QWidget* modal) {
        // These are positions, not values: 2 is the Yard with index 7, 7 is speed 8, and 2 is
        // dwell id 5. Together they make the row "3 Yard 8 5 [7]".
        Child<QluComboBox>(modal, "presetChoice")->setCurrentIndex(2);
        Child<QluComboBox>(modal, "speedChoice")->setCurrentIndex(7);
        Child<QluComboBox>(modal, "dwellTimeChoice")->setCurrentIndex(2);
        Click(modal, "okButton");
    });
    Click(dialog.get(), "addPoint");
    // A cancelled point dialog must add no row, so the Gate added next gets number 4 and not 5.
    whenModalShown([](QWidget* modal) { Click(modal, "cancelButton"); });
    Click(dialog.get(), "addPoint");
    whenModalShown([](QWidget* modal) {
        // Speed and time are left alone, and the row reads speed 1 and id 3. The choices start at
        // their first items again and do not keep the Yard's values.
        Child<QluComboBox>(modal, "presetChoice")->setCurrentIndex(0);
        Click(modal, "okButton");
    });
    Click(dialog.get(), "addPoint");
    EXPECT_EQ(QStringList({"1 Dock 3 3 [2]", "2  1 4 [9]", "3 Yard 8 5 [7]", "4 Gate 1 3 [1]"}),
              Rows(list));

    // Modify the first row: its values are preselected; the speed becomes 5.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    // The click went to the viewport, whose coordinates visualItemRect uses. Without a selected
    // row the buttons stay disabled, and the steps after this would test nothing.
    ASSERT_TRUE(Child<QPushButton>(dialog.get(), "modifyPoint")->isEnabled());
    QStringList preselected;
    whenModalShown([&preselected](QWidget* modal) {
        // The texts are gathered before the speed is changed, so they show what the dialog
        // preselected from the row. They are compared after the modal dialog has closed.
        for (const char* name : {"presetChoice", "speedChoice", "dwellTimeChoice"})
            preselected << Child<QluComboBox>(modal, name)->currentText();
        Child<QluComboBox>(modal, "speedChoice")->setCurrentIndex(4);
        Click(modal, "okButton");
    });
    Click(dialog.get(), "modifyPoint");
    EXPECT_EQ(QStringList({"Dock", "3", "5 s"}), preselected);
    EXPECT_EQ(QStringLiteral("1 Dock 5 3 [2]"), Rows(list).value(0));

    // Delete row 2 of 4: the rest are numbered 1, 2, 3 and nothing is selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(1)).center());
    Click(dialog.get(), "deletePoint");
    // The Yard moves from 3 to 2 and the Gate from 4 to 3, while the preset indexes in brackets
    // stay. The row number is a position and says nothing about the preset.
    EXPECT_EQ(QStringList({"1 Dock 5 3 [2]", "2 Yard 8 5 [7]", "3 Gate 1 3 [1]"}), Rows(list));
    // With the selection gone, a second click on delete cannot take the row that moved up.
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "modifyPoint")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "deletePoint")->isEnabled());

    QTest::keyClicks(Child<QluLineEdit>(dialog.get(), "cruiseName"), QStringLiteral("  Round  "));
    Click(dialog.get(), "okButton");
    ASSERT_EQ(QDialog::Accepted, dialog->result());
    QString name;
    // One point is put in beforehand. Three points come out, so the list is replaced; appending
    // would give four.
    std::list<_CRUISE_PRESET_POINT_> points = {Point(1, 1, 1)};
    dialog->GetCurisePresetInfo(name, points);
    EXPECT_EQ(QStringLiteral("Round"), name);
    ASSERT_EQ(3u, points.size());
    const _CRUISE_PRESET_POINT_ first = points.front();
    EXPECT_EQ(2, first.iPresetIndex);
    EXPECT_EQ(5, first.iSpeed);
    EXPECT_EQ(3, first.iDwellTime);
    // The looked-up name is handed back, not the "old name" the point was stored with.
    EXPECT_EQ(QStringLiteral("Dock"), first.strPresetName);
}

TEST_F(CruiseDialogTest, TheLimitOfPointsIsTold)
{
    struct Case {
        int maximum;
        size_t points;
        bool refused;
    };
    // At 16 of 16 another point is refused, at 15 of 16 it is allowed. A maximum of 0 refuses the
    // very first point and does not mean "no limit".
    const Case cases[] = {{16, 16, true}, {16, 15, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum * 100 + static_cast<int>(c.points));
        // The same point is repeated c.points times: duplicates are allowed and count towards the
        // limit.
        auto dialog = NewCruise(std::list<_CRUISE_PRESET_POINT_>(c.points, Point(1, 1, 3)), c.maximum);
        QString shown;
        whenModalShown([&shown](QWidget* modal) {
            shown = LongestLabel(modal);
            // Either dialog may appear, and both must be closed or the click on addPoint would not
            // return. The preset choice tells them apart: the point dialog is cancelled, the
            // message is answered with Return.
            if (modal->findChild<QluComboBox*>(QStringLiteral("presetChoice")))
                Click(modal, "cancelButton");
            else
                typeKey(modal, Qt::Key_Return);
        });
        Click(dialog.get(), "addPoint");
        if (c.refused)
            EXPECT_EQ(Tr("IDCS_DEVC_PRESET_MAX_NUM", QString::number(c.maximum)), shown);
        else
            EXPECT_NE(Tr("IDCS_DEVC_PRESET_MAX_NUM", QString::number(c.maximum)), shown);
        // The count stays the same in both outcomes, because the allowed case cancels the point
        // dialog.
        EXPECT_EQ(static_cast<int>(c.points),
                  Child<QTreeWidget>(dialog.get(), "cruisePoints")->topLevelItemCount());
    }
}

TEST_F(CruiseDialogTest, TheCruiseNameIsRequiredAndCutToThirtyTwoBytes)
{
    const QString east = QString::fromUtf8("東");
    struct Case {
        const char* name;
        QString typed;
        bool accepted;
        QString kept;
    };
    // The limit counts UTF-8 bytes and cuts between characters: twenty three-byte characters are
    // 60 bytes, ten of them take 30, and an eleventh would make 33. Thirty-two letters fit exactly
    // and stay whole.
    const Case cases[] = {
        {"blanks only", QStringLiteral("    "), false, QString()},
        {"empty", QString(), false, QString()},
        {"twenty three-byte characters", east.repeated(20), true, east.repeated(10)},
        {"thirty-two letters", QString(32, QLatin1Char('a')), true, QString(32, QLatin1Char('a'))},
        {"a name and no points", QStringLiteral("Empty"), true, QStringLiteral("Empty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = NewCruise({});
        auto* field = Child<QluLineEdit>(dialog.get(), "cruiseName");
        field->setFocus();
        // Keys for Latin text; CJK text comes in as an input method commits it.
        bool latin = true;
        for (QChar ch : c.typed)
            latin = latin && ch.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(field, c.typed);
        else
            field->insert(c.typed);
        QString shown;
        if (!c.accepted)
            whenModalShown([&shown](QWidget* modal) {
                shown = LongestLabel(modal);
                typeKey(modal, Qt::Key_Return);
            });
        Click(dialog.get(), "okButton");
        if (!c.accepted) {
            EXPECT_EQ(Tr("IDCS_DEVC_PROMPT_CRUISE_NAME_EMPTY"), shown);
            // A refused name leaves the dialog open, so the operator can correct it.
            EXPECT_TRUE(dialog->isVisible());
            continue;
        }
        ASSERT_EQ(QDialog::Accepted, dialog->result());
        QString name;
        // The point put in must be gone afterwards: a cruise without points empties the caller's
        // list too.
        std::list<_CRUISE_PRESET_POINT_> points = {Point(1, 1, 1)};
        dialog->GetCurisePresetInfo(name, points);
        EXPECT_EQ(c.kept, name);
        EXPECT_LE(name.toUtf8().size(), 32);
        EXPECT_TRUE(points.empty());
    }

    // Changing an existing cruise: the name is shown and cannot be edited.
    auto dialog = NewCruise({});
    dialog->SetCruiseName(QStringLiteral("Perimeter"));
    dialog->SetNameReadOnly(true);
    auto* field = Child<QluLineEdit>(dialog.get(), "cruiseName");
    // The key is sent to a read-only field, so the text set by SetCruiseName has to stay as it
    // was.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(QStringLiteral("Perimeter"), field->text());
    Click(dialog.get(), "cancelButton");
    EXPECT_EQ(QDialog::Rejected, dialog->result());
}

} // namespace
