/*
 * Lists the users of the store and leads from the selected ones to the pages that create, change,
 * delete or set rights. Each showing of the page, and each store change while it is visible,
 * rebuilds the whole list through InitialUserList. slot_itemSelectionChanged then derives the
 * button states, the rights pane and m_SelectedIDs from the selected rows. m_SelectedIDs has two
 * uses: it carries the selection across a rebuild, and it is the list handed to the bulk pages.
 * The page itself only reads the store; changes are left to the pages it jumps to.
 */
#include "UserManagerBodyDlg.h"

#include "skin/SkinPictures.h"
#include "UserAccountRules.h"
#include "UserBulkPageBase.h"
#include "UserDlgWidgets.h"
#include "UserManagerPaneDlg.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/StretchImage.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "Warden.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSignalBlocker>

using UiText::Text;

UserManagerBodyDlg::UserManagerBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CREATE_USER_ACCOUNT"), parent)
{
    setMainTitle(Text("IDCS_ADD_CHANG_DELETE_USER_AND_PREMISSION"));
    setChildTitle(Text("IDCS_ADD_CHANG_DELETE_USER_AND_PREMISSION_ILLUSTRATE"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("rightFrame"));
    m_pDefaultRightCheck = new QluCheckBox(Text("IDCS_CREATE_RESOURCE_DEFAULT_PERMISSION"), this);
    m_pDefaultRightCheck->setObjectName(QStringLiteral("defaultRightCheck"));
    m_pMenuBar = new StretchImage(SkinPicture::MenuMiddle, this);

    auto* bar = new QHBoxLayout(m_pMenuBar);
    bar->setContentsMargins(6, 2, 6, 2);
    struct ButtonSpec
    {
        // The address of the member pointer, because the buttons do not exist yet when the table
        // is built; the loop below stores each new button through it.
        CustomButton** button;
        const char* icon;
        const char* text;
        const char* name;
        void (UserManagerBodyDlg::*handler)();
    };
    const ButtonSpec specs[] = {
        {&m_pAddBtn, SkinPicture::btn_create_account, "IDCS_CREATE_ACCOUNT", "addButton",
         &UserManagerBodyDlg::OnBnClickedBtnAdd},
        {&m_pChangeBtn, SkinPicture::btn_change, "IDCS_CHANGE", "changeButton",
         &UserManagerBodyDlg::OnBnClickedBtnChange},
        {&m_pDeleteBtn, SkinPicture::btn_delete, "IDCS_DEVC_DELETE", "deleteButton",
         &UserManagerBodyDlg::OnBnClickedBtnDelete},
        {&m_pSetRightBtn, SkinPicture::btn_set_account_right, "IDCS_SET_ACCOUNT_PERMISSION",
         "setRightButton", &UserManagerBodyDlg::OnBnClickedBtnSetRight},
        {&m_pDefaultRightBtn, SkinPicture::btn_resotre_default_perssion,
         "IDCS_RESTORE_DEFAULT_PERMISSION", "defaultRightButton",
         &UserManagerBodyDlg::OnBnClickedBtnDefaultRight},
        {&m_pClearRightBtn, SkinPicture::btn_clear_permission, "IDCS_CLEAR_ACCOUNT_PERMISSION",
         "clearRightButton", &UserManagerBodyDlg::OnBnClickedBtnClearRight},
    };
    // The order of the table is the order of the buttons in the bar.
    for (const ButtonSpec& spec : specs) {
        auto* button = new CustomButton(Text(spec.text), m_pMenuBar);
        button->setObjectName(QLatin1String(spec.name));
        button->setIcon(QIcon(QLatin1String(spec.icon)));
        // Only the add button needs no selected user, so the others start disabled and wait for
        // slot_itemSelectionChanged.
        button->setEnabled(spec.button == &m_pAddBtn);
        connect(button, &CustomButton::clicked, this, spec.handler);
        bar->addWidget(button);
        *spec.button = button;
    }
    // The stretch takes the width left over, which keeps the buttons together at the left.
    bar->addStretch();

    m_pUserList = new VistaTreeWidget(this);
    m_pUserList->setObjectName(QStringLiteral("userList"));
    m_pUserList->setColumnCount(6);
    m_pUserList->setHeaderLabels({Text("IDCS_ACCOUNT_NAME"), Text("IDCS_ACCOUNT_TYPE"),
                                  Text("IDCS_TELEPHONE"), Text("IDCS_EMAIL"), Text("IDCS_LOCK"),
                                  Text("IDCS_ACCOUNT_DESCRIPTION")});
    const int widths[] = {150, 80, 120, 150, 50, 200};
    for (int column = 0; column < 6; ++column)
        m_pUserList->setColumnWidth(column, widths[column]);
    m_pUserList->setRootIsDecorated(false);
    // Several rows may be selected with Ctrl or Shift, which is what the bulk pages are for.
    m_pUserList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_pUserList, &QTreeWidget::itemSelectionChanged, this,
            &UserManagerBodyDlg::slot_itemSelectionChanged);
    connect(m_pUserList, &QTreeWidget::itemDoubleClicked, this,
            &UserManagerBodyDlg::slot_itemDoubleClicked);

    m_pPane = new UserManagerPaneDlg(this);
    m_pPane->setObjectName(QStringLiteral("userRightPane"));

    // Registered last, so that a notification finds the list and the pane already built. The
    // destructor must undo it.
    WARDEN_AddUpdateObserver(this);
}

UserManagerBodyDlg::~UserManagerBodyDlg()
{
    // No notification reaches the page once this returns.
    WARDEN_DelUpdateObserver(this);
}

// Both notifications only queue slot_storeChanged, so the list is rebuilt from the page's own
// event loop and not inside the store's call, whichever thread that comes from. Qt drops a call
// still queued when the page is destroyed.
void UserManagerBodyDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    QMetaObject::invokeMethod(this, &UserManagerBodyDlg::slot_storeChanged, Qt::QueuedConnection);
}

void UserManagerBodyDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    QMetaObject::invokeMethod(this, &UserManagerBodyDlg::slot_storeChanged, Qt::QueuedConnection);
}

void UserManagerBodyDlg::slot_storeChanged()
{
    // A hidden page skips the work without going stale, because showEvent rebuilds the list
    // anyway.
    if (isVisible())
        InitialUserList();
}

void UserManagerBodyDlg::showEvent(QShowEvent* event)
{
    ModifyBodyViewBase::showEvent(event);
    InitialUserList();
}

// Rebuilds every row from the store and then selects again the users held in m_SelectedIDs,
// matched by id and not by row, since rows may have moved, appeared or gone.
void UserManagerBodyDlg::InitialUserList()
{
    {
        // Without the blocker, clear would run slot_itemSelectionChanged, which empties
        // m_SelectedIDs before the selection is restored. Selecting rows in the loop below would
        // also change that list while it is being walked.
        const QSignalBlocker blocker(m_pUserList);
        m_pUserList->clear();
        CAllUserIterator users;
        while (CUserNode* user = users.GetNext()) {
            // The buffers are zeroed for each user, so a field that is not filled in shows as
            // empty and never as the previous user's text.
            char name[128] = {}, phone[32] = {}, email[128] = {}, description[512] = {};
            user->GetAccountName(name, sizeof(name));
            user->GetPhoneNum(phone, sizeof(phone));
            user->GetEmail(email, sizeof(email));
            user->GetDescription(description, sizeof(description));
            // The first match wins, so a super administrator is never shown as another type. A
            // user who fits none of the three gets an empty cell.
            const char* type = user->IsSuperAdmin() ? "IDCS_SUPER_ADMIN"
                               : user->IsOnlyAdmin() ? "IDCS_ADMIN"
                               : user->IsOperator()  ? "IDCS_OPERATOR"
                                                     : nullptr;
            auto* row = new QTreeWidgetItem(QStringList{
                QString::fromUtf8(name), type ? Text(type) : QString(), QString::fromUtf8(phone),
                QString::fromUtf8(email), Text(user->IsLock() ? "IDCS_YES" : "IDCS_NO"),
                QString::fromUtf8(description)});
            // The id in column 0 is the row's only link back to the user; the selection, the
            // search and the jumps all read it from here.
            row->setData(0, Qt::UserRole, user->GetID());
            for (int column = 0; column < 6; ++column)
                row->setTextAlignment(column, Qt::AlignCenter);
            m_pUserList->addTopLevelItem(row);
        }
        for (unsigned int id : m_SelectedIDs) {
            // A user deleted meanwhile has no row and is skipped. With 3 and 5 remembered and 5
            // gone, only row 3 is selected, and the call at the end shortens m_SelectedIDs to 3.
            QTreeWidgetItem* row = GetTreeItemByItemData(id);
            if (!row)
                continue;
            // The current row is set without touching the selection (held keys would
            // otherwise toggle it).
            if (m_SelectedIDs.size() == 1)
                m_pUserList->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(true);
        }
    }
    // Called by hand because the signals were blocked: buttons, pane and m_SelectedIDs must match
    // the new rows, also when none is selected.
    slot_itemSelectionChanged();
}

// Searches the rows from the top and gives null when the user is not in the list.
QTreeWidgetItem* UserManagerBodyDlg::GetTreeItemByItemData(unsigned int userId) const
{
    for (int i = 0; i < m_pUserList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pUserList->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toUInt() == userId)
            return row;
    }
    return nullptr;
}

// Switches everything off first and then enables only what the selection allows, so each early
// return leaves the remaining buttons disabled. The button states are a convenience; the bulk
// pages check each user again.
void UserManagerBodyDlg::slot_itemSelectionChanged()
{
    m_SelectedIDs.clear();
    for (CustomButton* button :
         {m_pChangeBtn, m_pDeleteBtn, m_pSetRightBtn, m_pDefaultRightBtn, m_pClearRightBtn})
        button->setEnabled(false);
    // The pane gets a real id only further down, for a single user whose rights may be changed. In
    // the other cases it stays at 0.
    m_pPane->showUserRight(0);
    const unsigned int login = UserAccountRules::LoginUserID();
    const QList<QTreeWidgetItem*> rows = m_pUserList->selectedItems();
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        const unsigned int id = rows.first()->data(0, Qt::UserRole).toUInt();
        m_SelectedIDs.push_back(id);
        // Enabled before the rights check, so the super administrator's account can still be
        // opened for changes.
        m_pChangeBtn->setEnabled(true);
        // A row whose user has gone meanwhile is treated like the super administrator's.
        if (!UserAccountRules::MayChangeRights(id))
            return;
        // With user 7 logged in and row 7 selected, every button but Delete is enabled.
        m_pDeleteBtn->setEnabled(id != login);
        m_pSetRightBtn->setEnabled(true);
        m_pDefaultRightBtn->setEnabled(true);
        m_pClearRightBtn->setEnabled(true);
        m_pPane->showUserRight(id);
        return;
    }
    // For several rows, Change and Set right stay off because they take one user. One row that
    // fails MayChangeRights keeps all the bulk buttons off too. With rows 3, 5 and 7 selected and
    // 7 logged in, only Delete stays off.
    bool includesLogin = false;
    for (QTreeWidgetItem* row : rows) {
        const unsigned int id = row->data(0, Qt::UserRole).toUInt();
        m_SelectedIDs.push_back(id);
        if (!UserAccountRules::MayChangeRights(id))
            return;
        includesLogin = includesLogin || id == login;
    }
    m_pDeleteBtn->setEnabled(!includesLogin);
    m_pDefaultRightBtn->setEnabled(true);
    m_pClearRightBtn->setEnabled(true);
}

// Gives 0 when there is no user to act on, and the callers then make no jump. With several rows
// selected, or none, the current row decides.
unsigned int UserManagerBodyDlg::CurrentUserID() const
{
    // A Ctrl+click that unselects a row leaves it current: the one selected row is the user.
    const QList<QTreeWidgetItem*> selected = m_pUserList->selectedItems();
    QTreeWidgetItem* row = selected.size() == 1 ? selected.front() : m_pUserList->currentItem();
    if (!row)
        return 0;
    const int id = row->data(0, Qt::UserRole).toInt();
    return id < 1 ? 0 : static_cast<unsigned int>(id);
}

// The ids are put into a real UserIdList because the receiver casts the address back to that type.
// The list is local, so the jump must have read it before ExecuteShortcut returns.
void UserManagerBodyDlg::JumpWithList(unsigned int cmdId)
{
    // The target page copies the list while the jump runs.
    const UserBulkPageBase::UserIdList list(m_SelectedIDs.begin(), m_SelectedIDs.end());
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmdId, 0,
                                                            UserBulkPageBase::ListParam(list));
}

void UserManagerBodyDlg::OnBnClickedBtnAdd()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_CREATE_USER_ACCOUNT, 0, _tagFunc_Page_Jump_Param());
}

// Pages for one user get the id as the command's value with an empty parameter, while the bulk
// pages get 0 and the address of a list.
void UserManagerBodyDlg::OnBnClickedBtnChange()
{
    if (const unsigned int id = CurrentUserID())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
            FUNC_PAGE_CMD_ID::CMDID_CHANGE_USER_ACCOUNT, id, _tagFunc_Page_Jump_Param());
}

void UserManagerBodyDlg::OnBnClickedBtnDelete()
{
    JumpWithList(FUNC_PAGE_CMD_ID::CMDID_DELETE_USER_ACCOUNT);
}

void UserManagerBodyDlg::OnBnClickedBtnSetRight()
{
    if (const unsigned int id = CurrentUserID())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
            FUNC_PAGE_CMD_ID::CMDID_USER_RIGHT_SETUP, id, _tagFunc_Page_Jump_Param());
}

void UserManagerBodyDlg::OnBnClickedBtnDefaultRight()
{
    JumpWithList(FUNC_PAGE_CMD_ID::CMDID_USER_RIGHT_DEFAULT);
}

void UserManagerBodyDlg::OnBnClickedBtnClearRight()
{
    JumpWithList(FUNC_PAGE_CMD_ID::CMDID_USER_RIGHT_CLEAR);
}

// Takes the same way as the Change button, so the user comes from CurrentUserID and not from the
// row passed in.
void UserManagerBodyDlg::slot_itemDoubleClicked(QTreeWidgetItem*, int)
{
    OnBnClickedBtnChange();
}

// Lays out the area right of the panel, whose width is c. With h at 700 the frame spans 180 to
// 635, the menu bar 180 to 213 and the list 215 to 634, so bar and list stay inside the frame's
// height. qMax holds a size at 0 when the window is too small for it.
void UserManagerBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int c = PanelWidth(w);
    // The width left after the panel and a right margin of 10: with w at 1000 and c at 200 it is
    // 790. The list takes the 0.7 part and the pane the 0.3 part, so the two factors must be
    // changed together.
    const int inner = w - c - 10;
    const int listWidth = Part(0.7, inner);
    m_pDefaultRightCheck->setGeometry(c + 15, 145, qMax(0, w - c - 15), 30);
    m_pFrame->setGeometry(c + 1, 180, qMax(0, w - 10 - c - 1), qMax(0, h - 65 - 180));
    m_pMenuBar->setGeometry(c + 1, 180, inner, 33);
    m_pUserList->setGeometry(c, 215, listWidth, qMax(0, h - 66 - 215));
    m_pPane->setGeometry(c + listWidth + 1, 215, Part(0.3, inner), qMax(0, h - 66 - 215));
}
