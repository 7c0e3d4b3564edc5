// The logged-in user changes the own password: the current one, then the new one twice. The
// change travels as a configuration pack through the save path of the function pages (its
// stores: the database manager and the local-other-data worker, CSaveRun); the dialog waits
// behind a wait box until both have stored it, confirms and closes. The database reports only
// after the user store has the new password, so it is in force once the dialog has closed. A
// store that fails, or does not answer in time, shows an error and the dialog stays open.
//
// Threads: the check of the current password and the new password's stored form run on a
// worker (a key derivation each) behind the wait box, and the dialog continues with their
// answer on the GUI thread, with the same refusals in the same order as a check made there.
// The stores report on their worker threads, and the save ends on the GUI thread.
#pragma once

#include "funcpage/CSaveRun.h"
#include "widgets/CustomDialog.h"

#include <Observer.h>

#include <memory>

class CConfigPack;
class QluLabel;
class QluLineEdit;
class QluPushButton;
class WaitingDlg;

class UserModifyPwdDlg : public CustomDialog, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_SUCCESS_PAUSE_MS = 1000;

    explicit UserModifyPwdDlg(QWidget* parent = nullptr);
    ~UserModifyPwdDlg() override;

    // Creates the modal wait box on first use, sets its text and shows it.
    void ShowWaitWnd(const QString& text);
    // Hands copies of the pack to the stores of the save path; the pack stays the caller's.
    // Stored, the dialog shows the success text for a moment, hides the wait box and closes;
    // otherwise an error box, and the dialog stays.
    void SaveConfig(CConfigPack& pack);
    // The stores answer the save path; an answer given here is for nobody.
    void Update(void* sender, CSyncObservable<void*>* source) override;

    // How long the success text stays before the dialog closes (tests shorten it).
    void SetSuccessPause(int ms) { m_nSuccessPauseMs = ms; }
    // How long the save waits for the stores' reports (tests shorten it).
    void SetAnswerLimit(int ms) { m_SaveRun.SetOwnAnswerLimit(ms); }

public slots:
    void slot_enter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PasswordWork {
        bool verified = false;
        // The change, when the password is right, new and confirmed.
        std::shared_ptr<CConfigPack> pack;
    };
    void FinishCheck(const PasswordWork& work);
    void Finish();

    unsigned int m_dwUserID;
    int m_nSuccessPauseMs;
    WaitingDlg* m_pWaitDlg;
    CSaveRun m_SaveRun;
    QluLabel* m_pUserLabel;
    QluLineEdit* m_pUser;
    QluLabel* m_pCurrentLabel;
    QluLineEdit* m_pCurrent;
    QluLabel* m_pNewLabel;
    QluLineEdit* m_pNew;
    QluLabel* m_pConfirmLabel;
    QluLineEdit* m_pConfirm;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};
