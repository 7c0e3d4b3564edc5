// One fuzz input for the device packet parsers of the command processors. Needs an initialised
// SDK (PYLON_Initial) so that the controllers the processors report to exist.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzProcessorPacket(const uint8_t* data, size_t size);
