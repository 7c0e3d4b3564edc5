/*
 * Runs a single-line field from a Field description given by the derived page: its reader fills
 * the edit, its pattern judges the text and its pack function writes the change. A derived page
 * therefore adds only the description and the layout.
 */
#include "UserModifyPatternDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"

#include "CConfigPack.h"
#include "Warden.h"

#include <QRegularExpressionValidator>

UserModifyPatternDlg::UserModifyPatternDlg(QWidget* parent, const Field& field)
    : UserModifyPageBase(parent, field.titleId, field.childTitleId, GUARD_ANY_USER),
      m_Field(field)
{
    m_pLabel = FormRow::Label(field.labelId, m_pBodyWidget);
    m_pEdit = new QluLineEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QLatin1String(field.objectName));
    m_pEdit->setMaxLength(field.maxLength);
    // Owned by the edit. A validator lets unfinished text stay in the field while typing, so
    // slot_Enter has to match the whole text again.
    m_pEdit->setValidator(new QRegularExpressionValidator(field.pattern, m_pEdit));
}

void UserModifyPatternDlg::LoadUser(CUserNode* user)
{
    char text[128] = {};
    (user->*m_Field.read)(text, sizeof(text));
    m_pEdit->setText(QString::fromUtf8(text));
    // Opened to type into: typing replaces the stored text, as on the name page.
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

void UserModifyPatternDlg::slot_Enter()
{
    const QString text = m_pEdit->text();
    // Empty text skips the match, so a stored value can be removed whatever the pattern demands.
    if (!text.isEmpty() && !UserAccountRules::MatchesWhole(m_Field.pattern, text)) {
        ShowError(m_Field.refusalId);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    SaveChange(
        [this, &utf8](CConfigPack& pack, CUserNode*) {
            // The text goes out as UTF-8 exactly as checked, for the id the base stored at
            // opening.
            m_Field.pack(pack, m_dwUserID, utf8.constData());
        },
        "IDCS_UPDATA_DATA");
}
