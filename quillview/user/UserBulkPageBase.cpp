/*
 * Carries a list of user ids from the sending page to one packed change per user. SetExeParam
 * copies the list and fills the title; slot_Enter checks the permission of the logged-in user and
 * then each listed user again before m_pfnPackCall adds the change. MayActOn is the filter in both
 * steps, so the title and the changes follow the same rule.
 */
#include "UserBulkPageBase.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"

#include <QResizeEvent>
#include <QStringList>

using UiText::Text;

UserBulkPageBase::UserBulkPageBase(QWidget* parent, const char* titleId,
                                   const char* childTitleId, const char* waitTextId,
                                   bool (*packCall)(CConfigPack&, unsigned int), bool isDelete)
    : TitleLineViewBase(parent, true), m_szTitleId(titleId), m_szWaitTextId(waitTextId),
      m_pfnPackCall(packCall), m_bDelete(isDelete)
{
    m_pBodyWidget->setMinimumSize(1024, isDelete ? 87 : 89);
    setMainTitle(UserDlgWidgets::UnfilledTitle(titleId));
    setChildTitle(Text(childTitleId));
}

_tagFunc_Page_Jump_Param UserBulkPageBase::ListParam(const UserIdList& list)
{
    _tagFunc_Page_Jump_Param param;
    // Only the address travels, so the list must stay alive until SetExeParam has copied it.
    param.dwCallerValue = reinterpret_cast<tuint64>(&list);
    return param;
}

bool UserBulkPageBase::MayActOn(unsigned int userId) const
{
    return m_bDelete ? UserAccountRules::MayDelete(userId)
                     : UserAccountRules::MayChangeRights(userId);
}

bool UserBulkPageBase::SetExeParam(unsigned int value, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(value, param);
    // Cleared before the early return, so a jump with dwReplay set keeps no users of an earlier
    // one, and its address is not read.
    m_UserIDList.clear();
    if (param.dwReplay != 0 || param.dwCallerValue == 0)
        return true;
    const auto* sent = reinterpret_cast<const UserIdList*>(param.dwCallerValue);
    QStringList names;
    for (unsigned int id : *sent) {
        if (!MayActOn(id))
            continue;
        m_UserIDList.push_back(id);
        names << UserDlgWidgets::AccountName(id);
    }
    setMainTitle(Text(m_szTitleId).arg(names.join(QStringLiteral(";"))));
    return true;
}

void UserBulkPageBase::slot_Enter()
{
    if (!UserAccountRules::MayManageAccounts()) {
        Vyre_MessageBox::Error(Text("IDCS_NO_ACCOUNT_PERMISSION"), this);
        return;
    }
    // No user left to act on: nothing to store, and the page goes back.
    Commit(m_szWaitTextId, [this](CConfigPack& pack) {
        // The store may have changed since the page opened, so the check runs once more for each
        // id.
        for (unsigned int id : m_UserIDList)
            if (MayActOn(id))
                m_pfnPackCall(pack, id);
        return true;
    });
}

void UserBulkPageBase::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int height = m_bDelete ? 30 : 32;
    m_pOKBtn->setGeometry(600, 57, 90, height);
    m_pCancelBtn->setGeometry(463, 57, 90, height);
}
