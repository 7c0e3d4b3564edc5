// The user-name and password rows of the login dialog and the screen lock: right-aligned
// labels, the name combo and the password field, in the same places in both.
#pragma once

class QWidget;
class QluComboBox;
class QluLabel;
class QluLineEdit;

class LoginRows
{
public:
    // Children of parent; the name combo is editable only where a name is typed.
    LoginRows(QWidget* parent, bool editableName);

    QluComboBox* Name() const { return m_pName; }
    QluLineEdit* Password() const { return m_pPassword; }

    // Name row at y 75, password row at y 120: labels 110 wide, fields at x 125, 200 wide.
    void Place();

private:
    QluLabel* m_pNameLabel;
    QluComboBox* m_pName;
    QluLabel* m_pPasswordLabel;
    QluLineEdit* m_pPassword;
};
