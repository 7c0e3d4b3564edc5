// The base of the pages that read and change the configuration of one whole device. It owns
// the request cycle they share: send a request document through the configuration controller,
// show the wait box, take the result event on the SDK thread and move it to the GUI thread,
// load the reply into the document model, let the page fill its widgets (GetConfigInfo), and
// after the user confirms send the edited document back through the save path's device store
// (CSaveRun: the wait box, the answer limit, the record, the message), then return to the page
// group.
//
// For derived pages:
// - SetExeParam: call CFuncPageWorkLayerWidget::SetExeParam first, then set m_dwNodeID and
//   m_nDeviceType (2 for a Corvale recorder, node type 0x109; else -1 until the reply says),
//   build the request and call GetConfig.
// - GetConfigInfo: fill the widgets from m_XmlParse (GUI thread, after a read or disk reply).
// - slot_Enter: check the widgets, write them into m_XmlParse and SaveEdits(): the page's read
//   goes to the device again first, behind the same wait box, and the fresh document with the
//   values the user changed put in (ApplyEdits) is sent, so every other value goes back as the
//   device has it at the time of the save, not as the page read it. Once the widgets show an
//   entry, the page hands its write-back of them to CountAsRead, so that what writing an entry
//   back unedited makes of it is no edit.
// - A page that overrides slot_Cancel calls this one.
// A reply that does not load ends in the read failure message and the page leaves, so no page
// ever saves a document that was not read whole. The page opens only for users who hold the
// device configuration right on the device.
//
// A save the device answered leaves the page (a failure after its message); a save the SDK
// refused, or one whose outcome is not known (the device did not answer before the transport
// stopped waiting, or its connection ended first), shows its failure and keeps the page with
// its edits. Every save leaves one operation log record of its outcome: saved, failed, or not
// known.
//
// Threads: requests and slots on the GUI thread. Update runs on an SDK thread inside the
// controller's notice (its task and observer locks held): it touches no widget, only
// unregisters, copies the reply and emits signals that are connected queued. Only one request
// is in flight; a new one replaces the task id and events of older tasks are ignored.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "CEditBaseline.h"
#include "CMarkupSTL.h"
#include "CSaveReread.h"
#include "Observer.h"
#include "devicexml/CXmlParse.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <atomic>
#include <functional>

class CAppConfigCtrl;
class CDeviceTarget;
class CHelperBase;
class QDateTime;
struct CSaveOutcome;

class DeviceBaseDlg : public TitleLineViewBase,
                      public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    explicit DeviceBaseDlg(QWidget* parent);
    ~DeviceBaseDlg() override;

    using CFuncPageWorkLayerWidget::Update;
    // A configuration event (SDK thread).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // Requests (GUI thread). A refused read, log or disk request shows its error and leaves the
    // page; a refused save shows its error and keeps the page with its edits.
    bool GetConfig(unsigned int node, QString& request);
    bool SaveConfig(unsigned int node, const QString& document);
    // Saves the page's edits of the loaded document (m_XmlParse) on the page's device: the
    // page's read goes to the device again, and the fresh reply with the edits put in is sent
    // as SaveConfig sends a document. A read that fails, or a reply that cannot take the edits,
    // is a save that failed before anything was sent: said, recorded, and the page keeps its
    // edits. Nothing when nothing was loaded, or a save's read or a save is out already.
    void SaveEdits();
    // Sets the device's clock behind the wait box; a failure shows the SDK's reason, a time
    // the device did not answer says that its outcome is not known. The page stays either way.
    void SetDeviceTime(unsigned int node, const QDateTime& time);
    bool SearchLogInfo(unsigned int node, unsigned int start, unsigned int end);
    bool GetDiskInfo(unsigned int node);
    // Synchronous: the controller's answer, no wait box, no event.
    bool ModifyDevTime(unsigned int node, unsigned short year, unsigned short month,
                       unsigned short day, unsigned short hour, unsigned short minute,
                       unsigned short second);
    bool RebootDevice(unsigned int node);
    bool RestoreDefault(unsigned int node);
    bool RequestWifiConfig(unsigned int node, QString& text);

    // For tests: where the operation log records of saves go (the save path's log hooks by
    // default).
    void SetLogHooks(CHelperBase* hooks) { m_pLogHooks = hooks; }
    unsigned int GetTaskID() const { return m_dwTaskID; }

signals:
    void sig_getCfgInfo(long dwParam);
    void sig_saveCfgInfo();
    void sig_searchLogInfo();
    void sig_showWaitWnd(bool bShow, QString strText = QString());
    void sig_rollbackGroup();
    void sig_showErrorWnd(QString strText = QString());

protected slots:
    void slot_Cancel() override;
    void slot_getCfgInfo(long dwParam);
    void slot_showWaitWnd(bool bShow, QString strText);
    void slot_showErrorWnd(QString strText);

protected:
    // Fills the widgets from the loaded reply. Empty here.
    virtual void GetConfigInfo() {}
    // Puts the page's edits into the document the device gave just before a save of the edits:
    // by default each value m_XmlParse holds differently from the baseline. False, with the
    // refusal's text (empty: a failed save's), when the fresh document cannot take them.
    virtual bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal);
    // Called once the widgets show an entry filled from m_XmlParse, with the page's write of
    // them back into it: what that write makes of the entry unedited counts as no edit.
    void CountAsRead(const std::function<void()>& writeBack) { m_Baseline.CountAsRead(m_XmlParse, writeBack); }

    // Whether the page's device is still in the node tree; when it is not, the page says so
    // and leaves.
    bool CheckNodeExists();

    unsigned int m_dwNodeID;
    std::atomic<unsigned int> m_dwTaskID;
    int m_nDeviceType;
    CMarkupSTL m_ReplyDoc;
    XML_DEVICE_INFO::CXmlParse m_XmlParse;
    // What a save of the edits compares m_XmlParse with: the document as the page read it,
    // with the page's write-backs of what it showed (CountAsRead).
    CEditBaseline m_Baseline;
    CAppConfigCtrl* m_pConfigCtrl;

private:
    // Registers with the controller, then has start ask it for the task, which becomes the
    // page's; false, unregistered, when the controller refused it.
    bool SendRequest(const std::function<unsigned int()>& start);
    // A read of the device: its wait box, or the refusal's text and the way out of the page.
    void Fetch(const std::function<unsigned int()>& start, const char* failText,
               const char* waitText);
    void Register();
    void Unregister();
    void LogSave(unsigned int node, const CSaveOutcome& outcome);
    // How a device save of the page ends: its record, its message, the page's reaction.
    CSaveRun::Kind SaveKind(unsigned int node);
    // A save of the edits that failed before anything was sent: said (the text given, else by
    // the code; 0: none) and recorded as refused; the page keeps its edits.
    void FailUnsentSave(unsigned int error, const QString& text = QString());
    // The answer of a save's read: the edits put into the fresh document and sent.
    void SendEdits(XML_DEVICE_INFO::CXmlParse* fresh, unsigned int error);
    // Forgets a save's read that is out (the page reads anew or leaves).
    void DropSaveRead();
    // The save path's device, or the controller's own where the path has none.
    CDeviceTarget& Device() const;

    CHelperBase* m_pLogHooks;
    CSaveReread m_SaveRead;
};
