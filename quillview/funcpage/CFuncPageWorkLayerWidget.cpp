/*
 * Runs a configuration page's saves from filled pack to rollback. The commit methods put the
 * change into m_pConfigPack, except CommitSettings, which passes the caller's pack straight on;
 * all of them reach the stores through RunSave and m_SaveRun. The outcome comes back through the
 * kind's end callback, where a successful save leads to RollBack. Since a rollback may delete the
 * page, it comes last on each path.
 */
#include "CFuncPageWorkLayerWidget.h"

#include "CFunPageShortcutManager.h"
#include "CSavePath.h"
#include "CWorkerCall.h"
#include "WaitingDlg.h"
#include "shell/CHelperBase.h"

#include "CConfigPack.h"
#include "Lexa.h"

#include <memory>

namespace {

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// A save of the stores: a record of a client-side configuration saved (or not), and the one
// failure text.
CSaveRun::Kind StoreKind()
{
    // No end callback is set here: callers add their own, and CommitToDatabase leaves it out
    // because its page has already left.
    CSaveRun::Kind kind;
    kind.log = [](const CSaveOutcome& outcome) {
        if (CHelperBase* log = CSavePath::Current().Log())
            log->AddLogSaveConfigOther(outcome.Stored() ? 1 : 0);
    };
    kind.failureText = [](const CSaveOutcome&) { return Text("IDCS_DEVC_SAVE_DATA_FAIL"); };
    return kind;
}

} // namespace

// m_SaveRun drives the wait box through these two callbacks, and m_pWaitDlg is initialised before
// it.
CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget(QWidget* parent)
    : CFuncPageViewLayerWidget(parent), m_pConfigPack(nullptr), m_uRollbackGroup(0),
      m_pWaitDlg(nullptr),
      m_SaveRun(this, {[this](const QString& text) { ShowWaitWnd(text); },
                       [this] { HiddenWaitWnd(); }})
{
    connect(&m_SaveRun, &CSaveRun::Answered, this,
            [this](unsigned long number, bool stored) { emit SaveResult(number, stored ? 1 : 0); });
}

CFuncPageWorkLayerWidget::~CFuncPageWorkLayerWidget()
{
    // Before the page's parts go: no answer may reach a half-destroyed page.
    m_SaveRun.Abandon();
    delete m_pConfigPack;
}

void CFuncPageWorkLayerWidget::SetAnswerLimit(int ms) { CSaveRun::SetAnswerLimit(ms); }

void CFuncPageWorkLayerWidget::SetSavePath(const CSavePath* path) { CSavePath::SetCurrent(path); }

bool CFuncPageWorkLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param param)
{
    // Only the low 32 bits survive the cast: 0x100000005 gives group 5.
    m_uRollbackGroup = static_cast<unsigned int>(param.dwReturnGroup);
    return true;
}

void CFuncPageWorkLayerWidget::Update(void*, CSyncObservable<void*>*) {}

bool CFuncPageWorkLayerWidget::RunSave(const char* waitTextId, const CSaveRun::Send& send,
                                       const CSaveRun::Kind& kind)
{
    return m_SaveRun.Start(waitTextId ? Text(waitTextId) : QString(), send, kind);
}

bool CFuncPageWorkLayerWidget::SaveOwnPack(const char* waitTextId, int stores,
                                           const CSaveRun::Kind& kind)
{
    // A missing or empty pack starts no save, so no answer would come to close a wait box already
    // on show; it is hidden here.
    if (!m_pConfigPack || m_pConfigPack->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        return false;
    }
    const CConfigPack* pack = m_pConfigPack;
    return RunSave(waitTextId,
                   [pack, stores](const CSaveAnswer& answer, unsigned int&) {
                       return CSavePath::Current().Stores().Save(
                           *pack, static_cast<CStoreTarget::Stores>(stores), answer);
                   },
                   kind);
}

bool CFuncPageWorkLayerWidget::SaveOwnPackAndRollBack(const char* waitTextId)
{
    CSaveRun::Kind kind = StoreKind();
    // The end callback calls the slot directly with save number 0, which the slot ignores.
    kind.end = [this](const CSaveOutcome& outcome) { slot_OnSaveResult(0, outcome.Stored() ? 1 : 0); };
    return SaveOwnPack(waitTextId, CStoreTarget::DATABASE_AND_LOCAL_DATA, kind);
}

bool CFuncPageWorkLayerWidget::Commit(const char* waitTextId,
                                      const std::function<bool(CConfigPack&)>& fill)
{
    CreateConfigPack();
    if (!fill(*m_pConfigPack)) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        return false;
    }
    // fill succeeded but appended nothing, so the page leaves as if finished. The return value is
    // still false, because no save started.
    if (m_pConfigPack->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        RollBack();
        return false;
    }
    return SaveOwnPackAndRollBack(waitTextId);
}

void CFuncPageWorkLayerWidget::CommitOnWorker(const char* waitTextId,
                                              std::function<bool(CConfigPack&)> fill)
{
    ShowWaitWnd(Text(waitTextId));
    // The worker fills a pack of its own and leaves m_pConfigPack alone; the page adopts a copy in
    // the second callback. waitTextId is captured as a bare pointer, so the text must outlive the
    // worker's run.
    CWorkerCall::Run(
        this,
        [fill] {
            auto pack = std::make_shared<CConfigPack>();
            if (!fill(*pack))
                pack.reset();
            return pack;
        },
        [this, waitTextId](const std::shared_ptr<CConfigPack>& pack) {
            // A refusal arrives as a null pack and an empty one makes CommitPack return false;
            // both just hide the box and the page stays, whereas Commit rolls back on an empty
            // pack.
            if (!pack || !CommitPack(waitTextId, *pack))
                HiddenWaitWnd();
        });
}

bool CFuncPageWorkLayerWidget::CommitPack(const char* waitTextId, const CConfigPack& pack)
{
    if (pack.GetBlockBufLen() == 0)
        return false;
    // The copy is made before AdoptConfigPack deletes the old pack, so the page's own pack may be
    // passed in.
    AdoptConfigPack(pack.GetSelfCopy());
    return SaveOwnPackAndRollBack(waitTextId);
}

bool CFuncPageWorkLayerWidget::CommitToDatabase(const std::function<bool(CConfigPack&)>& fill,
                                                const std::function<void()>& leave)
{
    CreateConfigPack();
    if (!fill(*m_pConfigPack)) {
        ReleaseConfigPack();
        return false;
    }
    if (m_pConfigPack->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        leave();
        return false;
    }
    // The page waits without a box: the answer leaves whatever box it shows by then alone. The
    // store has its own copy, so the pack goes at once; a later save has a pack of its own.
    CSaveRun::Kind kind = StoreKind();
    kind.hidesWaitBox = false;
    // The result is kept in a local because leave() may take the page away before the return.
    const bool started = SaveOwnPack(nullptr, CStoreTarget::DATABASE_ONLY, kind);
    ReleaseConfigPack();
    leave();
    return started;
}

bool CFuncPageWorkLayerWidget::CommitSettings(const CConfigPack& pack, bool writeFile)
{
    if (pack.GetBlockBufLen() == 0) {
        RollBack();
        return false;
    }
    CSaveRun::Kind kind;
    kind.failureText = [](const CSaveOutcome&) { return Text("IDCS_DEVC_SAVE_DATA_FAIL"); };
    // Once answered the change is in force in memory, its file written or not: the page is
    // done. Refused or unanswered, it keeps what was chosen.
    kind.end = [this](const CSaveOutcome& outcome) {
        if (outcome.Answered())
            RollBack();
    };
    return RunSave(nullptr,
                   [&pack, writeFile](const CSaveAnswer& answer, unsigned int&) {
                       return CSavePath::Current().Settings().Save(pack, writeFile, answer);
                   },
                   kind);
}

void CFuncPageWorkLayerWidget::CreateConfigPack()
{
    delete m_pConfigPack;
    m_pConfigPack = new CConfigPack;
}

void CFuncPageWorkLayerWidget::AdoptConfigPack(CConfigPack* pack)
{
    // Takes ownership. The pack must not be the one already held, since that one is deleted first.
    delete m_pConfigPack;
    m_pConfigPack = pack;
}

void CFuncPageWorkLayerWidget::ReleaseConfigPack()
{
    delete m_pConfigPack;
    m_pConfigPack = nullptr;
}

void CFuncPageWorkLayerWidget::ShowWaitWnd(const QString& text)
{
    // Created on first use and reused afterwards; as a child of the page it is destroyed with it.
    if (!m_pWaitDlg) {
        m_pWaitDlg = new WaitingDlg(this);
        m_pWaitDlg->setModal(true);
    }
    m_pWaitDlg->setWaitText(text);
    m_pWaitDlg->setCancelText(QString()); // a page that lets the wait be given up says so anew
    m_pWaitDlg->show();
}

void CFuncPageWorkLayerWidget::HiddenWaitWnd()
{
    if (m_pWaitDlg)
        m_pWaitDlg->hide();
}

unsigned int CFuncPageWorkLayerWidget::SaveConfig()
{
    // Read before the save, because the pack may be released by the time the call returns.
    const unsigned int length = m_pConfigPack ? m_pConfigPack->GetBlockBufLen() : 0;
    return SaveOwnPackAndRollBack(nullptr) ? length : 0;
}

void CFuncPageWorkLayerWidget::slot_OnSaveResult(unsigned long, long dwRightParam)
{
    // The pack goes on failure too: a retry fills a new one from what the page still shows.
    ReleaseConfigPack();
    if (dwRightParam != 1)
        return;
    if (m_pWaitDlg)
        m_pWaitDlg->setWaitText(Text("IDCS_DATA_UPDATE_SUCCESS"));
    // The page may be deleted within the rollback: nothing of it is touched afterwards.
    RollBack();
}

void CFuncPageWorkLayerWidget::RollBack()
{
    CFunPageShortcutManager::GetInstance()->RollbackGroup(m_uRollbackGroup);
}
