/*
 * Edits one user's rights on three sub-pages that all receive the same CRights object. SetExeParam
 * loads that object from the stored user, and slot_Enter compares it with the stored rights and
 * commits the difference. m_dwUserID ties the steps together: it is 0 until a user has been found
 * and allowed, and nothing is saved while it is 0.
 */
#include "UserRightChangeDlg.h"

#include "skin/SkinPictures.h"
#include "DeviceRightSetDlg.h"
#include "MonitorspotRightDlg.h"
#include "SystemRightSetDlg.h"
#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/QluPushButton.h"
#include "widgets/ShortCutWnd.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "Lexa.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

UserRightChangeDlg::UserRightChangeDlg(QWidget* parent)
    : TitleViewBase(parent, false), m_dwUserID(0)
{
    setMainTitle(UserDlgWidgets::UnfilledTitle("IDCS_CHANGE_USER_PERMISSION_S"));
    setChildTitle(Text("IDCS_CHANGE_USER_PERMISSION_ILLUSTRATE"));
    m_pSideList = new ShortCutWnd(this);
    m_pSideList->setObjectName(QStringLiteral("rightSideList"));
    m_pMonitorspotPage = new MonitorspotRightDlg;
    m_pMonitorspotPage->setObjectName(QStringLiteral("monitorspotRightPage"));
    m_pDevicePage = new DeviceRightSetDlg;
    m_pDevicePage->setObjectName(QStringLiteral("deviceRightPage"));
    m_pSystemPage = new SystemRightSetDlg;
    m_pSystemPage->setObjectName(QStringLiteral("systemRightPage"));
    m_pSideList->addItem(SkinPicture::right_monitor_spot,
                         Text("IDCS_MONITOR_POINT_RIGHT"), m_pMonitorspotPage);
    m_pSideList->addItem(SkinPicture::right_dev, Text("IDCS_DEVICE_PERMISSION"),
                         m_pDevicePage);
    m_pSideList->addItem(SkinPicture::right_system,
                         Text("IDCS_SYSTEM_PERMISSION"), m_pSystemPage, 305);
    m_pSideList->selectItem(0);
}

bool UserRightChangeDlg::MayEdit(unsigned int userId)
{
    // Both conditions must hold: the operator may manage accounts, and this particular user's
    // rights may be changed.
    if (UserAccountRules::MayManageAccounts() && UserAccountRules::MayChangeRights(userId))
        return true;
    Vyre_MessageBox::Error(Text("IDCS_NO_ACCOUNT_PERMISSION"), this);
    return false;
}

bool UserRightChangeDlg::SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param)
{
    TitleViewBase::SetExeParam(userId, param);
    // The state of the previous user is dropped before the lookup, so a missing or refused user
    // leaves id 0 and no rights behind.
    m_dwUserID = 0;
    m_Rights.RemoveAll();
    bool isAdministrator = false;
    CUserIterator users(userId);
    CUserNode* user = users.GetNext();
    // A missing user skips MayEdit and so gets no error box; a refused one gets it from there.
    if (user && MayEdit(userId)) {
        char name[128] = {};
        user->GetAccountName(name, sizeof(name));
        setMainTitle(Text("IDCS_CHANGE_USER_PERMISSION_S").arg(QString::fromUtf8(name)));
        m_dwUserID = userId;
        m_Rights = CRights(user);
        isAdministrator = user->IsOnlyAdmin();
    } else {
        setMainTitle(UserDlgWidgets::UnfilledTitle("IDCS_CHANGE_USER_PERMISSION_S"));
    }
    // The sub-pages are refreshed after a refusal too, now with empty rights, so nothing of the
    // user shown before remains on them.
    m_pMonitorspotPage->updateShow(&m_Rights, isAdministrator);
    m_pDevicePage->updateShow(&m_Rights, isAdministrator);
    m_pSystemPage->updateShow(&m_Rights, m_dwUserID, isAdministrator);
    m_pSideList->selectItem(0);
    // The result is true even when no user was opened; the page then stands with its unfilled
    // title and id 0.
    return true;
}

bool UserRightChangeDlg::ConvertDataToPack()
{
    CUserIterator users(m_dwUserID);
    CUserNode* user = users.GetNext();
    if (!user || user->IsSuperAdmin() || !GetConfigPack())
        return false;
    // The comparison is made with the rights stored now, not with those at opening. A right
    // switched on here that was meanwhile granted elsewhere is therefore no difference any more.
    return m_Rights.AppendRightsChange(*GetConfigPack(), m_dwUserID, CRights(user));
}

void UserRightChangeDlg::slot_Enter()
{
    // Id 0 is tested first, so MayEdit shows no error box for a page without a user. That case is
    // left to the base class, while a refused user ends here with the box.
    if (m_dwUserID == 0 || !MayEdit(m_dwUserID)) {
        // Nothing was opened for editing, or the user may no longer be edited.
        if (m_dwUserID == 0)
            TitleViewBase::slot_Enter();
        return;
    }
    // This has to come before Commit, whose callback compares m_Rights with the stored rights.
    m_pSystemPage->saveCurrRight();
    // No right changed, or the user became the super administrator: nothing to store, and the
    // page goes back.
    Commit("IDCS_SAVING_DATA", [this](CConfigPack&) {
        // The pack argument is unused because ConvertDataToPack reaches the page's pack through
        // GetConfigPack. Its result is dropped, so an empty difference does not count as a
        // failure.
        ConvertDataToPack();
        return true;
    });
}

void UserRightChangeDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    // The list leaves 140 above and 61 below for the titles and buttons. At 1024 x 768 it becomes
    // 1013 x 567; at a height of 150 the result would be -51, which qMax raises to 0.
    m_pSideList->setGeometry(5, 140, qMax(0, w - 5 - 6), qMax(0, h - 140 - 61));
    m_pOKBtn->setGeometry(w - 150, h - 40, 90, 32);
    m_pCancelBtn->setGeometry(w - 290, h - 40, 90, 32);
}
