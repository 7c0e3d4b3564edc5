// Who may act on which account, asked again by every account page when it opens and when it
// saves (the list page's button states are not the only guard), and the input rules the
// account pages share: the UTF-8 cut of names and descriptions, the description held to 255
// characters while typing, and the e-mail and telephone patterns.
#pragma once

#include <QString>

class QPlainTextEdit;
class QRegularExpression;

class UserAccountRules
{
public:
    static constexpr int MaxNameBytes = 60;
    static constexpr int MaxNameChars = 60;
    static constexpr int MaxDescriptionChars = 255;
    static constexpr int MaxDescriptionBytes = 255;
    static constexpr int MaxEmailChars = 60;
    static constexpr int MaxPhoneChars = 15;

    static unsigned int LoginUserID();
    // The logged-in user holds the full right mask (the super administrator or an
    // administrator): the account pages act only for such a user.
    static bool MayManageAccounts();
    static bool Exists(unsigned int userId);
    // False for a user the store does not hold.
    static bool IsSuperAdmin(unsigned int userId);
    // Rights (set, default, clear), lock and rights control: any user but the super
    // administrator.
    static bool MayChangeRights(unsigned int userId);
    // Neither the super administrator nor the logged-in user.
    static bool MayDelete(unsigned int userId);

    // The text cut from the end, whole characters, until its UTF-8 form fits.
    static QString CutUtf8(QString text, int maxBytes);
    // Keeps the edit at 255 characters: what goes beyond is removed just before the cursor, so
    // typing past the limit does nothing and a paste keeps what fits.
    static void HoldDescriptionLength(QPlainTextEdit* edit);

    // Whole-text matches, case-sensitive. The e-mail local part takes letters, digits and
    // "_", ".", "+", "-".
    static const QRegularExpression& EmailPattern();
    static const QRegularExpression& PhonePattern();
    static bool IsValidEmail(const QString& text);
    static bool MatchesWhole(const QRegularExpression& pattern, const QString& text);
    static bool IsValidPhone(const QString& text);
};
