#include "UserModifyPwdDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "UserDlgWidgets.h"

#include "Database/CDatabaseManager.h"
#include "config/CLocalOtherDataManager.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <CSingleton.h>
#include <Tessel.h>
#include <Warden.h>

#include <QResizeEvent>
#include <QTimer>

using W = UserDlgWidgets;

UserModifyPwdDlg::UserModifyPwdDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_dwUserID(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID())
    , m_pDatabase(nullptr)
    , m_pOtherData(nullptr)
    , m_nReports(0)
    , m_bAllStored(true)
    , m_nSaveNumber(0)
    , m_nSuccessPauseMs(DEFAULT_SUCCESS_PAUSE_MS)
    , m_pWaitDlg(nullptr)
{
    m_pUserLabel = W::FieldLabel("IDCS_CURRENT_USER", this);
    m_pUser = new QluLineEdit(this);
    m_pUser->setObjectName(QStringLiteral("userEdit"));
    m_pUser->setEnabled(false);
    m_pCurrentLabel = W::FieldLabel("IDCS_CURRENT_PSW", this);
    m_pCurrent = W::PasswordEdit("currentPasswordEdit", this);
    m_pNewLabel = W::FieldLabel("IDCS_NEW_PSW", this);
    m_pNew = W::PasswordEdit("newPasswordEdit", this);
    m_pConfirmLabel = W::FieldLabel("IDCS_CONFIRM_PASSWORD", this);
    m_pConfirm = W::PasswordEdit("confirmEdit", this);
    m_pOk = W::Button("IDCS_OK", "okButton", this, true);
    m_pCancel = W::Button("IDCS_CANCEL", "cancelButton", this);
    m_pUser->setText(W::AccountName(m_dwUserID));

    resize(450, 300);
    setTitle(W::Text("IDCS_CHANGE_PWD"));
    m_pCurrent->setFocus();
    m_AnswerTimer.setSingleShot(true);
    m_AnswerTimer.setInterval(DEFAULT_ANSWER_LIMIT_MS);
    connect(&m_AnswerTimer, &QTimer::timeout, this, &UserModifyPwdDlg::AnswerTimeout);
    connect(m_pOk, &QluPushButton::clicked, this, &UserModifyPwdDlg::slot_enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &UserModifyPwdDlg::reject);
}

UserModifyPwdDlg::~UserModifyPwdDlg()
{
    // Before the members go: no report may reach a half-destroyed dialog.
    Unregister();
}

void UserModifyPwdDlg::Unregister()
{
    // A store that is gone has dropped its observers already.
    if (m_pDatabase && CSingleton<CDatabaseManager>::HasInstance())
        static_cast<CSyncObservable<void*>*>(CSingleton<CDatabaseManager>::GetInstance())
            ->DeleteObserver(this);
    if (m_pOtherData && CSingleton<CLocalOtherDataManager>::HasInstance())
        static_cast<CSyncObservable<void*>*>(CSingleton<CLocalOtherDataManager>::GetInstance())
            ->DeleteObserver(this);
}

void UserModifyPwdDlg::slot_enter()
{
    {
        CUserIterator user(m_dwUserID);
        if (!user.HasUser()) {
            accept();
            return;
        }
    }
    // The check of the current password and the new one's stored form each cost a key
    // derivation: both run on a worker, behind the wait box.
    const unsigned int userId = m_dwUserID;
    const QString current = m_pCurrent->text();
    const QString fresh = m_pNew->text();
    const bool changes = current != fresh && fresh == m_pConfirm->text();
    ShowWaitWnd(W::Text("IDCS_UPDATING_PSW"));
    CWorkerCall::Run(
        this,
        [userId, current, fresh, changes] {
            PasswordWork work;
            work.verified =
                CSingleton<COnlineUserManager>::GetInstance()->CheckUserPwd(userId, current);
            if (work.verified && changes) {
                work.pack = std::make_shared<CConfigPack>();
                QByteArray password = fresh.toUtf8();
                TESSEL_ModifyUserPwd(*work.pack, userId, password.constData());
                password.fill('\0');
            }
            return work;
        },
        [this](const PasswordWork& work) { FinishCheck(work); });
}

void UserModifyPwdDlg::FinishCheck(const PasswordWork& work)
{
    if (!work.verified) {
        m_pWaitDlg->hide();
        Vyre_MessageBox::Error(W::Text("IDCS_ORIGINAL_PSW_ERROR"), this);
        return;
    }
    if (m_pCurrent->text() == m_pNew->text()) {
        m_pWaitDlg->hide();
        accept();
        return;
    }
    if (!work.pack) {
        m_pWaitDlg->hide();
        Vyre_MessageBox::Error(W::Text("IDCS_PASSWORD_NOT_SAME"), this);
        return;
    }
    SaveConfig(*work.pack);
}

void UserModifyPwdDlg::ShowWaitWnd(const QString& text)
{
    W::ShowWaitBox(m_pWaitDlg, this, text);
}

void UserModifyPwdDlg::SaveConfig(CConfigPack& pack)
{
    CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
    CLocalOtherDataManager* otherData = CSingleton<CLocalOtherDataManager>::GetInstance();
    m_pDatabase = static_cast<CSyncObservable<void*>*>(database);
    m_pOtherData = static_cast<CSyncObservable<void*>*>(otherData);
    m_nReports = 0;
    m_bAllStored = true;
    ++m_nSaveNumber;
    m_pDatabase->AddObserver(this);
    m_pOtherData->AddObserver(this);
    m_AnswerTimer.start();
    database->UpdateCfgData(&pack, this);
    otherData->UpdateCfgData(&pack, this);
}

void UserModifyPwdDlg::Update(void* sender, CSyncObservable<void*>* source)
{
    if (sender != this || (source != m_pDatabase && source != m_pOtherData))
        return;
    const bool stored = source == m_pDatabase ? CDatabaseManager::IsAnswerSuccess()
                                              : CLocalOtherDataManager::IsAnswerSuccess();
    source->DeleteObserver(this);
    if (!stored)
        m_bAllStored = false;
    if (++m_nReports == 2) {
        m_nReports = 0;
        const unsigned int save = m_nSaveNumber;
        const bool success = m_bAllStored;
        QMetaObject::invokeMethod(
            this,
            [this, save, success] {
                // A save that ran out of time has been ended already.
                if (save == m_nSaveNumber)
                    OnResponseMsg(success);
            },
            Qt::QueuedConnection);
    }
}

void UserModifyPwdDlg::AnswerTimeout()
{
    Unregister();
    ++m_nSaveNumber; // a report already on its way finds the save ended
    OnResponseMsg(false);
}

void UserModifyPwdDlg::OnResponseMsg(bool success)
{
    m_AnswerTimer.stop();
    if (!success) {
        if (m_pWaitDlg)
            m_pWaitDlg->hide();
        Vyre_MessageBox::Error(W::Text("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return;
    }
    if (!m_pWaitDlg || !m_pWaitDlg->isVisible()) {
        Finish();
        return;
    }
    ShowWaitWnd(W::Text("IDCS_DATA_UPDATE_SUCCESS"));
    QTimer::singleShot(m_nSuccessPauseMs, this, &UserModifyPwdDlg::Finish);
}

void UserModifyPwdDlg::Finish()
{
    if (m_pWaitDlg)
        m_pWaitDlg->hide();
    accept();
}

void UserModifyPwdDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const struct
    {
        QluLabel* label;
        QluLineEdit* field;
        int y;
    } rows[] = {
        {m_pUserLabel, m_pUser, 60},
        {m_pCurrentLabel, m_pCurrent, 105},
        {m_pNewLabel, m_pNew, 150},
        {m_pConfirmLabel, m_pConfirm, 195},
    };
    for (const auto& row : rows) {
        row.label->setGeometry(0, row.y, 140, 26);
        row.field->setGeometry(160, row.y, 180, 26);
    }
    // Cancel left of OK, as in the program's other dialogs.
    m_pCancel->setGeometry(200, 240, 90, 32);
    m_pOk->setGeometry(320, 240, 90, 32);
}
