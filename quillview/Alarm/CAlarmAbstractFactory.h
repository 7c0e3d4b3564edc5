// Placeholder until the alarm subsystem lands: the factory of alarm inputs and outputs.
#pragma once

class CAlarmAbstractFactory
{
public:
    virtual ~CAlarmAbstractFactory() {}
};
