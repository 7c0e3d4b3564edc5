// The base of pages that change configuration, with the one save cycle every such page uses:
// the page fills its pack, shows the wait box and calls SaveConfig, which hands copies of the
// pack to the database manager and the local-data manager; when both have answered the wait
// box goes, the pack is freed and the page rolls back to the page it was opened from. A store
// that failed, or an answer that does not come within the answer limit, ends the wait with an
// error box instead, logs the save as failed and leaves the page where it is, so nothing typed
// is lost. An empty pack saves nothing.
//
// Threads: SaveConfig, the wait box and slot_OnSaveResult on the GUI thread; Update on the
// managers' worker threads (each while its manager holds its observer lock). The answer count
// belongs to the page and starts at 0 with each save; the answer that makes it 2 completes the
// save, through a queued signal.
#pragma once

#include "CFuncPageViewLayerWidget.h"

#include "Observer.h"

#include <QTimer>

#include <atomic>

class CConfigPack;
class CHelperBase;
class WaitingDlg;

class CFuncPageWorkLayerWidget : public CFuncPageViewLayerWidget, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    // How long a save may wait for its two answers.
    static const int DEFAULT_ANSWER_LIMIT_MS = 30000;

    explicit CFuncPageWorkLayerWidget(QWidget* parent = nullptr);
    ~CFuncPageWorkLayerWidget() override;

    // Keeps the low 32 bits of the return group; pages that override it call this first.
    bool SetExeParam(unsigned int cmdId, _tagFunc_Page_Jump_Param param) override;
    void Update(void* data, CSyncObservable<void*>* source) override;

    void CreateConfigPack();
    // Takes a filled pack (one made on a worker, say) as the page's pack, replacing any.
    void AdoptConfigPack(CConfigPack* pack);
    void ReleaseConfigPack();
    CConfigPack* GetConfigPack() const { return m_pConfigPack; }
    void ShowWaitWnd(const QString& text);
    void HiddenWaitWnd();
    WaitingDlg* GetWaitWnd() const { return m_pWaitDlg; }
    // Starts the save cycle and returns the pack's block length; 0, and nothing handed on, for
    // a page without a pack or with an empty one.
    unsigned int SaveConfig();
    bool IsSaving() const { return m_bWaiting; }
    unsigned int GetRollbackGroup() const { return m_uRollbackGroup; }

    // For tests: the answer limit of the saves that start afterwards.
    static void SetAnswerLimit(int ms);
    // The log hooks that every save writes its record through (a client-side configuration
    // saved, and whether it was); the program names them once they exist and clears them before
    // they go. Without them no record is written.
    static void SetLogHelper(CHelperBase* helper);

signals:
    // dwLeftParam: the number of the save; dwRightParam: 1 when both stores succeeded.
    void SaveResult(unsigned long dwLeftParam, long dwRightParam);

public slots:
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam);

private slots:
    void slot_AnswerTimeout();

private:
    // Leaves both managers' observer lists; safe on any thread.
    void LeaveManagers();
    void EndWithFailure();

    CConfigPack* m_pConfigPack;
    unsigned int m_uRollbackGroup;
    WaitingDlg* m_pWaitDlg;
    std::atomic<int> m_nUpdateCount;
    std::atomic<bool> m_bAllStored;
    std::atomic<bool> m_bDatabaseAnswered;
    std::atomic<unsigned long> m_nSaveNumber;
    bool m_bWaiting;
    QTimer m_AnswerTimer;
    static std::atomic<int> s_nAnswerLimitMs;
    // Read on the database worker's thread, where the database's answer arrives.
    static std::atomic<CHelperBase*> s_pLogHelper;
};
