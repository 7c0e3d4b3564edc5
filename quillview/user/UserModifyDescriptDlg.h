// Changes the description of one user: filled with the stored text when opened (selected, with
// the keyboard), held to 255 characters while typing, saved trimmed and cut to 255 UTF-8 bytes;
// empty is accepted.
#pragma once

#include "UserModifyPageBase.h"

class QluLabel;
class QluPlainTextEdit;

class UserModifyDescriptDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    explicit UserModifyDescriptDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void LoadUser(CUserNode* user) override;

private:
    QluLabel* m_pLabel;
    QluPlainTextEdit* m_pEdit;
    QluLabel* m_pHint;
};
