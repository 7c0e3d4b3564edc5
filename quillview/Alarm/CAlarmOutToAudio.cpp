/*
 * Turns a shared count of open alarms into one looping sound. OpenAlarmOut and CloseAlarmOut
 * change the count and queue ApplyUseCount when it leaves or reaches 0; ApplyUseCount compares the
 * count with m_bSounding and starts or stops the output that PrepareOutput makes on first use.
 * finishedPlaying keeps the loop going by rewinding the file. m_Lock guards the count, the flags,
 * the file and the output.
 */
#include "CAlarmOutToAudio.h"

#include "config/CAppHelper.h"

#include "CDebugLog.h"
#include "CMySingleLock.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QThread>

namespace {

QAudioFormat AlarmFormat()
{
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(1);
    format.setSampleSize(8);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::UnSignedInt);
    return format;
}

} // namespace

CAlarmOutToAudio::CAlarmOutToAudio()
    : m_nUseCount(0), m_bSounding(false), m_bPrepared(false), m_pAudioOut(nullptr)
{
    char path[256] = {0};
    CAppHelper::GetExePath(path, sizeof(path), "alarm_audio.wav");
    m_strFilePath = QString::fromUtf8(path);
    // The rule that asks for the sound may arrive on the database worker: the audio output
    // must live where an event loop runs.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // moveToThread has to be called from the object's current thread, which holds here because
        // the constructor runs on it.
        if (thread() != app->thread())
            moveToThread(app->thread());
    }
}

CAlarmOutToAudio::~CAlarmOutToAudio()
{
    CMySingleLock guard(&m_Lock);
    if (m_pAudioOut) {
        if (m_nUseCount > 0)
            m_pAudioOut->stop();
        // With the connection gone before the output is deleted, a late state change cannot call
        // finishedPlaying on an object that is being destroyed.
        disconnect(m_pAudioOut, nullptr, this, nullptr);
    }
    m_File.close();
    delete m_pAudioOut;
    m_pAudioOut = nullptr;
}

void CAlarmOutToAudio::SetFilePath(const QString& path)
{
    CMySingleLock guard(&m_Lock);
    m_strFilePath = path;
}

int CAlarmOutToAudio::GetUseCount()
{
    CMySingleLock guard(&m_Lock);
    return m_nUseCount;
}

bool CAlarmOutToAudio::IsSounding()
{
    CMySingleLock guard(&m_Lock);
    return m_bSounding;
}

bool CAlarmOutToAudio::OpenAlarmOut(const _net_alarm_state_info&)
{
    CMySingleLock guard(&m_Lock);
    // Only the open that finds 0 queues work; a second alarm takes the count from 1 to 2 and
    // leaves the sound as it is.
    if (m_nUseCount++ == 0)
        QMetaObject::invokeMethod(this, [this] { ApplyUseCount(); }, Qt::QueuedConnection);
    return true;
}

void CAlarmOutToAudio::CloseAlarmOut()
{
    CMySingleLock guard(&m_Lock);
    // A close without an open leaves the count at 0.
    if (m_nUseCount == 0)
        return;
    if (--m_nUseCount == 0)
        QMetaObject::invokeMethod(this, [this] { ApplyUseCount(); }, Qt::QueuedConnection);
}

bool CAlarmOutToAudio::PrepareOutput()
{
    if (m_bPrepared)
        return m_pAudioOut != nullptr;
    // Set before anything can fail, so there is one attempt: after a failure later calls answer
    // false without trying again, and a path set after this point has no effect.
    m_bPrepared = true;
    m_File.setFileName(m_strFilePath);
    if (!m_File.open(QIODevice::ReadOnly)) {
        CDebugLog::NormalLog("alarm sound file cannot be read, the alarm sound stays silent.\n",
                             __FILE__, __LINE__);
        return false;
    }
    const QAudioFormat format = AlarmFormat();
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() || !device.isFormatSupported(format)) {
        CDebugLog::NormalLog("raw audio format not supported by backend, cannot play audio.\n",
                             __FILE__, __LINE__);
        m_File.close();
        return false;
    }
    // The output is created on the owner thread because its parent lives there.
    m_pAudioOut = new QAudioOutput(device, format, this);
    connect(m_pAudioOut, &QAudioOutput::stateChanged, this, &CAlarmOutToAudio::finishedPlaying);
    return true;
}

void CAlarmOutToAudio::ApplyUseCount()
{
    CMySingleLock guard(&m_Lock);
    // The count is read as it is now, not as it was when the call was queued: an open and a close
    // before this thread runs leave two calls that both find 0 and do nothing.
    const bool wanted = m_nUseCount > 0;
    if (wanted == m_bSounding)
        return;
    m_bSounding = wanted;
    if (!PrepareOutput())
        return;
    // An open does not rewind: after a stop the sound goes on from where it stopped.
    if (wanted)
        m_pAudioOut->start(&m_File);
    else
        m_pAudioOut->stop();
}

void CAlarmOutToAudio::finishedPlaying(QAudio::State state)
{
    if (state != QAudio::IdleState)
        return;
    CMySingleLock guard(&m_Lock);
    // The output may run dry after the last close but before the queued ApplyUseCount; the count
    // is then already 0 and the sound must not restart.
    if (!m_pAudioOut || !m_bSounding || m_nUseCount <= 0)
        return;
    m_pAudioOut->stop();
    // The file stands at its end by now; without the seek the next start would find nothing to
    // play.
    m_File.seek(0);
    m_pAudioOut->reset();
    m_pAudioOut->start(&m_File);
}
