// The small tool window through which the operator talks with one device: it opens a talk
// stream to the device, plays the device's audio on the speaker and sends the microphone to
// the device in the codec the device itself uses. The stream tasks, the audio device manager
// and the audio encode and decode processing do the work; the dialog drives them and shows
// the state.
//
// Threads: everything but three callbacks runs on the user-interface thread. Stream task
// events (772, 773, 775 on SDK threads) are copied and queued; the device's audio
// (StreamCapture, SDK thread) goes on to the decode processing and names the codec; encoded
// microphone frames (Update, the microphone fan-out thread) are sent to the device. Those
// threads only read the dialog's ids, which are atomic.
//
// A microphone held by a broadcast refuses the talk with IDCS_AUDIO_OCCUPY; without any
// microphone the talk runs one way and the status line says that the device cannot hear.
#pragma once

#include "CEncodeFrameData.h"
#include "CStreamCaptureObserver.h"
#include "LiveEventMetaType.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "widgets/CustomDialog.h"
#include "shell/PopupToolHelper.h"

#include <atomic>

class AdaptImage;
class CAppLiveAndTalkbackStreamCtrl;
class CAudioDeviceManager;
class CLiveLogHooks;
class CLiveServices;
class QLabel;
class QluPushButton;
class StretchImage;

class TalkbackDlg : public CustomDialog,
                    public PopupToolHelper,
                    public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                    public CSyncObserver<CEncodeFrameData*>,
                    public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                    public CStreamCaptureObserver
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 515;
    static constexpr int HEIGHT = 345;

    explicit TalkbackDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TalkbackDlg() override;

    // Talks with the device: stops a talk with another device first. False, changing nothing,
    // for the device already attached; false also when the talk could not even be requested.
    bool AttachNode(unsigned int deviceNodeId);
    // Ends the talk in any state.
    void StopTalkback();

    // Where the dialog takes error texts, and where it writes its log records.
    // Without hooks of its own the dialog writes to those of its services.
    void SetServices(CLiveServices* services);
    void SetLogHooks(CLiveLogHooks* hooks);

    unsigned int GetNodeID() const { return m_dwNodeID; }
    unsigned int GetTaskStreamID() const { return m_dwTaskStreamID; }
    unsigned int GetOutStreamID() const { return m_dwOutStreamID; }
    unsigned int GetEncoderID() const { return m_dwEncoderID; }
    QString statusText() const;

    // Stream task events, on the thread that raised them.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Encoded microphone frames, on the fan-out thread.
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>* source) override;
    // The audio device manager: the speaker was taken (4096).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Talk stream data of every talk of the program, on an SDK thread.
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;

signals:
    void sig_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);
    void sig_OPAudioDeviceNotify();

public slots:
    void slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);
    void slot_OPAudioDeviceNotify();
    void slot_CloseTalkback();
    // Escape and the window's close end the talk too.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartTalkback();
    // Event 772: the speaker, the device's audio, the microphone and its encoder.
    void OpenTalk();
    // Alert, status line, stop and hide.
    void FailTalk(const QString& errorText);
    QString DeviceName(bool* exists = nullptr) const;
    void SetStatus(const QString& text);
    CLiveServices* Services() const;
    // The hooks given to the dialog, else those of its services.
    CLiveLogHooks* LogHooks() const;

    CAppLiveAndTalkbackStreamCtrl* m_pStreamCtrl;
    CAudioDeviceManager* m_pAudio;
    CLiveServices* m_pServices;
    CLiveLogHooks* m_pLogHooks;

    std::atomic<unsigned int> m_dwNodeID;
    std::atomic<unsigned int> m_dwTaskStreamID;
    std::atomic<unsigned int> m_dwOutStreamID;
    std::atomic<unsigned int> m_dwEncoderID;
    bool m_bOpened;      // event 772 handled: speaker taken, decode entry and microphone set up
    bool m_bDecodeOpen;  // the decode processing has an entry for the talk

    StretchImage* m_pTopStrip;
    QLabel* m_pCaption;
    AdaptImage* m_pTipIcon;
    QLabel* m_pExplanation;
    QWidget* m_pSeparator;
    QLabel* m_pStatus;
    QluPushButton* m_pClose;
};
