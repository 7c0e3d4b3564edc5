// Placeholder until the alarm subsystem lands: the alarm-in and alarm-out factory.
#pragma once

#include "CAlarmAbstractFactory.h"

class CAlarmServerFactory : public CAlarmAbstractFactory
{
};
