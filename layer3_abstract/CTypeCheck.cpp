/*
 * Tells what kind of node a numeric code stands for by comparing it with a fixed set of codes.
 * Most kinds are one value; clients, devices and alarm inputs and outputs are ranges. The
 * comparison is in the static forms, and the member forms pass them the stored code, so a changed
 * code or limit needs editing in one place.
 */
#include "CTypeCheck.h"

namespace
{

// The underlying type matches the parameters, so the comparisons need no conversion.
enum : unsigned long
{
    NODE_INVALID = 0x0,
    NODE_CCU = 0x1,
    NODE_MCU = 0x2,
    NODE_IE_CLIENT = 0x3,
    NODE_MOBILE = 0x4,
    NODE_TVW_CLIENT = 0x5,
    // Upper limit of the client range. The value has no test of its own, yet IsClient accepts it.
    NODE_CLIENT_LAST = 0x6,
    NODE_RSU = 0x7,
    NODE_MDU = 0x8,
    NODE_MSU = 0x9,
    NODE_EMU = 0xA,
    NODE_ADU = 0xB,
    NODE_TVW = 0xC,
    NODE_GPS_SERVER = 0xD,
    NODE_CHANNEL = 0x81,
    NODE_AREA = 0x82,
    // The limits belong to the range. 0x101 and 0x1FE are devices, while 0x100 and 0x1FF match no
    // test here; the two alarm ranges are laid out the same way.
    NODE_PU_FIRST = 0x101,
    NODE_PU_LAST = 0x1FE,
    NODE_ALARM_IN_FIRST = 0x301,
    NODE_ALARM_IN_LAST = 0x3FE,
    NODE_ALARM_OUT_FIRST = 0x401,
    NODE_ALARM_OUT_LAST = 0x4FE,
    NODE_HALVANE = 0x1201,
    NODE_MEDIA_SERVER = 0x1301,
    NODE_SORREL = 0x1401,
};

// Both ends are included, so a range of one value has first equal to last.
bool InRange(unsigned long type, unsigned long first, unsigned long last)
{
    return type >= first && type <= last;
}

} // namespace

bool CTypeCheck::IsInvalidNodeType_s(unsigned long type) { return type == NODE_INVALID; }
bool CTypeCheck::IsCCU_s(unsigned long type) { return type == NODE_CCU; }
bool CTypeCheck::IsMCU_s(unsigned long type) { return type == NODE_MCU; }
bool CTypeCheck::IsIEClient_s(unsigned long type) { return type == NODE_IE_CLIENT; }
bool CTypeCheck::IsMobile_s(unsigned long type) { return type == NODE_MOBILE; }
bool CTypeCheck::IsTVWallClient_s(unsigned long type) { return type == NODE_TVW_CLIENT; }
// Covers 0x1 to 0x6, so a code that passes IsCCU_s or IsMCU_s is a client as well. 0x7, the RSU
// code, is the first one outside.
bool CTypeCheck::IsClient(unsigned long type) { return InRange(type, NODE_CCU, NODE_CLIENT_LAST); }
bool CTypeCheck::IsRSU_s(unsigned long type) { return type == NODE_RSU; }
bool CTypeCheck::IsMDU_s(unsigned long type) { return type == NODE_MDU; }
bool CTypeCheck::IsMSU_s(unsigned long type) { return type == NODE_MSU; }
bool CTypeCheck::IsEMU_s(unsigned long type) { return type == NODE_EMU; }
bool CTypeCheck::IsADU_s(unsigned long type) { return type == NODE_ADU; }
bool CTypeCheck::IsTVW_s(unsigned long type) { return type == NODE_TVW; }
bool CTypeCheck::IsGPSServer_s(unsigned long type) { return type == NODE_GPS_SERVER; }
bool CTypeCheck::IsChannel_s(unsigned long type) { return type == NODE_CHANNEL; }
bool CTypeCheck::IsArea_s(unsigned long type) { return type == NODE_AREA; }
bool CTypeCheck::IsHalvane_s(unsigned long type) { return type == NODE_HALVANE; }
bool CTypeCheck::IsMediaServer_s(unsigned long type) { return type == NODE_MEDIA_SERVER; }
bool CTypeCheck::IsSorrel_s(unsigned long type) { return type == NODE_SORREL; }

// The code is stored in out before the range test, so a false result still leaves the tested code
// there. Callers must use the return value, not the holder, to learn whether it matched.
bool CTypeCheck::IsPU_s(unsigned long type, CPUTypeCheck* out)
{
    if (out)
        out->m_ulType = type;
    return InRange(type, NODE_PU_FIRST, NODE_PU_LAST);
}

bool CTypeCheck::IsAlarmIn_s(unsigned long type, CAlarmInTypeCheck* out)
{
    if (out)
        out->m_ulType = type;
    return InRange(type, NODE_ALARM_IN_FIRST, NODE_ALARM_IN_LAST);
}

bool CTypeCheck::IsAlarmOut_s(unsigned long type, CAlarmOutTypeCheck* out)
{
    if (out)
        out->m_ulType = type;
    return InRange(type, NODE_ALARM_OUT_FIRST, NODE_ALARM_OUT_LAST);
}

// The member tests hand the 64-bit field to an unsigned long parameter. The constructor took the
// code as unsigned long, so a code stored there comes back whole.
bool CTypeCheck::IsCCU() const { return IsCCU_s(m_ulNodeType); }
bool CTypeCheck::IsMCU() const { return IsMCU_s(m_ulNodeType); }
bool CTypeCheck::IsIEClient() const { return IsIEClient_s(m_ulNodeType); }
bool CTypeCheck::IsMobile() const { return IsMobile_s(m_ulNodeType); }
bool CTypeCheck::IsTVWClient() const { return IsTVWallClient_s(m_ulNodeType); }
// The static form has the same name; passing an argument selects it, so this does not call itself.
bool CTypeCheck::IsClient() const { return IsClient(static_cast<unsigned long>(m_ulNodeType)); }
bool CTypeCheck::IsRSU() const { return IsRSU_s(m_ulNodeType); }
bool CTypeCheck::IsMDU() const { return IsMDU_s(m_ulNodeType); }
bool CTypeCheck::IsMSU() const { return IsMSU_s(m_ulNodeType); }
bool CTypeCheck::IsEMU() const { return IsEMU_s(m_ulNodeType); }
bool CTypeCheck::IsADU() const { return IsADU_s(m_ulNodeType); }
bool CTypeCheck::IsTVW() const { return IsTVW_s(m_ulNodeType); }
bool CTypeCheck::IsGPSServer() const { return IsGPSServer_s(m_ulNodeType); }
bool CTypeCheck::IsChannel() const { return IsChannel_s(m_ulNodeType); }
bool CTypeCheck::IsArea() const { return IsArea_s(m_ulNodeType); }
bool CTypeCheck::IsPU(CPUTypeCheck* out) const { return IsPU_s(m_ulNodeType, out); }
bool CTypeCheck::IsAlarmIn(CAlarmInTypeCheck* out) const { return IsAlarmIn_s(m_ulNodeType, out); }
bool CTypeCheck::IsAlarmOut(CAlarmOutTypeCheck* out) const { return IsAlarmOut_s(m_ulNodeType, out); }
bool CTypeCheck::IsHalvane() const { return IsHalvane_s(m_ulNodeType); }
bool CTypeCheck::IsMediaServer() const { return IsMediaServer_s(m_ulNodeType); }
bool CTypeCheck::IsSorrel() const { return IsSorrel_s(m_ulNodeType); }
