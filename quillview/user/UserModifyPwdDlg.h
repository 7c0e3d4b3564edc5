// The logged-in user changes the own password: the current one, then the new one twice. The
// change travels as a configuration pack to the database manager and the local-other-data
// worker; the dialog waits behind a wait box until both have reported it, confirms and closes.
// The database reports only after the user store has the new password, so it is in force once
// the dialog has closed. A store that reports a failure, or no report within the answer limit,
// ends the wait with an error box and leaves the dialog open with what was typed.
//
// Threads: the check of the current password and the new password's stored form run on a
// worker (a key derivation each) behind the wait box, and the dialog continues with their
// answer on the GUI thread, with the same refusals in the same order as a check made there.
// The stores report on their worker threads; Update only counts, unregisters and queues
// OnResponseMsg to the GUI thread, stamped with the save it answers, so a report that comes
// after the limit finds that save ended.
#pragma once

#include "widgets/CustomDialog.h"

#include <Observer.h>

#include <QTimer>

#include <atomic>
#include <memory>

class CConfigPack;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class UserModifyPwdDlg : public CustomDialog, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_SUCCESS_PAUSE_MS = 1000;
    static constexpr int DEFAULT_ANSWER_LIMIT_MS = 30000;

    explicit UserModifyPwdDlg(QWidget* parent = nullptr);
    ~UserModifyPwdDlg() override;

    // Creates the modal wait box on first use, sets its text and shows it.
    void ShowWaitWnd(const QString& text);
    // Registers for the reports of the database manager and the local-other-data worker and
    // hands each a copy of the pack with this dialog as sender; the pack stays the caller's.
    void SaveConfig(CConfigPack& pack);
    // A store's report, on that store's thread.
    void Update(void* sender, CSyncObservable<void*>* source) override;
    // On the GUI thread once both stores have reported: on success shows the success text for
    // a moment, hides the wait box and closes the dialog; on failure hides the wait box and
    // shows the error, the dialog staying open.
    void OnResponseMsg(bool success);

    // How long the success text stays before the dialog closes (tests shorten it).
    void SetSuccessPause(int ms) { m_nSuccessPauseMs = ms; }
    // How long the save waits for the stores' reports (tests shorten it).
    void SetAnswerLimit(int ms) { m_AnswerTimer.setInterval(ms); }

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
    void Unregister();
    void Finish();
    void AnswerTimeout();

    unsigned int m_dwUserID;
    CSyncObservable<void*>* m_pDatabase;
    CSyncObservable<void*>* m_pOtherData;
    std::atomic<int> m_nReports;
    std::atomic<bool> m_bAllStored;
    std::atomic<unsigned int> m_nSaveNumber;
    QTimer m_AnswerTimer;
    int m_nSuccessPauseMs;
    QDialog* m_pWaitDlg;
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
