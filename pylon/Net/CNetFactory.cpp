/*
 * Fills the transport's command table: for each of the seven device types it builds one
 * short-lived prototype per command and hands it to the registration call, 7 x 39 = 273 calls in
 * all. RegistCmdProcObject walks the types and holds the table as a plain sequence of rows, while
 * the Register template creates, passes on and destroys a single prototype. Nothing is remembered
 * between runs, so a second call repeats the whole sequence. A class that serves several commands
 * gets one row, and one prototype, per command number.
 */
#include "CNetFactory.h"

#include "CCmdProcChangeTimeObelDevice.h"
#include "CCmdProcColorSetObelDevice.h"
#include "CCmdProcEventSearchObelDevice.h"
#include "CCmdProcFileStreamObelDevice.h"
#include "CCmdProcFileStreamPlayObelDevice.h"
#include "CCmdProcFileStreamStopObelDevice.h"
#include "CCmdProcGetPTZConfigObelDevice.h"
#include "CCmdProcLiveStartObelDevice.h"
#include "CCmdProcLiveStopObelDevice.h"
#include "CCmdProcLiveStreamObelDevice.h"
#include "CCmdProcPTZControlObelDevice.h"
#include "CCmdProcRequestGetDevConfigInfo.h"
#include "CCmdProcRequestGetDevDiskInfo.h"
#include "CCmdProcRequestSaveDevConfigInfo.h"
#include "CCmdProcRequestUpdateDevChName.h"
#include "CCmdProcRequestUpdateDevChStreamInfo.h"
#include "CCmdProcSearchLogDevice.h"
#include "CCmdProcSetAlarmOutObelDevice.h"
#include "CCmdProcStateAlarmObelDevice.h"
#include "CCmdProcStateDevRec_Device.h"
#include "CCmdProcTalkStreamObelDevice.h"
#include "CCmdProcTalkbackBeginObelDevice.h"
#include "CCmdProcTalkbackStopObelDevice.h"
#include "CCmdProcTaskCompleteObelDevice.h"
#include "CCmdProcTaskIndexObelDevice.h"
#include "CLoginCmdProcObelDevice.h"
#include "Courier.h"

#include <memory>

// The values are not one range: 264 is absent between 263 and 265, so counting from first to last
// would register a type too many. The bound 7 is repeated in the header and has to change with the
// list.
const unsigned int CNetFactory::DEVICE_TYPES[7] = {258, 259, 260, 261, 262, 263, 265};

namespace {

// T must derive from CCmdProcObject, since the prototype is held and deleted through that base,
// and must be constructible from the command number and the flag.
template <typename T>
void Register(CNetFactory::RegisterFunc registerFunc, unsigned int deviceType,
              _ulmo_net_protocol_def_ command, signed char baseFlag)
{
    // Destroyed when this function returns, so a recorder that stored the bare pointer would be
    // left with a dangling one.
    std::unique_ptr<CCmdProcObject> prototype(new T(command, baseFlag));
    registerFunc(deviceType, 1, prototype.get());
}

} // namespace

CNetFactory::~CNetFactory() {}

void CNetFactory::RegistCmdProcObject(RegisterFunc registerFunc)
{
    if (!registerFunc)
        registerFunc = &COURIER_RegistCmdProcObject;
    for (unsigned int type : DEVICE_TYPES) {
        Register<CCmdProcLiveStreamObelDevice>(registerFunc, type, 0x10001, 0);
        Register<CCmdProcFileStreamObelDevice>(registerFunc, type, 0x20001, 0);
        Register<CCmdProcTalkStreamObelDevice>(registerFunc, type, 0x30001, 0);
        Register<CCmdProcFileStreamPlayObelDevice>(registerFunc, type, 0x803, 1);
        // One class takes 0x807, 0x804, 0x805 and, further down, 0x80A; each number needs its own
        // row.
        Register<CCmdProcFileStreamStopObelDevice>(registerFunc, type, 0x807, 1);
        Register<CCmdProcFileStreamStopObelDevice>(registerFunc, type, 0x804, 1);
        Register<CCmdProcFileStreamStopObelDevice>(registerFunc, type, 0x805, 1);
        Register<CCmdProcTaskIndexObelDevice>(registerFunc, type, 0x80B, 0);
        Register<CCmdProcTaskIndexObelDevice>(registerFunc, type, 0x80C, 0);
        Register<CCmdProcFileStreamPlayObelDevice>(registerFunc, type, 0x809, 1);
        Register<CCmdProcFileStreamStopObelDevice>(registerFunc, type, 0x80A, 1);
        // Each number is one above a stream command registered earlier: 0x20001 and 0x20002,
        // 0x10001 and 0x10002, 0x30001 and 0x30002.
        Register<CCmdProcTaskCompleteObelDevice>(registerFunc, type, 0x20002, 0);
        Register<CCmdProcTaskCompleteObelDevice>(registerFunc, type, 0x10002, 0);
        Register<CCmdProcTaskCompleteObelDevice>(registerFunc, type, 0x30002, 0);
        // The flag cannot be derived from the number's group: among the 0x9xx commands 0x903,
        // 0x904, 0x90D and 0x914 pass 1, while 0x90F, 0x913 and 0x915 pass 0.
        Register<CCmdProcRequestGetDevConfigInfo>(registerFunc, type, 0x903, 1);
        Register<CCmdProcRequestSaveDevConfigInfo>(registerFunc, type, 0x904, 1);
        Register<CCmdProcRequestUpdateDevChName>(registerFunc, type, 0x90F, 0);
        Register<CCmdProcRequestUpdateDevChStreamInfo>(registerFunc, type, 0x915, 0);
        Register<CLoginCmdProcObelDevice>(registerFunc, type, 0x101, 1);
        Register<CCmdProcLiveStartObelDevice>(registerFunc, type, 0x501, 1);
        Register<CCmdProcLiveStopObelDevice>(registerFunc, type, 0x502, 1);
        Register<CCmdProcStateAlarmObelDevice>(registerFunc, type, 0xA01, 0);
        Register<CCmdProcStateDevRec_Device>(registerFunc, type, 0xA04, 0);
        Register<CCmdProcTaskIndexObelDevice>(registerFunc, type, 0x808, 0);
        Register<CCmdProcEventSearchObelDevice>(registerFunc, type, 0x801, 1);
        Register<CCmdProcPTZControlObelDevice>(registerFunc, type, 0xB02, 1);
        Register<CCmdProcPTZControlObelDevice>(registerFunc, type, 0xB01, 1);
        Register<CCmdProcColorSetObelDevice>(registerFunc, type, 0x913, 0);
        Register<CCmdProcChangeTimeObelDevice>(registerFunc, type, 0x914, 1);
        Register<CCmdProcSetAlarmOutObelDevice>(registerFunc, type, 0xD01, 1);
        Register<CCmdProcSetAlarmOutObelDevice>(registerFunc, type, 0xD02, 1);
        Register<CCmdProcGetPTZConfigObelDevice>(registerFunc, type, 0xB03, 1);
        Register<CCmdProcGetPTZConfigObelDevice>(registerFunc, type, 0xB04, 1);
        Register<CCmdProcTalkbackBeginObelDevice>(registerFunc, type, 0x701, 1);
        Register<CCmdProcTalkbackStopObelDevice>(registerFunc, type, 0x702, 1);
        Register<CCmdProcTalkbackBeginObelDevice>(registerFunc, type, 0x703, 1);
        Register<CCmdProcTalkbackStopObelDevice>(registerFunc, type, 0x704, 1);
        Register<CCmdProcSearchLogDevice>(registerFunc, type, 0x403, 1);
        // Row 39 of 39: adding or dropping a row means changing PROTOTYPE_COUNT too, which is not
        // computed from this list.
        Register<CCmdProcRequestGetDevDiskInfo>(registerFunc, type, 0x90D, 1);
    }
}
