/*
 * Builds the two input rows as children of the given parent, which deletes them, and positions
 * them when the owning dialog calls Place() from its resize handler.
 */
#include "LoginRows.h"

#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"

LoginRows::LoginRows(QWidget* parent, bool editableName)
{
    m_pNameLabel = FormRow::Label("IDCS_USER_NAME", parent);
    m_pName = new QluComboBox(parent);
    m_pName->setObjectName(QStringLiteral("nameCombo"));
    m_pName->setEditable(editableName);
    // Without NoInsert, pressing Return in an editable combo would add the typed name to its list.
    if (editableName)
        m_pName->setInsertPolicy(QComboBox::NoInsert);
    m_pPasswordLabel = FormRow::Label("IDCS_PASSWORD", parent);
    m_pPassword = UserDlgWidgets::PasswordEdit("passwordEdit", parent);
}

void LoginRows::Place()
{
    const FormRow::Columns columns = {0, 110, 125, 200, 0, 0, 26};
    FormRow(m_pNameLabel, m_pName).Place(columns, 75);
    FormRow(m_pPasswordLabel, m_pPassword).Place(columns, 120);
}
