/*
 * Turns a configuration query into the name of a reply file and reads that file. The query body is
 * parsed up to its first zero byte; a url attribute on the root settles the name alone, otherwise
 * the child elements become a set of section names that is scored against a fixed table. A url
 * must pass the plain-name check to be returned, and Read repeats that check before it builds a
 * path. Apart from the constant table no state is kept between calls.
 */
#include "CSimConfigReplies.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace devsim {

namespace {

// The sections each reply file holds, as a skeleton names them: "x" for an element below the
// root, "channel/x" (and "channel/x/y") for one below channels/channel. The file holding most
// of the asked sections answers; of several, the one with fewest sections not asked for, then
// the first listed.
struct ReplySections {
    const char* file;
    std::vector<const char*> sections;
};

// Row order is part of the rule: ChooseReply keeps the earlier row on a full tie, so moving a row
// can change which file answers a skeleton. The table is a function-local static, built once on
// first use.
const std::vector<ReplySections>& ReplyTable()
{
    static const std::vector<ReplySections> table = {
        {"queryChlVideoParam",
         {"channel/brightness", "channel/contrast", "channel/saturation", "channel/hue"}},
        {"queryIPChlORChlOSD", {"channel/name", "channel/name_stamp", "channel/time_stamp"}},
        {"queryNodeEncodeInfo", {"channel/streams", "video_format"}},
        {"queryMotion", {"channel/motion_alarm", "email_info"}},
        {"queryVideoLossTrigger", {"channel/video_loss"}},
        {"queryRecordScheduleList", {"channel/record"}},
        {"queryPtzProtocol",
         {"channel/ptz", "channel/ptz/switch", "channel/ptz/address", "channel/ptz/protocol",
          "channel/ptz/baudrate"}},
        {"queryChlPresetList", {"channel/ptz/presets"}},
        {"queryChlCruiseList", {"channel/ptz/cruises"}},
        {"sensors", {"sensors", "email_info"}},
        {"queryBasicCfg",
         {"name", "id", "device_sensor_num", "device_alarmout_num", "authorization",
          "rec_recycle", "video_format", "vga_resolution", "max_client_num", "version"}},
        {"queryTimeCfg",
         {"date_format", "hour_format", "time_zone", "time_server", "daylight_saving_time"}},
        {"queryNetCfg", {"network"}},
        {"queryDDNSCfg", {"ddns"}},
        {"queryEmailCfg", {"email_info"}},
        {"queryAbnormalTrigger",
         {"disk_full", "ip_conflict", "net_disconnect", "disk_attenuate", "disk_lost",
          "video_error", "illegal_access", "disk_io_error", "record_error", "ipc_not_connect",
          "ipc_ip_conflict", "ddns_error", "no_disk", "disk_alarm_size"}},
        {"queryAlarmOutParam", {"alarmouts", "buzzer"}},
        {"queryUserList", {"users"}},
        {"disks", {"disk_info"}},
        {"3gnet", {"_3Gnet_info"}},
        {"vehicle", {"car_info", "message_info", "car_sensors"}},
        {"vehicle_alarms", {"speed_alarm", "acce_alarm", "temperature_alarm"}},
        {"mobile", {"wifi_info", "server_info", "on_off_info"}},
        {"wifi_list", {"wifi_list", "ap"}},
    };
    return table;
}

// Names only: nothing that could leave the folder.
bool IsPlainName(const char* name)
{
    // Null counts as not plain, so callers can pass the result of Attribute() straight in. Dots
    // and slashes fail the loop below, which is what keeps a name such as "../x" out of a path.
    if (!name || !*name)
        return false;
    // The cast is needed because isalnum is undefined for negative char values, which bytes above
    // 127 may be.
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

// The returned element belongs to the document passed in, so the caller must keep that document
// alive while it uses the pointer. Null means an empty body, one that starts with a zero byte, or
// text that does not parse.
const tinyxml2::XMLElement* ParseRoot(tinyxml2::XMLDocument& document,
                                      const std::vector<unsigned char>& body)
{
    const char* text = reinterpret_cast<const char*>(body.data());
    const size_t length =
        std::find(body.begin(), body.end(), static_cast<unsigned char>(0)) - body.begin();
    if (length == 0 || document.Parse(text, length) != tinyxml2::XML_SUCCESS)
        return nullptr;
    return document.RootElement();
}

// The sections a skeleton names, in the notation of the reply table.
std::set<std::string> AskedSections(const tinyxml2::XMLElement* root)
{
    std::set<std::string> asked;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (name == "sensor_num" || name == "device_channel_num")
            continue; // in every skeleton
        if (name != "channels") {
            asked.insert(name);
            continue;
        }
        // The names of the children of channels are not checked, and sections of several channels
        // fall into one set, so a section asked for on two channels counts once.
        for (const tinyxml2::XMLElement* channel = e->FirstChildElement(); channel;
             channel = channel->NextSiblingElement()) {
            for (const tinyxml2::XMLElement* s = channel->FirstChildElement(); s;
                 s = s->NextSiblingElement()) {
                const std::string section = std::string("channel/") + s->Name();
                // Both levels are entered: a ptz element holding presets gives "channel/ptz" and
                // "channel/ptz/presets".
                asked.insert(section);
                for (const tinyxml2::XMLElement* t = s->FirstChildElement(); t;
                     t = t->NextSiblingElement())
                    asked.insert(section + "/" + t->Name());
            }
        }
    }
    return asked;
}

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as one.
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string CSimConfigReplies::RequestedCommand(const std::vector<unsigned char>& body)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = ParseRoot(document, body);
    const char* url = root ? root->Attribute("url") : nullptr;
    return IsPlainName(url) ? std::string(url) : std::string();
}

std::vector<std::string> CSimConfigReplies::SectionsOf(const std::string& reply)
{
    for (const ReplySections& entry : ReplyTable())
        if (reply == entry.file)
            return std::vector<std::string>(entry.sections.begin(), entry.sections.end());
    return {};
}

std::string CSimConfigReplies::ChooseReply(const std::vector<unsigned char>& body)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = ParseRoot(document, body);
    if (!root)
        return std::string();
    // A url is final: if it is not a plain name the result is empty, and the skeleton rules are
    // not tried. The name need not be in the table.
    if (const char* url = root->Attribute("url"))
        return IsPlainName(url) ? std::string(url) : std::string();

    const std::set<std::string> asked = AskedSections(root);
    const char* best = nullptr;
    size_t bestCount = 0, bestOthers = 0;
    for (const ReplySections& reply : ReplyTable()) {
        const size_t count = std::count_if(reply.sections.begin(), reply.sections.end(),
                                           [&](const char* s) { return asked.count(s) > 0; });
        const size_t others = reply.sections.size() - count;
        // More matches win, then fewer unasked sections. For "channel/ptz" with
        // "channel/ptz/presets", queryPtzProtocol scores 1 match and 4 others, then
        // queryChlPresetList scores 1 and 0 and replaces it.
        if (count > bestCount || (count > 0 && count == bestCount && others < bestOthers)) {
            best = reply.file;
            bestCount = count;
            bestOthers = others;
        }
    }
    return best ? std::string(best) : std::string();
}

std::string CSimConfigReplies::DefaultFolder()
{
    static const char kFolderName[] = "devsim_replies";
    char program[4096];
    // readlink adds no terminating zero, so the path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length > 0) {
        std::string path(program, static_cast<size_t>(length));
        // Keeps the part up to and including the last slash: "/opt/sim/devsim" gives
        // "/opt/sim/devsim_replies".
        path = path.substr(0, path.rfind('/') + 1) + kFolderName;
        if (IsFolder(path))
            return path;
    }
#ifdef DEVSIM_REPLY_DIR
    if (IsFolder(DEVSIM_REPLY_DIR))
        return DEVSIM_REPLY_DIR;
#endif
    return std::string();
}

bool CSimConfigReplies::Read(const std::string& folder, const std::string& name,
                             std::string& text)
{
    if (folder.empty() || !IsPlainName(name.c_str()))
        return false;
    // Binary mode hands the bytes over unchanged. When the file cannot be opened, text keeps its
    // former content.
    std::ifstream file(folder + "/" + name + ".xml", std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

} // namespace devsim
