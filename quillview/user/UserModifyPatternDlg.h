// The base of the telephone and e-mail pages: one line edit, filled with the stored text when
// opened (selected, with the keyboard), held to a pattern while typing; OK refuses a text that
// does not match the whole pattern (an empty one is accepted, nothing is trimmed) and saves it
// with the page's pack function.
#pragma once

#include "UserModifyPageBase.h"

class CConfigPack;
class QRegularExpression;
class QluLabel;
class QluLineEdit;

class UserModifyPatternDlg : public UserModifyPageBase
{
    Q_OBJECT
public:
    struct Field
    {
        const char* titleId;
        const char* childTitleId;
        const char* labelId;
        const char* objectName;
        int maxLength;
        const QRegularExpression& pattern;
        const char* refusalId;
        // Reads the stored text of the user.
        bool (CUserNode::*read)(char*, int) const;
        bool (*pack)(CConfigPack&, unsigned int, const char*);
    };

protected:
    UserModifyPatternDlg(QWidget* parent, const Field& field);

protected slots:
    void slot_Enter() override;

protected:
    void LoadUser(CUserNode* user) override;

    QluLabel* m_pLabel;
    QluLineEdit* m_pEdit;

private:
    const Field m_Field;
};
