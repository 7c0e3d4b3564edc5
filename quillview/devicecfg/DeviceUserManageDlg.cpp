/*
 * Lists the accounts of a device and edits their names, types, addresses and rights in memory
 * until the user saves. GetConfigInfo loads the reply into m_UserInfo, which the list and the
 * rights tree display; rows are tied to accounts by the id stored in column 0. The tree shows one
 * account at a time, the one in m_nCurUserId, and its ticks must be stored with SaveUserRight
 * before another account is shown or anything is saved. On save, ApplyEdits merges the changes
 * into a freshly read document.
 */
#include "DeviceUserManageDlg.h"

#include "CDeviceUserRights.h"
#include "CDeviceValueLimits.h"
#include "DevicePageTexts.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"
#include "config/CAppHelper.h"
#include "device/CAreaHelper.h"
#include "device/DeleteBox.h"
#include "device/UserInfoBox.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <functional>
#include <map>

using UiText::Text;
using namespace XML_DEVICE_INFO;

namespace {

const char kNoMac[] = "00:00:00:00:00:00";

// Maps the right names in the device's reply to string ids. It holds ids rather than texts, so the
// translation is looked up at each use. Names are matched letter for letter, which is why
// "rmotelive" and "remotelive" have an entry each.
const std::map<QString, const char*>& RightCaptions()
{
    static const std::map<QString, const char*> table = {
        {"manualrecord", "IDCS_DEVC_MANUALRECORD"},
        {"playback", "IDCS_DEVC_PLAYBACK"},
        {"backup", "IDCS_DEVC_BACKUP"},
        {"ptz", "IDCS_DEVC_PTZ_CTRL"},
        {"locallive", "IDCS_DEVC_LOCALLIVE"},
        {"rmotelive", "IDCS_DEVC_RMOTELIVE"},
        {"logview", "IDCS_DEVC_CHECK_LOG"},
        {"setup", "IDCS_DEVC_SYS_SETUP"},
        {"shutdown", "IDCS_DEVC_SHUTDOWN"},
        {"dataman", "IDCS_DEVC_DATAMAN"},
        {"diskman", "IDCS_DEVC_DISKMAN"},
        {"remotelogin", "IDCS_DEVC_REMOTELOGIN"},
        {"talk", "IDCS_DEVC_AUDIO_TALK"},
        {"localmanualrecord", "IDCS_DEVC_LOCALMANUALRECORD"},
        {"remotemanualrecord", "IDCS_DEVC_REMOTEMANUALRECORD"},
        {"localplayback", "IDCS_DEVC_LOCALPLAYBACK"},
        {"remoteplayback", "IDCS_DEVC_REMOTEPLAYBACK"},
        {"localbackup", "IDCS_DEVC_LOCALBACKUP"},
        {"localptz", "IDCS_DEVC_LOCALPTZ"},
        {"remoteptz", "IDCS_DEVC_REMOTEPTZ"},
        {"remotelive", "IDCS_DEVC_REMOTELIVE"},
        {"locallogview", "IDCS_DEVC_LOCALLOGVIEW"},
        {"remotelogview", "IDCS_DEVC_REMOTELOGVIEW"},
        {"localsetup", "IDCS_DEVC_LOCALSETUP"},
        {"remotesetup", "IDCS_DEVC_REMOTESETUP"},
        {"localshutdown", "IDCS_DEVC_LOCALSHUTDOWN"},
        {"remoteshutdown", "IDCS_DEVC_REMOTESHUTDOWN"},
        {"remoteadv", "IDCS_DEVC_REMOTEADV"},
        {"localadv", "IDCS_DEVC_LOCALADV"},
        {"localmanagerchannel", "IDCS_DEVC_LOCALMANAGERCHANNEL"},
        {"remotemanagerchannel", "IDCS_DEVC_REMOTEMANAGERCHANNEL"},
        {"remotealarm", "IDCS_DEVC_REMOTEALARM"},
        {"remotecontroloutput", "IDCS_DEVC_REMOTECONTROLOUTPUT"},
        {"remoteserialport", "IDCS_DEVC_REMOTESERIALPORT"},
    };
    return table;
}

// A right without a caption is shown under the device's own name for it, so it can still be seen
// and changed.
QString RightText(const QString& name)
{
    const auto found = RightCaptions().find(name);
    return found == RightCaptions().end() ? name : Text(found->second);
}

// The tree state of one right item.
CDeviceUserRights::TreeState StateOf(const QTreeWidgetItem* item)
{
    CDeviceUserRights::TreeState state;
    state.right = item->checkState(0);
    // A child's position is its channel index, so the list comes out in channel order. A right
    // without channels has no children and gives an empty list.
    for (int i = 0; i < item->childCount(); ++i)
        state.channels.append(item->child(i)->checkState(0) == Qt::Checked);
    return state;
}

// The tick of the top item from its rights. Of 3 rights, 3 checked give Checked, 2 checked or a
// single partial one give PartiallyChecked, and none gives Unchecked. A count of 0 is caught
// first, since 0 checked of 0 would otherwise pass for Checked.
Qt::CheckState Combined(int checked, int partly, int count)
{
    if (count == 0 || (checked == 0 && partly == 0))
        return Qt::Unchecked;
    return checked == count ? Qt::Checked : Qt::PartiallyChecked;
}

} // namespace

// Builds an empty page. The id -1 stands for "no account shown", and the title has no device name
// until SetExeParam supplies one.
DeviceUserManageDlg::DeviceUserManageDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nCurUserId(-1), m_nNextUserId(0), m_nChannelNum(0)
{
    setMainTitle(Text("IDCS_DEVC_MANAGE_USER_INFO_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_MANAGE_USER_INFO_ILLUSTRATE"));
    QWidget* body = m_pBodyWidget;
    m_pUserList = new VistaTreeWidget(body);
    m_pUserList->setObjectName(QStringLiteral("users"));
    m_pUserList->setRootIsDecorated(false);
    m_pUserList->setColumnCount(3);
    m_pUserList->setHeaderLabels({Text("IDCS_DEVC_USER_NAME"), Text("IDCS_USER_TYPE"), Text("IDCS_BIND_MAC_ADDRESS")});
    for (int column = 0; column < 3; ++column) {
        m_pUserList->setColumnWidth(column, 180);
        m_pUserList->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    m_pAdd = new QluPushButton(Text("IDCS_DEVC_ADD"), body);
    m_pAdd->setObjectName(QStringLiteral("add"));
    m_pModify = new QluPushButton(Text("IDCS_DEVC_MODIFY"), body);
    m_pModify->setObjectName(QStringLiteral("modify"));
    m_pDelete = new QluPushButton(Text("IDCS_DEVC_DELETE"), body);
    m_pDelete->setObjectName(QStringLiteral("delete"));
    m_pRightTree = new CheckBoxTreeWidget(body);
    m_pRightTree->setObjectName(QStringLiteral("rights"));

    m_pUserList->setGeometry(50, 10, 700, 490);
    m_pRightTree->setGeometry(760, 10, 352, 490);
    m_pAdd->setGeometry(50, 510, 70, 26);
    m_pModify->setGeometry(130, 510, 70, 26);
    m_pDelete->setGeometry(210, 510, 70, 26);
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    m_pOKBtn->setGeometry(490, 580, 90, 30);
    m_pCancelBtn->setGeometry(360, 580, 90, 30);
    m_pBodyWidget->setMinimumSize(1024, 610);

    connect(m_pAdd, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_addUser);
    connect(m_pModify, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_modUser);
    connect(m_pDelete, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_delUser);
    // The change of the current row is used rather than a click, so moving by keyboard and the
    // setCurrentItem call in slot_addUser also store the old account's ticks and show the new
    // one's.
    connect(m_pUserList, &QTreeWidget::currentItemChanged, this, &DeviceUserManageDlg::slot_itemClicked);
    connect(m_pUserList, &QTreeWidget::itemDoubleClicked, this, &DeviceUserManageDlg::slot_itemDoubleClicked);
    m_pBodyWidget->hide();
}

bool DeviceUserManageDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    // Forgets the last device's type and name. The type is set again from the reply in
    // GetConfigInfo; the name decides, together with the account name, which accounts are
    // protected.
    m_nDeviceType = -1;
    m_strDeviceName.clear();
    bool corvale = false;
    {
        COneNodeIterator nodes(node);
        if (CLocalNode* device = nodes.GetNode()) {
            m_strDeviceName = CAreaHelper::NodeName(node);
            CAppHelper::StringCutBytesByUTF8(m_strDeviceName, 64);
            setMainTitle(Text("IDCS_DEVC_MANAGE_USER_INFO_S").arg(m_strDeviceName));
            corvale = device->GetNodeType() == CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue();
        }
    }
    ClearUsers();
    m_pModify->setEnabled(false);
    m_pDelete->setEnabled(false);
    QString request;
    // A Corvale device is asked by a named query in its own request format, the others by an empty
    // users skeleton. Type 2 is also what slot_Enter tests before it sets the edit command.
    if (corvale) {
        m_nDeviceType = 2;
        CQluXMLParse doc;
        const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
        doc.SetAttribute(root, "version", "1.0");
        doc.SetAttribute(root, "systemType", "Corvale");
        doc.SetAttribute(root, "clientType", "WEB");
        doc.SetAttribute(root, "url", "queryUserList");
        request = QString::fromUtf8(doc.GetDoc().c_str());
    } else {
        request = SetRequestParamer();
    }
    return GetConfig(node, request);
}

// Builds a request with one empty user element inside users. The text is taken before the document
// is released.
QString DeviceUserManageDlg::SetRequestParamer() const
{
    CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    QDomElement users = doc.AddElement(doc.GetRootEment(), QStringLiteral("users"), QString());
    doc.AddElement(users, QStringLiteral("user"), QString());
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

// Empties the list and the record together, so no row is left pointing at an account that is gone.
// Signals are blocked because clearing the list changes the current row, which would run
// slot_itemClicked halfway through.
void DeviceUserManageDlg::ClearUsers()
{
    m_nCurUserId = -1;
    m_UserInfo = _USER_INFO_();
    const QSignalBlocker block(m_pUserList);
    m_pUserList->clear();
}

// Takes over a reply. The accounts come first, because the next free id is worked out from them,
// and the tree is built before updateBtnState, which sets flags on its items.
void DeviceUserManageDlg::GetConfigInfo()
{
    m_nDeviceType = m_XmlParse.GetDeviceType();
    ClearUsers();
    m_XmlParse.GetUserInfo(m_UserInfo);
    // The device's own figures for accounts and channels are passed through limits before they
    // decide how many rows and tree items the page makes.
    m_UserInfo.user_max_num = CDeviceValueLimits::Count(m_UserInfo.user_max_num, CDeviceValueLimits::MAX_USERS);
    m_nNextUserId = CDeviceUserRights::NextId(m_UserInfo);
    m_nChannelNum = CDeviceUserRights::TreeChannels(m_XmlParse.GetChannelNum());
    {
        // Filling the list must not select a row and start slot_itemClicked, since the rights tree
        // for this device does not exist yet.
        const QSignalBlocker block(m_pUserList);
        for (const auto& user : m_UserInfo.users) {
            QTreeWidgetItem* row = new QTreeWidgetItem;
            FillRow(row, user.second);
            m_pUserList->addTopLevelItem(row);
        }
    }
    InitialUserRightTree();
    updateBtnState();
    m_pBodyWidget->show();
    // A device that reports no rights gets no tree. The body stays up, so accounts can still be
    // managed.
    m_pRightTree->setVisible(!m_UserInfo.user_right.empty());
}

// Used for new rows and to refresh edited ones. The id goes into column 0, where the slots read it
// to find the account in m_UserInfo.
void DeviceUserManageDlg::FillRow(QTreeWidgetItem* row, const _USER_ITEM_INFO_& user) const
{
    row->setText(0, user.name);
    row->setData(0, Qt::UserRole, user.id);
    row->setText(1, GetUserType(user.level));
    // The address is shown only if the account is bound to it and the reply had one; otherwise the
    // zero address stands in the column. The record itself is not changed.
    const bool knownMac = user.mac != QLatin1String(CXmlParse::NODE_NOT_EXIST);
    row->setText(2, user.bind && knownMac ? user.mac : QString::fromLatin1(kNoMac));
    for (int column = 0; column < 3; ++column)
        row->setTextAlignment(column, Qt::AlignCenter);
}

// Looks the level up in the list the device sent; a level not in that list gives an empty text.
QString DeviceUserManageDlg::GetUserType(int level) const
{
    for (const _ID_VALUE_& entry : m_UserInfo.level_list)
        if (entry.id == level)
            return GetUserTypeTipInfo(entry.value);
    return QString();
}

// Type names other than these three are shown as the device words them.
QString DeviceUserManageDlg::GetUserTypeTipInfo(const QString& text)
{
    if (text == QLatin1String("admin"))
        return Text("IDCS_DEVC_ADMINISTRATOR");
    if (text == QLatin1String("advance"))
        return Text("IDCS_DEVC_ADVANCE_USER");
    if (text == QLatin1String("normal"))
        return Text("IDCS_DEVC_NORMAL_USER");
    return text;
}

QString DeviceUserManageDlg::GetRightText(const QString& name)
{
    return RightText(name);
}

// --- Rights tree --------------------------------------------------------------------------------

void DeviceUserManageDlg::FillRightTree(CheckBoxTreeWidget* tree, const std::list<_RIGHT_ITEM_>& rights,
                                        int channels)
{
    // Builds one top item, a child for each right in list order and, for rights given per channel,
    // a grandchild for each channel. ShowRights and StoreRights match items to rights by position,
    // so the order here must stay that of the list. Signals are off so that setting the first
    // states does not start the tree's check rule.
    const QSignalBlocker block(tree);
    tree->clear();
    QTreeWidgetItem* top = new QTreeWidgetItem;
    top->setText(0, Text("IDCS_DEVC_SYSTEM_PERMISSION"));
    top->setData(0, Qt::UserRole, 0);
    top->setCheckState(0, Qt::Unchecked);
    const int n = CDeviceUserRights::TreeChannels(channels);
    const QString channelText = Text("IDCS_DEVC_CHANNEL");
    for (const _RIGHT_ITEM_& right : rights) {
        QTreeWidgetItem* item = new QTreeWidgetItem(top);
        item->setText(0, RightText(right.name));
        item->setData(0, Qt::UserRole, right.id);
        item->setCheckState(0, Qt::Unchecked);
        if (!right.ch_right)
            continue;
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* channel = new QTreeWidgetItem(item);
            // Captions count from 1 and the stored index from 0: the first channel reads 1 and
            // holds 0.
            channel->setText(0, QStringLiteral("%1%2").arg(channelText).arg(i + 1));
            channel->setData(0, Qt::UserRole, i);
            channel->setCheckState(0, Qt::Unchecked);
        }
    }
    tree->addTopLevelItem(top);
    top->setExpanded(true);
}

void DeviceUserManageDlg::ShowRights(CheckBoxTreeWidget* tree, const std::list<_RIGHT_ITEM_>& rights,
                                     const _USER_ITEM_INFO_& user, int channels)
{
    QTreeWidgetItem* top = tree->topLevelItem(0);
    if (!top)
        return;
    // States are set with the check rule off and the ancestors worked out here.
    const QSignalBlocker block(tree);
    int checked = 0;
    int partly = 0;
    auto right = rights.begin();
    // Walks the tree and the list side by side and stops at the shorter one. The right's id, not
    // its position, finds the account's entry; an account without an entry gets the state Show
    // gives for none.
    for (int r = 0; r < top->childCount() && right != rights.end(); ++r, ++right) {
        QTreeWidgetItem* item = top->child(r);
        const auto entry = user.ChRightMap.find(right->id);
        const CDeviceUserRights::TreeState state = CDeviceUserRights::Show(
            entry == user.ChRightMap.end() ? nullptr : &entry->second, right->ch_right, channels);
        item->setCheckState(0, state.right);
        for (int i = 0; i < item->childCount() && i < state.channels.size(); ++i)
            item->child(i)->setCheckState(0, state.channels[i] ? Qt::Checked : Qt::Unchecked);
        checked += state.right == Qt::Checked ? 1 : 0;
        partly += state.right == Qt::PartiallyChecked ? 1 : 0;
    }
    top->setCheckState(0, Combined(checked, partly, top->childCount()));
    tree->viewport()->update();
}

void DeviceUserManageDlg::InitialUserRightTree()
{
    FillRightTree(m_pRightTree, m_UserInfo.user_right, m_nChannelNum);
}

// An unknown id, -1 included, shows an account with no rights entries, so the tree does not keep
// the ticks of the account shown before.
void DeviceUserManageDlg::InitialUserRight(qint64 id)
{
    const auto user = m_UserInfo.users.find(id);
    ShowRights(m_pRightTree, m_UserInfo.user_right,
               user == m_UserInfo.users.end() ? _USER_ITEM_INFO_() : user->second, m_nChannelNum);
}

void DeviceUserManageDlg::StoreRights(const CheckBoxTreeWidget* tree, const std::list<_RIGHT_ITEM_>& rights,
                                      _USER_ITEM_INFO_& user, int channels)
{
    const QTreeWidgetItem* top = tree->topLevelItem(0);
    if (!top)
        return;
    // The same side-by-side walk as in ShowRights, in the other direction: each item's ticks are
    // compared with what the stored entry would show, and only rights that differ are written. If
    // just one of ten rights was changed, the other nine entries are not touched.
    auto right = rights.begin();
    for (int r = 0; r < top->childCount() && right != rights.end(); ++r, ++right) {
        const CDeviceUserRights::TreeState state = StateOf(top->child(r));
        const auto entry = user.ChRightMap.find(right->id);
        const _USER_ITEM_RIGHT_* old = entry == user.ChRightMap.end() ? nullptr : &entry->second;
        // A right shown and left as it was keeps its entry (or its absence) untouched.
        if (state == CDeviceUserRights::Show(old, right->ch_right, channels))
            continue;
        // An existing entry is the starting point for the new one; a right the account had no
        // entry for starts from a blank one with only its id set.
        _USER_ITEM_RIGHT_ base;
        base.id = right->id;
        user.ChRightMap[right->id] = CDeviceUserRights::Store(old ? *old : base, right->ch_right, state);
    }
}

// Moves the ticks on screen into the account. With no account shown, or one already deleted, there
// is nowhere to store them and the call does nothing.
void DeviceUserManageDlg::SaveUserRight(qint64 id)
{
    const auto user = m_UserInfo.users.find(id);
    if (id < 0 || user == m_UserInfo.users.end())
        return;
    StoreRights(m_pRightTree, m_UserInfo.user_right, user->second, m_nChannelNum);
}

// Takes away only the user's ability to click the boxes. The ticks stay visible, and ShowRights
// can still set them from code. Signals are off because changing flags counts as a change of the
// item.
void DeviceUserManageDlg::setPermissionReadonly(bool on)
{
    QTreeWidgetItem* top = m_pRightTree->topLevelItem(0);
    if (!top)
        return;
    const QSignalBlocker block(m_pRightTree);
    // Kept in a std::function so that it can call itself by name, down through the rights to their
    // channels.
    std::function<void(QTreeWidgetItem*)> apply = [&](QTreeWidgetItem* item) {
        item->setFlags(on ? item->flags() & ~Qt::ItemIsUserCheckable : item->flags() | Qt::ItemIsUserCheckable);
        for (int i = 0; i < item->childCount(); ++i)
            apply(item->child(i));
    };
    apply(top);
}

// Matches the buttons and the tree to the current row. A protected account can be modified but not
// deleted, and its rights can only be looked at. With no row both buttons are off and the tree's
// boxes are unlocked again.
void DeviceUserManageDlg::updateBtnState()
{
    QTreeWidgetItem* row = m_pUserList->currentItem();
    if (!row) {
        m_pModify->setEnabled(false);
        m_pDelete->setEnabled(false);
        setPermissionReadonly(false);
        return;
    }
    m_pModify->setEnabled(true);
    const bool locked = CDeviceUserRights::IsProtected(row->text(0), m_strDeviceName);
    m_pDelete->setEnabled(!locked);
    setPermissionReadonly(locked);
}

void DeviceUserManageDlg::slot_itemClicked(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // Must come before m_nCurUserId changes: the tree still holds the ticks of the account being
    // left. Going from account 3 to 5, they are stored under 3 and only then replaced by those of
    // 5.
    SaveUserRight(m_nCurUserId);
    if (current) {
        m_nCurUserId = current->data(0, Qt::UserRole).toLongLong();
        InitialUserRight(m_nCurUserId);
    } else {
        m_nCurUserId = -1;
        InitialUserRight(-1);
    }
    updateBtnState();
}

// --- Accounts -----------------------------------------------------------------------------------

void DeviceUserManageDlg::slot_addUser()
{
    if (m_pUserList->topLevelItemCount() >= m_UserInfo.user_max_num) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_USER_MAX_NUM"), this);
        return;
    }
    DEVICE::UserInfoBox box(m_nDeviceType, m_UserInfo.name_max_len, m_UserInfo.pwd_max_len, this);
    box.setUserTypeList(m_UserInfo.level_list);
    if (box.exec() != QDialog::Accepted) {
        updateBtnState();
        return;
    }
    _USER_ITEM_INFO_ user;
    box.getUserInfo(user);
    // Checked before an id is taken, so a refused name uses up no number.
    if (CDeviceUserRights::NameTaken(m_UserInfo, user.name)) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_USER_EXIST"), this);
        return;
    }
    user.id = m_nNextUserId++;
    // The new account starts with the rights its type gets by default, not with ticks left in the
    // tree.
    user.ChRightMap.clear();
    CDeviceUserRights::SetDefaults(user, m_UserInfo.user_right, user.level, m_nChannelNum);
    // The account has to be in the record before its row becomes current: setCurrentItem runs
    // slot_itemClicked, which stores the previous account's ticks and then looks this one up to
    // show its rights.
    m_UserInfo.users[user.id] = user;
    QTreeWidgetItem* row = new QTreeWidgetItem;
    FillRow(row, user);
    m_pUserList->addTopLevelItem(row);
    m_pUserList->setCurrentItem(row);
    updateBtnState();
}

void DeviceUserManageDlg::slot_modUser()
{
    QTreeWidgetItem* row = m_pUserList->currentItem();
    if (row)
        ModifyUserInfo(row, row->data(0, Qt::UserRole).toLongLong());
}

void DeviceUserManageDlg::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (item)
        ModifyUserInfo(item, item->data(0, Qt::UserRole).toLongLong());
}

// Edits an account in the box, for both the Modify button and a double click. Nothing in the
// record changes if the box is cancelled or the new name is refused.
void DeviceUserManageDlg::ModifyUserInfo(QTreeWidgetItem* row, qint64 id)
{
    const auto user = m_UserInfo.users.find(id);
    if (id < 0 || user == m_UserInfo.users.end())
        return;
    // The tree's ticks belong to the account before the box can change it.
    SaveUserRight(m_nCurUserId);
    DEVICE::UserInfoBox box(m_nDeviceType, m_UserInfo.name_max_len, m_UserInfo.pwd_max_len, this);
    box.setUserTypeList(m_UserInfo.level_list);
    box.setUserInfo(user->second);
    const QString oldName = user->second.name;
    if (box.exec() != QDialog::Accepted)
        return;
    _USER_ITEM_INFO_ edited;
    box.getUserInfo(edited);
    // An unchanged name is let through, since the account itself already holds it and would count
    // as a clash.
    if (edited.name != oldName && CDeviceUserRights::NameTaken(m_UserInfo, edited.name)) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_CHANG_FAIL_USERNAME_EXIST"), this);
        return;
    }
    // The id and the rights come from the stored account, not from the box. Changing the type
    // therefore leaves the rights as they were; only a new account gets defaults.
    edited.id = id;
    edited.ChRightMap = user->second.ChRightMap;
    user->second = edited;
    FillRow(row, edited);
    updateBtnState();
}

// Removes the account from the record and the list after the user confirms. The protected check is
// made here as well, independent of the state of the button.
void DeviceUserManageDlg::slot_delUser()
{
    QTreeWidgetItem* row = m_pUserList->currentItem();
    if (!row || CDeviceUserRights::IsProtected(row->text(0), m_strDeviceName))
        return;
    DEVICE::DeleteBox box(this);
    if (box.exec() != QDialog::Accepted)
        return;
    // Read before the row is deleted, as the id lives in it.
    const qint64 id = row->data(0, Qt::UserRole).toLongLong();
    m_UserInfo.users.erase(id);
    {
        // Deleting the current row can make Qt pick a neighbour. With signals off that does not
        // run slot_itemClicked, and the two calls after the delete leave no row current or
        // selected.
        const QSignalBlocker block(m_pUserList);
        delete row;
        m_pUserList->setCurrentItem(nullptr);
        m_pUserList->clearSelection();
    }
    // The tree still shows the deleted account, so it is detached and cleared; otherwise its ticks
    // would stay on screen without an owner.
    m_nCurUserId = -1;
    InitialUserRight(-1);
    updateBtnState();
}

// The shown account's latest ticks exist only in the tree, so they are stored before the record
// goes into the document. Type 2 devices also need the edit command in place of the query.
void DeviceUserManageDlg::slot_Enter()
{
    SaveUserRight(m_nCurUserId);
    m_XmlParse.SetUserInfo(m_UserInfo);
    if (m_nDeviceType == 2)
        m_XmlParse.SetUrl(QStringLiteral("editUser"));
    // The record stays as it is: a save the device refused can be sent again unchanged, and
    // an emptied record would then delete every account.
    SaveEdits();
}

// Carries the page's changes over to a newly read document. Three states meet here: the accounts
// as first read, as edited on the page and as the device has them now. On a conflict it returns
// false with the text for the user in refusal.
bool DeviceUserManageDlg::ApplyEdits(CXmlParse& fresh, QString& refusal)
{
    // The accounts another client added, changed or deleted since the page's read stay so, and
    // a new account takes a number the device's list leaves free now.
    _USER_INFO_ read;
    // Comparing with the accounts as first read shows which differences were made on this page.
    m_Baseline.Document().GetUserInfo(read);
    const CXmlParse::UserChangesFault fault = fresh.SetUserChanges(m_UserInfo, read);
    switch (fault.reason) {
    case CXmlParse::UserChangesFault::GONE:
        refusal = Text("IDCS_DEVC_USER_GONE_S").arg(fault.name);
        return false;
    case CXmlParse::UserChangesFault::NAME_TAKEN:
        refusal = Text("IDCS_DEVC_PROMPT_USER_EXIST");
        return false;
    case CXmlParse::UserChangesFault::RENAME_TAKEN:
        refusal = Text("IDCS_DEVC_CHANG_FAIL_USERNAME_EXIST");
        return false;
    case CXmlParse::UserChangesFault::NONE:
        break;
    }
    // Edits outside the account list follow only once the accounts went through without a
    // conflict.
    fresh.TakeRootEdits(m_XmlParse, m_Baseline.Document());
    return true;
}

void DeviceUserManageDlg::slot_Cancel()
{
    // Names and passwords do not outlive the visit.
    ClearUsers();
    DeviceBaseDlg::slot_Cancel();
}
