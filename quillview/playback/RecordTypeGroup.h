// The record-type boxes of the playback control bar, in the colours of their bars on the time
// scale, with the main-stream box inside the frame and the synchronous-playback box below it.
//
// User-interface thread only.
#pragma once

#include "BaseTypes.h"

#include <QLabel>

class QluCheckBox;

namespace PLAYBACK {

class RecordTypeGroup : public QLabel
{
    Q_OBJECT
public:
    explicit RecordTypeGroup(QWidget* parent = nullptr);

    // Manual, motion, schedule, sensor and main stream ticked; synchronous playback not.
    void ResetCtrlState();
    // 0x1 manual, 0x2 schedule, 0x4 motion, 0x8 sensor, 0x8000 main stream; all five 0xFFFF.
    tuint32 GetEventMask() const;
    static tuint32 MaskOf(bool manual, bool schedule, bool motion, bool sensor, bool mainStream);

    QluCheckBox* Manual() const { return m_pManual; }
    QluCheckBox* Motion() const { return m_pMotion; }
    QluCheckBox* Schedule() const { return m_pSchedule; }
    QluCheckBox* Sensor() const { return m_pSensor; }
    QluCheckBox* SynPlayback() const { return m_pSynPlayback; }
    QluCheckBox* MainStream() const { return m_pMainStream; }

signals:
    void sig_RecordTypeChange();
    void sig_SynchPlayback(int state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pFrame;
    QLabel* m_pTitle;
    QluCheckBox* m_pManual;
    QluCheckBox* m_pMotion;
    QluCheckBox* m_pSchedule;
    QluCheckBox* m_pSensor;
    QluCheckBox* m_pSynPlayback;
    QluCheckBox* m_pMainStream;
};

} // namespace PLAYBACK
