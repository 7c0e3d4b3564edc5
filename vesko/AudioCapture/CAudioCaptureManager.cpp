/*
 * Turns one stream of captured blocks into encoded sound for many ports, and encodes sound that a
 * port supplies itself. A captured block goes from OnCaptureData through the m_chunks queue to
 * AudioCaptureProc, which has EncodeChunk encode it and call the ports back. AudioEncode does its
 * work on the caller's thread instead. Both ways run through EncodeFrames.
 */
#include "CAudioCaptureManager.h"

#include "CAudioEncoderBase.h"
#include "CEncoderFactory.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CSysHelper.h"

#include <climits>

namespace {

// Runs 16 kHz input through the encoder's block and encodes every block it completes into out
// (room bytes). A block that no longer fits behind what is there is preceded by flush(bytes),
// which empties out; without a flush it is dropped. Returns the bytes left at out.
template <typename Flush>
int EncodeFrames(CAudioEncoderBase& encoder, const unsigned char* in, int length,
                 unsigned char* out, int room, Flush flush)
{
    int total = 0;
    while (length > 0) {
        const int consumed = encoder.ConvertAudioToBuffer(in, length);
        // Input that does not complete a block stays in the encoder, because ClearBuffer runs only
        // after a full one; the next call carries on from there.
        if (!encoder.IsBufferFull())
            break;
        // written goes in as the room left and comes back as the bytes produced. If 1900 of 2048
        // bytes are used and a block needs 160, the encoder is offered 148 and refuses; flush then
        // sends the 1900 and the same block is encoded again at the start of out.
        int written = room - total;
        if (!encoder.EncodeData(encoder.GetBuffer(), encoder.GetFilled(), out + total, written)) {
            // A refused call can leave the room in written, as the ADPCM encoder does, and that
            // must not be added to total.
            written = 0;
            if (total > 0 && flush(total)) {
                total = 0;
                written = room;
                if (!encoder.EncodeData(encoder.GetBuffer(), encoder.GetFilled(), out, written))
                    written = 0;
            }
        }
        total += written;
        // Cleared for a dropped block too, so that it is not tried again.
        encoder.ClearBuffer();
        in += consumed;
        length -= consumed;
    }
    return total;
}

} // namespace

CAudioCaptureManager::CAudioCaptureManager(CCaptureSource* source, unsigned pollMs,
                                           unsigned idleMs)
    : m_capture(source, pollMs), m_hEncodeThread(0), m_bRunning(false), m_dwIdleMs(idleMs)
{
}

CAudioCaptureManager::~CAudioCaptureManager()
{
    Quit();
}

bool CAudioCaptureManager::StartAudioCapture(int port, VESKO_CAPTURE_CALLBACK callback,
                                             void* user, int codec, tWAVEFORMATEX& format)
{
    {
        // The port joins before the run lock is taken. A StopCaptureAndEncode running at the same
        // time then either sees the filled map and leaves capture on, or finishes first and
        // capture is started again below.
        CMySingleLock guard(&m_mapLock);
        auto it = m_captureMap.find(codec);
        if (it == m_captureMap.end()) {
            CAudioEncoderBase* encoder =
                codec < 0 ? nullptr : CEncoderFactory::CreateAudioEncoder(codec);
            if (!encoder)
                return false;
            // Ports of one codec share this encoder, so a later port comes in at its current
            // state, not at a fresh one.
            it = m_captureMap.emplace(codec, _tag_Encode_Info{encoder, {}}).first;
        }
        it->second.ports.push_back({port, callback, user});
        tWAVEFORMATEX capture;
        m_capture.GetWaveFormat(capture);
        it->second.pEncoder->GetEncFormat(capture, format);
    }

    CMySingleLock run(&m_runLock);
    if (m_bRunning)
        return true;
    if (!m_capture.StartAudioCapture(&CAudioCaptureManager::OnCaptureData, this)) {
        // No capture device: the port does not stay joined and no thread runs.
        CMySingleLock guard(&m_mapLock);
        RemoveRegistration(port, codec);
        return false;
    }
    // Set before the thread is created, as AudioCaptureProc loops only while it is true. Blocks
    // captured before then wait in m_chunks.
    m_bRunning = true;
    if (!CMyThread::CreateThd(&AudioCaptureProc, this, &m_hEncodeThread, __FILE__, __LINE__,
                              "Audio Encode Thread")) {
        m_bRunning = false;
        m_capture.StopAudioCapture();
        CMySingleLock guard(&m_mapLock);
        RemoveRegistration(port, codec);
        return false;
    }
    return true;
}

bool CAudioCaptureManager::RemoveRegistration(int port, int onlyCodec)
{
    for (auto it = m_captureMap.begin(); it != m_captureMap.end(); ++it) {
        if (onlyCodec >= 0 && it->first != onlyCodec)
            continue;
        std::list<_tag_Encode_Info::Port>& ports = it->second.ports;
        for (auto p = ports.begin(); p != ports.end(); ++p) {
            if (p->iPort != port)
                continue;
            ports.erase(p);
            if (ports.empty()) {
                // An entry goes with its last port, so an empty map means that nobody is joined.
                // The loops must not go on after the erase, which invalidates it; hence the
                // return.
                delete it->second.pEncoder;
                m_captureMap.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool CAudioCaptureManager::StopAudioCapture(int port)
{
    bool empty;
    {
        // EncodeChunk holds this lock while it calls the ports, so a registration removed here
        // gets no further callback.
        CMySingleLock guard(&m_mapLock);
        if (!RemoveRegistration(port, -1))
            return false;
        empty = m_captureMap.empty();
    }
    if (empty)
        StopCaptureAndEncode();
    return true;
}

void CAudioCaptureManager::StopCaptureAndEncode()
{
    CMySingleLock run(&m_runLock);
    {
        // Someone joined again meanwhile: capture goes on.
        CMySingleLock guard(&m_mapLock);
        if (!m_captureMap.empty())
            return;
    }
    if (!m_bRunning)
        return;
    // Capture stops first so that nothing more is queued. Blocks left over are cleared at the end,
    // or the next start would begin with old sound.
    m_capture.StopAudioCapture();
    m_bRunning = false;
    // The map lock is free again here; the encode thread may need it in EncodeChunk to finish its
    // block before it sees the cleared flag.
    CMyThread::DestroyThd(m_hEncodeThread, __FILE__, __LINE__, "Audio Encode Thread");
    CMySingleLock chunks(&m_chunkLock);
    m_chunks.clear();
}

void CAudioCaptureManager::Quit()
{
    {
        // Taking the lock that EncodeChunk holds keeps an encoder from being deleted in the middle
        // of a block. The emptied map also lets StopCaptureAndEncode go ahead.
        CMySingleLock guard(&m_mapLock);
        for (auto& entry : m_captureMap)
            delete entry.second.pEncoder;
        m_captureMap.clear();
    }
    StopCaptureAndEncode();
    CMySingleLock guard(&m_encodeLock);
    for (auto& entry : m_encodePorts)
        delete entry.second;
    m_encodePorts.clear();
}

void CAudioCaptureManager::OnCaptureData(const void* data, int length, void* user)
{
    CAudioCaptureManager* self = static_cast<CAudioCaptureManager*>(user);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    CMySingleLock guard(&self->m_chunkLock);
    // The bytes are copied because CaptureLoop reads its next block into the same array.
    self->m_chunks.emplace_back(bytes, bytes + length);
}

void* CAudioCaptureManager::AudioCaptureProc(void* param)
{
    CAudioCaptureManager* self = static_cast<CAudioCaptureManager*>(param);
    std::vector<unsigned char> out(OUTPUT_AREA);
    while (self->m_bRunning) {
        std::vector<unsigned char> chunk;
        bool got = false;
        {
            // Only the swap is done under the lock, so encoding and port callbacks do not hold up
            // the capture thread.
            CMySingleLock guard(&self->m_chunkLock);
            if (!self->m_chunks.empty()) {
                chunk.swap(self->m_chunks.front());
                self->m_chunks.pop_front();
                got = true;
            }
        }
        if (!got) {
            // Sleeps only on an empty queue: blocks that gathered during the pause are then
            // encoded one after another without waiting.
            CSysHelper::Sleep(self->m_dwIdleMs);
            continue;
        }
        self->EncodeChunk(chunk, out.data());
    }
    return nullptr;
}

void CAudioCaptureManager::EncodeChunk(const std::vector<unsigned char>& chunk,
                                       unsigned char* out)
{
    CMySingleLock guard(&m_mapLock);
    for (auto& entry : m_captureMap) {
        _tag_Encode_Info& info = entry.second;
        // Also serves as the flush: true tells EncodeFrames to write from the start of out again.
        // The next codec reuses the same area, so a port must take its bytes before its callback
        // returns.
        auto deliver = [&info, out](int bytes) {
            for (const _tag_Encode_Info::Port& p : info.ports)
                if (p.pfnCallback)
                    p.pfnCallback(p.iPort, out, bytes, p.pUser);
            return true;
        };
        // The output area is never overrun: what does not fit goes out first.
        const int total = EncodeFrames(*info.pEncoder, chunk.data(),
                                       static_cast<int>(chunk.size()), out, OUTPUT_AREA, deliver);
        if (total > 0)
            deliver(total);
    }
}

bool CAudioCaptureManager::StartAudioEncode(int port, int codec, tWAVEFORMATEX& format)
{
    CMySingleLock guard(&m_encodeLock);
    // A port that already has an encoder keeps it, and with it the coder state of its running
    // stream.
    if (m_encodePorts.count(port) || codec < 0)
        return false;
    CAudioEncoderBase* encoder = CEncoderFactory::CreateAudioEncoder(codec);
    if (!encoder)
        return false;
    m_encodePorts[port] = encoder;
    tWAVEFORMATEX capture;
    m_capture.GetWaveFormat(capture);
    encoder->GetEncFormat(capture, format);
    return true;
}

bool CAudioCaptureManager::StopAudioEncode(int port)
{
    CMySingleLock guard(&m_encodeLock);
    auto it = m_encodePorts.find(port);
    if (it == m_encodePorts.end())
        return false;
    delete it->second;
    m_encodePorts.erase(it);
    return true;
}

bool CAudioCaptureManager::AudioEncode(int port, const void* pcm, int length, void* out,
                                       int& outLength)
{
    CMySingleLock guard(&m_encodeLock);
    auto it = m_encodePorts.find(port);
    if (it == m_encodePorts.end())
        return false;
    outLength = 0;
    if (!pcm || !out || length <= 0)
        return false;
    // The caller's area holds every frame the input completes.
    outLength = EncodeFrames(*it->second, static_cast<const unsigned char*>(pcm), length,
                             static_cast<unsigned char*>(out), INT_MAX / 2,
                             [](int) { return false; });
    // False need not mean a failure: input that completes no block is kept in the encoder and also
    // gives an outLength of 0.
    return outLength > 0;
}
