// What the login, registration, recovery, lock and password dialogs build alike: password
// fields, named buttons, the separator strip, the wait box shown while a password is checked or
// changed, and the refusal of a password attempt while the wait after wrong passwords runs.
// Labels and texts come from FormRow and UiText.
#pragma once

#include <QString>

class CPasswordRetryDelay;
class QDialog;
class QWidget;
class QluLineEdit;
class QluPushButton;

class UserDlgWidgets
{
public:
    // Passwords of local users have at most 16 characters.
    static constexpr int MaxPasswordLength = 16;

    // A title format ("Change the name of user %1") shown while nobody fills it in (before an
    // opening, after a refused one): its placeholders left out, never shown raw.
    static QString UnfilledTitle(const char* stringId);
    // A password-echo field of at most 16 characters, named for tests and the style sheet.
    static QluLineEdit* PasswordEdit(const char* objectName, QWidget* parent);
    // A push button of the text, named for tests; the default button when isDefault.
    static QluPushButton* Button(const char* stringId, const char* objectName, QWidget* parent,
                                 bool isDefault = false);
    // The name of a user of the user store; empty when it holds no such user.
    static QString AccountName(unsigned int userId);
    // The thin strip above the buttons: a horizontal gradient, transparent at both ends.
    static QWidget* Separator(QWidget* parent);
    // The skin's modal wait box over `over` (its plate, the turning picture and the text, named
    // "waitBox" and "waitText"), made into `box` on first use, shows `text`. No key closes it.
    static void ShowWaitBox(QDialog*& box, QWidget* over, const QString& text);
    // Refuses an attempt while the wait after wrong passwords runs, with an error box (parent
    // may be null); true when the attempt may be checked.
    static bool MayTryPassword(const CPasswordRetryDelay& delay, QWidget* messageParent);
};
