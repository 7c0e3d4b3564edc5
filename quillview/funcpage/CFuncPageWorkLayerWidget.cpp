#include "CFuncPageWorkLayerWidget.h"

#include "CFunPageShortcutManager.h"
#include "WaitingDlg.h"
#include "shell/CHelperBase.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CLocalOtherDataManager.h"
#include "Lexa.h"

std::atomic<int> CFuncPageWorkLayerWidget::s_nAnswerLimitMs(DEFAULT_ANSWER_LIMIT_MS);
std::atomic<CHelperBase*> CFuncPageWorkLayerWidget::s_pLogHelper(nullptr);

namespace {

CSyncObservable<void*>* DatabaseFace()
{
    return CDatabaseManager::HasInstance() ? CDatabaseManager::GetInstance() : nullptr;
}

CSyncObservable<void*>* LocalDataFace()
{
    return CSingleton<CLocalOtherDataManager>::HasInstance()
               ? CSingleton<CLocalOtherDataManager>::GetInstance()
               : nullptr;
}

} // namespace

CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget(QWidget* parent)
    : CFuncPageViewLayerWidget(parent), m_pConfigPack(nullptr), m_uRollbackGroup(0),
      m_pWaitDlg(nullptr), m_nUpdateCount(0), m_bAllStored(true), m_bDatabaseAnswered(false),
      m_nSaveNumber(0),
      m_bWaiting(false)
{
    connect(this, &CFuncPageWorkLayerWidget::SaveResult, this,
            &CFuncPageWorkLayerWidget::slot_OnSaveResult, Qt::QueuedConnection);
    m_AnswerTimer.setSingleShot(true);
    connect(&m_AnswerTimer, &QTimer::timeout, this, &CFuncPageWorkLayerWidget::slot_AnswerTimeout);
}

CFuncPageWorkLayerWidget::~CFuncPageWorkLayerWidget()
{
    // Before the page's parts go: no answer may reach a half-destroyed page.
    LeaveManagers();
    delete m_pConfigPack;
}

void CFuncPageWorkLayerWidget::SetAnswerLimit(int ms) { s_nAnswerLimitMs = ms; }

void CFuncPageWorkLayerWidget::SetLogHelper(CHelperBase* helper) { s_pLogHelper = helper; }

bool CFuncPageWorkLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param param)
{
    m_uRollbackGroup = static_cast<unsigned int>(param.dwReturnGroup);
    return true;
}

void CFuncPageWorkLayerWidget::CreateConfigPack()
{
    delete m_pConfigPack;
    m_pConfigPack = new CConfigPack;
}

void CFuncPageWorkLayerWidget::AdoptConfigPack(CConfigPack* pack)
{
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
    if (!m_pConfigPack || m_pConfigPack->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        return 0;
    }
    const unsigned int length = m_pConfigPack->GetBlockBufLen();
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    CLocalOtherDataManager* localData = CSingleton<CLocalOtherDataManager>::GetInstance();

    ++m_nSaveNumber;
    m_nUpdateCount = 0;
    m_bAllStored = true;
    m_bDatabaseAnswered = false;
    m_bWaiting = true;
    // Registered before the pack is handed on, so no answer can be missed.
    database->CSyncObservable<void*>::AddObserver(this);
    localData->CSyncObservable<void*>::AddObserver(this);
    m_AnswerTimer.start(s_nAnswerLimitMs);
    database->UpdateCfgData(m_pConfigPack, this);
    localData->UpdateCfgData(m_pConfigPack, this);
    return length;
}

void CFuncPageWorkLayerWidget::Update(void* data, CSyncObservable<void*>* source)
{
    if (data != this)
        return;
    bool stored;
    if (source == DatabaseFace()) {
        stored = CDatabaseManager::IsAnswerSuccess();
        source->DeleteObserver(this);
        m_bDatabaseAnswered = true;
        if (CHelperBase* log = s_pLogHelper.load())
            log->AddLogSaveConfigOther(stored ? 1 : 0);
    } else if (source == LocalDataFace()) {
        stored = CLocalOtherDataManager::IsAnswerSuccess();
        source->DeleteObserver(this);
    } else {
        return;
    }
    if (!stored)
        m_bAllStored = false;
    if (++m_nUpdateCount == 2)
        emit SaveResult(m_nSaveNumber, m_bAllStored ? 1 : 0);
}

void CFuncPageWorkLayerWidget::slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam)
{
    // A save that ran out of time has been ended already.
    if (!m_bWaiting || dwLeftParam != m_nSaveNumber)
        return;
    m_bWaiting = false;
    m_AnswerTimer.stop();
    if (dwRightParam != 1) {
        EndWithFailure();
        return;
    }
    if (m_pWaitDlg) {
        m_pWaitDlg->setWaitText(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_SUCCESS"));
        m_pWaitDlg->hide();
    }
    ReleaseConfigPack();
    // The page may be deleted within the rollback: nothing of it is touched afterwards.
    CFunPageShortcutManager::GetInstance()->RollbackGroup(m_uRollbackGroup);
}

void CFuncPageWorkLayerWidget::slot_AnswerTimeout()
{
    if (!m_bWaiting)
        return;
    LeaveManagers();
    m_bWaiting = false;
    ++m_nSaveNumber; // an answer already on its way finds the save ended
    // The database's answer writes the log record; unless it came, the save is logged here.
    CHelperBase* log = s_pLogHelper.load();
    if (!m_bDatabaseAnswered && log)
        log->AddLogSaveConfigOther(0);
    EndWithFailure();
}

void CFuncPageWorkLayerWidget::EndWithFailure()
{
    HiddenWaitWnd();
    ReleaseConfigPack();
    Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"), this);
}

void CFuncPageWorkLayerWidget::LeaveManagers()
{
    if (CSyncObservable<void*>* database = DatabaseFace())
        database->DeleteObserver(this);
    if (CSyncObservable<void*>* localData = LocalDataFace())
        localData->DeleteObserver(this);
}
