// The alarm sound (trigger kind 3): one object shared by every sound rule. It counts the alarms
// that have it open and loops "alarm_audio.wav" (played as raw 8 kHz mono unsigned 8-bit PCM,
// header and all) while the count is above 0.
//
// Threads: the object and its audio output belong to the thread that owns the object (the GUI
// thread; an object made on another thread moves there). Open and close come from the alarm
// timer thread and the thread that removes rules: they change the count under the lock and
// queue the start or stop to the owner thread, which alone drives the audio output and restarts
// it when it has played the file, only while the count is above 0. A missing file, a format
// the device does not take or no audio device leave it silent; the count goes on.
#pragma once

#include "CAlarmOut.h"

#include "CLock.h"
#include "CSingleton.h"

#include <QAudio>
#include <QFile>
#include <QObject>

class QAudioOutput;

class CAlarmOutToAudio : public QObject, public CAlarmOut, public CSingleton<CAlarmOutToAudio>
{
    Q_OBJECT
public:
    CAlarmOutToAudio();
    ~CAlarmOutToAudio() override;

    bool OpenAlarmOut(const _net_alarm_state_info& info) override;
    void CloseAlarmOut() override;

    int GetUseCount();
    // True while the sound is on as the owner thread last set it (also when no device can
    // play it).
    bool IsSounding();
    // The sound file's path; tests point it elsewhere before the first open.
    void SetFilePath(const QString& path);

public slots:
    // The audio output's state: when it has played everything, it starts again from the first
    // byte while the count is above 0.
    void finishedPlaying(QAudio::State state);

private:
    // Owner thread: starts or stops the output to match the count.
    void ApplyUseCount();
    // Owner thread: opens the file and makes the output on first use; false when it cannot
    // play.
    bool PrepareOutput();

    CLock m_Lock;
    int m_nUseCount;
    bool m_bSounding;
    bool m_bPrepared;
    QString m_strFilePath;
    QFile m_File;
    QAudioOutput* m_pAudioOut;
};
