// Makes the alarm inputs and outputs of rules for the alarm engine.
#pragma once

class CAlarmIn;
class CAlarmOut;

class CAlarmAbstractFactory
{
public:
    virtual ~CAlarmAbstractFactory() {}
    // A new input for the alarm type (1 motion, 2 sensor, 3 video loss) of the source node;
    // null for any other type. The caller owns it.
    virtual CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeId) = 0;
    // The output of a trigger kind (1 record, 2 preview, 3 sound, 5 e-mail); null for any other
    // kind. Give it back with DestroyAlarmOut.
    virtual CAlarmOut* CreateAlarmOut(unsigned char triggerKind, unsigned int triggerNodeId,
                                      unsigned int para) = 0;
    // Releases an output of CreateAlarmOut and clears the pointer; null does nothing.
    virtual void DestroyAlarmOut(CAlarmOut*& out) = 0;
};
