// The talk audio road without its window: a talk stream opened on a simulated device, the codec
// read from the device's own audio frames, the microphone encoded in that codec and every talk
// frame sent to the device, which receives it byte for byte.
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CEncodeProc.h"
#include "Courier.h"
#include "LiveTestSupport.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace live_test;

namespace {

// What the talk window does with the device's frames and with the encoded ones.
class CTalkWindow : public CStreamCaptureObserver, public CSyncObserver<CEncodeFrameData*>
{
public:
    CTalkWindow(unsigned int task, unsigned int device) : m_task(task), m_device(device) {}

    // Frames of other streams, and frames from which no codec can be read, are passed over, so the
    // codec can only come from this talk's own stream.
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int) override
    {
        unsigned short codec = 0;
        if (streamId != m_task || !CEncodeProc::GetTalkFrameCodec(data, len, codec))
            return;
        // exchange returns the old value, so only the first usable frame sets the encoder type;
        // later frames change nothing.
        if (!m_bCodecSet.exchange(true))
            CEncodeProc::GetInstance()->SetAudioEncodeType(m_encoder, codec);
    }
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*) override
    {
        if (frame->m_dwEncoderID != m_encoder)
            return;
        // The lock spans both the record and the send, so m_sent keeps the order in which frames
        // were handed over. The test compares the two lists index by index and relies on that.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_sent.emplace_back(frame->GetFrameData(), frame->GetFrameData() + frame->GetFrameDataLen());
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->SendTalkStreamData(
            m_device, frame->GetFrameData(), static_cast<unsigned int>(frame->GetFrameDataLen()));
    }
    std::vector<std::vector<unsigned char>> Sent()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_sent;
    }

    std::atomic<unsigned int> m_encoder{0};
    std::atomic<bool> m_bCodecSet{false};

private:
    unsigned int m_task;
    unsigned int m_device;
    std::mutex m_mutex;
    std::vector<std::vector<unsigned char>> m_sent;
};

// Microphone blocks go through the audio manager to the encoder, then to the window's Update and
// on to the device, while the device's frames reach StreamCapture and pick the codec. Every link
// is attached before the stream is run.
TEST(TalkRoadTest, MicrophoneBlocksReachTheDeviceInItsOwnCodec)
{
    std::unique_ptr<devsim::CSimDevice> sim = StartSim(1);
    ASSERT_NE(nullptr, sim);
    Recorder r;
    r.nodeID = 1000;
    r.port = sim->GetPort();
    CLiveRig rig;
    ASSERT_TRUE(rig.Start({r}));
    ASSERT_TRUE(VESKO_Initial());
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(r.nodeID) != 0; }));

    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    CEncodeProc* encode = CEncodeProc::GetInstance();
    std::unique_ptr<CTestMicrophone> microphone(new CTestMicrophone);
    ASSERT_TRUE(streams->Start());
    ASSERT_TRUE(audio->Start());
    audio->AddObserver(encode);

    const unsigned int task = streams->CreateRealStream(
        r.nodeID, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO),
        nullptr, 0);
    ASSERT_NE(0u, task);
    CTalkWindow window(task, r.nodeID);
    ASSERT_TRUE(audio->CaptureAudioIN());
    // Stored before the window observes anything, because both callbacks use the id: with 0 still
    // in place Update would drop the real encoder's frames.
    window.m_encoder = encode->OpenEngine(audio->CreateOutStreamID(), r.nodeID, kObelDVR);
    encode->AddObserver(&window);
    PYLON_AddTalkbackStreamObserver(&window);
    // CreateRealStream only filed the task. Running it here lets the device's first frame find the
    // window and the encoder already attached.
    ASSERT_TRUE(streams->ExecuteTask(task));
    // The device's A-law frames name the codec.
    ASSERT_TRUE(WaitFor([&] { return window.m_bCodecSet.load(); }));

    const int kBlocks = 8;
    // Supplied only after a device frame has been seen, because the codec is chosen from it.
    microphone->Supply(kBlocks);
    ASSERT_TRUE(sim->WaitForRequests(devsim::CMD_TALK_DATA, kBlocks, std::chrono::seconds(30)));
    const std::vector<devsim::CSimRequest> received = sim->GetRequests(devsim::CMD_TALK_DATA);
    const std::vector<std::vector<unsigned char>> sent = window.Sent();
    // ASSERT rather than EXPECT, since the loop below indexes both lists with the same i.
    ASSERT_EQ(static_cast<size_t>(kBlocks), sent.size());
    ASSERT_EQ(sent.size(), received.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(sent[i], received[i].payload);
        // One block makes one packet of 388 bytes: 68 ahead of the audio, then 320 samples at one
        // byte each.
        EXPECT_EQ(68u + 320u, received[i].payload.size()) << "G.711: 320 bytes a block";
    }

    // The window lives on the stack, so it leaves both observer lists before the test returns.
    PYLON_DelTalkbackStreamObserver(&window);
    encode->DeleteObserver(&window);
    encode->CloseEngine(window.m_encoder);
    streams->DestroyStream(task);
    streams->Stop();
    audio->DeleteObserver(encode);
    audio->Stop();
    audio->ReleaseAudioIN();
    audio->Quit();
    microphone.reset();
    rig.Shutdown();
    CSingleton<CEncodeProc>::ReleaseInstance();
    CSingleton<CAudioDeviceManager>::ReleaseInstance();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    sim->Stop();
    VESKO_Quit();
}

} // namespace
