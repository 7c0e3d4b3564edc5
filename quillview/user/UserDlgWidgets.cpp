/*
 * Builds the small parts the password dialogs share and answers two questions for them: a user's
 * account name and whether a password may be tried now. The functions keep no state of their own;
 * the wait box pointer and the retry delay are passed in by the caller.
 */
#include "UserDlgWidgets.h"

#include "CPasswordRetryDelay.h"

#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"
#include "funcpage/WaitingDlg.h"

#include <Warden.h>

#include <QRegularExpression>

using UiText::Text;

QString UserDlgWidgets::UnfilledTitle(const char* stringId)
{
    QString title = Text(stringId);
    // "Change the name of user %1" loses its placeholder here, and simplified then removes the
    // space left at the end.
    title.remove(QRegularExpression(QStringLiteral("%\\d+")));
    title = title.simplified();
    // "Delete users:" without its list; the Chinese texts use the full-width colon.
    while (title.endsWith(QLatin1Char(':')) || title.endsWith(QChar(0xFF1A)))
        title = title.left(title.size() - 1).trimmed();
    return title;
}

QluLineEdit* UserDlgWidgets::PasswordEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QluLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(MaxPasswordLength);
    return edit;
}

QluPushButton* UserDlgWidgets::Button(const char* stringId, const char* objectName, QWidget* parent,
                                      bool isDefault)
{
    auto* button = new QluPushButton(Text(stringId), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setDefault(isDefault);
    return button;
}

QString UserDlgWidgets::AccountName(unsigned int userId)
{
    CUserIterator user(userId);
    CUserNode* node = user.HasUser() ? user.GetNext() : nullptr;
    if (!node)
        return QString();
    // The name is copied out because the node is valid only while the iterator lives; the zeroed
    // buffer gives an empty name if nothing is written.
    char name[128] = {0};
    node->GetAccountName(name, sizeof(name));
    return QString::fromUtf8(name);
}

QWidget* UserDlgWidgets::Separator(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("separatorStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    return strip;
}

bool UserDlgWidgets::MayTryPassword(const CPasswordRetryDelay& delay, QWidget* messageParent)
{
    if (delay.RemainingMs() <= 0)
        return true;
    Vyre_MessageBox::Error(Text("IDCS_PSW_RETRY_LATER_S").arg(delay.RemainingSeconds()),
                           messageParent);
    return false;
}

void UserDlgWidgets::ShowWaitBox(QDialog*& box, QWidget* over, const QString& text)
{
    // The caller's pointer must start as null: after the first call the same box is reused, and
    // the cast below relies on it having been made here.
    if (!box) {
        auto* wait = new WaitingDlg(over);
        wait->setObjectName(QStringLiteral("waitBox"));
        wait->setModal(true);
        wait->resize(wait->minimumSize());
        box = wait;
    }
    static_cast<WaitingDlg*>(box)->setWaitText(text);
    // Placed anew on each call, so the box follows a window that has moved; a box 200 wide over a
    // window 600 wide starts 200 in.
    box->move(over->mapToGlobal(
        QPoint((over->width() - box->width()) / 2, (over->height() - box->height()) / 2)));
    box->show();
}
