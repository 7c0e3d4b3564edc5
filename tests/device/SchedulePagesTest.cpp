// The schedule pages driven as the operator works them: the list with its read-only week,
// creating, renaming, re-timing and deleting through the real save cycle into "SystemDb.db3"
// (read back with the sqlite3 shell) and on into libAlmanac, whose notification refreshes the
// list; the name rules; a schedule that vanished before OK; and the channels that recorded by a
// deleted schedule.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "Almanac.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"
#include "scheme/ScheduleAddModifyDeleteDlg.h"
#include "scheme/ScheduleCreateDlg.h"
#include "scheme/ScheduleDeleteDlg.h"
#include "scheme/ScheduleModifyNameDlg.h"
#include "scheme/ScheduleModifyTimeSectionDlg.h"
#include "scheme/ScheduleItem.h"
#include "scheme/ScheduleWnd.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <list>
#include <memory>

using namespace device_test;
using CONFIGPACK_STRUCT::_node_schedule_info;

namespace {

// The ids under which SetUp registers the pages with the rig, and by which the tests open them.
// The second argument of Open is the schedule to work on, or 0 for the list and the create page.
const unsigned int kList = 0x102040;
const unsigned int kCreate = 0x10203F;
const unsigned int kDelete = 0x102044;
const unsigned int kRename = 0x102042;
const unsigned int kRetime = 0x102043;

int At(int hour) { return hour * 3600; }

class SchedulePagesTest : public ::testing::Test
{
protected:
    SchedulePagesTest() : m_Rig(false) {}

    void SetUp() override
    {
        SCHE_Initial();
        m_pList.reset(new ScheduleAddModifyDeleteDlg(nullptr));
        m_pCreate.reset(new ScheduleCreateDlg(nullptr));
        m_pDelete.reset(new ScheduleDeleteDlg(nullptr));
        m_pRename.reset(new ScheduleModifyNameDlg(nullptr));
        m_pRetime.reset(new ScheduleModifyTimeSectionDlg(nullptr));
        m_pList->resize(1200, 800);
        // The element type is written out because the four pointers have different types, from
        // which none could be deduced.
        for (QWidget* page : std::initializer_list<QWidget*>{m_pCreate.get(), m_pDelete.get(),
                                                             m_pRename.get(), m_pRetime.get()})
            page->resize(1000, 900);
        m_Rig.Register(kList, "CMDID_CHANGE_AND_DELETE_SCHEDULE", m_pList.get());
        m_Rig.Register(kCreate, "CMDID_CREATE_SCHEDULE", m_pCreate.get());
        m_Rig.Register(kDelete, "CMDID_DELETE_SCHEDULE", m_pDelete.get());
        m_Rig.Register(kRename, "CMDID_CHANGE_SCHEDULE_NAME", m_pRename.get());
        m_Rig.Register(kRetime, "CMDID_CHANGE_SCHEDULE_TIMESECTION", m_pRetime.get());
    }

    void TearDown() override
    {
        // The list page follows the library's notifications, so it is destroyed before SCHE_Quit.
        m_pList.reset();
        SCHE_Quit();
    }

    // Written to the database and handed to libAlmanac, as a saved pack is.
    unsigned int StoreSchedule(const char* name, const std::vector<SCHE_TIME_SECTION>& week)
    {
        CConfigPack pack;
        // Both arguments are constant, so copies give the call writable buffers. The characters of
        // a std::string are followed by a zero byte, so &text[0] serves as a C string.
        std::vector<SCHE_TIME_SECTION> sections = week;
        std::string text = name;
        const unsigned int id = TESSEL_CreateSchedule(pack, &text[0], sections.data(),
                                                      static_cast<int>(sections.size()));
        EXPECT_NE(0u, id);
        // The same pack goes to the database and then to the library, so that both hold the
        // schedule under the id just made.
        EXPECT_TRUE(CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack));
        SCHE_UpdateInfo(&pack);
        return id;
    }

    // Clicks OK and waits until the save, if any, has ended; the boxes' texts.
    QStringList ClickOk(CFuncPageWorkLayerWidget* page)
    {
        // Started before the click, so that a box opened by the click itself is caught too.
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton);
        // Lets events already queued run before the first look at IsSaving, so that a save started
        // from the queue is not missed. The second call, after the wait, does the same for work
        // queued when the save ends.
        QApplication::processEvents();
        EXPECT_TRUE(WaitLong([page] { return !page->IsSaving(); }));
        QApplication::processEvents();
        // An empty list means that OK raised no box, which the tests take as an accepted input.
        return watch.texts();
    }

    void TypeName(QWidget* page, const QString& name)
    {
        QluLineEdit* edit = Child<QluLineEdit>(page, "nameEdit");
        // insert puts the text in at the cursor, as typing does.
        edit->clear();
        edit->insert(name);
    }

    // Asked of the database and not of the library, so that a name held only in memory does not
    // pass as saved.
    QStringList Names() const
    {
        return m_Rig.Sql(QStringLiteral("SELECT SCH_NAME FROM T_SCHEDULE_NAME ORDER BY ITEM_ID"));
    }
    // Gives one text per section with "|" between the columns: day 1 from 08:00 to 18:00 is
    // "1|28800|64800". Sorting by day and start keeps the expected lists independent of the order
    // of saving.
    QStringList Sections(unsigned int id) const
    {
        return m_Rig.Sql(QStringLiteral("SELECT WEEK_DAY, START_TIME, END_TIME FROM T_SCHEDULE_INFO "
                                        "WHERE ITEM_ID = %1 ORDER BY WEEK_DAY, START_TIME")
                             .arg(id));
    }
    // The list page's tree texts, "*" after the current item.
    QString ListRows() const
    {
        auto* tree = Child<CheckBoxTreeWidget>(m_pList.get(), "scheduleTree");
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(0) + (tree->topLevelItem(i) == tree->currentItem() ? "*" : "");
        return rows.join(",");
    }
    // The list is refreshed by a notification that follows the save, so its rows are waited for
    // and not read at once. Returns false when they do not come in time.
    bool WaitForList(const QString& rows)
    {
        return WaitLong([&] { return ListRows() == rows; });
    }

    // Declared before the pages, so it is built first and destroyed last: members are destroyed in
    // the reverse order of their declaration.
    CPageRig m_Rig;
    std::unique_ptr<ScheduleAddModifyDeleteDlg> m_pList;
    std::unique_ptr<ScheduleCreateDlg> m_pCreate;
    std::unique_ptr<ScheduleDeleteDlg> m_pDelete;
    std::unique_ptr<ScheduleModifyNameDlg> m_pRename;
    std::unique_ptr<ScheduleModifyTimeSectionDlg> m_pRetime;
};

} // namespace

// Follows one schedule from creation to deletion. Every step works on the id and the rows the
// earlier ones left, so a step cannot be moved or dropped alone.
TEST_F(SchedulePagesTest, AScheduleIsCreatedListedRenamedRetimedAndDeleted)
{
    m_Rig.Open(kList, 0);
    ScheduleWnd* preview = Child<ScheduleWnd>(m_pList.get(), "weekPreview");
    CustomButton* change = Child<CustomButton>(m_pList.get(), "changeButton");
    CustomButton* remove = Child<CustomButton>(m_pList.get(), "deleteButton");
    // With nothing stored the list has no selection, so there is no week to preview and nothing to
    // change or delete.
    ASSERT_TRUE(WaitForList(""));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(change->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // Create "Weekdays": Monday to Friday, 08:00-18:00.
    QTest::mouseClick(Child<CustomButton>(m_pList.get(), "createButton"), Qt::LeftButton);
    ASSERT_TRUE(m_pCreate->isVisible());
    TypeName(m_pCreate.get(), "Weekdays");
    for (int day = 1; day <= 5; ++day)
        m_pCreate->weekEditor()->addScheduleTimeSection(day, At(8), At(18));
    EXPECT_EQ(QStringList(), ClickOk(m_pCreate.get()));
    ASSERT_EQ(QStringList{"Weekdays"}, Names());
    // The save gave the id, so it is read back here. Without a row, value(0) would be an empty
    // text and the id 0.
    const unsigned int id = m_Rig.Sql("SELECT ITEM_ID FROM T_SCHEDULE_NAME").value(0).toUInt();
    EXPECT_EQ((QStringList{"1|28800|64800", "2|28800|64800", "3|28800|64800", "4|28800|64800",
                           "5|28800|64800"}),
              Sections(id));
    // The new schedule becomes the current item without a click, and the list is on screen again.
    ASSERT_TRUE(WaitForList("Weekdays*"));
    EXPECT_TRUE(m_pList->isVisible());
    EXPECT_EQ(id, m_pList->selectedId());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(change->isEnabled());
    EXPECT_EQ(5, preview->readSections().size());
    EXPECT_EQ(QString::fromUtf8("08:00～18:00"), preview->row(3)->sectionText());
    // Skinned, not blank: the tree, the strip and the week are drawn.
    EXPECT_GT(Shot(m_pList.get(), "schedule_list"), 20);

    // Renamed.
    m_Rig.Open(kRename, id);
    // The old name opens selected, so that typing replaces it at once.
    EXPECT_EQ("Weekdays", Child<QluLineEdit>(m_pRename.get(), "nameEdit")->selectedText());
    // The spaces at both ends are trimmed and the one inside stays: "Work days" is stored.
    TypeName(m_pRename.get(), "  Work days ");
    EXPECT_EQ(QStringList(), ClickOk(m_pRename.get()));
    EXPECT_EQ(QStringList{"Work days"}, Names());
    ASSERT_TRUE(WaitForList("Work days*"));

    // Re-timed: the stored week comes in merged; an empty week is refused.
    m_Rig.Open(kRetime, id);
    ScheduleWnd* week = m_pRetime->weekEditor();
    EXPECT_EQ(5, week->readSections().size());
    QTest::mouseClick(Child<QWidget>(m_pRetime.get(), "weekClear"), Qt::LeftButton);
    EXPECT_EQ(QStringList{Text("IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY")}, ClickOk(m_pRetime.get()));
    EXPECT_TRUE(m_pRetime->isVisible());
    // The refused OK has written nothing: the grid is empty, yet the database still holds the five
    // old sections.
    EXPECT_EQ(5, Sections(id).size());
    // The grid is still empty after the refusal, so these two sections are the whole new week: all
    // of day 0, and day 6 from 72000 to 79200, which is 20:00 to 22:00.
    week->addScheduleTimeSection(0, 0, 86400);
    week->addScheduleTimeSection(6, At(20), At(22));
    EXPECT_EQ(QStringList(), ClickOk(m_pRetime.get()));
    EXPECT_EQ((QStringList{"0|0|86400", "6|72000|79200"}), Sections(id));
    ASSERT_TRUE(WaitLong([&] { return preview->readSections().size() == 2; }));

    // Deleted while a channel records by it and another channel's motion schedule uses it:
    // both are left without that schedule rather than with an id that names nothing.
    const unsigned int device = m_Rig.AddDevice(DeviceSpec(), 0);
    std::vector<unsigned int> channels;
    {
        CDevCHIterator it(device);
        // Only the ids are kept, so no node is used after the iterator has ended.
        while (it.HasNext())
            channels.push_back(it.GetNext()->GetNodeID());
    }
    ASSERT_EQ(2u, channels.size());
    // A second schedule shows that the deletion goes by id: the channel recording by this one must
    // keep it.
    const unsigned int kept = StoreSchedule("Kept", {{2, At(1), At(2)}});
    // Ties the first channel's recording to the schedule about to be deleted and the second
    // channel's recording to the kept one. The second channel's motion schedule also uses the
    // doomed one, so that channel must lose one link and keep the other.
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& pack) {
        pack.AddListItemInfo(std::list<_node_schedule_info>{{channels[0], id}}, 0x303,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        pack.AddListItemInfo(std::list<_node_schedule_info>{{channels[1], kept}}, 0x303,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        pack.AddListItemInfo(std::list<_node_schedule_info>{{channels[1], id}}, 0x601,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        return true;
    }));
    ASSERT_TRUE(WaitForList("Work days*,Kept"));
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(m_pDelete->isVisible());
    EXPECT_EQ(id, m_pDelete->scheduleId());
    EXPECT_EQ(QStringList(), ClickOk(m_pDelete.get()));
    EXPECT_EQ(QStringList{"Kept"}, Names());
    EXPECT_EQ(QStringList(), Sections(id));
    EXPECT_EQ(QStringList{QString("%1|%2").arg(channels[1]).arg(kept)},
              m_Rig.Sql("SELECT NODE_ID, SCHEDULE_ID FROM T_RECORD_SCHEDULE_INFO"));
    EXPECT_EQ(QStringList(), m_Rig.Sql("SELECT NODE_ID FROM T_MOTION_SCHEDULE_INFO"));
    {
        COneNodeIterator channel(channels[0]);
        tuint32 schedule = 0;
        ASSERT_NE(nullptr, channel.GetNode());
        // The database rows above do not show what the node in memory holds, so the channel is
        // asked as well: false means it has no recording schedule.
        EXPECT_FALSE(channel.GetNode()->GetRecordSchedule(schedule));
    }
    // The first schedule left becomes the selected one.
    ASSERT_TRUE(WaitForList("Kept*"));
    EXPECT_EQ(kept, m_pList->selectedId());
}

TEST_F(SchedulePagesTest, NamesAreTrimmedCutAndUniqueExactly)
{
    StoreSchedule("Night", {{0, 0, At(6)}});
    const unsigned int day = StoreSchedule("Day", {{1, At(8), At(18)}});
    // 35 two-byte characters: 70 bytes, cut to 30 characters.
    const QString longName = QString(35, QChar(0x00E9));
    const struct
    {
        const char* name;
        QString typed;
        bool week;
        // Null where the name is accepted. Otherwise it names the text of the one box expected,
        // and the stored name is not looked at.
        const char* error;
        QString stored;
    } cases[] = {
        {"empty", "   ", true, "IDCS_PROMPT_NAME_EMPTY", ""},
        {"taken once trimmed", "Night ", true, "IDCS_PROMPT_NAME_EXIST", ""},
        {"an empty week", "Dawn", false, "IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY", ""},
        {"another case is another name", "night", true, nullptr, "night"},
        {"70 bytes are cut to whole characters", longName, true, nullptr, longName.left(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Rig.Open(kCreate, 0);
        ASSERT_TRUE(m_pCreate->isVisible());
        TypeName(m_pCreate.get(), c.typed);
        // A refused OK leaves the page open with its week.
        m_pCreate->weekEditor()->clear();
        if (c.week)
            m_pCreate->weekEditor()->addScheduleTimeSection(3, At(1), At(2));
        // Read anew in each round, because accepted names stay for the later cases.
        const QStringList before = Names();
        const QStringList boxes = ClickOk(m_pCreate.get());
        if (c.error) {
            EXPECT_EQ(QStringList{Text(c.error)}, boxes);
            EXPECT_EQ(before, Names());
            EXPECT_TRUE(m_pCreate->isVisible());
            // The field keeps the text as typed, spaces included: trimming applies to the check
            // and the saved name, not to what is on screen.
            EXPECT_EQ(c.typed, Child<QluLineEdit>(m_pCreate.get(), "nameEdit")->text());
        } else {
            EXPECT_EQ(QStringList(), boxes);
            // Names sorts by id, so this also expects the new schedule to have the highest one.
            EXPECT_EQ(before + QStringList{c.stored}, Names());
        }
    }

    // Renaming: the schedule's own name in another case is accepted, another's refused.
    const struct
    {
        // The order matters. The first rename stores "DAY", and the rest must leave it so, two by
        // being refused and one by repeating it, which is why one expected name serves every row.
        QString typed;
        const char* error;
    } renames[] = {
        {"DAY", nullptr},
        {"Night", "IDCS_PROMPT_NAME_EXIST"},
        {"", "IDCS_PROMPT_INPUT_SCHEDULE_NAME"},
        {"DAY", nullptr}, // unchanged, saved all the same
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(r.typed.toStdString());
        m_Rig.Open(kRename, day);
        TypeName(m_pRename.get(), r.typed);
        EXPECT_EQ(r.error ? QStringList{Text(r.error)} : QStringList(), ClickOk(m_pRename.get()));
        EXPECT_EQ(QStringList{"DAY"},
                  m_Rig.Sql(QString("SELECT SCH_NAME FROM T_SCHEDULE_NAME WHERE ITEM_ID = %1").arg(day)));
    }
}

// Opens the three pages while the schedule still exists and only then deletes it, as if someone
// else had done so in the meantime.
TEST_F(SchedulePagesTest, AScheduleGoneBeforeOkIsNotSaved)
{
    const unsigned int id = StoreSchedule("Short", {{4, At(9), At(10)}});
    m_Rig.Open(kDelete, id);
    m_Rig.Open(kRename, id);
    m_Rig.Open(kRetime, id);
    CConfigPack gone;
    ASSERT_TRUE(TESSEL_DeleteSchedule(gone, id));
    // The deletion takes the same path as StoreSchedule, first the database and then the library,
    // so that neither still knows the id.
    ASSERT_TRUE(CDatabaseManager::GetInstance()->UpdateDataToDataBase(&gone));
    SCHE_UpdateInfo(&gone);
    const QStringList notThere{Text("IDCS_PROMPT_SCHEDULE_NOT_EXIST")};
    for (CFuncPageWorkLayerWidget* page :
         std::initializer_list<CFuncPageWorkLayerWidget*>{m_pRetime.get(), m_pRename.get(), m_pDelete.get()}) {
        SCOPED_TRACE(page->metaObject()->className());
        // Each page is opened once more before its OK, now with an id that no longer names a
        // schedule.
        m_Rig.Open(page == m_pRetime.get() ? kRetime : page == m_pRename.get() ? kRename : kDelete, id);
        EXPECT_EQ(notThere, ClickOk(page));
        EXPECT_TRUE(page->isVisible());
        // Checked after every page, because a rename or new times saved under the old id would
        // bring part of the deleted schedule back.
        EXPECT_EQ(QStringList(), Names());
        EXPECT_EQ(QStringList(), Sections(id));
    }
}
