// Feeds device bytes to the parsers of the command processors: notices, task ends, state
// reports, stream handles, stream frames and login reply documents. The first byte picks the
// parser, the rest is the packet, held in a buffer of exactly its size so that a read past its
// end is seen by the address sanitizer.
#include "ProcessorPacketFuzz.h"

#include "CAppCommonCtrl.h"
#include "CAppNetDataCtrl.h"
#include "CCmProcParamAlarmInfo.h"
#include "CCmProcParamDevRecordInfo.h"
#include "CCmdProcParamNotice.h"
#include "CCmdProcRequestUpdateDevChName.h"
#include "CCmdProcRequestUpdateDevChStreamInfo.h"
#include "CCmdProcTalkbackBeginObelDevice.h"
#include "CCmdProcTaskCompleteObelDevice.h"
#include "CLoginManager.h"

#include <cstring>
#include <memory>

namespace {

enum Parser {
    PARSE_CHANNEL_NAMES,
    PARSE_STREAM_NOTICE,
    PARSE_TASK_END,
    PARSE_STATE_REPORTS,
    PARSE_STREAM_HANDLE,
    PARSE_FRAME,
    PARSE_LOGIN_DOCUMENT,
    PARSER_COUNT
};

} // namespace

int FuzzProcessorPacket(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Parser parser = static_cast<Parser>(data[0] % PARSER_COUNT);
    const size_t length = size - 1;
    std::unique_ptr<char[]> packet(new char[length ? length : 1]);
    if (length)
        std::memcpy(packet.get(), data + 1, length);
    const char* bytes = length ? packet.get() : nullptr;
    const tuint32 length32 = static_cast<tuint32>(length);

    switch (parser) {
    case PARSE_CHANNEL_NAMES: {
        CCmdProcParamNotice notice(GUID_NULL, bytes, length32);
        CCmdProcRequestUpdateDevChName(0x90F, 0).ExecuteCommand(&notice);
        break;
    }
    case PARSE_STREAM_NOTICE:
        // As the connection of device 500 carries it (channels 501 to 503 where the tree has them).
        CCmdProcRequestUpdateDevChStreamInfo::TakeNotice(500, bytes, length32);
        break;
    case PARSE_TASK_END: {
        const tuint32 commands[3] = {0x10002, 0x20002, 0x30002};
        CCmdProcTaskCompleteObelDevice processor(commands[length % 3], 0);
        processor.OnRequestCommand(bytes, length, true);
        CCmdProcParamNotice notice(GUID_NULL, bytes, length32);
        processor.ExecuteCommand(&notice);
        break;
    }
    case PARSE_STATE_REPORTS: {
        CCmProcParamAlarmInfo alarm;
        alarm.Parse(bytes, length32);
        CCmProcParamDevRecordInfo record;
        record.Parse(bytes, length32);
        break;
    }
    case PARSE_STREAM_HANDLE: {
        CCmdProcTalkbackBeginObelDevice talk(0x701, 1);
        talk.OnRequestCommand(bytes, length, true);
        CCmdProcLiveStartObelDevice live(0x501, 1);
        live.OnSendRequestCommand(bytes, length32);
        break;
    }
    case PARSE_FRAME: {
        CAppNetDataCtrl* fanOut = CAppNetDataCtrl::GetInstance();
        fanOut->RecvLiveStream(bytes, length);
        fanOut->RecvTalkbackStrem(bytes, length);
        fanOut->RecvPlayStream(GUID_NULL, bytes, length);
        break;
    }
    case PARSE_LOGIN_DOCUMENT:
        CAppCommonCtrl::SuccessDocument(bytes, length, 258);
        CLoginManager::ReportedCountsValid(bytes, length);
        break;
    default:
        break;
    }
    return 0;
}
