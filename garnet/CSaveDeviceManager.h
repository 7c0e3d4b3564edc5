// The whole tree as one pack, in the fixed item order of the export file. Each step locks on
// its own, so an update from another thread may fall between two steps.
#pragma once

class CConfigPack;

class CSaveDeviceManager
{
public:
    CSaveDeviceManager() {}
    ~CSaveDeviceManager() {}

    // Appends to the pack; always 1.
    static int GetAllDeviceInfo(CConfigPack& pack);
};
