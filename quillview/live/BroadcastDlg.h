// Sends the computer's microphone to several devices at once. The operator lists devices
// (through BroadcastAddDevDlg), starts the broadcast for all of them or for one, and sees each
// device's state. Every device gets a broadcast stream task and, once it accepted, an encoder
// of its own fed by the one microphone capture; its audio frames are read only to learn the
// codec to encode in.
//
// Threads: the user-interface thread runs the slots and events; stream task and audio device
// events are copied and queued there. StreamCapture (SDK thread) and Update for encoded frames
// (the microphone fan-out thread) take the dialog's lock only to read its maps; a frame is sent
// to its device after the lock is released. The dialog never holds its lock while it calls the
// stream tasks, the audio device manager or the encode processing.
//
// Closing the dialog, or destroying it, ends every stream it requested.
#pragma once

#include "CEncodeFrameData.h"
#include "CStreamCaptureObserver.h"
#include "LiveEventMetaType.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "widgets/CustomDialog.h"

#include "CLock.h"

#include <list>
#include <map>
#include <utility>

class AdaptImage;
class CAppLiveAndTalkbackStreamCtrl;
class CAudioDeviceManager;
class CLiveLogHooks;
class CLiveServices;
class CustomButton;
class LiveListWidget;
class QLabel;
class QTreeWidgetItem;
class QluPushButton;
class StretchImage;

class BroadcastDlg : public CustomDialog,
                     public CSyncObserver<CEncodeFrameData*>,
                     public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                     public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                     public CStreamCaptureObserver
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 675;
    static constexpr int HEIGHT = 560;
    enum Column { COL_NAME, COL_TYPE, COL_STATE };

    explicit BroadcastDlg(QWidget* parent = nullptr);
    ~BroadcastDlg() override;

    // Where the dialog takes device type texts, and where it writes its log records.
    // Without hooks of its own the dialog writes to those of its services.
    void SetServices(CLiveServices* services);
    void SetLogHooks(CLiveLogHooks* hooks);

    LiveListWidget* deviceList() const { return m_pList; }
    // The row of a device; null when it is not listed.
    QTreeWidgetItem* deviceRow(unsigned int device) const;
    // Devices with a stream task, and the stream tasks the dialog holds.
    bool IsDeviceActive(unsigned int device);
    size_t ActiveDeviceCount();
    size_t EncoderCount();

    // Encoded microphone frames, on the fan-out thread.
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>* source) override;
    // Stream task events, on the thread that raised them.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // The audio device manager: a stream took the speaker (4096).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Talk and broadcast stream data of the program, on an SDK thread, while shown.
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;

public slots:
    void slot_addDevice();
    void slot_deleteDevice();
    void slot_startBroadcast();
    void slot_stopBroadcast();
    void slot_itemSelectionChanged();
    void OnBnClickedBeginBroadcask();
    void OnBnClickedBtnEndBroadcask();
    void OnNetEventNotify(MV_INTERACTION_DEF::event_notify_param event);
    void OnAudioDeviceMessage();
    // Escape ends every broadcast as the window's close does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Requests the device's broadcast stream; false when no task could be made.
    bool OpenDevBroadcast(unsigned int device);
    // Before the first device starts: the microphone and the speaker must be free and the
    // capture must start; otherwise the operator is told why.
    bool StartCapture();
    void ReleaseCaptureIfIdle();
    // Forgets the device's stream and frees its encoder and output stream id.
    void ClearStream(unsigned int device, unsigned int task);
    void UpdateBroadcastState(unsigned int device, const char* textId);
    std::list<unsigned int> ListedDevices() const;
    void StopAll();
    // The Stop button's action when anything is requested, then the list emptied.
    void CloseBroadcast();
    unsigned int ActionDevice() const;
    CLiveServices* Services() const;
    // The hooks given to the dialog, else those of its services.
    CLiveLogHooks* LogHooks() const;

    CAppLiveAndTalkbackStreamCtrl* m_pStreamCtrl;
    CAudioDeviceManager* m_pAudio;
    CLiveServices* m_pServices;
    CLiveLogHooks* m_pLogHooks;
    bool m_bCapturing; // the microphone capture is this dialog's
    bool m_bTalkObserver;

    CLock m_Lock;
    // task -> (device, 771 requested or 772 opened)
    std::map<unsigned int, std::pair<unsigned int, unsigned int>> m_BroadcastStreamMap;
    std::map<unsigned int, unsigned int> m_DevStreamMap;        // device -> task
    std::map<unsigned int, unsigned int> m_EncoderOutStreamMap; // encoder -> output stream
    std::map<unsigned int, unsigned int> m_EncoderDevMap;       // encoder -> device

    StretchImage* m_pTopStrip;
    QLabel* m_pCaption;
    AdaptImage* m_pTipIcon;
    QLabel* m_pExplanation;
    StretchImage* m_pToolStrip;
    CustomButton* m_pAdd;
    CustomButton* m_pRemove;
    LiveListWidget* m_pList;
    QluPushButton* m_pStart;
    QluPushButton* m_pStop;
};
