/*
 * Sends camera commands to the device SDK, one at a time per channel. The public commands funnel
 * through Move or Control into Submit, which starts the command or parks it in the deque
 * m_Channels keeps for its node; an entry there, even with an empty deque, means the channel is
 * busy. Start files the request in m_InFlight by task id, OnWaitForResult takes it out, Finish
 * reports the outcome, and StartNext sends the next command or erases the entry. List requests
 * bypass that queue but share the callback, which holds their document in m_ResultMap just while
 * observers are notified.
 */
#include "CAppPTZCtrl.h"

#include "CLiveLogHooks.h"

#include "CBufferData.h"
#include "CMySingleLock.h"
#include "Pylon.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

// The kind travels as the pointer's own value and is never dereferenced; OnWaitForResult casts it
// back and compares it, so there is nothing to allocate or free.
void* RequestKind(int kind)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}

unsigned int Read32(const unsigned char* p)
{
    // Copied rather than read through a cast pointer, because a field in a reply need not be
    // aligned. The bytes are taken in host order: 05 00 00 00 gives 5 on a little-endian machine.
    unsigned int value = 0;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The error of a failed request: the code its reply starts with; a command that failed
// without a reply (no answer in time) has none.
unsigned int CommandError(CBufferData* reply)
{
    // A reply too short to hold a code counts as none: 3 bytes give PYLON_ERR_COMMAND_FAILED, 4 or
    // more give their first four.
    if (reply && reply->GetBufferData() && reply->GetBufferDataLen() >= 4)
        return Read32(reply->GetBufferData());
    return PYLON_ERR_COMMAND_FAILED;
}

// XML 1.0 holds no control character but tab, line feed and carriage return.
bool AllowedInXml(QChar c)
{
    // Works on UTF-16 units. Both halves of a surrogate pair lie above 0x20, so characters outside
    // the basic plane pass whole.
    const ushort u = c.unicode();
    return u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

// The bytes of a record's name field up to its terminator, never beyond the field.
QByteArray NameBytes(const unsigned char* field)
{
    // A name that fills all 36 bytes has no terminator; memchr then returns null and the full
    // field length is used.
    const void* end = std::memchr(field, 0, CAppPTZCtrl::LIST_NAME_LENGTH);
    const int length = end ? static_cast<int>(static_cast<const unsigned char*>(end) - field)
                           : CAppPTZCtrl::LIST_NAME_LENGTH;
    return QByteArray(reinterpret_cast<const char*>(field), length);
}

// Stricter than AllowedInXml: tab, line feed and carriage return are control characters too and
// make the name fail. An empty name passes.
bool IsText(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are no UTF-8 come back as replacement characters, so not as they were.
    if (text.toUtf8() != bytes)
        return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

CAppPTZCtrl::CAppPTZCtrl() : m_pHelper(nullptr) {}

CAppPTZCtrl::~CAppPTZCtrl() = default;

bool CAppPTZCtrl::SetHelper(CLiveLogHooks* helper)
{
    // Null is accepted: Finish then writes no log record but still answers and announces.
    m_pHelper = helper;
    return true;
}

bool CAppPTZCtrl::Move(unsigned int node, unsigned int command, unsigned int speed, LogHook log)
{
    // The fields go by position: node, move, code, first, second, log, answered. The second
    // parameter stays 0 because Start does not pass it to the move request.
    return Submit(Command{node, true, command, speed, 0, log, nullptr});
}

bool CAppPTZCtrl::Control(unsigned int node, unsigned int command, unsigned int first,
                          unsigned int second, LogHook log, Answered answered)
{
    return Submit(Command{node, false, command, first, second, log, std::move(answered)});
}

// True means started or queued, not carried out. A queued command that fails later reports that
// through Finish alone.
bool CAppPTZCtrl::Submit(const Command& command)
{
    // The dropped command is copied out so that Finish runs after the lock is released: it calls
    // the log hooks, the command's callback and the observers, and one of those may issue a new
    // command that needs the same lock.
    Command dropped{};
    bool queued = false;
    bool drop = false;
    {
        CMySingleLock guard(&m_CommandLock);
        auto found = m_Channels.find(command.node);
        if (found == m_Channels.end()) {
            // Done under the same lock as the lookup, so two threads cannot both find the channel
            // idle and send at once.
            m_Channels[command.node]; // the channel's command in flight from now on
        } else {
            std::deque<Command>& waiting = found->second;
            // The command in flight is not in the deque, so a channel holds up to 33 in all. With
            // 32 waiting, the front one leaves before the new one is added, and the size returns
            // to 32.
            if (waiting.size() >= MAX_QUEUED_COMMANDS) {
                dropped = waiting.front();
                waiting.pop_front();
                drop = true;
            }
            waiting.push_back(command);
            queued = true;
        }
    }
    if (drop)
        Finish(dropped, false, ERROR_NOT_SENT);
    if (queued)
        return true;
    if (Start(command))
        return true;
    // Start has already reported the failure, but the entry still marks the channel busy and other
    // threads may have queued behind it. Without this call no answer would ever move them on.
    StartNext(command.node);
    return false;
}

bool CAppPTZCtrl::Start(const Command& command)
{
    // Both request families carry the same kind, so their answers take the same branch of
    // OnWaitForResult.
    void* user = RequestKind(REQUEST_COMMAND);
    const unsigned int task =
        command.move ? PYLON_PTZMove(command.node, command.code, command.first, user, this)
                     : PYLON_PTZControl(command.node, command.code, command.first,
                                        command.second, user, this);
    if (task == 0) {
        Finish(command, false, PYLON_GetLastError());
        return false;
    }
    {
        CMySingleLock guard(&m_CommandLock);
        // Filed before the request runs, since the answer may arrive on another thread at once.
        // OnWaitForResult ignores an unknown task id, which would leave the channel busy for good.
        m_InFlight[task] = command;
    }
    PYLON_Run(task);
    return true;
}

void CAppPTZCtrl::StartNext(unsigned int node)
{
    // A command that cannot be started gets no answer to trigger the next one, so the loop goes on
    // itself. With three waiting and the first two failing in Start, the third is sent and the
    // loop ends.
    for (;;) {
        Command next{};
        {
            CMySingleLock guard(&m_CommandLock);
            auto found = m_Channels.find(node);
            if (found == m_Channels.end())
                return;
            if (found->second.empty()) {
                // The empty check and the erase share one lock scope: a concurrent Submit either
                // queues before the check and is picked up here, or finds no entry and starts its
                // command itself.
                m_Channels.erase(found);
                return;
            }
            next = found->second.front();
            found->second.pop_front();
        }
        if (Start(next))
            return;
    }
}

void CAppPTZCtrl::Finish(const Command& command, bool ok, unsigned int error)
{
    // Loaded once, so the null check and the call below use the same pointer even if SetHelper
    // changes it meanwhile.
    if (CLiveLogHooks* helper = m_pHelper.load()) {
        const signed char result = ok ? 1 : 0;
        switch (command.log) {
        case LOG_DIRECT:
            helper->AddLogPTZCtrlDirect(command.node, result);
            break;
        case LOG_PRESET:
            helper->AddLogPTZPreset(command.node, result);
            break;
        case LOG_CRUISE_START:
            helper->AddLogPTZCruiseStart(command.node, result);
            break;
        case LOG_CRUISE_STOP:
            helper->AddLogPTZCruiseStop(command.node, result);
            break;
        default:
            break;
        }
    }
    if (command.answered)
        command.answered(ok, ok ? 0 : error);
    if (ok)
        return;
    MV_INTERACTION_DEF::event_notify_param event;
    std::memset(&event, 0, sizeof(event));
    event.dwEvent = EVENT_COMMAND_FAILED;
    event.ullParam1 = command.node;
    event.ullParam2 = error;
    event.ullParam3 = command.code;
    NotifyObserver(event);
}

// The eight direction moves return nothing, so a caller learns of a failure from the log record or
// event 1285.
void CAppPTZCtrl::PTZControlTop(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_UP, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlBottom(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_DOWN, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlLeft(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_LEFT, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlRight(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_RIGHT, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlLeftTop(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_UP_LEFT, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlLeftBottom(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_DOWN_LEFT, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlRightTop(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_UP_RIGHT, speed, LOG_DIRECT);
}

void CAppPTZCtrl::PTZControlRightBottom(unsigned int node, unsigned int speed)
{
    Move(node, PTZ_MOVE_DOWN_RIGHT, speed, LOG_DIRECT);
}

// Focus, zoom and iris moves write no log record; they hand back the result of Submit instead.
bool CAppPTZCtrl::PTZControlFocusDec(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_FOCUS_MINUS, speed);
}

bool CAppPTZCtrl::PTZControlFocusAdd(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_FOCUS_PLUS, speed);
}

bool CAppPTZCtrl::PTZControlZoomDec(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_ZOOM_MINUS, speed);
}

bool CAppPTZCtrl::PTZControlZoomAdd(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_ZOOM_PLUS, speed);
}

bool CAppPTZCtrl::PTZControlIrisAdd(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_IRIS_PLUS, speed);
}

bool CAppPTZCtrl::PTZControlIrisDec(unsigned int node, unsigned int speed)
{
    return Move(node, PTZ_IRIS_MINUS, speed);
}

// Stop belongs to the control family but waits in the same channel queue as the moves, which keeps
// it behind the move it ends.
bool CAppPTZCtrl::PTZControlStop(unsigned int node)
{
    return Control(node, PTZ_STOP, 0, 0);
}

// Speed goes first and the preset number second. A negative speed wraps in the conversion: -1
// becomes 4294967295.
void CAppPTZCtrl::PTZControlPresetGo(unsigned int node, int speed, unsigned int preset)
{
    Control(node, PTZ_PRESET_GO, static_cast<unsigned int>(speed), preset, LOG_PRESET);
}

void CAppPTZCtrl::PTZControlCruiseGo(unsigned int node, int speed, unsigned int cruise)
{
    Control(node, PTZ_CRUISE_RUN, static_cast<unsigned int>(speed), cruise, LOG_CRUISE_START);
}

bool CAppPTZCtrl::PTZControlPresetSet(unsigned int node, int speed, unsigned int preset)
{
    return Control(node, PTZ_PRESET_SET, static_cast<unsigned int>(speed), preset);
}

void CAppPTZCtrl::PTZControlCruiseStop(unsigned int node)
{
    Control(node, PTZ_CRUISE_STOP, 0, 0, LOG_CRUISE_STOP);
}

bool CAppPTZCtrl::PTZControlTrackStart(unsigned int node, Answered answered)
{
    return Control(node, PTZ_TRACK_RECORD_START, 0, 0, LOG_NONE, std::move(answered));
}

bool CAppPTZCtrl::PTZControlTrackStop(unsigned int node, Answered answered)
{
    return Control(node, PTZ_TRACK_RECORD_STOP, 0, 0, LOG_NONE, std::move(answered));
}

bool CAppPTZCtrl::PTZControlTrackScanStart(unsigned int node, int speed)
{
    return Control(node, PTZ_TRACK_RUN, static_cast<unsigned int>(speed), 0);
}

bool CAppPTZCtrl::PTZControlTrackScanStop(unsigned int node)
{
    return Control(node, PTZ_TRACK_RUN_STOP, 0, 0);
}

bool CAppPTZCtrl::PTZControlAutoScanStart(unsigned int node, int speed)
{
    return Control(node, PTZ_AUTO_SCAN_START, static_cast<unsigned int>(speed), 0);
}

bool CAppPTZCtrl::PTZControlAutoScanStop(unsigned int node)
{
    return Control(node, PTZ_AUTO_SCAN_STOP, 0, 0);
}

bool CAppPTZCtrl::PTZControlLightOn(unsigned int node)
{
    return Control(node, PTZ_LIGHT_ON, 0, 0);
}

bool CAppPTZCtrl::PTZControlLightOff(unsigned int node)
{
    return Control(node, PTZ_LIGHT_OFF, 0, 0);
}

bool CAppPTZCtrl::PTZControlWindshieldWiperOn(unsigned int node)
{
    return Control(node, PTZ_WIPER_ON, 0, 0);
}

bool CAppPTZCtrl::PTZControlWindshieldWiperOff(unsigned int node)
{
    return Control(node, PTZ_WIPER_OFF, 0, 0);
}

unsigned int CAppPTZCtrl::GetPTZPreset(unsigned int node)
{
    const unsigned int task = PYLON_PTZGetPresetInfo(node, RequestKind(REQUEST_PRESET), this);
    // The answer may reach the observers before the caller has received the id from this method.
    if (task != 0)
        PYLON_Run(task);
    return task;
}

unsigned int CAppPTZCtrl::GetPTZCruise(unsigned int node)
{
    const unsigned int task = PYLON_PTZGetCruiseInfo(node, RequestKind(REQUEST_CRUISE), this);
    if (task != 0)
        PYLON_Run(task);
    return task;
}

// Finds a document only between its storing in OnWaitForResult and the erase after the observers
// return. A successful but empty reply stores none, so this is false for it too. The copy is made
// under the lock and stays valid after the entry goes.
bool CAppPTZCtrl::GetListInfo(unsigned int taskId, CMarkupSTL& document)
{
    CMySingleLock guard(&m_ResultLock);
    auto it = m_ResultMap.find(taskId);
    if (it == m_ResultMap.end())
        return false;
    document = it->second;
    return true;
}

bool CAppPTZCtrl::GetPTZPresetInfo(unsigned int taskId, CMarkupSTL& document)
{
    return GetListInfo(taskId, document);
}

bool CAppPTZCtrl::GetPTZCruiseInfo(unsigned int taskId, CMarkupSTL& document)
{
    return GetListInfo(taskId, document);
}

// Repairs a name where IsReadableListReply would reject it: the bytes 'A', 0x01, 'B' become "AB".
std::string CAppPTZCtrl::ListRecordName(const unsigned char* field)
{
    // Bytes that are no UTF-8 become the replacement character.
    QString name = QString::fromUtf8(NameBytes(field));
    QString kept;
    kept.reserve(name.size());
    for (QChar c : name)
        if (AllowedInXml(c))
            kept.append(c);
    return kept.toUtf8().toStdString();
}

bool CAppPTZCtrl::IsReadableListReply(const unsigned char* data, int length)
{
    // A length of 0 is a readable empty list, even with null data. A length of 100 is refused, as
    // 100 % 44 leaves 12.
    if (length < 0 || length % LIST_RECORD_LENGTH != 0 || (length > 0 && !data))
        return false;
    for (int at = 0; at < length; at += LIST_RECORD_LENGTH)
        if (!IsText(NameBytes(data + at + 8)))
            return false;
    return true;
}

CMarkupSTL CAppPTZCtrl::BuildListDocument(const unsigned char* data, int length, bool presets)
{
    // The division drops a trailing partial record: 100 bytes give 2 records and the last 12 are
    // ignored. Null data or a length of 0 or less gives a document with ELEMENT_COUNT 0.
    const int count = data && length > 0 ? length / LIST_RECORD_LENGTH : 0;
    CMarkupSTL document;
    document.x_AddElem("ITEM_INFO", nullptr, 0);
    document.IntoElem();
    document.x_AddElem("INFO_TYPE", presets ? "preset_info" : "cruise_info", 0);
    document.x_AddElem("ELEMENT_COUNT", count, 0);
    for (int i = 0; i < count; ++i) {
        const unsigned char* record = data + i * LIST_RECORD_LENGTH;
        document.x_AddElem("ELEMENT_INFO", nullptr, 0);
        // Each step into a record needs its OutOfElem below, or the next ELEMENT_INFO would be
        // nested inside this one instead of following it.
        document.IntoElem();
        document.x_AddElem("INDEX", static_cast<tuint32>(Read32(record + 4)), 0);
        document.x_AddElem("NAME", ListRecordName(record + 8).c_str(), 0);
        document.x_AddElem("NODE_ID", static_cast<tuint32>(Read32(record)), 0);
        document.OutOfElem();
    }
    document.OutOfElem();
    return document;
}

void CAppPTZCtrl::OnWaitForResult(unsigned int taskId, unsigned int, signed char ok,
                                  CBufferData* reply, void* user)
{
    const intptr_t kind = reinterpret_cast<intptr_t>(user);
    if (kind == REQUEST_COMMAND) {
        Command command{};
        {
            CMySingleLock guard(&m_CommandLock);
            auto found = m_InFlight.find(taskId);
            // Taking the entry out under the lock makes an answer count once; a second one for the
            // same id ends here and cannot send another queued command.
            if (found == m_InFlight.end())
                return;
            command = found->second;
            m_InFlight.erase(found);
        }
        // Reported before the next command goes out, so the results of a channel's answered
        // commands are reported in the order they were sent.
        Finish(command, ok != 0, ok ? 0 : CommandError(reply));
        StartNext(command.node);
        return;
    }
    // Any kind other than command and preset is handled as a cruise list.
    const bool presets = kind == REQUEST_PRESET;
    unsigned int code;
    bool readable = true;
    if (!ok) {
        code = presets ? EVENT_PRESET_LIST_FAILED : EVENT_CRUISE_LIST_FAILED;
    } else {
        code = presets ? EVENT_PRESET_LIST : EVENT_CRUISE_LIST;
        // An empty successful reply is still announced as a received list with ullParam2 at 0, but
        // has no document to fetch.
        if (reply && reply->GetBufferDataLen() > 0) {
            const unsigned char* data = reply->GetBufferData();
            const int length = reply->GetBufferDataLen();
            readable = IsReadableListReply(data, length);
            CMarkupSTL document = BuildListDocument(data, length, presets);
            // This lock ends with the block, before NotifyObserver, so observers can take it again
            // through GetListInfo.
            CMySingleLock guard(&m_ResultLock);
            m_ResultMap[taskId] = document;
        }
    }
    MV_INTERACTION_DEF::event_notify_param event;
    std::memset(&event, 0, sizeof(event));
    event.dwEvent = code;
    event.ullParam1 = taskId;
    event.ullParam2 = readable ? 0 : LIST_REPLY_UNREADABLE;
    NotifyObserver(event);
    // Erased only after the observers have returned, as they copy the document from inside the
    // notification. For a failed or empty reply there is no entry and the erase does nothing.
    CMySingleLock guard(&m_ResultLock);
    m_ResultMap.erase(taskId);
}
