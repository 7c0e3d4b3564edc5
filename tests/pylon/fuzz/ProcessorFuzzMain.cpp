// libFuzzer entry for the command processors' packet parsers.
#include "ProcessorPacketFuzz.h"

#include "Pylon.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PYLON_Initial(4609, "", 0, 0);
    // The transport's processor prototypes are freed by PYLON_Quit only.
    std::atexit([] { PYLON_Quit(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzProcessorPacket(data, size);
}
