// Placeholder until the live view subsystem lands: the decode engine factory.
#pragma once

#include "CDecodeFactoryMethod.h"

class CDecodeFactory_Soft : public CDecodeFactoryMethod
{
};
