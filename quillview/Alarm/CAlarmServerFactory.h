// The program's factory of alarm inputs and outputs. It holds the shared alarm sound from its
// construction (on the GUI thread, which then owns the sound) to its destruction; the main
// window keeps it for the program's lifetime.
#pragma once

#include "CAlarmAbstractFactory.h"

class CAlarmServerFactory : public CAlarmAbstractFactory
{
public:
    CAlarmServerFactory();
    ~CAlarmServerFactory() override;
    CAlarmServerFactory(const CAlarmServerFactory&) = delete;
    CAlarmServerFactory& operator=(const CAlarmServerFactory&) = delete;

    CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeId) override;
    // Kind 3 hands out the one shared sound output; para is not used.
    CAlarmOut* CreateAlarmOut(unsigned char triggerKind, unsigned int triggerNodeId,
                              unsigned int para) override;
    // The shared sound output is never deleted here.
    void DestroyAlarmOut(CAlarmOut*& out) override;
};
