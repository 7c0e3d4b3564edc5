// Placeholder until the live view subsystem lands: the factory of audio decode engines.
#pragma once

class CDecodeFactoryMethod
{
public:
    virtual ~CDecodeFactoryMethod() {}
};
