#include "CFuncPageWorkLayerWidget.h"

#include "CFunPageShortcutManager.h"
#include "CWorkerCall.h"
#include "WaitingDlg.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "Lexa.h"

#include <memory>

CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget(QWidget* parent)
    : CFuncPageViewLayerWidget(parent), m_pConfigPack(nullptr), m_uRollbackGroup(0),
      m_pWaitDlg(nullptr), m_SaveCycle(true)
{
    connect(&m_SaveCycle, &CConfigSaveCycle::Answered, this, &CFuncPageWorkLayerWidget::SaveResult,
            Qt::DirectConnection);
    connect(&m_SaveCycle, &CConfigSaveCycle::Finished, this,
            &CFuncPageWorkLayerWidget::slot_OnSaveResult);
}

CFuncPageWorkLayerWidget::~CFuncPageWorkLayerWidget()
{
    // Before the page's parts go: no answer may reach a half-destroyed page.
    m_SaveCycle.Leave();
    delete m_pConfigPack;
}

void CFuncPageWorkLayerWidget::SetAnswerLimit(int ms) { CConfigSaveCycle::SetAnswerLimit(ms); }

void CFuncPageWorkLayerWidget::SetLogHelper(CHelperBase* helper)
{
    CConfigSaveCycle::SetLogHelper(helper);
}

bool CFuncPageWorkLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param param)
{
    m_uRollbackGroup = static_cast<unsigned int>(param.dwReturnGroup);
    return true;
}

void CFuncPageWorkLayerWidget::Update(void*, CSyncObservable<void*>*) {}

bool CFuncPageWorkLayerWidget::Commit(const char* waitTextId,
                                      const std::function<bool(CConfigPack&)>& fill)
{
    CreateConfigPack();
    if (!fill(*m_pConfigPack)) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        return false;
    }
    if (m_pConfigPack->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        RollBack();
        return false;
    }
    ShowWaitWnd(LANGUAGE_SRC_GetResourceString(waitTextId));
    SaveConfig();
    return true;
}

void CFuncPageWorkLayerWidget::CommitOnWorker(const char* waitTextId,
                                              std::function<bool(CConfigPack&)> fill)
{
    ShowWaitWnd(LANGUAGE_SRC_GetResourceString(waitTextId));
    CWorkerCall::Run(
        this,
        [fill] {
            auto pack = std::make_shared<CConfigPack>();
            if (!fill(*pack))
                pack.reset();
            return pack;
        },
        [this, waitTextId](const std::shared_ptr<CConfigPack>& pack) {
            if (!pack || !CommitPack(waitTextId, *pack))
                HiddenWaitWnd();
        });
}

bool CFuncPageWorkLayerWidget::CommitPack(const char* waitTextId, const CConfigPack& pack)
{
    if (pack.GetBlockBufLen() == 0)
        return false;
    AdoptConfigPack(pack.GetSelfCopy());
    ShowWaitWnd(LANGUAGE_SRC_GetResourceString(waitTextId));
    SaveConfig();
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
    const unsigned int length = m_SaveCycle.Start(m_pConfigPack);
    if (length == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
    }
    return length;
}

void CFuncPageWorkLayerWidget::slot_OnSaveResult(unsigned long, long dwRightParam)
{
    if (dwRightParam != 1) {
        HiddenWaitWnd();
        ReleaseConfigPack();
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return;
    }
    if (m_pWaitDlg) {
        m_pWaitDlg->setWaitText(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_SUCCESS"));
        m_pWaitDlg->hide();
    }
    ReleaseConfigPack();
    // The page may be deleted within the rollback: nothing of it is touched afterwards.
    RollBack();
}

void CFuncPageWorkLayerWidget::RollBack()
{
    CFunPageShortcutManager::GetInstance()->RollbackGroup(m_uRollbackGroup);
}
