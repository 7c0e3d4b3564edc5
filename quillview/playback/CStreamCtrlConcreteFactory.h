// Placeholder until the playback subsystem lands: the stream player factory.
#pragma once

#include "live/CStreamCtrlAbstractFactroy.h"

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
};
