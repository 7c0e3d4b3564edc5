// The one road from the client to a camera's pan, tilt, zoom and lens: every command becomes
// one asynchronous request of the device SDK with a fixed command code, the direction moves,
// presets and cruises are also written to the operation log with the device's answer, and the
// preset and cruise lists of a channel are fetched and announced to the observers as events
// 1281 to 1284 with a list document; a received list that is not a whole number of records, or
// holds a name that is not text, is announced as such (LIST_REPLY_UNREADABLE). A command the
// device refuses, does not answer in time or cannot get is announced as event 1285.
//
// Order: the commands of one channel go out one after another, each once the device has
// answered the one before (a stop never overtakes the move it ends). At most
// MAX_QUEUED_COMMANDS wait per channel; beyond that the oldest waiting one is dropped and
// announced as failed.
//
// Threads: a command returns at once on the caller's thread, without waiting for the device.
// Answers arrive on an SDK worker thread, which writes the log record, announces a failure and
// sends the channel's next command. List results arrive the same way; the thread builds the
// document, keeps it under the result lock while the observers are called (with the
// observable's lock held) and drops it afterwards; an observer that wants the list copies it
// from inside its Update with GetPTZPresetInfo or GetPTZCruiseInfo and does no user-interface
// work there. No lock of the controller is held while the SDK is called.
#pragma once

#include "CSingleton.h"
#include "CWaitObserver.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "CLock.h"
#include "CMarkupSTL.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>

class CBufferData;
class CLiveLogHooks;

class CAppPTZCtrl : public CWaitObserver,
                    public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>,
                    public CSingleton<CAppPTZCtrl>
{
    friend class CSingleton<CAppPTZCtrl>;

public:
    // Events of the list requests; ullParam1 carries the request's task id. The received events
    // carry in ullParam2 LIST_REPLY_UNREADABLE when the reply was not a whole number of records
    // or a name in it was not text, else 0; its document holds what the whole records give, as
    // for any reply.
    enum {
        EVENT_PRESET_LIST = 1281,
        EVENT_PRESET_LIST_FAILED = 1282,
        EVENT_CRUISE_LIST = 1283,
        EVENT_CRUISE_LIST_FAILED = 1284,
        // A command failed: ullParam1 the channel node id, ullParam2 the error code,
        // ullParam3 the command code.
        EVENT_COMMAND_FAILED = 1285,
    };
    // Commands of one channel waiting behind the one the device has not answered yet.
    static constexpr size_t MAX_QUEUED_COMMANDS = 32;
    // The error of a command dropped from a full queue (the transport's "not sent").
    static constexpr unsigned int ERROR_NOT_SENT = 0x20000013;
    // Command codes of the device SDK's PTZ requests.
    enum {
        PTZ_MOVE_UP = 1,
        PTZ_MOVE_DOWN = 2,
        PTZ_MOVE_LEFT = 3,
        PTZ_MOVE_RIGHT = 4,
        PTZ_MOVE_UP_LEFT = 5,
        PTZ_MOVE_DOWN_LEFT = 6,
        PTZ_MOVE_UP_RIGHT = 7,
        PTZ_MOVE_DOWN_RIGHT = 8,
        PTZ_FOCUS_MINUS = 9,
        PTZ_FOCUS_PLUS = 10,
        PTZ_ZOOM_MINUS = 11,
        PTZ_ZOOM_PLUS = 12,
        PTZ_IRIS_PLUS = 13,
        PTZ_IRIS_MINUS = 14,
        PTZ_STOP = 100,
        PTZ_PRESET_GO = 101,
        PTZ_CRUISE_RUN = 102,
        PTZ_PRESET_SET = 103,
        PTZ_CRUISE_STOP = 104,
        PTZ_TRACK_RECORD_START = 105,
        PTZ_TRACK_RECORD_STOP = 106,
        PTZ_TRACK_RUN = 108,
        PTZ_TRACK_RUN_STOP = 109,
        PTZ_AUTO_SCAN_START = 110,
        PTZ_AUTO_SCAN_STOP = 111,
        PTZ_LIGHT_ON = 112,
        PTZ_LIGHT_OFF = 113,
        PTZ_WIPER_ON = 114,
        PTZ_WIPER_OFF = 115,
    };
    // A preset or cruise record of a list reply: u32 node id, u32 index, 36 bytes of name.
    static constexpr int LIST_RECORD_LENGTH = 44;
    static constexpr int LIST_NAME_LENGTH = 36;
    static constexpr unsigned int LIST_REPLY_UNREADABLE = 1;

    ~CAppPTZCtrl() override;

    // The log hooks; the application's log controller in the running program, none (nothing
    // logged) once it has gone.
    bool SetHelper(CLiveLogHooks* helper);
    CLiveLogHooks* Helper() const { return m_pHelper.load(); }

    // Moves, with the speed as the first parameter; the eight directions are logged. The
    // commands return false when the request could not even be made (an unknown channel; its
    // failure is logged and announced at once), true once it is on its way.
    void PTZControlTop(unsigned int node, unsigned int speed);
    void PTZControlBottom(unsigned int node, unsigned int speed);
    void PTZControlLeft(unsigned int node, unsigned int speed);
    void PTZControlRight(unsigned int node, unsigned int speed);
    void PTZControlLeftTop(unsigned int node, unsigned int speed);
    void PTZControlLeftBottom(unsigned int node, unsigned int speed);
    void PTZControlRightTop(unsigned int node, unsigned int speed);
    void PTZControlRightBottom(unsigned int node, unsigned int speed);
    bool PTZControlFocusDec(unsigned int node, unsigned int speed);
    bool PTZControlFocusAdd(unsigned int node, unsigned int speed);
    bool PTZControlZoomDec(unsigned int node, unsigned int speed);
    bool PTZControlZoomAdd(unsigned int node, unsigned int speed);
    bool PTZControlIrisAdd(unsigned int node, unsigned int speed);
    bool PTZControlIrisDec(unsigned int node, unsigned int speed);

    // Controls.
    bool PTZControlStop(unsigned int node);
    void PTZControlPresetGo(unsigned int node, int speed, unsigned int preset);
    void PTZControlCruiseGo(unsigned int node, int speed, unsigned int cruise);
    bool PTZControlPresetSet(unsigned int node, int speed, unsigned int preset);
    void PTZControlCruiseStop(unsigned int node);
    // The device's answer to a command: carried out, or not with its code. Called once, on the
    // thread of the answer (or on the caller's when the request could not be made), after the
    // log record and before the failure's announcement.
    typedef std::function<void(bool done, unsigned int error)> Answered;
    // Track recording; answered, when given, once the device has carried it out or not.
    bool PTZControlTrackStart(unsigned int node, Answered answered = nullptr);
    bool PTZControlTrackStop(unsigned int node, Answered answered = nullptr);
    bool PTZControlTrackScanStart(unsigned int node, int speed);
    bool PTZControlTrackScanStop(unsigned int node);
    bool PTZControlAutoScanStart(unsigned int node, int speed);
    bool PTZControlAutoScanStop(unsigned int node);
    bool PTZControlLightOn(unsigned int node);
    bool PTZControlLightOff(unsigned int node);
    bool PTZControlWindshieldWiperOn(unsigned int node);
    bool PTZControlWindshieldWiperOff(unsigned int node);

    // Asks the channel's device for its list and starts the request; the task id, 0 when the
    // request could not be made.
    unsigned int GetPTZPreset(unsigned int node);
    unsigned int GetPTZCruise(unsigned int node);
    // The list document of a result being announced; false (document untouched) when there is
    // none. Both look in the same place.
    bool GetPTZPresetInfo(unsigned int taskId, CMarkupSTL& document);
    bool GetPTZCruiseInfo(unsigned int taskId, CMarkupSTL& document);

    void OnWaitForResult(unsigned int taskId, unsigned int nodeId, signed char ok,
                         CBufferData* reply, void* user) override;

    // The list document of a reply: root ITEM_INFO with INFO_TYPE, ELEMENT_COUNT and one
    // ELEMENT_INFO (INDEX, NAME, NODE_ID) per whole 44-byte record. Names are read up to their
    // terminator within the field, made valid UTF-8 without the control characters XML cannot
    // hold, and escaped by the document.
    static CMarkupSTL BuildListDocument(const unsigned char* data, int length, bool presets);
    // The text a name field of a record stands for.
    static std::string ListRecordName(const unsigned char* field);
    // A list reply of whole records whose names, up to their terminator, are UTF-8 text without
    // control characters.
    static bool IsReadableListReply(const unsigned char* data, int length);

private:
    // The request kinds carried as the user value of the requests.
    enum { REQUEST_CRUISE = 1, REQUEST_PRESET = 2, REQUEST_COMMAND = 3 };
    // The log record a command writes with its result.
    enum LogHook { LOG_NONE, LOG_DIRECT, LOG_PRESET, LOG_CRUISE_START, LOG_CRUISE_STOP };

    struct Command {
        unsigned int node;
        bool move; // the move request family, else the control family
        unsigned int code;
        unsigned int first;
        unsigned int second;
        LogHook log;
        Answered answered;
    };

    CAppPTZCtrl();

    bool Move(unsigned int node, unsigned int command, unsigned int speed, LogHook log = LOG_NONE);
    bool Control(unsigned int node, unsigned int command, unsigned int first, unsigned int second,
                 LogHook log = LOG_NONE, Answered answered = nullptr);
    // Sends the command now when its channel has none in flight, else queues it.
    bool Submit(const Command& command);
    // Makes and runs the request; false (the failure reported) when it cannot be made.
    bool Start(const Command& command);
    // The channel's command in flight has ended: the next one waiting, if any, goes out.
    void StartNext(unsigned int node);
    // The log record, the command's own answer and, for a failure, event 1285.
    void Finish(const Command& command, bool ok, unsigned int error);
    bool GetListInfo(unsigned int taskId, CMarkupSTL& document);

    CLock m_ResultLock;
    std::map<unsigned int, CMarkupSTL> m_ResultMap;
    CLock m_CommandLock; // guards the two maps below
    // The channels with a command in flight, each with the commands waiting behind it.
    std::map<unsigned int, std::deque<Command>> m_Channels;
    std::map<unsigned int, Command> m_InFlight; // by task id
    // Read by the answering threads.
    std::atomic<CLiveLogHooks*> m_pHelper;
};
