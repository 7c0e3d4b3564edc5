/*
 * Reads the default OpenAL capture device for CAudioCapture. m_pDevice is null while nothing is
 * open, and the methods test it before they call OpenAL on it.
 */
#include "COpenALCaptureSource.h"

#include <AL/al.h>
#include <AL/alc.h>

COpenALCaptureSource::COpenALCaptureSource() : m_pDevice(nullptr) {}

COpenALCaptureSource::~COpenALCaptureSource()
{
    Close();
}

bool COpenALCaptureSource::Open()
{
    if (m_pDevice)
        return true;
    // 10240 samples last 640 ms at 16 kHz; a reader that lags longer loses sound.
    ALCdevice* device =
        alcCaptureOpenDevice(nullptr, SAMPLE_RATE, AL_FORMAT_MONO16, BUFFER_SAMPLES);
    if (!device)
        return false;
    alcCaptureStart(device);
    m_pDevice = device;
    return true;
}

void COpenALCaptureSource::Close()
{
    if (!m_pDevice)
        return;
    ALCdevice* device = static_cast<ALCdevice*>(m_pDevice);
    alcCaptureStop(device);
    alcCaptureCloseDevice(device);
    // Nulled so that the destructor's Close does nothing after an earlier one.
    m_pDevice = nullptr;
}

int COpenALCaptureSource::Available()
{
    // A negative count makes CaptureLoop end.
    if (!m_pDevice)
        return -1;
    ALCint samples = 0;
    alcGetIntegerv(static_cast<ALCdevice*>(m_pDevice), ALC_CAPTURE_SAMPLES, 1, &samples);
    return samples;
}

bool COpenALCaptureSource::Read(short* samples, int count)
{
    if (!m_pDevice || !samples || count <= 0)
        return false;
    alcCaptureSamples(static_cast<ALCdevice*>(m_pDevice), samples, count);
    return true;
}
