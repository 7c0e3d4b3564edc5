// What one channel or device of the node tree offers, read from the "nofunc", "AUDIO" and
// "PTZEnable" elements of the node's stream information text. "nofunc" lists the functions
// the node does not offer as tokens each followed by ':'; without it everything is offered.
//
// A value made on the stack for one node and asked questions of that node's kind only. The
// first flag query parses the text; later ones read the stored flags. A missing node, a node
// of the other kind or node id 0 answers 0 to every query and is logged.
#pragma once

class CNodeInfoHelper
{
public:
    explicit CNodeInfoHelper(unsigned int nodeID);
    ~CNodeInfoHelper() {}

    // Channel queries (tokens l, m, p, pp, r, e, c, z, t, w, s, v).
    signed char SupportFunVideoLoss();
    signed char SupportFunMotion();
    signed char SupportFunPTZ();
    signed char SupportFunPTZProtocol();
    signed char SupportFunRecord();
    signed char SupportFunEncodeInfoCfg();
    signed char SupportFunCruiseLine();
    signed char SupportFunPresetPoint();
    signed char SupportFunPTZTrajectory();
    signed char SupportFunPTZOther();
    signed char SuppotrFunColorRegulate();
    signed char SupportStreamToFile();

    // Device queries (tokens s, d, o, l, e, t, u, n, m).
    signed char SupportFunSensorAlarmIn();
    signed char SupportFunDisk();
    signed char SupportFunAlarmOut();
    signed char SupportFunLogQuery();
    signed char SupportFunAbnormalAlarm();
    signed char SupportFunTalkback();
    signed char SupportFunUserManager();
    signed char SupportFunDDNS();
    signed char SupportFunEMail();

    // Parse the text into the flags; true when the node exists and is of that kind.
    bool InitChannelSupprotFun();
    bool InitDeviceSupprotFun();
    void SetAllChannelFlagState(signed char state);
    void SetAllDeviceFlagState(signed char state);

    // A channel's AUDIO and PTZEnable values (low 8 bits), read anew on every call; 0 for a
    // missing element or a node that is not a channel.
    signed char SupportAudioCtrl();
    signed char SupportPTZCtrl();
    // True when the channel's device is the maker's DVR or mobile DVR.
    bool SupportMultiChPlay();

    enum { CHANNEL_FLAGS = 12, DEVICE_FLAGS = 9 };

private:
    signed char ChannelFlag(int index);
    signed char DeviceFlag(int index);
    signed char ChannelNumber(const char* element);

    unsigned int m_dwNodeID;
    signed char m_ChannelFlags[CHANNEL_FLAGS];
    signed char m_DeviceFlags[DEVICE_FLAGS];
    signed char m_bInit;
};
