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
// - otherwise the wait box shows the text of waitTextId and the save path's stores (the
//   database manager and the local-data manager) get copies of the pack. When both have
//   stored it the wait box goes, the pack is freed and the page rolls back. A store that
//   failed, or an answer that does not come within the answer limit, ends the wait with an
//   error box instead, logs the save as failed and leaves the page where it is, so nothing
//   typed is lost.
// The other stores of the save path go the same way (CSaveRun): CommitToDatabase for a pack
// of the database alone, CommitSettings for the local settings, and RunSave for the device
// pages' own kinds of save. SaveResult tells a page that wants to act on the outcome of a save
// a store answered.
//
// Threads: everything on the GUI thread; the stores answer on their worker threads and the
// answer reaches the page through its event loop (see CSaveRun).
#pragma once

#include "CFuncPageViewLayerWidget.h"
#include "CSaveRun.h"

#include "Observer.h"

#include <functional>

class CConfigPack;
class CSavePath;
class WaitingDlg;

class CFuncPageWorkLayerWidget : public CFuncPageViewLayerWidget, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    // How long a save may wait for its answer.
    static const int DEFAULT_ANSWER_LIMIT_MS = CSaveRun::DEFAULT_ANSWER_LIMIT_MS;

    explicit CFuncPageWorkLayerWidget(QWidget* parent = nullptr);
    ~CFuncPageWorkLayerWidget() override;

    // Keeps the low 32 bits of the return group; pages that override it call this first.
    bool SetExeParam(unsigned int cmdId, _tagFunc_Page_Jump_Param param) override;
    // The stores answer the save path; an answer given here is for nobody.
    void Update(void* data, CSyncObservable<void*>* source) override;

    // The save sequence above; true when a save started.
    bool Commit(const char* waitTextId, const std::function<bool(CConfigPack&)>& fill);
    // The same for a pack filled on a worker of the pool (a password's key derivation), the
    // wait box shown meanwhile; `fill` captures values only, never the page.
    void CommitOnWorker(const char* waitTextId, std::function<bool(CConfigPack&)> fill);
    // The save of a pack filled elsewhere (a copy of it); false, and nothing saved, when it is
    // empty.
    bool CommitPack(const char* waitTextId, const CConfigPack& pack);
    // The save into the database alone of a page that does not wait for it: the pack goes to
    // the database and the page leaves by `leave` at once (also when it holds nothing). The
    // database's answer comes later: a failure, or no answer within the answer limit, is said
    // then and recorded, without touching a wait box the page shows by then. A save made while
    // an earlier one still waits ends with its own answer too.
    bool CommitToDatabase(const std::function<bool(CConfigPack&)>& fill,
                          const std::function<void()>& leave);
    // The local settings: the pack is applied at once and, with writeFile, every item written
    // to its ini file; then the page rolls back. A file that could not be written (without
    // writeFile: that the next write could not write now) is said first (the change is in force
    // all the same); a refused save is said and the page stays. An empty pack: the page rolls
    // back.
    bool CommitSettings(const CConfigPack& pack, bool writeFile);

    void CreateConfigPack();
    // Takes a filled pack (one made on a worker, say) as the page's pack, replacing any.
    void AdoptConfigPack(CConfigPack* pack);
    void ReleaseConfigPack();
    CConfigPack* GetConfigPack() const { return m_pConfigPack; }
    void ShowWaitWnd(const QString& text);
    void HiddenWaitWnd();
    WaitingDlg* GetWaitWnd() const { return m_pWaitDlg; }
    // Starts the save of the page's pack and returns its block length; 0, and nothing handed
    // on, for a page without a pack or with an empty one.
    unsigned int SaveConfig();
    bool IsSaving() const { return m_SaveRun.IsRunning(); }
    unsigned int GetRollbackGroup() const { return m_uRollbackGroup; }

    // The save path every page saves through from now on (it stays the caller's); null: the
    // process's own stores, without a device and without records.
    static void SetSavePath(const CSavePath* path);
    // For tests: the answer limit of the saves that start afterwards.
    static void SetAnswerLimit(int ms);

signals:
    // Once per save a store answered, on the GUI thread before the page's own reaction:
    // dwLeftParam: the number of the save; dwRightParam: 1 when it was stored.
    void SaveResult(unsigned long dwLeftParam, long dwRightParam);

public slots:
    // The end of a save of the page's pack: dwRightParam 1 when it was stored.
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam);

protected:
    // One save through the page's run: the wait box with the text of waitTextId (none for
    // null), the answer limit and the kind's record, message and end.
    bool RunSave(const char* waitTextId, const CSaveRun::Send& send, const CSaveRun::Kind& kind);
    // Where the page's save messages go (the page by default).
    void SetSaveMessageParent(QWidget* parent) { m_SaveRun.SetMessageParent(parent); }
    void RollBack();

private:
    // Stores the page's pack in the stores given (a CStoreTarget::Stores), ended as the kind
    // says.
    bool SaveOwnPack(const char* waitTextId, int stores, const CSaveRun::Kind& kind);
    // The page's pack into both stores; a stored save rolls the page back.
    bool SaveOwnPackAndRollBack(const char* waitTextId);

    CConfigPack* m_pConfigPack;
    unsigned int m_uRollbackGroup;
    WaitingDlg* m_pWaitDlg;
    CSaveRun m_SaveRun;
};
