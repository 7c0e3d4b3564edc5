/*
 * Turns a node's stream information text into one flag per function and answers the support
 * queries from those flags. A query goes through ChannelFlag() or DeviceFlag(), which on first use
 * looks the node up, sets the flags of its kind to 1 and clears those the list names. The arrays
 * start at 0, so a failed first lookup leaves the answers at 0. One m_bInit serves both kinds,
 * hence an object must be asked about one kind only. The AUDIO, PTZEnable and multi-channel
 * queries bypass the flags and look the node up each time.
 */
#include "NodeInfoHelper.h"

#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMarkupSTL.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Flag order of the queries, as in the header.
const char* const kChannelTokens[CNodeInfoHelper::CHANNEL_FLAGS] = {
    "l", "m", "p", "pp", "r", "e", "c", "z", "t", "w", "s", "v"};
// A letter has its own meaning in each table: "s" is flag 0 here but flag 10 for a channel.
const char* const kDeviceTokens[CNodeInfoHelper::DEVICE_FLAGS] = {
    "s", "d", "o", "l", "e", "t", "u", "n", "m"};
// Device tokens that exist but change none of the queries.
const char* const kOtherDeviceTokens[] = {"w", "3", "r", "a", "mi", "ma", "mt", "mm", "ms", "mg"};

void Log(const char* what, unsigned int nodeID)
{
    const std::string text = std::string("CNodeInfoHelper: ") + what + " (node " +
                             std::to_string(nodeID) + ")\n";
    DEBUG_ABNORMAL(text.c_str());
}

// The text of the first top-level element of that name in the node's stream information;
// false when the text has none.
bool ElementText(const CLocalNode* node, const char* element, std::string& out)
{
    // A null or empty text ends here, before strlen(). An element that is present but empty gives
    // true with an empty string.
    const char* text = node->GetChStreamInfo();
    if (text == nullptr || *text == '\0')
        return false;
    CMarkupSTL xml(text, static_cast<unsigned int>(std::strlen(text)));
    if (!xml.FindElem(element))
        return false;
    out = xml.x_GetData(xml.m_iMainElem);
    return true;
}

// Clears the flag of every token of the "nofunc" list. A last token without its ':' still
// counts: it names a function all the same.
void ClearListedFlags(const CLocalNode* node, const char* const* tokens, int count,
                      signed char* flags, bool device)
{
    std::string list;
    if (!ElementText(node, "nofunc", list))
        return;
    while (!list.empty()) {
        // Without a colon, find() gives npos and substr(0, npos) takes the whole rest, after which
        // the list is emptied and the loop ends. For a channel, "p:pp:r" yields "p", "pp" and "r"
        // and clears flags 2, 3 and 4.
        const size_t colon = list.find(':');
        const std::string token = list.substr(0, colon);
        list = colon == std::string::npos ? std::string() : list.substr(colon + 1);
        bool known = false;
        for (int i = 0; i < count; ++i) {
            // The whole token is compared, so "pp" leaves the flag of "p" alone.
            if (token == tokens[i]) {
                flags[i] = 0;
                known = true;
            }
        }
        if (device) {
            for (const char* other : kOtherDeviceTokens)
                known = known || token == other;
        }
        // An empty token, as between the colons of "p::r", is skipped without a log line.
        if (!known && !token.empty())
            DEBUG_NORMAL(("CNodeInfoHelper: unknown nofunc token " + token + "\n").c_str());
    }
}

} // namespace

CNodeInfoHelper::CNodeInfoHelper(unsigned int nodeID)
    : m_dwNodeID(nodeID)
    , m_bInit(0)
{
    std::memset(m_ChannelFlags, 0, sizeof(m_ChannelFlags));
    std::memset(m_DeviceFlags, 0, sizeof(m_DeviceFlags));
    if (nodeID == 0)
        Log("asked about node id 0", 0);
}

bool CNodeInfoHelper::InitChannelSupprotFun()
{
    // Set before the lookup, so a node that fails is looked up and logged once, not again on every
    // flag query; its flags stay 0.
    m_bInit = 1;
    COneNodeIterator it(m_dwNodeID);
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || !node->IsChannel()) {
        Log(node ? "not a channel" : "channel missing", m_dwNodeID);
        return false;
    }
    // All on first, then the listed ones off: the other order would wipe out what the list
    // cleared. A node without "nofunc" keeps every flag at 1.
    SetAllChannelFlagState(1);
    ClearListedFlags(node, kChannelTokens, CHANNEL_FLAGS, m_ChannelFlags, false);
    return true;
}

bool CNodeInfoHelper::InitDeviceSupprotFun()
{
    // Shared with the channel side: after this, a channel flag query would read m_ChannelFlags
    // unparsed, still 0.
    m_bInit = 1;
    COneNodeIterator it(m_dwNodeID);
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || !node->IsPU()) {
        Log(node ? "not a device" : "device missing", m_dwNodeID);
        return false;
    }
    SetAllDeviceFlagState(1);
    ClearListedFlags(node, kDeviceTokens, DEVICE_FLAGS, m_DeviceFlags, true);
    return true;
}

void CNodeInfoHelper::SetAllChannelFlagState(signed char state)
{
    std::memset(m_ChannelFlags, state, sizeof(m_ChannelFlags));
}

void CNodeInfoHelper::SetAllDeviceFlagState(signed char state)
{
    std::memset(m_DeviceFlags, state, sizeof(m_DeviceFlags));
}

signed char CNodeInfoHelper::ChannelFlag(int index)
{
    if (!m_bInit)
        InitChannelSupprotFun();
    // The index must be from 0 to CHANNEL_FLAGS - 1 and is the token's place in kChannelTokens.
    return m_ChannelFlags[index];
}

signed char CNodeInfoHelper::DeviceFlag(int index)
{
    if (!m_bInit)
        InitDeviceSupprotFun();
    return m_DeviceFlags[index];
}

signed char CNodeInfoHelper::SupportFunVideoLoss() { return ChannelFlag(0); }
signed char CNodeInfoHelper::SupportFunMotion() { return ChannelFlag(1); }
signed char CNodeInfoHelper::SupportFunPTZ() { return ChannelFlag(2); }
signed char CNodeInfoHelper::SupportFunPTZProtocol() { return ChannelFlag(3); }
signed char CNodeInfoHelper::SupportFunRecord() { return ChannelFlag(4); }
signed char CNodeInfoHelper::SupportFunEncodeInfoCfg() { return ChannelFlag(5); }
signed char CNodeInfoHelper::SupportFunCruiseLine() { return ChannelFlag(6); }
signed char CNodeInfoHelper::SupportFunPresetPoint() { return ChannelFlag(7); }
signed char CNodeInfoHelper::SupportFunPTZTrajectory() { return ChannelFlag(8); }
signed char CNodeInfoHelper::SupportFunPTZOther() { return ChannelFlag(9); }
signed char CNodeInfoHelper::SuppotrFunColorRegulate() { return ChannelFlag(10); }
signed char CNodeInfoHelper::SupportStreamToFile() { return ChannelFlag(11); }

// The index is the place in kDeviceTokens: "o" in the list clears index 2, so SupportFunAlarmOut()
// gives 0.
signed char CNodeInfoHelper::SupportFunSensorAlarmIn() { return DeviceFlag(0); }
signed char CNodeInfoHelper::SupportFunDisk() { return DeviceFlag(1); }
signed char CNodeInfoHelper::SupportFunAlarmOut() { return DeviceFlag(2); }
signed char CNodeInfoHelper::SupportFunLogQuery() { return DeviceFlag(3); }
signed char CNodeInfoHelper::SupportFunAbnormalAlarm() { return DeviceFlag(4); }
signed char CNodeInfoHelper::SupportFunTalkback() { return DeviceFlag(5); }
signed char CNodeInfoHelper::SupportFunUserManager() { return DeviceFlag(6); }
signed char CNodeInfoHelper::SupportFunDDNS() { return DeviceFlag(7); }
signed char CNodeInfoHelper::SupportFunEMail() { return DeviceFlag(8); }

signed char CNodeInfoHelper::ChannelNumber(const char* element)
{
    COneNodeIterator it(m_dwNodeID);
    const CLocalNode* node = it.GetNode();
    std::string text;
    if (node == nullptr || !node->IsChannel() || !ElementText(node, element, text))
        return 0;
    // Leading digits only; the low 8 bits of the number.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // "300" gives 44, "256" gives 0 and "200" comes out as -56. Text without a leading number
    // gives 0.
    return static_cast<signed char>(static_cast<unsigned long>(value) & 0xFF);
}

signed char CNodeInfoHelper::SupportAudioCtrl()
{
    return ChannelNumber("AUDIO");
}

signed char CNodeInfoHelper::SupportPTZCtrl()
{
    return ChannelNumber("PTZEnable");
}

bool CNodeInfoHelper::SupportMultiChPlay()
{
    COneNodeIterator channelIt(m_dwNodeID);
    const CLocalNode* channel = channelIt.GetNode();
    if (channel == nullptr) {
        Log("channel missing", m_dwNodeID);
        return false;
    }
    COneNodeIterator deviceIt(channel->GetDevID());
    const CLocalNode* device = deviceIt.GetNode();
    if (device == nullptr) {
        // The id logged is the channel's, not that of the device looked for.
        Log("device of the channel missing", m_dwNodeID);
        return false;
    }
    const tuint32 type = device->GetNodeType();
    return type == CTypeCheck::CPUTypeCheck::GetObelDVRTypeValue() ||
           type == CTypeCheck::CPUTypeCheck::GetObelMobileDVRTypeValue();
}
