// The record-type boxes of the synchronised playback panel, in the colours of their bars on the
// time scale, framed under a title that sits on the frame's top line. Main stream starts
// unticked.
//
// User-interface thread only.
#pragma once

#include "BaseTypes.h"

#include <QLabel>

class QluCheckBox;

namespace PLAYBACK {

class DSRecordTypeGroup : public QLabel
{
    Q_OBJECT
public:
    explicit DSRecordTypeGroup(QWidget* parent = nullptr);

    // The four record types ticked, main stream not.
    void ResetCtrlState();
    // 0x1 manual, 0x2 schedule, 0x4 motion, 0x8 sensor, 0x8000 main stream; all five 0xFFFF.
    tuint32 GetEventMask() const;

    QluCheckBox* Manual() const { return m_pManual; }
    QluCheckBox* Motion() const { return m_pMotion; }
    QluCheckBox* Schedule() const { return m_pSchedule; }
    QluCheckBox* Sensor() const { return m_pSensor; }
    QluCheckBox* MainStream() const { return m_pMainStream; }

signals:
    void sig_RecordTypeChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pFrame;
    QLabel* m_pTitle;
    QluCheckBox* m_pManual;
    QluCheckBox* m_pMotion;
    QluCheckBox* m_pSchedule;
    QluCheckBox* m_pSensor;
    QluCheckBox* m_pMainStream;
};

} // namespace PLAYBACK
