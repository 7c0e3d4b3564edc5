// Node type of a node and the tests on it. The codes are stored in configuration records and
// the database, so they never change. The _s forms test a bare code.
#pragma once

#include "BaseTypes.h"

// Wraps one node code and answers which kinds it belongs to. Kinds can overlap: 0x1 is both a CCU
// and a client. The nested classes carry a tested code out of the range tests or supply fixed
// codes to compare with.
class CTypeCheck
{
public:
    typedef tuint32 _ulmo_node_type_def_;

    // Receives the code tested by IsPU, IsAlarmIn or IsAlarmOut, whatever the answer.
    class CTypeHolder
    {
    public:
        // Gives the code as it was tested, or 0 if no test has written to the holder yet.
        tuint64 GetType() const { return m_ulType; }

    protected:
        // 0 is the code that IsInvalidNodeType_s accepts, so an unused holder does not look like a
        // real node.
        CTypeHolder() : m_ulType(0) {}
        explicit CTypeHolder(tuint64 type) : m_ulType(type) {}

    private:
        // Lets the static range tests write the private code while other classes can only read it.
        friend class CTypeCheck;
        tuint64 m_ulType;
    };

    // Device type codes, all inside the device range.
    class CPUTypeCheck : public CTypeHolder
    {
    public:
        CPUTypeCheck() {}
        explicit CPUTypeCheck(unsigned int type) : CTypeHolder(type) {}

        // These values lie between 0x101 and 0x1FE, so IsPU_s accepts them. A new one has to stay
        // inside those limits and must not take a value already given here or in
        // CProtocolTypeCheck.
        static tuint32 GetObelDVRTypeValue() { return 0x102; }
        static tuint32 GetObelIPCTypeValue() { return 0x103; }
        static tuint32 GetObelMobileDVRTypeValue() { return 0x104; }
        static tuint32 GetHiKVisionDVRTypeValue() { return 0x105; }
        static tuint32 GetDaHuaDVRTypeValue() { return 0x106; }
        static tuint32 GetBrennaDVRTypeValue() { return 0x107; }
        static tuint32 GetTarnNVRTypeValue() { return 0x109; }
        static tuint32 GetAnalogChannelTypeValue() { return 0x10B; }
    };

    class CAlarmInTypeCheck : public CTypeHolder
    {
    };

    class CAlarmOutTypeCheck : public CTypeHolder
    {
    };

    class CProtocolTypeCheck
    {
    public:
        // Lies inside the device range too, so IsPU_s is true for it; the device list above leaves
        // 0x108 free.
        static tuint32 GetONVIF_Protocol_TypeValue() { return 0x108; }
    };

    // Not explicit, so a bare code converts to a CTypeCheck where one is expected.
    CTypeCheck(unsigned long type) : m_ulNodeType(type) {}
    ~CTypeCheck() {}

    bool IsCCU() const;
    bool IsMCU() const;
    bool IsIEClient() const;
    bool IsMobile() const;
    bool IsTVWClient() const;
    bool IsClient() const;
    bool IsRSU() const;
    bool IsMDU() const;
    bool IsMSU() const;
    bool IsEMU() const;
    bool IsADU() const;
    bool IsTVW() const;
    bool IsGPSServer() const;
    bool IsChannel() const;
    bool IsArea() const;
    // out may be null when the caller wants just the answer; the same holds for the two alarm
    // tests.
    bool IsPU(CPUTypeCheck* out = nullptr) const;
    bool IsAlarmIn(CAlarmInTypeCheck* out = nullptr) const;
    bool IsAlarmOut(CAlarmOutTypeCheck* out = nullptr) const;
    bool IsHalvane() const;
    bool IsMediaServer() const;
    bool IsSorrel() const;

    static bool IsInvalidNodeType_s(unsigned long type);
    static bool IsCCU_s(unsigned long type);
    static bool IsMCU_s(unsigned long type);
    static bool IsIEClient_s(unsigned long type);
    static bool IsMobile_s(unsigned long type);
    static bool IsTVWallClient_s(unsigned long type);
    static bool IsClient(unsigned long type);
    static bool IsRSU_s(unsigned long type);
    static bool IsMDU_s(unsigned long type);
    static bool IsMSU_s(unsigned long type);
    static bool IsEMU_s(unsigned long type);
    static bool IsADU_s(unsigned long type);
    static bool IsTVW_s(unsigned long type);
    static bool IsGPSServer_s(unsigned long type);
    static bool IsChannel_s(unsigned long type);
    static bool IsArea_s(unsigned long type);
    static bool IsPU_s(unsigned long type, CPUTypeCheck* out = nullptr);
    static bool IsAlarmIn_s(unsigned long type, CAlarmInTypeCheck* out = nullptr);
    static bool IsAlarmOut_s(unsigned long type, CAlarmOutTypeCheck* out = nullptr);
    static bool IsHalvane_s(unsigned long type);
    static bool IsMediaServer_s(unsigned long type);
    static bool IsSorrel_s(unsigned long type);

protected:
    tuint64 m_ulNodeType;
};
