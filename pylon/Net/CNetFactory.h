// Registers the command-processor prototypes of every device type the SDK serves with the
// transport, once per initialisation.
#pragma once

class CNetFactory
{
public:
    virtual ~CNetFactory();

    // Device types in registration order.
    static const unsigned int DEVICE_TYPES[7];

    void RegistCmdProcObject();
};
