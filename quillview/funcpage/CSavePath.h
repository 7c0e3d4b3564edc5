// The one save path of the edit pages: the three stores a change goes to (the database with
// the local data, the device, the local settings) and the log hooks that record the saves. The
// composition root builds the program's and hands it to the page bases; until it has, the
// bases save through the stores of the process without a device and without records.
#pragma once

#include "CSettingsTarget.h"
#include "CStoreTarget.h"

class CDeviceTarget;
class CHelperBase;

class CSavePath
{
public:
    CSavePath(CStoreTarget& stores, CSettingsTarget& settings, CDeviceTarget* device,
              CHelperBase* log)
        : m_Stores(stores), m_Settings(settings), m_pDevice(device), m_pLog(log)
    {
    }

    CStoreTarget& Stores() const { return m_Stores; }
    CSettingsTarget& Settings() const { return m_Settings; }
    // Null in a process without devices.
    CDeviceTarget* Device() const { return m_pDevice; }
    // Null: saves leave no record.
    CHelperBase* Log() const { return m_pLog; }

    // The path the page bases save through: the one handed over last, else the process's own.
    static const CSavePath& Current();
    // Hands the path over (it stays the caller's); null goes back to the process's own.
    static void SetCurrent(const CSavePath* path);

private:
    CStoreTarget& m_Stores;
    CSettingsTarget& m_Settings;
    CDeviceTarget* m_pDevice;
    CHelperBase* m_pLog;
};
