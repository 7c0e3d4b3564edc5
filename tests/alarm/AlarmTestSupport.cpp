/*
 * Loads a fixed recorder tree, schedules and users into the program's global stores through
 * CConfigPack records, and supplies test doubles that write alarm activity down as text.
 * CAlarmWorld starts the stores before it fills them and shuts them down in the opposite order. An
 * engine gets its outputs from CJournalFactory; they write to a shared CJournal, which a test
 * empties with Take and compares. Linkage notices take another path, from CAppNetTriggerCtrl
 * through DrainNotices into a CNoticeLog. Both logs lock a mutex, because another thread may write
 * while the test reads.
 */
#include "AlarmTestSupport.h"

#include "Alarm/CAppNetTriggerCtrl.h"
#include "config/CAppBasicConfig.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPlayerManager.h"
#include "live/CStreamLocalStorageManager.h"

#include "Almanac.h"
#include "CSingleton.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Warden.h"
#include "WardenTestSupport.h"
#include "WidgetTestSupport.h"

#include <QApplication>

#include <cstring>
#include <ctime>
#include <list>

namespace alarm_test {

using namespace CONFIGPACK_STRUCT;
namespace ID = CONFIGPACK_DATA_ITEM_ID;

namespace {

using warden_test::Right;
using warden_test::SetText;

// Record is deduced from the list, so callers must spell out the std::list type before a braced
// list; bare braces give nothing to deduce from.
template <class Record>
void Add(CConfigPack& pack, unsigned long item, const std::list<Record>& records,
         OPERATOR_TYPE op = OPERATOR_ADD)
{
    pack.AddListItemInfo(records, item, op, 0);
}

_user_info User(tuint32 id, const char* name, tuint8 level, bool locked)
{
    _user_info u = warden_test::User(id, name, level);
    u.lockFlag = locked ? 1 : 0;
    return u;
}

// One whole day, from second 0 to 86400. Days count as in tm_wday, 0 for Sunday, which
// SetNeverScheduleToday relies on when it leaves today out.
_schedule_time_section Section(tuint32 id, tuint64 day)
{
    _schedule_time_section s;
    std::memset(&s, 0, sizeof(s));
    s.itemID = id;
    s.weekDay = day;
    s.startTime = 0;
    s.endTime = 86400;
    return s;
}

unsigned int Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    return static_cast<unsigned int>(local.tm_wday);
}

} // namespace

QApplication* Application()
{
    return widgetTestApp();
}

CAlarmWorld::CAlarmWorld(unsigned short devicePort)
{
    GARNET_Initial(4609);
    WARDEN_Initial(4609);
    SCHE_Initial();
    BELFRY_Initial(4609);

    CConfigPack nodes;
    _ncfg_device_info device;
    // Fields not set below stay zero; with devicePort 0 that includes the address, port and login.
    std::memset(&device, 0, sizeof(device));
    device.nodeID = kRecorder;
    SetText(device.name, "gate");
    device.nodeType = 0x102;
    device.channelNum = 4;
    device.sensorInNum = 2;
    if (devicePort != 0) {
        SetText(device.connectIP, "127.0.0.1");
        device.port = devicePort;
        SetText(device.userName, "admin");
        SetText(device.password, "123456");
    }
    std::list<_ncfg_device_ch_info> channels;
    std::list<_ncfg_ch_stream_info> streams;
    // Ids are computed from kChannel1, so the channel constants must stay consecutive: i = 2 gives
    // channel number 2, node 103 and "CH3". The bound has to agree with channelNum above.
    for (unsigned int i = 0; i < 4; ++i) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof(c));
        c.devID = kRecorder;
        c.channelNum = i;
        c.nodeID = kChannel1 + i;
        SetText(c.name, "CH" + std::to_string(i + 1));
        // Two streams, as a recorder describes them at login: the channels can be watched.
        c.streamCount = 2;
        c.mainStream = 1;
        c.firstSubStream = 2;
        c.recordStream = 1;
        channels.push_back(c);
        _ncfg_ch_stream_info s;
        std::memset(&s, 0, sizeof(s));
        // Streams refer to the channel's node id, not to its number within the recorder.
        s.channelID = c.nodeID;
        SetText(s.streamInfo, "<ITEM RES=\"320x240\" RATE=\"25\"/><ITEM RES=\"176x144\" RATE=\"25\"/>");
        streams.push_back(s);
    }
    std::list<_ncfg_device_sensor_info> sensors;
    for (unsigned int i = 0; i < 2; ++i) {
        _ncfg_device_sensor_info s;
        std::memset(&s, 0, sizeof(s));
        s.devID = kRecorder;
        s.sensorInNum = i;
        s.nodeID = kSensor1 + i;
        SetText(s.name, "Sensor" + std::to_string(i + 1));
        sensors.push_back(s);
    }
    Add(nodes, ID::NCFG_ITEM_DEVICE_INFO, std::list<_ncfg_device_info>(1, device));
    Add(nodes, ID::NCFG_ITEM_DEVICE_CH_INFO, channels);
    Add(nodes, ID::NCFG_ITEM_CH_STREAM_INFO, streams);
    Add(nodes, ID::NCFG_ITEM_DEVICE_SENSOR_INFO, sensors);
    // Channels 101 and 104 get no motion schedule and sensor 111 no sensor schedule; the schedule
    // gate test needs such sources.
    Add(nodes, ID::NCFG_ITEM_MOTION_SCHEDULE,
        std::list<_node_schedule_info>{{kChannel2, kAlwaysSchedule}, {kChannel3, kNeverSchedule}});
    Add(nodes, ID::NCFG_ITEM_SENSOR_SCHEDULE,
        std::list<_node_schedule_info>{{kSensor2, kNeverSchedule}});
    GARNET_UpdateNodeInfo(&nodes);

    CConfigPack schedules;
    std::list<_schedule_name> names;
    // Both schedules get a name, but only 901 gets its sections here. Those of 902 depend on the
    // weekday and follow from SetNeverScheduleToday, once the names are in the store.
    for (unsigned int id : {kAlwaysSchedule, kNeverSchedule}) {
        _schedule_name n;
        std::memset(&n, 0, sizeof(n));
        n.itemID = id;
        SetText(n.name, "schedule " + std::to_string(id));
        names.push_back(n);
    }
    std::list<_schedule_time_section> sections;
    for (tuint64 day = 0; day < 7; ++day)
        sections.push_back(Section(kAlwaysSchedule, day));
    Add(schedules, ID::NCFG_ITEM_SCHEDULE_NAME, names);
    Add(schedules, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, sections);
    SCHE_UpdateInfo(&schedules);
    SetNeverScheduleToday(false);

    CConfigPack users;
    Add(users, ID::NCFG_ITEM_USER_INFO,
        std::list<_user_info>{User(kSuper, "root", 5, false), User(kOperator, "guard", 2, false),
                              User(kLocked, "gone", 2, true), User(kNoRights, "visitor", 2, false)});
    // The locked user has the same rights as the operator, so lockFlag is what sets the two apart.
    // kNoRights has no record at all.
    Add(users, ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
        std::list<_node_access_rights>{Right(kOperator, kChannel1, 0x2),
                                       Right(kOperator, kChannel2, 0x2),
                                       Right(kLocked, kChannel1, 0x2),
                                       Right(kLocked, kChannel2, 0x2)});
    WARDEN_UpdateNodeInfo(&users);
    LogIn(0);
}

CAlarmWorld::~CAlarmWorld()
{
    // The id lives in a singleton that outlasts this object, so it is reset here.
    LogIn(0);
    BELFRY_Quit();
    SCHE_Quit();
    WARDEN_Quit();
    GARNET_Quit();
}

// Sends the full section list of 902, not just the difference. On a Wednesday (3), false gives the
// six days 0, 1, 2, 4, 5 and 6, and true gives all seven.
void CAlarmWorld::SetNeverScheduleToday(bool today)
{
    // Every day but today, or every day.
    std::list<_schedule_time_section> sections;
    const unsigned int now = Today();
    for (tuint64 day = 0; day < 7; ++day)
        if (today || day != now)
            sections.push_back(Section(kNeverSchedule, day));
    CConfigPack pack;
    Add(pack, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, sections, OPERATOR_MODIFY);
    SCHE_UpdateInfo(&pack);
}

// For channels only: the number is worked back from the id, 104 - 101 = 3, matching what the
// constructor assigned.
void CAlarmWorld::DeleteChannel(unsigned int channel)
{
    _ncfg_device_ch_info c;
    std::memset(&c, 0, sizeof(c));
    c.devID = kRecorder;
    c.channelNum = channel - kChannel1;
    c.nodeID = channel;
    CConfigPack pack;
    Add(pack, ID::NCFG_ITEM_DEVICE_CH_INFO, std::list<_ncfg_device_ch_info>(1, c),
        OPERATOR_DELETE);
    GARNET_UpdateNodeInfo(&pack);
}

void LogIn(unsigned int userId)
{
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(userId);
}

_alarm_trigger_info Rule(unsigned int index, unsigned int node, unsigned char alarmType,
                         unsigned char kind, unsigned int target, unsigned int para)
{
    _alarm_trigger_info r;
    std::memset(&r, 0, sizeof(r));
    r.indexID = index;
    r.nodeID = node;
    r.alarmType = alarmType;
    r.triggerType = kind;
    r.triggerInfo1 = target;
    r.triggerInfo2 = para;
    return r;
}

ALARM_INDEX Index(unsigned int node, unsigned char type)
{
    ALARM_INDEX index;
    index.dwNodeID = node;
    index.byAlarmType = type;
    return index;
}

// The small integer types print as numbers, not characters: kind 2, node 101, open 1 and state 1
// give "2 101 1 1". A nonzero reserved adds a word, so a test that does not expect it fails its
// comparison.
void CNoticeLog::Update(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId,
                        unsigned int reserved, signed char open)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Notices.push_back(std::to_string(kind) + " " + std::to_string(nodeId) + " " +
                        std::to_string(open) + " " + std::to_string(info.byState) +
                        (reserved != 0 ? " reserved" : ""));
}

// The swap empties the log under the same lock, so a notice arriving meanwhile goes to the next
// Take and is neither lost nor returned twice.
std::vector<std::string> CNoticeLog::Take()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    std::vector<std::string> out;
    out.swap(m_Notices);
    return out;
}

size_t CNoticeLog::Count()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_Notices.size();
}

// The observer is removed before returning, so the notifier keeps no pointer to a log that may be
// a test's local. Whatever the log held beforehand is returned too.
std::vector<std::string> DrainNotices(CNoticeLog& log)
{
    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::GetInstance();
    notifier->AddObserver(&log);
    while (notifier->DeliverOne()) {
    }
    notifier->DeleteObserver(&log);
    return log.Take();
}

void CJournal::Add(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Lines.push_back(line);
}

std::vector<std::string> CJournal::Take()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    std::vector<std::string> out;
    out.swap(m_Lines);
    return out;
}

bool CJournalOut::Action()
{
    m_Journal.Add("action " + m_Name);
    return true;
}

// The value shows which change opened the output: after ons numbered 1 and 3, "open k2/101 3"
// stems from the second.
bool CJournalOut::OpenAlarmOut(const _net_alarm_state_info& info)
{
    m_Journal.Add("open " + m_Name + " " + std::to_string(info.dwValue));
    return true;
}

void CJournalOut::CloseAlarmOut()
{
    m_Journal.Add("close " + m_Name);
}

CAlarmIn* CJournalFactory::CreateAlarmIn(unsigned long alarmType, unsigned int nodeId)
{
    return m_Inputs.CreateAlarmIn(alarmType, nodeId);
}

// Null means the kind has no output. The last argument is ignored, so rules differing only in it
// give outputs of the same name.
CAlarmOut* CJournalFactory::CreateAlarmOut(unsigned char kind, unsigned int node, unsigned int)
{
    if (kind != 1 && kind != 2 && kind != 3 && kind != 5)
        return nullptr;
    ++outputsLive;
    return new CJournalOut(m_Journal, "k" + std::to_string(kind) + "/" + std::to_string(node));
}

// Clearing the caller's pointer makes a second call a no-op, so outputsLive is not counted down
// twice for one output.
void CJournalFactory::DestroyAlarmOut(CAlarmOut*& out)
{
    if (out == nullptr)
        return;
    --outputsLive;
    delete out;
    out = nullptr;
}

void ReleaseLiveServices()
{
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    // Quit must run while the manager still exists, hence before its release.
    CPlayerManager::GetInstance()->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    CSingleton<CAudioDeviceManager>::ReleaseInstance();
    CSingleton<CStreamLocalStorageManager>::ReleaseInstance();
}

} // namespace alarm_test
