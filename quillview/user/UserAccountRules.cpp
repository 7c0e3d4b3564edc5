/*
 * Answers permission questions by looking the user up in the store on each call, and checks or
 * cuts the text typed into the account pages. No user is remembered between calls, so an answer
 * holds only for the moment it is given. MayDelete builds on MayChangeRights, and both validity
 * checks go through MatchesWhole.
 */
#include "UserAccountRules.h"

#include "CAppBasicConfig.h"
#include "RIGHT_TYPE_DEF.h"

#include "config/CAppHelper.h"
#include "funcpage/CFunPageShortcutManager.h"

#include "CSingleton.h"
#include "Warden.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// The user's node, or null; valid while the iterator lives.
CUserNode* FindUser(CUserIterator& users) { return users.HasUser() ? users.GetNext() : nullptr; }

} // namespace

unsigned int UserAccountRules::LoginUserID()
{
    return CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
}

bool UserAccountRules::MayManageAccounts()
{
    return CFunPageShortcutManager::HasUserRight(0, RIGHT_TYPE_DEF::RIGHT_ALL);
}

bool UserAccountRules::Exists(unsigned int userId)
{
    CUserIterator users(userId);
    // Id 0 never counts as a user, whatever the iterator finds for it.
    return userId != 0 && users.HasUser();
}

bool UserAccountRules::IsSuperAdmin(unsigned int userId)
{
    CUserIterator users(userId);
    CUserNode* user = FindUser(users);
    return user && user->IsSuperAdmin();
}

bool UserAccountRules::MayChangeRights(unsigned int userId)
{
    CUserIterator users(userId);
    CUserNode* user = FindUser(users);
    // A missing user gives false too, so MayDelete refuses it as well.
    return user && !user->IsSuperAdmin();
}

bool UserAccountRules::MayDelete(unsigned int userId)
{
    return MayChangeRights(userId) && userId != LoginUserID();
}

QString UserAccountRules::CutUtf8(QString text, int maxBytes)
{
    CAppHelper::StringCutBytesByUTF8(text, maxBytes);
    return text;
}

void UserAccountRules::HoldDescriptionLength(QPlainTextEdit* edit)
{
    QString text = edit->toPlainText();
    const int n = text.size();
    if (n <= MaxDescriptionChars)
        return;
    const int p = edit->textCursor().position();
    // With 258 characters and the cursor at 10, start is 7 and characters 7 to 9 go. If fewer
    // characters stand before the cursor than must go, start is 0 and the cut runs on past the
    // cursor.
    const int start = qMax(0, p - n + MaxDescriptionChars);
    text.remove(start, n - MaxDescriptionChars);
    {
        // The shortened text goes back without a second round of this check.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(text);
    }
    // setPlainText moved the cursor to the beginning, so it is put back where the cut was made.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(start, text.size()));
    edit->setTextCursor(cursor);
}

const QRegularExpression& UserAccountRules::EmailPattern()
{
    // The hyphen stands last in the local part's class: between "." and "+" it would be a
    // range running backwards, which does not compile.
    static const QRegularExpression pattern(
        QStringLiteral("^([a-zA-Z0-9_.+-])+@(([a-zA-Z0-9-])+.)+([a-zA-Z0-9]{2,4})+$"));
    return pattern;
}

const QRegularExpression& UserAccountRules::PhonePattern()
{
    static const QRegularExpression pattern(QStringLiteral("[0-9]+$"));
    return pattern;
}

bool UserAccountRules::IsValidEmail(const QString& text) { return MatchesWhole(EmailPattern(), text); }

bool UserAccountRules::IsValidPhone(const QString& text) { return MatchesWhole(PhonePattern(), text); }

bool UserAccountRules::MatchesWhole(const QRegularExpression& pattern, const QString& text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    // The phone pattern has no anchor at its start: in "12a34" it finds "34" at position 3, which
    // is refused here. The length test also refuses a trailing line break, which $ lets through.
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}
