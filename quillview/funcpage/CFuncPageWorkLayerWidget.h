// The base of pages that change configuration, with the one save sequence every such page
// uses. A page's OK handler checks its input, then hands the change to Commit:
//
//     void AddAreaDlg::slot_Enter()
//     {
//         if (!CAreaHelper::AcceptAreaName(name, this, m_pNameEdit))  // refusals come first
//             return;
//         Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
//             TESSEL_CreateArea(pack, parentId, utf8.constData());  // appends nothing when
//             return true;                                          // the parent is gone
//         });
//     }
//
// Commit makes a fresh pack and lets `fill` append the change to it:
// - fill returns false: a refusal that fill has shown to the user; the pack goes, the page
//   stays and keeps what was typed;
// - fill returns true but appended nothing (a libTessel call that found its node gone appends
//   nothing): nothing to store; the pack goes and the page rolls back to the page it was
//   opened from;
// - otherwise the wait box shows the text of waitTextId and the save cycle (CConfigSaveCycle)
//   hands copies of the pack to the database manager and the local-data manager. When both
//   have stored it the wait box goes, the pack is freed and the page rolls back. A store that
//   failed, or an answer that does not come within the answer limit, ends the wait with an
//   error box instead, logs the save as failed and leaves the page where it is, so nothing
//   typed is lost.
// SaveResult tells a page that wants to act on the outcome (on the worker thread; connect it
// queued).
//
// Threads: Commit, SaveConfig, the wait box and slot_OnSaveResult on the GUI thread; the
// stores' answers on their worker threads (see CConfigSaveCycle).
#pragma once

#include "CConfigSaveCycle.h"
#include "CFuncPageViewLayerWidget.h"

#include "Observer.h"

#include <functional>

class CConfigPack;
class CHelperBase;
class WaitingDlg;

class CFuncPageWorkLayerWidget : public CFuncPageViewLayerWidget, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    // How long a save may wait for its two answers.
    static const int DEFAULT_ANSWER_LIMIT_MS = CConfigSaveCycle::DEFAULT_ANSWER_LIMIT_MS;

    explicit CFuncPageWorkLayerWidget(QWidget* parent = nullptr);
    ~CFuncPageWorkLayerWidget() override;

    // Keeps the low 32 bits of the return group; pages that override it call this first.
    bool SetExeParam(unsigned int cmdId, _tagFunc_Page_Jump_Param param) override;
    // The stores answer the page's save cycle; an answer given here is for nobody.
    void Update(void* data, CSyncObservable<void*>* source) override;

    // The save sequence above; true when a save started.
    bool Commit(const char* waitTextId, const std::function<bool(CConfigPack&)>& fill);
    // The same for a pack filled on a worker of the pool (a password's key derivation), the
    // wait box shown meanwhile; `fill` captures values only, never the page.
    void CommitOnWorker(const char* waitTextId, std::function<bool(CConfigPack&)> fill);
    // The save of a pack filled elsewhere (a copy of it); false, and nothing saved, when it is
    // empty.
    bool CommitPack(const char* waitTextId, const CConfigPack& pack);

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
    bool IsSaving() const { return m_SaveCycle.IsRunning(); }
    unsigned int GetRollbackGroup() const { return m_uRollbackGroup; }

    // For tests: the answer limit of the saves that start afterwards.
    static void SetAnswerLimit(int ms);
    // The log hooks that every save writes its record through (see CConfigSaveCycle).
    static void SetLogHelper(CHelperBase* helper);

signals:
    // dwLeftParam: the number of the save; dwRightParam: 1 when both stores succeeded.
    void SaveResult(unsigned long dwLeftParam, long dwRightParam);

public slots:
    // The end of a save, once per started save.
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam);

private:
    void RollBack();

    CConfigPack* m_pConfigPack;
    unsigned int m_uRollbackGroup;
    WaitingDlg* m_pWaitDlg;
    CConfigSaveCycle m_SaveCycle;
};
