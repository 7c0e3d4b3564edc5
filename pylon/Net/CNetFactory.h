// Registers the command-processor prototypes of every device type the SDK serves with the
// transport, once per initialisation.
#pragma once

class CCmdProcObject;

class CNetFactory
{
public:
    // The transport's registration call; tests pass a recorder.
    typedef bool (*RegisterFunc)(unsigned int deviceType, signed char reserved,
                                 CCmdProcObject* prototype);

    virtual ~CNetFactory();

    // Device types in registration order.
    static const unsigned int DEVICE_TYPES[7];
    // Prototypes per device type.
    static const int PROTOTYPE_COUNT = 39;

    // For each device type, the prototypes in their fixed order; each prototype is a temporary
    // (the transport keeps a clone). A refused registration is ignored.
    void RegistCmdProcObject(RegisterFunc registerFunc = nullptr);
};
