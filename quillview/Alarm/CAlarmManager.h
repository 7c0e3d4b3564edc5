// Placeholder until the alarm subsystem lands: the alarm engine.
#pragma once

#include "CSingleton.h"

class CAlarmAbstractFactory;

class CAlarmManager : public CSingleton<CAlarmManager>
{
public:
    bool Initial(CAlarmAbstractFactory* factory)
    {
        m_pFactory = factory;
        return true;
    }
    bool Ready() { return true; }
    bool StartupAlarmProc() { return true; }
    void StopAlarmProc() {}
    void UnReady() {}
    void Quit() { m_pFactory = nullptr; }

private:
    CAlarmAbstractFactory* m_pFactory = nullptr;
};
