/*
 * Shows one user's state beside a column of command links, and passes a clicked link's command on
 * with that user's id. The constructor builds the links once, hidden; Rebuild then reads the user
 * afresh, sets captions and visibility and fills m_ShownLinks, and PlaceLinks lays out that list.
 * SetExeParam picks the user; until it has been given an id other than 0, Rebuild returns early
 * and the page stays without links.
 */
#include "ChangeUserDlg.h"

#include "skin/SkinPictures.h"
#include "UserBulkPageBase.h"
#include "UserDlgWidgets.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/LinkButton.h"
#include "widgets/UiText.h"

#include "Warden.h"

#include <QDebug>
#include <QFontMetrics>
#include <QResizeEvent>

using UiText::Text;

namespace {

// Rebuild reads its captions array by the same index, so an entry added, removed or moved here
// needs the same change there. The links meant for every user must stay at the front.
const char* const kLinkCommands[] = {
    "CMDID_CHANGE_USER_ACCOUNT_NAME",  "CMDID_CHANGE_USER_ACCOUNT_PWD",
    "CMDID_CHANGE_USER_ACCOUNT_EMAIL", "CMDID_CHANGE_USER_ACCOUNT_PHONE",
    "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", "CMDID_USER_RIGHT_SETUP",
    "CMDID_USER_RIGHT_DEFAULT",        "CMDID_USER_RIGHT_CLEAR",
    "CMDID_CHANGE_USER_LOCK",          "CMDID_CHANGE_USER_ENABLE_RIGHT",
};
// The first five are shown for every user.
const int kPropertyLinks = 5;

} // namespace

ChangeUserDlg::ChangeUserDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"), parent), m_dwUserID(0)
{
    setMainTitle(Text("IDCS_CHANGE_ACCOUNT_INFO"));
    setChildTitle(Text("IDCS_CHANGE_ACCOUNT_INFO_ILLUSTRATE"));
    m_pDescription->setIcon(SkinPicture::user_des);
    for (const char* command : kLinkCommands)
        m_AllLinks << Link(command);
    m_pManageLink = Link("CMDID_CHANGE_AND_DELETE_USER_ACCOUNT");
    m_pManageLink->setText(Text("IDCS_MANAGE_OTHER_ACCOUNT"));
    // Built like the others but never shown: the reset page is reached by its command id.
    m_pResetLink = Link("CMDID_RESET_USER_ACCOUNT_PWD");
    m_pResetLink->setText(Text("IDCS_RESET_ACCOUNT_PSW"));
}

LinkButton* ChangeUserDlg::Link(const char* cmdName)
{
    auto* link = new LinkButton(QLatin1String(cmdName), m_pContentWidget);
    link->setObjectName(QLatin1String(cmdName));
    link->setLinkLook("child13");
    link->hide();
    connect(link, &LinkButton::sig_CMDIDSel, this, &ChangeUserDlg::slot_CMDIDSel);
    return link;
}

bool ChangeUserDlg::SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(userId, param);
    m_dwUserID = userId;
    // A hidden page is left alone because showEvent rebuilds it anyway; a page already on screen
    // gets no new show event and has to be refreshed here.
    if (isVisible())
        Rebuild();
    return true;
}

void ChangeUserDlg::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    Rebuild();
}

void ChangeUserDlg::Rebuild()
{
    CUserIterator users(m_dwUserID);
    // When no user is found, the captions, links and description stay as they were.
    CUserNode* user = m_dwUserID != 0 ? users.GetNext() : nullptr;
    if (!user)
        return;
    char name[128] = {};
    user->GetAccountName(name, sizeof(name));
    QStringList lines{QString::fromUtf8(name)};
    if (!user->IsPasswordEmpty())
        lines << Text("IDCS_PSW_PROTECT");

    // The last two captions name what a click would do, not the present state: a locked user gets
    // the unlock caption. The description lines further down give the state itself.
    const char* captions[] = {
        "IDCS_CHANGE_ACCOUNT_NAME", "IDCS_CHANGE_ACCOUNT_PSW", "IDCS_CHANGE_EMAIL",
        "IDCS_CHANGE_PHONE", "IDCS_CHANGE_ACCOUNT_DESCRIPTION", "IDCS_CHANGE_ACCOUNT_PERMISSION",
        "IDCS_RESTORE_DEFAULT_PERMISSION", "IDCS_CLEAR_ACCOUNT_PERMISSION",
        user->IsLock() ? "IDCS_UNLOCK" : "IDCS_LOCK_ACCOUNT",
        user->IsEnableRightCtrl() ? "IDCS_CLOSE_PERMISSION" : "IDCS_OPEN_PERMISSION",
    };
    const int shown = user->IsSuperAdmin() ? kPropertyLinks : m_AllLinks.size();
    // The list is refilled on each rebuild, since the number of links changes when the page moves
    // between an ordinary user and the super administrator.
    m_ShownLinks.clear();
    for (int i = 0; i < m_AllLinks.size(); ++i) {
        LinkButton* link = m_AllLinks.at(i);
        link->setText(Text(captions[i]));
        link->setVisible(i < shown);
        if (i < shown)
            m_ShownLinks << link;
    }
    m_pManageLink->show();
    if (!user->IsSuperAdmin()) {
        lines << Text(user->IsEnableRightCtrl() ? "IDCS_OPEN_PERMISSION" : "IDCS_CLOSE_PERMISSION");
        lines << Text(user->IsLock() ? "IDCS_LOCK" : "IDCS_UNLOCKED");
    }
    m_pDescription->setText(lines.join(QLatin1Char('\n')));
    PlaceLinks();
}

void ChangeUserDlg::PlaceLinks()
{
    int widest = 0;
    for (int i = 0; i < m_ShownLinks.size(); ++i) {
        LinkButton* link = m_ShownLinks.at(i);
        const int width = link->fontMetrics().horizontalAdvance(link->text()) + 4;
        widest = qMax(widest, width);
        link->setGeometry(50, 30 * i, width, 20);
    }
    const int n = m_ShownLinks.size();
    // With ten links the last row starts at 270, the manage link at 360, and the content is at
    // least 380 high; with five links these are 120, 210 and 230.
    m_pManageLink->setGeometry(50, 60 + 30 * n, 250, 20);
    m_pContentWidget->setMinimumSize(800, 80 + 30 * n);
    // The links start at 50, so the box stands 50 pixels to the right of the widest one.
    m_pDescription->setGeometry(widest + 100, 40, 300, m_pDescription->boxHeight());
}

void ChangeUserDlg::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    PlaceLinks();
}

void ChangeUserDlg::slot_CMDIDSel(const QString& cmdName)
{
    qDebug() << cmdName;
    CFunPageShortcutManager::CShortcutIterator command(cmdName);
    if (!command.HasItem())
        return;
    const UserBulkPageBase::UserIdList list{m_dwUserID};
    const _tagFunc_Page_Jump_Param param = UserBulkPageBase::ListParam(list);
    // For these two commands the id argument is 0 and the user is named only by the one-entry list
    // in param; the other commands get the id both ways.
    const bool bulk = cmdName == QLatin1String("CMDID_USER_RIGHT_CLEAR") ||
                      cmdName == QLatin1String("CMDID_USER_RIGHT_DEFAULT");
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(command.GetShortcutID(),
                                                            bulk ? 0 : m_dwUserID, param);
}
