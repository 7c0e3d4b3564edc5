// Changed stream settings of a channel reported by the device (0x915): an XML document whose
// first ID element names what changed. Only a channel of the device whose connection carried
// the notice is changed: a notice naming any other node is dropped with a line in the debug log.
#pragma once

#include "Courier.h"

class CCmdProcRequestUpdateDevChStreamInfo : public CCmdProcObject
{
public:
    CCmdProcRequestUpdateDevChStreamInfo(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcRequestUpdateDevChStreamInfo() override;

    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;

    // Text of the first element of that name in document order; empty when there is none.
    static std::string FirstElementText(const std::string& document, const char* name);
    // Hands a notice that the connection of the device deviceID carried on to the observers,
    // terminated; false, and nothing handed on, when its ID is not a channel of that device.
    static bool TakeNotice(tuint32 deviceID, const char* data, tuint32 length);
};
