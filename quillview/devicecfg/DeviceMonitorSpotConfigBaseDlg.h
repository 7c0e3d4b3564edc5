// The base of the pages that configure one channel of a device. It gives each page a command
// column of links to the other channel pages of the same channel (each shown only when the
// channel offers that function), a live preview of the channel above the column, and the
// request cycle through the configuration controller: read the device's document, load it for
// the page's channel, hand it to the page, save the edited document, report failures with the
// SDK's error text, and return to the area and device management page.
//
// For derived pages:
// - SetExeParam: call this one first (it keeps the group, the channel, its device, its index
//   and the device's channel count), show the wait box, build the request, call GetConfig and
//   hide the wait box when it returns false. Set m_nDeviceType to 2 first for a Corvale
//   recorder (device node type 0x109).
// - InitialParamer: fill the widgets from m_XmlParse (its channel is the page's); false leaves.
//   Once the widgets show the channel, hand the page's write of them back into m_XmlParse to
//   CountAsRead: what that write makes of the channel unedited is no edit.
// - slot_Enter: write the widgets into m_XmlParse and SaveEdits(); the save path shows the
//   wait box and the failures (CSaveRun). A copy to another channel names the sections it
//   wrote there (MarkCopied).
// A save of the edits reads the device again first, with the page's own request, through the
// same request cycle and behind the same wait box, and sends that fresh document with the
// page's edits put in (ApplyEdits): each value the user changed, the sections a copy wrote, and
// the root attributes the page set. Every other value goes back as the device has it at the
// time of the save, so nothing another client saved since the page's read is undone.
// - m_nLeaveAfterSave: 1 (default) returns to the management page after a successful save.
// The device's answer to a save reaches the page as the save events of slot_getCFgInfo (1795,
// 1796); a save the SDK refused, or one whose outcome is not known (the device did not answer
// before the transport stopped waiting, or its connection ended first), shows its failure and
// keeps the page, and reaches it as SaveEndedWithoutAnswer.
// A reply that does not load ends in the read failure message and the page leaves; a page
// whose channel or device was deleted meanwhile says so and leaves. The page opens only for
// users who hold the channel configuration right on the channel. The preview runs while the
// page is shown: it opens when the page shows a channel (and after each read, should it have
// stopped) and closes when the page is left or hidden.
//
// Threads: everything on the GUI thread except Update, which runs on the notifier's thread
// (an SDK thread for configuration events, the live stream controller's for preview events)
// with its locks held; it only copies the reply and emits the two queued signals.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "BaseTypes.h"
#include "CEditBaseline.h"
#include "CMarkupSTL.h"
#include "CSaveReread.h"
#include "Observer.h"
#include "devicexml/CXmlParse.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <QLabel>
#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>

class CAppConfigCtrl;
class CHelperBase;
class CLiveVideoOPCtrl;
class LinkButton;

class DeviceMonitorSpotConfigBaseDlg : public TitleLineViewBase,
                                       public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    // The preview cell's window: paints itself, then the last picture of the cell's player.
    class CameraLabel : public QLabel
    {
    public:
        CameraLabel(CLiveVideoOPCtrl* live, QWidget* parent);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        CLiveVideoOPCtrl* m_pLiveVideoCtrl;
    };

    // The fifteen links of the command column, in field order.
    enum LINK {
        LINK_IMAGE_PARAM,
        LINK_IMAGE_DISPLAY,
        LINK_IMAGE_QUALITY,
        LINK_RECORD_DEVICE,
        LINK_RECORD_CLIENT,
        LINK_MOTION_AREA,
        LINK_MOTION_ALARM,
        LINK_MOTION_CLIENT,
        LINK_VIDEO_LOSS,
        LINK_VIDEO_LOSS_CLIENT,
        LINK_PTZ_PROTOCOL,
        LINK_PTZ_PRESET,
        LINK_PTZ_CRUISE,
        LINK_PTZ_TRACK,
        LINK_DEVICE,
        LINK_COUNT
    };
    // The page the links and leaving return to: the area and device management page.
    static const unsigned int MANAGEMENT_PAGE_CMD = 0x10203A;

    explicit DeviceMonitorSpotConfigBaseDlg(QWidget* parent);
    ~DeviceMonitorSpotConfigBaseDlg() override;

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    using CFuncPageWorkLayerWidget::Update;
    // A configuration or preview event (notifier's thread).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // Sends the request for the device and runs it; false, nothing sent, when the controller
    // refused it. No wait box, no message.
    bool GetConfig(unsigned int device, QString& request);
    // Saves the document on the device through the save path, behind the wait box; false when
    // it was refused (the failure has been shown). The operation log records the device's
    // answer (a refused save as failed, one without an answer as not known). A document that
    // was not read whole (empty text) is never sent.
    bool SaveConfig(unsigned int device, const QString& document);
    // Saves the page's edits of the loaded document (m_XmlParse) on the page's device: the
    // page's read goes to the device again first, behind the wait box, and the fresh reply
    // with the page's edits put in is sent (ApplyEdits). A read that fails, or a reply that
    // cannot take the edits, is a save that failed: said, recorded, and the page keeps its
    // edits. Nothing when nothing was loaded, or a save's read is out already.
    void SaveEdits();
    // Loads the reply for the page's channel; false when it does not load (the read failure
    // has been shown), the channel is not among the device's, or the page refuses it.
    bool ParseXMLInfo();
    void updatePaneItemList();
    LinkButton* initButton(const QString& text, const QString& command);
    // The failure message of a read (1794) or save (1796) with the SDK's error text.
    static void ShowMsgByErrorCode(long code, long error);

    // What tests look at.
    LinkButton* GetLink(int link) const { return m_pLinks[link]; }
    const QList<LinkButton*>& GetShownLinks() const { return m_ShownLinks; }
    QLabel* GetCameraLabel() const { return m_pCameraLabel; }
    CLiveVideoOPCtrl* GetLiveVideoCtrl() const { return m_pLiveVideoCtrl; }
    unsigned int GetTaskID() const { return m_dwTaskID; }
    void SetLogHooks(CHelperBase* hooks) { m_pLogHooks = hooks; }

signals:
    void sig_getCfgInfo(long dwParam, long lParam);
    void sig_AgainOpenVideo(tuint32 node, tuint32 streamType);

protected slots:
    void slot_CMDIDSel(QString command);
    void slot_Cancel() override;
    virtual void slot_getCFgInfo(long dwParam, long lParam);
    void slot_AgainOpenVideo(tuint32 node, tuint32 streamType);

protected:
    virtual bool InitialParamer() { return true; }
    virtual void ResetParamer() {}
    // A save ended without the device's answer (refused, or its outcome not known): the page
    // stays with its edits; a page that waits for the answer of a save stops waiting here.
    virtual void SaveEndedWithoutAnswer() {}
    // Puts the page's edits into the document the device gave just before a save (its current
    // channel is the page's): by default each value m_XmlParse holds differently from the
    // baseline, then the sections copies wrote. False, with the refusal's text (empty: a failed
    // save's), when the fresh document cannot take them (it lacks a channel edited).
    virtual bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal);
    // The device stored a save of the edits: what the page holds is now the device's.
    virtual void EditsStored() {}
    // Called once the widgets show the channel, with the page's write of them back into
    // m_XmlParse: what that write makes of the channel unedited counts as no edit.
    void CountAsRead(const std::function<void()>& writeBack) { m_Baseline.CountAsRead(m_XmlParse, writeBack); }
    // Sections of a channel the page wrote besides its own (the target of a copy): a save of
    // the edits sends them as the page holds them, even where they equal what was read.
    void MarkCopied(int channel, const QStringList& sections);
    virtual void adjustPosition();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The page's channel in the preview cell, unless it plays there already.
    void StartPreview();
    void ClosePreview();
    // Whether the channel and its device are still in the node tree; when not, the page says
    // so and leaves.
    bool CheckNodeExists();
    // Leaves for the management page, opened for the channel.
    void OpenManagementPage();
    // Asks the channel's device for the page's sections: a Corvale recorder by its url (device
    // type 2 from now until the reply says otherwise), any other device by the skeleton; the
    // wait box shows while the request runs. Nothing without a device.
    void RequestChannel(const char* corvaleUrl, bool requireField, const QString& skeleton);
    // The main title of that text id with %1 the node's full name when the node is a channel
    // (at most 128 bytes of UTF-8); false, title untouched, otherwise.
    bool SetChannelTitle(const char* textId, unsigned int node);

    LinkButton* m_pLinks[LINK_COUNT];
    QList<LinkButton*> m_ShownLinks;
    CAppConfigCtrl* m_pConfigCtrl;
    unsigned int m_dwChannelNodeID;
    unsigned int m_dwDeviceNodeID;
    unsigned int m_dwChannelIndex;
    unsigned int m_dwChannelCount;
    int m_nDeviceType;
    int m_nAlarmOutCount;
    int m_nProductType;
    std::atomic<unsigned int> m_dwTaskID;
    CMarkupSTL m_ReplyDoc;
    int m_nLeaveAfterSave;
    XML_DEVICE_INFO::CXmlParse m_XmlParse;
    // What a save of the edits compares m_XmlParse with: the document as the page read it (or
    // as its last stored save of the edits left it, the root's attributes as read), with the
    // page's write-back of what it showed (CountAsRead).
    CEditBaseline m_Baseline;
    CLiveVideoOPCtrl* m_pLiveVideoCtrl;
    CameraLabel* m_pCameraLabel;

private:
    // How a device save of the page ends: its record, its message, the page's reaction.
    CSaveRun::Kind SaveKind(unsigned int device);
    // A save of the edits that failed before anything was sent: said (the text given, else by
    // the code; 0: none) and recorded as refused, the page keeps its edits.
    void FailUnsentSave(unsigned int error, const QString& text = QString());
    // The answer of a save's read: the edits put into the fresh document and sent.
    void SendEdits(XML_DEVICE_INFO::CXmlParse* fresh, unsigned int error);
    // Forgets a save's read that is out (the page opens anew or leaves).
    void DropSaveRead();

    CHelperBase* m_pLogHooks;
    // The sections each copy wrote, by channel.
    std::map<int, QStringList> m_CopiedSections;
    // The device's document read again before a save of the edits, with the page's request.
    CSaveReread m_SaveRead;
    // A save of the edits is out: its stored answer makes the page's document the one read.
    bool m_bSavingEdits;
};
