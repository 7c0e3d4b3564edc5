// The rights editor: one user's area and channel rights, device rights and system rights on
// three sub-pages over one working copy of the user's rights. OK saves the difference from
// the stored rights as one change; OK without a difference saves nothing. The page acts only
// for a user allowed to manage accounts and never on the super administrator, checked when it
// opens and again at OK.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "CRights.h"

class DeviceRightSetDlg;
class MonitorspotRightDlg;
class ShortCutWnd;
class SystemRightSetDlg;

class UserRightChangeDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit UserRightChangeDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int userId, _tagFunc_Page_Jump_Param param) override;
    // Fills the page's pack with the difference; true when there is any.
    bool ConvertDataToPack();

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page may act on the user now; shows why not otherwise.
    bool MayEdit(unsigned int userId);

    CRights m_Rights;
    unsigned int m_dwUserID;
    ShortCutWnd* m_pSideList;
    MonitorspotRightDlg* m_pMonitorspotPage;
    DeviceRightSetDlg* m_pDevicePage;
    SystemRightSetDlg* m_pSystemPage;
};
