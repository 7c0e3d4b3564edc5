// Changed stream settings of a channel reported by the device (0x915): an XML document whose
// first ID element names what changed.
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
};
