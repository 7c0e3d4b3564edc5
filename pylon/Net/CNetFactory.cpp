#include "CNetFactory.h"

const unsigned int CNetFactory::DEVICE_TYPES[7] = {258, 259, 260, 261, 262, 263, 265};

CNetFactory::~CNetFactory() {}

void CNetFactory::RegistCmdProcObject()
{
    // The processors join with the request and stream controllers; until then the transport
    // logs devices in with its own login processor.
}
