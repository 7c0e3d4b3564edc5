/*
 * Replaces the password of the logged-in account. OK copies the entries on the GUI thread, a
 * worker checks the current password and builds the change, and FinishCheck then either refuses or
 * starts the save. The save's end shows the success text, and Finish closes the dialog after a
 * pause. One wait box, made on first use, covers both the worker call and the save, so every way
 * out of FinishCheck that starts no save has to hide it.
 */
#include "UserModifyPwdDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "UserDlgWidgets.h"

#include "funcpage/CSavePath.h"
#include "funcpage/CWorkerCall.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <CSingleton.h>
#include <Tessel.h>
#include <Warden.h>

#include <QResizeEvent>
#include <QTimer>

using UiText::Text;

using W = UserDlgWidgets;

namespace
{

const FormRow::Columns kColumns = {0, 140, 160, 180, 0, 0, 26};

// ShowWaitWnd uses this size both to size the box and to centre it, so the two stay in step.
const QSize WAIT_BOX_SIZE(450, 200);

} // namespace

UserModifyPwdDlg::UserModifyPwdDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_dwUserID(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID())
    , m_nSuccessPauseMs(DEFAULT_SUCCESS_PAUSE_MS)
    , m_pWaitDlg(nullptr)
    , m_SaveRun(this, {[this](const QString& text) { ShowWaitWnd(text); },
                       [this] {
                           // The save may ask for hiding before a wait box was ever made, so the
                           // pointer is checked.
                           if (m_pWaitDlg)
                               m_pWaitDlg->hide();
                       }})
{
    m_pUserLabel = FormRow::Label("IDCS_CURRENT_USER", this);
    m_pUser = new QluLineEdit(this);
    m_pUser->setObjectName(QStringLiteral("userEdit"));
    // The name is only shown; the change goes by m_dwUserID, taken once at construction.
    m_pUser->setEnabled(false);
    m_pCurrentLabel = FormRow::Label("IDCS_CURRENT_PSW", this);
    m_pCurrent = W::PasswordEdit("currentPasswordEdit", this);
    m_pNewLabel = FormRow::Label("IDCS_NEW_PSW", this);
    m_pNew = W::PasswordEdit("newPasswordEdit", this);
    m_pConfirmLabel = FormRow::Label("IDCS_CONFIRM_PASSWORD", this);
    m_pConfirm = W::PasswordEdit("confirmEdit", this);
    m_pOk = W::Button("IDCS_OK", "okButton", this, true);
    m_pCancel = W::Button("IDCS_CANCEL", "cancelButton", this);
    m_pUser->setText(W::AccountName(m_dwUserID));

    resize(450, 300);
    setTitle(Text("IDCS_CHANGE_PWD"));
    m_pCurrent->setFocus();
    connect(m_pOk, &QluPushButton::clicked, this, &UserModifyPwdDlg::slot_enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &UserModifyPwdDlg::reject);
}

UserModifyPwdDlg::~UserModifyPwdDlg()
{
    // Before the members go: no report may reach a half-destroyed dialog.
    m_SaveRun.Abandon();
}

void UserModifyPwdDlg::slot_enter()
{
    {
        // The inner block ends the iterator before the worker is started. An account that is gone
        // closes the dialog with nothing saved.
        CUserIterator user(m_dwUserID);
        if (!user.HasUser()) {
            accept();
            return;
        }
    }
    // The check of the current password and the new one's stored form each cost a key
    // derivation: both run on a worker, behind the wait box.
    const unsigned int userId = m_dwUserID;
    // Widgets may only be read on the GUI thread, so the worker gets copies of the entries.
    const QString current = m_pCurrent->text();
    const QString fresh = m_pNew->text();
    // Current "a1" with "b2" entered twice gives true. "b2" confirmed as "b3", or "a1" entered
    // again as the new password, gives false, and no pack is made.
    const bool changes = current != fresh && fresh == m_pConfirm->text();
    ShowWaitWnd(Text("IDCS_UPDATING_PSW"));
    CWorkerCall::Run(
        this,
        [userId, current, fresh, changes] {
            PasswordWork work;
            work.verified =
                CSingleton<COnlineUserManager>::GetInstance()->CheckUserPwd(userId, current);
            // The pack stays null for a wrong current password and for an unusable new one;
            // FinishCheck tells these cases apart.
            if (work.verified && changes) {
                work.pack = std::make_shared<CConfigPack>();
                QByteArray password = fresh.toUtf8();
                TESSEL_ModifyUserPwd(*work.pack, userId, password.constData());
                // The UTF-8 copy is overwritten so that the plain password does not linger in this
                // buffer.
                password.fill('\0');
            }
            return work;
        },
        [this](const PasswordWork& work) { FinishCheck(work); });
}

// The order of the tests decides which answer the user gets: a wrong current password first, then
// an unchanged one, then a failed confirmation. With the current password right and repeated as
// the new one, the dialog closes without saving even if the confirmation differs.
void UserModifyPwdDlg::FinishCheck(const PasswordWork& work)
{
    if (!work.verified) {
        m_pWaitDlg->hide();
        Vyre_MessageBox::Error(Text("IDCS_ORIGINAL_PSW_ERROR"), this);
        return;
    }
    // The fields still hold what slot_enter read, because the modal wait box keeps the user from
    // editing them in between.
    if (m_pCurrent->text() == m_pNew->text()) {
        m_pWaitDlg->hide();
        accept();
        return;
    }
    // The password was right and the new one differs from it, so a null pack can only mean that
    // the confirmation did not match.
    if (!work.pack) {
        m_pWaitDlg->hide();
        Vyre_MessageBox::Error(Text("IDCS_PASSWORD_NOT_SAME"), this);
        return;
    }
    // The wait box is left showing here and passes over to the save.
    SaveConfig(*work.pack);
}

void UserModifyPwdDlg::ShowWaitWnd(const QString& text)
{
    // The box is a child of the dialog, which deletes it, and later calls reuse it.
    if (!m_pWaitDlg) {
        m_pWaitDlg = new WaitingDlg(this);
        m_pWaitDlg->setObjectName(QStringLiteral("waitBox"));
        m_pWaitDlg->setModal(true);
        m_pWaitDlg->resize(WAIT_BOX_SIZE);
    }
    m_pWaitDlg->setWaitText(text);
    // A window is moved in screen coordinates, hence mapToGlobal. At the initial 450 x 300 the
    // offset is (0, 50); it is worked out on each call, so the box follows a moved dialog.
    m_pWaitDlg->move(mapToGlobal(
        QPoint((width() - WAIT_BOX_SIZE.width()) / 2, (height() - WAIT_BOX_SIZE.height()) / 2)));
    m_pWaitDlg->show();
}

void UserModifyPwdDlg::SaveConfig(CConfigPack& pack)
{
    CSaveRun::Kind kind;
    kind.failureText = [](const CSaveOutcome&) { return Text("IDCS_DEVC_SAVE_DATA_FAIL"); };
    kind.end = [this](const CSaveOutcome& outcome) {
        // After a failure the dialog stays open, so the user can try again.
        if (!outcome.Stored())
            return;
        ShowWaitWnd(Text("IDCS_DATA_UPDATE_SUCCESS"));
        // With the dialog as the timer's context, Finish is not called if the dialog is destroyed
        // during the pause.
        QTimer::singleShot(m_nSuccessPauseMs, this, &UserModifyPwdDlg::Finish);
    };
    m_SaveRun.Start(QString(),
                    [&pack](const CSaveAnswer& answer, unsigned int&) {
                        return CSavePath::Current().Stores().Save(
                            pack, CStoreTarget::DATABASE_AND_LOCAL_DATA, answer);
                    },
                    kind);
}

void UserModifyPwdDlg::Update(void*, CSyncObservable<void*>*) {}

void UserModifyPwdDlg::Finish()
{
    if (m_pWaitDlg)
        m_pWaitDlg->hide();
    accept();
}

void UserModifyPwdDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // The rows step by 45 from 60 to 195, and the buttons follow one step later at 240.
    FormRow(m_pUserLabel, m_pUser).Place(kColumns, 60);
    FormRow(m_pCurrentLabel, m_pCurrent).Place(kColumns, 105);
    FormRow(m_pNewLabel, m_pNew).Place(kColumns, 150);
    FormRow(m_pConfirmLabel, m_pConfirm).Place(kColumns, 195);
    // Cancel left of OK, as in the program's other dialogs.
    m_pCancel->setGeometry(200, 240, 90, 32);
    m_pOk->setGeometry(320, 240, 90, 32);
}
