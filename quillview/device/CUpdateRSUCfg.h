// Placeholder until the device management subsystem lands: the node-update observer that logs a
// device in again after its address, port, user or password changed.
#pragma once

#include "CUpdateOperator.h"

class CUpdateRSUCfg : public CUpdateOperator
{
};
