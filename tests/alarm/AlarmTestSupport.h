// What the alarm tests share: a node tree with one recorder (channels, sensors), schedules,
// users with rights, the logged-in user, a recorder of linkage notices, an output that records
// its opens and closes, and a factory that hands out such outputs with the program's inputs.
#pragma once

#include "Alarm/AlarmStateInfo.h"
#include "Alarm/CAlarmOut.h"
#include "Alarm/CAlarmServerFactory.h"
#include "Alarm/CAlarmTriggerObserver.h"

#include "Belfry.h"
#include "CConfigPack.h"
#include "CourierDefine.h"
#include "DatabaseRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QApplication;

namespace alarm_test {

// The tree: recorder 100 "gate" with channels 101..104 ("CH1".."CH4", index 0..3, two streams
// each: 320x240 and 176x144) and sensors
// 111..112 ("Sensor1", "Sensor2", index 0..1). Channel 102 has motion schedule 901 (whole
// week), 103 has schedule 902 (never today), sensor 112 has schedule 902.
const unsigned int kRecorder = 100;
const unsigned int kChannel1 = 101;
const unsigned int kChannel2 = 102;
const unsigned int kChannel3 = 103;
const unsigned int kChannel4 = 104;
const unsigned int kSensor1 = 111;
const unsigned int kSensor2 = 112;
const unsigned int kAlwaysSchedule = 901;
const unsigned int kNeverSchedule = 902;

// Users: 10 super administrator, 11 operator with live on channels 101 and 102, 12 locked
// operator with the same rights, 13 operator without rights.
const unsigned int kSuper = 10;
const unsigned int kOperator = 11;
const unsigned int kLocked = 12;
const unsigned int kNoRights = 13;

// The widget tests' application (English texts, the skin).
QApplication* Application();

// Starts the node manager, the user store, the schedules and the trigger store with the tree
// and users above; Quit on destruction. With a port, the recorder is reached on 127.0.0.1 at
// that port as admin/123456.
class CAlarmWorld
{
public:
    explicit CAlarmWorld(unsigned short devicePort = 0);
    ~CAlarmWorld();
    // The never-today schedule now covers today as well (or no longer).
    static void SetNeverScheduleToday(bool today);
    // Takes a node out of the tree.
    static void DeleteChannel(unsigned int channel);
};

void LogIn(unsigned int userId);
// Releases the live view's services a view or pane made (stream tasks, players, audio, manual
// records), the stream tasks stopped first.
void ReleaseLiveServices();

CONFIGPACK_STRUCT::_alarm_trigger_info Rule(unsigned int index, unsigned int node,
                                            unsigned char alarmType, unsigned char kind,
                                            unsigned int target, unsigned int para = 0);

ALARM_INDEX Index(unsigned int node, unsigned char type);

// Linkage notices as text, "kind node open state", from the notifier's thread or a test's.
class CNoticeLog : public CAlarmTriggerObserver
{
public:
    void Update(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId,
                unsigned int reserved, signed char open) override;
    std::vector<std::string> Take();
    size_t Count();

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Notices;
};

// Delivers every notice queued in the notifier (its thread stopped) to the log and returns
// them.
std::vector<std::string> DrainNotices(CNoticeLog& log);

// An output that writes "open <rule>" and "close <rule>" into a shared journal.
class CJournal
{
public:
    void Add(const std::string& line);
    std::vector<std::string> Take();

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

class CJournalOut : public CAlarmOut
{
public:
    CJournalOut(CJournal& journal, const std::string& name) : m_Journal(journal), m_Name(name) {}
    bool Action() override;
    bool OpenAlarmOut(const _net_alarm_state_info& info) override;
    void CloseAlarmOut() override;

private:
    CJournal& m_Journal;
    std::string m_Name;
};

// The program's inputs; journal outputs named after kind and trigger node ("k2/101"), with
// kinds 1, 2, 3 and 5 only, as the program's factory has them.
class CJournalFactory : public CAlarmAbstractFactory
{
public:
    explicit CJournalFactory(CJournal& journal) : m_Journal(journal) {}
    CAlarmIn* CreateAlarmIn(unsigned long alarmType, unsigned int nodeId) override;
    CAlarmOut* CreateAlarmOut(unsigned char kind, unsigned int node, unsigned int para) override;
    void DestroyAlarmOut(CAlarmOut*& out) override;

    int outputsLive = 0;

private:
    CAlarmServerFactory m_Inputs;
    CJournal& m_Journal;
};

} // namespace alarm_test
