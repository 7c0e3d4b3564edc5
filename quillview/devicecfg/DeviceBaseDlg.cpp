/*
 * Runs the read and save cycle of the device pages. Fetch registers the page with the controller,
 * keeps the task id and starts the task; Update matches the event to that id, stores the reply and
 * emits a queued signal, and slot_getCfgInfo loads the document, resets the baseline and calls
 * GetConfigInfo. A save of edits goes from SaveEdits through a second read to SendEdits,
 * ApplyEdits and SaveConfig. Both kinds of read share one observer registration, so the path that
 * ends a read must also take it back.
 */
#include "DeviceBaseDlg.h"

#include "CAppConfigCtrl.h"
#include "CDeviceReply.h"
#include "CDeviceSaveTarget.h"
#include "device/CErrorCodeString.h"
#include "funcpage/CSavePath.h"
#include "shell/CHelperBase.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "Lexa.h"

#include <QByteArray>
#include <QVector>

namespace {

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The read failure's message by the SDK's error code.
const char* ReadFailureText(unsigned int error)
{
    // Returns text ids, not texts; a code not listed falls to the general message, so no failure
    // goes without one.
    switch (error) {
    case 0x20000013:
    case 0x20000017:
        return "IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_NOT_ONLINE";
    case 0x2000003F:
        return "IDCS_DEVC_NOT_SUPPORTFUNC";
    default:
        return "IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_OTHER_USER";
    }
}

// The failure message of a save by how it ended.
QString SaveFailureText(const CSaveOutcome& outcome)
{
    // How the save ended is looked at before the code: the error decides the text just for a save
    // that was neither refused nor left unanswered.
    switch (outcome.result) {
    case CSaveOutcome::REFUSED:
        return Text("IDCS_DEVC_SAVE_DATA_FAIL");
    case CSaveOutcome::NO_ANSWER:
        return Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN");
    default:
        return Text(outcome.error == 0x20000017 ? "IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_NOT_ONLINE"
                                                : "IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER");
    }
}

} // namespace

DeviceBaseDlg::DeviceBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_dwNodeID(0), m_dwTaskID(0), m_nDeviceType(-1),
      m_pConfigCtrl(CAppConfigCtrl::GetInstance()), m_pLogHooks(nullptr)
{
    SetOpenRight(RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, OPEN_RIGHT_NODE);
    // Update emits these on the SDK thread. Queued calls to one receiver run in the order they
    // were emitted, so the wait box is hidden before the reply is handled or an error is shown.
    connect(this, &DeviceBaseDlg::sig_getCfgInfo, this, &DeviceBaseDlg::slot_getCfgInfo,
            Qt::QueuedConnection);
    connect(this, &DeviceBaseDlg::sig_showWaitWnd, this, &DeviceBaseDlg::slot_showWaitWnd,
            Qt::QueuedConnection);
    connect(this, &DeviceBaseDlg::sig_rollbackGroup, this, &DeviceBaseDlg::slot_Cancel,
            Qt::QueuedConnection);
    connect(this, &DeviceBaseDlg::sig_showErrorWnd, this, &DeviceBaseDlg::slot_showErrorWnd,
            Qt::QueuedConnection);
}

DeviceBaseDlg::~DeviceBaseDlg()
{
    // Before the page's parts go: no event may reach a half-destroyed page.
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::DetachFromAll();
    m_XmlParse.ReleaseDocument();
    m_Baseline.Release();
}

void DeviceBaseDlg::Register()
{
    m_pConfigCtrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
}

void DeviceBaseDlg::Unregister()
{
    m_pConfigCtrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
}

void DeviceBaseDlg::LogSave(unsigned int node, const CSaveOutcome& outcome)
{
    // Hooks set by SetLogHooks win over those of the save path; with neither present the save goes
    // unrecorded.
    if (CHelperBase* log = m_pLogHooks ? m_pLogHooks : CSavePath::Current().Log())
        log->AddLogDeviceCfgSave(node, CDeviceSaveTarget::LogFlag(outcome));
}

CDeviceTarget& DeviceBaseDlg::Device() const
{
    // Looked up on each call rather than kept, so a change of the current save path takes effect
    // at the next save.
    CDeviceTarget* device = CSavePath::Current().Device();
    return device ? *device : m_pConfigCtrl->SaveTarget();
}

bool DeviceBaseDlg::SendRequest(const std::function<unsigned int()>& start)
{
    // Registered first: the result cannot come before the page listens.
    Register();
    const unsigned int task = start();
    // Task 0 means the controller refused the request: no event will come, so the registration is
    // taken back here.
    if (task == 0) {
        Unregister();
        return false;
    }
    // Must be set before Fetch executes the task, because Update drops an event with another id.
    // It is atomic since Update reads it on the SDK thread.
    m_dwTaskID = task;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Requests

void DeviceBaseDlg::Fetch(const std::function<unsigned int()>& start, const char* failText,
                          const char* waitText)
{
    // A refusal comes before the wait box is up, so there is just the message to show and the page
    // to leave.
    if (!SendRequest(start)) {
        Vyre_MessageBox::Error(Text(failText), this);
        slot_Cancel();
        return;
    }
    ShowWaitWnd(Text(waitText));
    // Started last, when the id is stored and the wait box is shown, so the result event finds
    // both in place.
    m_pConfigCtrl->ExecuteTask(m_dwTaskID);
}

bool DeviceBaseDlg::GetConfig(unsigned int node, QString& request)
{
    // A save's read still out belongs to the former document; its answer must not be merged into
    // what is read now.
    DropSaveRead();
    // Kept so that SaveEdits can ask the device for the same values again.
    m_SaveRead.SetRequest(request);
    const QByteArray text = request.toUtf8();
    // The size includes the closing zero byte that QByteArray keeps behind its data: a text of 3
    // bytes is passed as 4.
    Fetch([&] { return m_pConfigCtrl->GetConfig(node, text.constData(), text.size() + 1); },
          "IDCS_DEVC_REQUEST_FAIL", "IDCS_DEVC_REQUESTING_DEVICE_DATE");
    // True after a refusal too: Fetch has by then shown the error and left the page.
    return true;
}

CSaveRun::Kind DeviceBaseDlg::SaveKind(unsigned int node)
{
    CSaveRun::Kind kind;
    // The node is captured by value, because the record is written when the save ends, after this
    // method has returned.
    kind.log = [this, node](const CSaveOutcome& outcome) { LogSave(node, outcome); };
    kind.failureText = SaveFailureText;
    kind.storeWaitMs = Device().AnswerWaitMs();
    kind.end = [this](const CSaveOutcome& outcome) {
        // Refused, or not known: the page stays with its edits; an answer leaves it.
        if (!outcome.Answered())
            return;
        if (outcome.Stored()) {
            // Emitted before slot_Cancel releases the document, so a directly connected slot can
            // still read the values from m_XmlParse.
            emit sig_saveCfgInfo();
            // The device took the save, but the connection dropped meanwhile: said, not hidden.
            if (outcome.error == CAppConfigCtrl::ERROR_NETWORK)
                Vyre_MessageBox::Error(CErrorCodeString::GetErrorCodeString(outcome.error), this);
        }
        slot_Cancel();
    };
    return kind;
}

// Returns true even when the device is gone from the tree, since CheckNodeExists has then told the
// user and left the page.
bool DeviceBaseDlg::SaveConfig(unsigned int node, const QString& document)
{
    if (!CheckNodeExists())
        return true;
    const QByteArray text = document.toUtf8();
    RunSave("IDCS_DEVC_SAVING_DEVICE_DATA",
            [this, node, &text](const CSaveAnswer& answer, unsigned int& error) {
                return Device().SaveDocument(node, text, answer, error);
            },
            SaveKind(node));
    return true;
}

void DeviceBaseDlg::SaveEdits()
{
    // A second OK while a save is out would count the same edits against the device's list
    // once more (an account added twice).
    if (m_XmlParse.GetRootEment().isNull() || m_SaveRead.IsRunning() || IsSaving())
        return;
    if (!CheckNodeExists())
        return;
    // The device's document as it is now, read the way the page read it.
    ShowWaitWnd(Text("IDCS_DEVC_SAVING_DEVICE_DATA"));
    // Registered before the start, as in SendRequest, so that a quick answer is not lost.
    Register();
    unsigned int error = 0;
    if (!m_SaveRead.Start(m_pConfigCtrl, m_dwNodeID, [this](XML_DEVICE_INFO::CXmlParse* fresh, unsigned int code) {
            SendEdits(fresh, code);
        }, error)) {
        // Nothing was started, so no event will come to unregister the page.
        Unregister();
        FailUnsentSave(error);
    }
}

void DeviceBaseDlg::SendEdits(XML_DEVICE_INFO::CXmlParse* fresh, unsigned int error)
{
    // No document means the read failed, and error says why.
    if (!fresh) {
        FailUnsentSave(error);
        return;
    }
    // Checked once more, because the node may have been deleted while the read was out.
    if (!CheckNodeExists())
        return;
    QString refusal;
    // A refusal text goes to the user as it is; an empty one leaves FailUnsentSave with the usual
    // text for a refused save.
    if (!ApplyEdits(*fresh, refusal)) {
        FailUnsentSave(0, refusal);
        return;
    }
    SaveConfig(m_dwNodeID, fresh->GetXml());
}

// Say the page read A = 1 and B = 2, the user set A to 5, and B has meanwhile become 3 on the
// device. A differs from the baseline and is put in; B does not, so the document goes out with 5
// and 3.
bool DeviceBaseDlg::ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal)
{
    return m_Baseline.PutEdits(fresh, m_XmlParse, refusal);
}

// Goes through RunSave with a start that returns false at once, so the message, the record and the
// page's reaction are those of a save the device store refused. A given text replaces the one
// chosen by outcome.
void DeviceBaseDlg::FailUnsentSave(unsigned int error, const QString& text)
{
    CSaveRun::Kind kind = SaveKind(m_dwNodeID);
    if (!text.isEmpty())
        kind.failureText = [text](const CSaveOutcome&) { return text; };
    RunSave("IDCS_DEVC_SAVING_DEVICE_DATA",
            [error](const CSaveAnswer&, unsigned int& code) {
                code = error;
                return false;
            },
            kind);
}

void DeviceBaseDlg::DropSaveRead()
{
    // A plain read uses the same registration, so it is taken back here just when a save's read is
    // the one that is out.
    if (!m_SaveRead.IsRunning())
        return;
    m_SaveRead.Drop();
    Unregister();
}

void DeviceBaseDlg::SetDeviceTime(unsigned int node, const QDateTime& time)
{
    // Unlike in SaveKind, log and end stay unset: this page adds no record for the clock and does
    // not leave.
    CSaveRun::Kind kind;
    // A time the device did not answer is said so, not as the code of an answer.
    kind.failureText = [](const CSaveOutcome& outcome) {
        return outcome.result == CSaveOutcome::NO_ANSWER
                   ? Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")
                   : CErrorCodeString::GetErrorCodeString(outcome.error);
    };
    kind.storeWaitMs = Device().AnswerWaitMs();
    RunSave("IDCS_DEVC_SAVING_DEVICE_DATA",
            [this, node, &time](const CSaveAnswer& answer, unsigned int& error) {
                return Device().SetTime(node, time, answer, error);
            },
            kind);
}

bool DeviceBaseDlg::SearchLogInfo(unsigned int node, unsigned int start, unsigned int end)
{
    Fetch([&] { return m_pConfigCtrl->SearchLog(node, start, end); },
          "IDCS_DEVC_REQUEST_LOG_INFO_FAIL", "IDCS_DEVC_REQUEST_DEVICE_LOG_INFO");
    return true;
}

bool DeviceBaseDlg::GetDiskInfo(unsigned int node)
{
    // The disk reply comes back through sig_getCfgInfo like a configuration and also ends in
    // GetConfigInfo.
    Fetch([&] { return m_pConfigCtrl->GetDeviceDiskInfo(node); }, "IDCS_DEVC_REQUEST_DISK_FAIL",
          "IDCS_DEVC_REQUEST_DEVICE_DISK_INFO");
    return true;
}

bool DeviceBaseDlg::ModifyDevTime(unsigned int node, unsigned short year, unsigned short month,
                                  unsigned short day, unsigned short hour, unsigned short minute,
                                  unsigned short second)
{
    return m_pConfigCtrl->ModifyDeviceTime(node, year, month, day, hour, minute, second);
}

bool DeviceBaseDlg::RebootDevice(unsigned int)
{
    return true;
}

bool DeviceBaseDlg::RestoreDefault(unsigned int)
{
    return true;
}

bool DeviceBaseDlg::RequestWifiConfig(unsigned int, QString&)
{
    ShowWaitWnd(Text("IDCS_DEVC_REQUEST_WIFI"));
    return true;
}

bool DeviceBaseDlg::CheckNodeExists()
{
    {
        // The inner block ends the iterator before the error box opens, so whatever it holds is
        // not kept while the user reads.
        COneNodeIterator nodes(m_dwNodeID);
        if (nodes.GetNode())
            return true;
    }
    // This also leaves the page, so callers simply return on false.
    slot_showErrorWnd(CErrorCodeString::GetErrorCodeString(CErrorCodeString::NODE_NOT_FOUND));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Results

void DeviceBaseDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                           CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Asked first, because a save's read has a task of its own that m_dwTaskID does not know; when
    // taken, the rest of this method must not run.
    if (m_SaveRead.Take(event)) {
        Unregister();
        return;
    }
    // An event of another task is dropped without unregistering, since the page's own event may
    // still be on its way.
    if (event.ullParam1 != m_dwTaskID)
        return;
    Unregister();
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    emit sig_showWaitWnd(false, QString());
    switch (event.dwEvent) {
    case CAppConfigCtrl::EVENT_GET_CONFIG_OK:
        // Copied before the signal is emitted, because the slot reads m_ReplyDoc later on the GUI
        // thread.
        m_pConfigCtrl->GetResultInfo(m_dwTaskID, m_ReplyDoc);
        emit sig_getCfgInfo(0);
        break;
    case CAppConfigCtrl::EVENT_GET_CONFIG_FAIL:
        emit sig_showErrorWnd(Text(ReadFailureText(error)));
        break;
    case CAppConfigCtrl::EVENT_RESTORE_OK:
        emit sig_rollbackGroup();
        break;
    case CAppConfigCtrl::EVENT_SEARCH_LOG_OK:
        m_pConfigCtrl->GetResultInfo(m_dwTaskID, m_ReplyDoc);
        // The base connects no slot to this signal. A page that searches the log connects its own,
        // which must run on the GUI thread and take the reply from m_ReplyDoc.
        emit sig_searchLogInfo();
        break;
    case CAppConfigCtrl::EVENT_SEARCH_LOG_FAIL:
        emit sig_showErrorWnd(Text("IDCS_DEVC_REQUEST_LOG_INFO_FAIL"));
        break;
    case CAppConfigCtrl::EVENT_DISK_INFO_OK:
        m_pConfigCtrl->GetResultInfo(m_dwTaskID, m_ReplyDoc);
        // The event code travels as the parameter and tells slot_getCfgInfo which end tag to
        // expect; a configuration read passes 0.
        emit sig_getCfgInfo(CAppConfigCtrl::EVENT_DISK_INFO_OK);
        break;
    case CAppConfigCtrl::EVENT_DISK_INFO_FAIL:
        emit sig_showErrorWnd(Text("IDCS_DEVC_REQUEST_DISK_FAIL"));
        break;
    case CAppConfigCtrl::EVENT_RESTORE_FAIL:
        // Nothing issues a restore; should one fail, the page leaves as after any failure.
        emit sig_rollbackGroup();
        break;
    default:
        QV_ASSERT(!"a configuration event code");
        break;
    }
}

void DeviceBaseDlg::slot_getCfgInfo(long dwParam)
{
    const std::string reply = m_ReplyDoc.m_strDocText;
    // Emptied at once, so the raw reply is not kept beside the loaded document, even when one of
    // the checks below returns.
    m_ReplyDoc = CMarkupSTL();
    if (!CheckNodeExists())
        return;
    const char* endTag =
        dwParam == CAppConfigCtrl::EVENT_DISK_INFO_OK ? "</device_disk_info>" : "</device_config_info>";
    if (!CDeviceReply::Load(m_XmlParse, reply, endTag)) {
        // With the document released its root is null, and SaveEdits then does nothing.
        m_XmlParse.ReleaseDocument();
        // A reply that cannot be read is a failed read.
        slot_showErrorWnd(Text("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(Text("IDCS_DEVC_INVALID_REPLY")));
        return;
    }
    // Must come before GetConfigInfo, where a page calls CountAsRead on this baseline; a later
    // reset would lose what that call recorded.
    m_Baseline.Reset(m_XmlParse);
    GetConfigInfo();
}

void DeviceBaseDlg::slot_showWaitWnd(bool bShow, QString strText)
{
    if (bShow)
        ShowWaitWnd(strText);
    else
        HiddenWaitWnd();
}

// Errors shown here end the page. A failed save shows its message through RunSave instead, so that
// the page can stay with its edits.
void DeviceBaseDlg::slot_showErrorWnd(QString strText)
{
    Vyre_MessageBox::Error(strText, this);
    slot_Cancel();
}

void DeviceBaseDlg::slot_Cancel()
{
    // Dropped first, so a late answer cannot reach SendEdits once the document and the baseline
    // are released.
    DropSaveRead();
    m_XmlParse.ReleaseDocument();
    m_Baseline.Release();
    TitleViewBase::slot_Cancel();
}
