// Chooses the members of a dwell scheme (channel groups) or of a channel group (channels): the
// left tree offers what is not a member, the right tree holds the item with its members. OK
// replaces the members shown with those on the right, in right-tree order. Members the page
// cannot show (a group since deleted, a channel in no area) are kept. An item deleted while the
// page was open writes nothing; OK then just returns to the group.
#pragma once

#include "CDwellStore.h"
#include "funcpage/TreeItemExchangeBaseDlg.h"

#include <QSet>

class DwellMemberPage : public TreeItemExchangeBaseDlg
{
    Q_OBJECT
public:
    DwellMemberPage(int type, const char* title, const char* subtitle, const char* rootIcon,
                    QWidget* parent);

    bool SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    // Fills the left tree and the item lists; members go under rightRoot. Returns the ids of
    // every candidate made, members or not.
    virtual QSet<unsigned int> FillCandidates(const QSet<unsigned int>& members,
                                              QTreeWidgetItem* rightRoot) = 0;

private:
    const int m_nType;
    const char* const m_pTitle;
    const char* const m_pRootIcon;
    unsigned int m_dwItemID;
    QSet<unsigned int> m_Offered;
};
