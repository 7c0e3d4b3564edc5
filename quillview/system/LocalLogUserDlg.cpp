/*
 * Lists the local users as check box items and hands out the ids of the checked ones. The two
 * store callbacks emit sig_UpdateResource with 0 or 1, and its queued connection runs
 * slot_UpdateResource(), which rebuilds the list from the user store. The check marks live in the
 * items alone, so the rebuild collects them before it clears the list.
 */
#include "LocalLogUserDlg.h"

#include "skin/SkinPictures.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"
#include "widgets/StretchImage.h"

#include "Lexa.h"
#include "Warden.h"

#include <QHeaderView>

namespace {

template <typename F>
void ForEachItem(CheckBoxTreeWidget* list, F f)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        f(list->topLevelItem(i));
}

} // namespace

LocalLogUserDlg::LocalLogUserDlg(QWidget* parent)
    : QWidget(parent)
    , m_pHeader(new StretchImage(SkinPicture::LogStatic, this))
    , m_pSelectAll(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_ALL_SCHEDULE"), this))
    , m_pReverse(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_REVERSE_SELECT_SCHEDULE"),
                                   this))
    , m_pClear(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL_SCHEDULE"), this))
    , m_pUserList(new CheckBoxTreeWidget(this))
{
    m_pUserList->header()->hide();
    m_pUserList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pUserList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pUserList->setIconSize(QSize(16, 16));
    m_pUserList->setObjectName(QStringLiteral("logUserList"));
    connect(m_pSelectAll, &QPushButton::clicked, this, &LocalLogUserDlg::slot_selectAllButton);
    connect(m_pReverse, &QPushButton::clicked, this, &LocalLogUserDlg::slot_reverseAllButton);
    connect(m_pClear, &QPushButton::clicked, this, &LocalLogUserDlg::slot_clearAllButton);
    connect(this, &LocalLogUserDlg::sig_UpdateResource, this,
            &LocalLogUserDlg::slot_UpdateResource, Qt::QueuedConnection);
    // Registered last, when the list and the queued connection are in place, because a notice may
    // come from here on.
    WARDEN_AddUpdateObserver(this);
}

LocalLogUserDlg::~LocalLogUserDlg()
{
    // No notice may reach an object whose members are going, so the registration ends first.
    WARDEN_DelUpdateObserver(this);
}

void LocalLogUserDlg::GetSelectedUser(std::set<unsigned int>& users) const
{
    // The id is the one slot_UpdateResource() put under Qt::UserRole of column 0.
    ForEachItem(m_pUserList, [&users](QTreeWidgetItem* item) {
        if (item->checkState(0) == Qt::Checked)
            users.insert(item->data(0, Qt::UserRole).toUInt());
    });
}

void LocalLogUserDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource(0);
}

void LocalLogUserDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource(1);
}

void LocalLogUserDlg::slot_selectAllButton()
{
    ForEachItem(m_pUserList, [](QTreeWidgetItem* item) { item->setCheckState(0, Qt::Checked); });
}

void LocalLogUserDlg::slot_clearAllButton()
{
    ForEachItem(m_pUserList, [](QTreeWidgetItem* item) { item->setCheckState(0, Qt::Unchecked); });
}

void LocalLogUserDlg::slot_reverseAllButton()
{
    ForEachItem(m_pUserList, [](QTreeWidgetItem* item) {
        // Only Checked turns to unchecked; any other state becomes checked.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void LocalLogUserDlg::slot_UpdateResource(unsigned long fromUpdate)
{
    std::set<unsigned int> checked;
    // Taken before clear() deletes the items. With users 1 and 2 listed, 1 checked and user 3 new,
    // an update leaves 1 checked and 2 and 3 unchecked; a first fill checks all three.
    GetSelectedUser(checked);
    m_pUserList->clear();
    const QIcon icon(SkinPicture::user);
    QList<QTreeWidgetItem*> items;
    CAllUserIterator it;
    while (it.HasUser()) {
        CUserNode* user = it.GetNext();
        // A null user ends the walk; the items made so far are still listed.
        if (user == nullptr)
            break;
        char name[128] = {0};
        user->GetAccountName(name, sizeof(name));
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromUtf8(name));
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, user->GetID());
        const bool check = checked.count(user->GetID()) != 0 || fromUpdate == 0;
        item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    // States are given before the items join the list, so the check rule leaves them alone.
    m_pUserList->addTopLevelItems(items);
}

void LocalLogUserDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // Three equal buttons with four gaps of 2: a width of 230 gives 74 each, at 2, 78 and 154, the
    // last ending at 228.
    const int b = (w - 8) / 3;
    m_pHeader->setGeometry(0, 0, w, 34);
    m_pSelectAll->setGeometry(2, 2, b, 30);
    m_pReverse->setGeometry(2 + b + 2, 2, b, 30);
    m_pClear->setGeometry(2 + 2 * (b + 2), 2, b, 30);
    m_pUserList->setGeometry(0, 34, w, height() - 34);
}
