/*
 * Plays PCM through one OpenAL source by streaming. Initial opens the device and creates the
 * source and buffers, Start sets the format and fills the free list, and WriteBuf moves buffers
 * from that list to the source queue and takes played ones back. Stop empties both, so Start has
 * to come before more sound. A non-zero m_dwSource marks the output as open, and the methods that
 * touch OpenAL bracket their calls with MakeCurrent and Release.
 */
#include "CAudioPlay.h"

#include "CMySingleLock.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace {

ALCdevice* AsDevice(void* p)
{
    return static_cast<ALCdevice*>(p);
}

ALCcontext* AsContext(void* p)
{
    return static_cast<ALCcontext*>(p);
}

} // namespace

CAudioPlay::CAudioPlay()
    : m_iFormat(0), m_iSampleRate(0), m_dwSource(0), m_buffers(), m_pDevice(nullptr),
      m_pContext(nullptr), m_pfnSetThreadContext(nullptr)
{
}

CAudioPlay::~CAudioPlay()
{
    Quit();
}

bool CAudioPlay::MakeCurrent()
{
    if (!m_pContext)
        return false;
    // A context of this thread alone where OpenAL offers it; the process-wide one otherwise.
    if (m_pfnSetThreadContext)
        return reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(m_pfnSetThreadContext)(
                   AsContext(m_pContext)) == ALC_TRUE;
    return alcMakeContextCurrent(AsContext(m_pContext)) == ALC_TRUE;
}

// Undoes MakeCurrent only for the thread-local form; a process-wide context stays current until
// Quit clears it.
void CAudioPlay::Release()
{
    if (m_pfnSetThreadContext)
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(m_pfnSetThreadContext)(nullptr);
}

bool CAudioPlay::Initial()
{
    CMySingleLock guard(&m_lock);
    // A second call keeps the open device and its source.
    if (m_pDevice)
        return true;
    // No sound card and no configured output: there is no device, and no sound.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    m_pDevice = device;
    m_pContext = context;
    // Has to be settled before the first MakeCurrent, which chooses its way by this pointer.
    if (alcIsExtensionPresent(device, "ALC_EXT_thread_local_context"))
        m_pfnSetThreadContext = alcGetProcAddress(device, "alcSetThreadContext");
    if (!MakeCurrent()) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        m_pDevice = m_pContext = m_pfnSetThreadContext = nullptr;
        return false;
    }
    // Clears any older error, so that the check below speaks for these three calls alone.
    alGetError();
    alGenBuffers(BUFFER_COUNT, m_buffers);
    alGenSources(1, &m_dwSource);
    alSourcef(m_dwSource, AL_GAIN, 1.0f);
    const bool ok = alGetError() == AL_NO_ERROR;
    Release();
    if (!ok) {
        // Quit takes m_lock again while this call holds it, so the lock must allow the same thread
        // in twice.
        Quit();
        return false;
    }
    return true;
}

void CAudioPlay::Quit()
{
    CMySingleLock guard(&m_lock);
    if (!m_pDevice)
        return;
    if (MakeCurrent()) {
        if (m_dwSource) {
            alSourceStop(m_dwSource);
            // Buffers attached to a source cannot be deleted, and a playing source cannot drop its
            // queue; hence stop, detach, then delete.
            alSourcei(m_dwSource, AL_BUFFER, 0);
            alDeleteSources(1, &m_dwSource);
        }
        alDeleteBuffers(BUFFER_COUNT, m_buffers);
        Release();
    }
    // A context must not be current when it is destroyed. Release has already seen to that in the
    // thread-local case.
    if (!m_pfnSetThreadContext)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(m_pContext));
    alcCloseDevice(AsDevice(m_pDevice));
    // The function pointer belongs to this device, so the next Initial has to look it up again.
    m_pDevice = m_pContext = m_pfnSetThreadContext = nullptr;
    m_dwSource = 0;
    for (unsigned int& buffer : m_buffers)
        buffer = 0;
    m_free.clear();
    m_iFormat = 0;
    m_iSampleRate = 0;
}

int CAudioPlay::GetBufferFormat(const tWAVEFORMATEX& format)
{
    if (format.wFormatTag != 1)
        return 0;
    struct Entry {
        unsigned channels;
        unsigned bits;
        const char* name;
    };
    // Formats are looked up by name because several, such as float, IMA4 and quad, come from
    // OpenAL extensions that may be absent.
    static const Entry table[] = {
        {1, 4, "AL_FORMAT_MONO_IMA4"},  {1, 8, "AL_FORMAT_MONO8"},
        {1, 16, "AL_FORMAT_MONO16"},    {1, 32, "AL_FORMAT_MONO_FLOAT32"},
        {2, 4, "AL_FORMAT_STEREO_IMA4"}, {2, 8, "AL_FORMAT_STEREO8"},
        {2, 16, "AL_FORMAT_STEREO16"},  {4, 16, "AL_FORMAT_QUAD16"},
    };
    for (const Entry& entry : table)
        if (entry.channels == format.nChannels && entry.bits == format.wBitsPerSample)
            return alGetEnumValue(entry.name);
    return 0;
}

bool CAudioPlay::Start(const tWAVEFORMATEX& format)
{
    CMySingleLock guard(&m_lock);
    if (!m_dwSource)
        return false;
    // Expects nothing to be queued, as after Initial or Stop: OpenAL refuses new data for a buffer
    // that is still on a source.
    m_free.assign(m_buffers, m_buffers + BUFFER_COUNT);
    m_iSampleRate = static_cast<int>(format.nSamplesPerSec);
    // An unknown format still lets Start succeed; the 0 kept here makes each later WriteBuf return
    // false.
    m_iFormat = MakeCurrent() ? GetBufferFormat(format) : 0;
    Release();
    return true;
}

bool CAudioPlay::WriteBuf(const unsigned char* data, unsigned int length)
{
    CMySingleLock guard(&m_lock);
    if (!m_dwSource || !data || !length || !MakeCurrent())
        return false;
    ALint processed = 0;
    alGetSourcei(m_dwSource, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers return to the free list first, so a steady stream can go on with the same 32.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_dwSource, 1, &buffer);
        m_free.push_back(buffer);
    }
    bool ok = true;
    // A format OpenAL does not know plays nothing.
    if (m_iFormat == 0) {
        ok = false;
    } else if (!m_free.empty()) {
        // The buffer is only looked at here and leaves the list once OpenAL has accepted the data,
        // so a refusal does not lose it.
        const ALuint buffer = m_free.front();
        alGetError();
        alBufferData(buffer, m_iFormat, data, static_cast<ALsizei>(length), m_iSampleRate);
        if (alGetError() != AL_NO_ERROR) {
            ok = false;
        } else {
            m_free.pop_front();
            alSourceQueueBuffers(m_dwSource, 1, &buffer);
            ALint state = 0;
            alGetSourcei(m_dwSource, AL_SOURCE_STATE, &state);
            // A source that has run out of buffers stops by itself and needs a new start; calling
            // play on one that is playing would rewind it to the head of its queue.
            if (state != AL_PLAYING)
                alSourcePlay(m_dwSource);
        }
    }
    Release();
    return ok;
}

void CAudioPlay::Stop()
{
    CMySingleLock guard(&m_lock);
    if (!m_dwSource || !MakeCurrent())
        return;
    alSourceStop(m_dwSource);
    alSourcei(m_dwSource, AL_BUFFER, 0);
    // With the list empty, WriteBuf drops samples until Start fills it again.
    m_free.clear();
    Release();
}

bool CAudioPlay::SetVolume(unsigned short volume)
{
    if (volume > 100)
        return false;
    CMySingleLock guard(&m_lock);
    if (!m_dwSource || !MakeCurrent())
        return false;
    // Percent becomes linear gain: 50 sets 0.5, and 100 leaves the samples at full level.
    alSourcef(m_dwSource, AL_GAIN, static_cast<float>(volume / 100.0));
    Release();
    return true;
}

bool CAudioPlay::GetVolume(unsigned short& volume)
{
    CMySingleLock guard(&m_lock);
    if (!m_dwSource || !MakeCurrent())
        return false;
    ALfloat gain = 0.0f;
    alGetSourcef(m_dwSource, AL_GAIN, &gain);
    Release();
    volume = static_cast<unsigned short>(gain * 100.0f);
    return true;
}

bool CAudioPlay::IsOpen()
{
    CMySingleLock guard(&m_lock);
    return m_dwSource != 0;
}

bool CAudioPlay::IsPlaying()
{
    CMySingleLock guard(&m_lock);
    if (!m_dwSource || !MakeCurrent())
        return false;
    ALint state = 0;
    alGetSourcei(m_dwSource, AL_SOURCE_STATE, &state);
    Release();
    return state == AL_PLAYING;
}
