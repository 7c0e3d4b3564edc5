// The command menu of one user: the user's state in the description box and links to the
// pages that change the user. The rights, default-rights, clear-rights, lock and
// rights-control links are not shown for the super administrator; the link of the password
// reset page is built but never shown. Rebuilt on every show.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include <QList>

class LinkButton;

class ChangeUserDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    explicit ChangeUserDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param) override;
    // The links shown now, in order.
    QList<LinkButton*> shownLinks() const { return m_ShownLinks; }

public slots:
    void slot_CMDIDSel(const QString& cmdName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Rebuild();
    void PlaceLinks();
    LinkButton* Link(const char* cmdName);

    unsigned int m_dwUserID;
    QList<LinkButton*> m_AllLinks;
    QList<LinkButton*> m_ShownLinks;
    LinkButton* m_pManageLink;
    // The password reset page's link, hidden.
    LinkButton* m_pResetLink;
};
