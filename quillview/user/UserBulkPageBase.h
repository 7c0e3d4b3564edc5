// The base of the pages that act on a list of users at once (delete, clear rights, restore
// default rights): the list comes with a fresh jump as the address of the sender's
// UserIdList in the first 8 bytes of the parameter and is copied at once; the title names the
// users; OK packs one change per user and saves them together. An empty pack saves nothing.
//
// Who is acted on is decided when the page opens and again at OK: never the super
// administrator, on the delete page never the logged-in user, and only for a user allowed to
// manage accounts. Users left out that way are not named in the title.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include <vector>

class CConfigPack;

class UserBulkPageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    typedef std::vector<unsigned int> UserIdList;

    bool SetExeParam(unsigned int value, _tagFunc_Page_Jump_Param param) override;
    const UserIdList& GetUserIDList() const { return m_UserIDList; }

    // The parameter a sender passes with the address of its list.
    static _tagFunc_Page_Jump_Param ListParam(const UserIdList& list);

protected:
    UserBulkPageBase(QWidget* parent, const char* titleId, const char* childTitleId,
                     const char* waitTextId, bool (*packCall)(CConfigPack&, unsigned int),
                     bool isDelete);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool MayActOn(unsigned int userId) const;

    UserIdList m_UserIDList;
    const char* m_szTitleId;
    const char* m_szWaitTextId;
    bool (*m_pfnPackCall)(CConfigPack&, unsigned int);
    bool m_bDelete;
};
