#include "LoginRows.h"

#include "UserDlgWidgets.h"

#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"

LoginRows::LoginRows(QWidget* parent, bool editableName)
{
    m_pNameLabel = UserDlgWidgets::FieldLabel("IDCS_USER_NAME", parent);
    m_pName = new QluComboBox(parent);
    m_pName->setObjectName(QStringLiteral("nameCombo"));
    m_pName->setEditable(editableName);
    if (editableName)
        m_pName->setInsertPolicy(QComboBox::NoInsert);
    m_pPasswordLabel = UserDlgWidgets::FieldLabel("IDCS_PASSWORD", parent);
    m_pPassword = UserDlgWidgets::PasswordEdit("passwordEdit", parent);
}

void LoginRows::Place()
{
    m_pNameLabel->setGeometry(0, 75, 110, 26);
    m_pName->setGeometry(125, 75, 200, 26);
    m_pPasswordLabel->setGeometry(0, 120, 110, 26);
    m_pPassword->setGeometry(125, 120, 200, 26);
}
