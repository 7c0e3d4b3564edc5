/*
 * The page ties a tree of schedules, a week preview and three toolbar buttons to one piece of
 * state, m_dwSelectedID. Store notifications reach slot_UpdateResource through a signal; it
 * rebuilds the tree and restores the selection, while a row picked by the user goes through
 * slot_itemChange. Both paths load the preview and finish in ShowSelected. Nothing is edited here:
 * the buttons and a double click open other pages by command id, handing over the schedule id.
 */
#include "ScheduleAddModifyDeleteDlg.h"

#include "skin/SkinPictures.h"
#include "ScheduleTreeItems.h"
#include "ScheduleWnd.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/StretchImage.h"

#include <Almanac.h>
#include <Lexa.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace {

void Open(unsigned int commandId, unsigned int scheduleId)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(commandId, scheduleId,
                                                            _tagFunc_Page_Jump_Param());
}

} // namespace

ScheduleAddModifyDeleteDlg::ScheduleAddModifyDeleteDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_SCHEDULE"), parent)
    , m_dwSelectedID(0)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_CHANGE_DELETE_SCHEDULE"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_CHANGE_DELETE_SCHEDULE_ILLUSTRATE"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("listFrame"));
    m_pToolbar = new StretchImage(SkinPicture::MenuMiddle, this);
    auto* bar = new QHBoxLayout(m_pToolbar);
    bar->setContentsMargins(6, 2, 6, 2);
    // Each row holds the address of the member that receives its button, so one loop can create,
    // name, connect and store all three. The order of the rows is the order on the toolbar from
    // left to right.
    const struct
    {
        CustomButton** button;
        const char* text;
        const char* icon;
        const char* name;
        void (ScheduleAddModifyDeleteDlg::*handler)();
    } specs[] = {
        {&m_pCreateBtn, "IDCS_CREATE_SCHEDULE", SkinPicture::Btn_Create_Schedule, "createButton",
         &ScheduleAddModifyDeleteDlg::slot_createSchedule},
        {&m_pChangeBtn, "IDCS_CHANGE_SCHEDULE", SkinPicture::Btn_Change_Schedule, "changeButton",
         &ScheduleAddModifyDeleteDlg::slot_changeSchedule},
        {&m_pDeleteBtn, "IDCS_DELETE_SCHEDULE", SkinPicture::Btn_Delete_Schedule, "deleteButton",
         &ScheduleAddModifyDeleteDlg::slot_deleteSchedule},
    };
    for (const auto& spec : specs) {
        auto* button = new CustomButton(LANGUAGE_SRC_GetResourceString(spec.text), m_pToolbar);
        button->setObjectName(QLatin1String(spec.name));
        button->setIcon(QIcon(QLatin1String(spec.icon)));
        connect(button, &CustomButton::clicked, this, spec.handler);
        bar->addWidget(button);
        *spec.button = button;
    }
    bar->addStretch();

    m_pTree = new CheckBoxTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("scheduleTree"));
    m_pTree->setProperty("treeFrame", false);
    m_pWeek = new ScheduleWnd(this);
    m_pWeek->setObjectName(QStringLiteral("weekPreview"));
    m_pWeek->setReadOnly(true);
    // The preview stays hidden and the change and delete buttons disabled until a schedule is
    // selected, so neither command can be clicked without an id to act on.
    m_pWeek->hide();
    m_pChangeBtn->setEnabled(false);
    m_pDeleteBtn->setEnabled(false);

    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            &ScheduleAddModifyDeleteDlg::slot_itemChange);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            &ScheduleAddModifyDeleteDlg::slot_itemDoubleClicked);
    connect(this, &ScheduleAddModifyDeleteDlg::sig_UpdateResource, this,
            &ScheduleAddModifyDeleteDlg::slot_UpdateResource, Qt::QueuedConnection);

    // Registration comes last because it brings the first notification: the connection above must
    // already exist, or the signal emitted for it would find no receiver and the list would stay
    // empty.
    SCHE_AddObserver(this);
}

ScheduleAddModifyDeleteDlg::~ScheduleAddModifyDeleteDlg()
{
    // No notification reaches the page once this returns.
    SCHE_DeleteObserver(this);
}

void ScheduleAddModifyDeleteDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleAddModifyDeleteDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleAddModifyDeleteDlg::slot_UpdateResource()
{
    // Without the blocker, clear() would report a null current item, and slot_itemChange would
    // reset m_dwSelectedID to 0 before the loop below could look for it.
    const QSignalBlocker blocker(m_pTree);
    m_pTree->clear();
    const QList<QTreeWidgetItem*> items = ScheduleTreeItems::All();
    QTreeWidgetItem* selected = nullptr;
    for (QTreeWidgetItem* item : items) {
        if (ScheduleTreeItems::IdOf(item) == m_dwSelectedID)
            selected = item;
    }
    // The tree owns the items from here on and deletes them at the next clear(), so no item
    // pointer may be kept across refreshes; the id is kept instead.
    m_pTree->addTopLevelItems(items);
    // With 7 selected, a new list of 3, 7, 9 keeps 7, while a list of 3, 9 moves the selection to
    // 3.
    if (selected == nullptr && !items.isEmpty()) {
        selected = items.first();
        m_dwSelectedID = ScheduleTreeItems::IdOf(selected);
    }
    // Still null here means the list is empty, since the step above picks the first item of any
    // other list.
    if (selected == nullptr) {
        m_dwSelectedID = 0;
        m_pWeek->clear();
        ShowSelected(false);
        return;
    }
    // The tree's signals are still blocked, so slot_itemChange does not run for this call; the
    // preview and the buttons have to be updated by hand.
    m_pTree->setCurrentItem(selected);
    m_pWeek->loadSchedule(m_dwSelectedID);
    ShowSelected(true);
    m_pTree->resizeToContents();
}

void ScheduleAddModifyDeleteDlg::ShowSelected(bool shown)
{
    m_pWeek->setVisible(shown);
    m_pChangeBtn->setEnabled(shown);
    m_pDeleteBtn->setEnabled(shown);
}

void ScheduleAddModifyDeleteDlg::slot_itemChange(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current == nullptr) {
        m_dwSelectedID = 0;
        ShowSelected(false);
        return;
    }
    m_dwSelectedID = ScheduleTreeItems::IdOf(current);
    m_pWeek->loadSchedule(m_dwSelectedID);
    ShowSelected(true);
}

void ScheduleAddModifyDeleteDlg::slot_createSchedule()
{
    Open(FUNC_PAGE_CMD_ID::CMDID_CREATE_SCHEDULE, 0);
}

void ScheduleAddModifyDeleteDlg::slot_changeSchedule()
{
    Open(FUNC_PAGE_CMD_ID::CMDID_CHANGE_SCHEDULE, m_dwSelectedID);
}

void ScheduleAddModifyDeleteDlg::slot_deleteSchedule()
{
    Open(FUNC_PAGE_CMD_ID::CMDID_DELETE_SCHEDULE, m_dwSelectedID);
}

// Takes the id from the clicked item, not from m_dwSelectedID, and does nothing unless the
// shortcut lookup for the list command finds an entry.
void ScheduleAddModifyDeleteDlg::slot_itemDoubleClicked(QTreeWidgetItem* item)
{
    CFunPageShortcutManager::CShortcutIterator list(static_cast<unsigned int>(FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_SCHEDULE));
    if (item != nullptr && list.HasItem())
        Open(FUNC_PAGE_CMD_ID::CMDID_CHANGE_SCHEDULE, ScheduleTreeItems::IdOf(item));
}

void ScheduleAddModifyDeleteDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int left = static_cast<int>(0.2 * w);
    m_pFrame->setGeometry(left, 145, static_cast<int>(0.8 * w - 5), h - 50 - 145 + 1);
    m_pToolbar->setGeometry(left, 145, static_cast<int>(0.8 * w - 7), 33);
    m_pTree->setGeometry(left, 180, static_cast<int>(0.16 * w), h - 51 - 180 + 1);
    // The week below is h - 51 - 190 + 1 = h - 240 high, so a row gets a seventh of it. With h =
    // 800 that is 560 / 7 = 80; a remainder of up to six pixels stays free at the bottom.
    const int rowHeight = (h - 240) / 7;
    m_pWeek->resizeItem(static_cast<int>(0.64 * w - 77), rowHeight);
    m_pWeek->setGeometry(static_cast<int>(0.36 * w + 38), 190, static_cast<int>(0.64 * w - 77),
                         h - 51 - 190 + 1);
}
