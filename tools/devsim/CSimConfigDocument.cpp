/*
 * Builds a complete device configuration as one XML tree, answers queries with copies of parts of
 * it, and merges saved parts back in. The section builders run once, in the order Build calls
 * them, and their output is what queries and saves find by element name and index later. Requests
 * are parsed into documents of their own before the lock is taken; the stored tree is then read or
 * changed under m_Lock. Nodes are cloned whenever they pass between documents, since a tinyxml2
 * node belongs to the document that made it. The static helpers (Base64 both ways, the leaf
 * listing, the channel request reader) touch no stored state.
 */
#include "CSimConfigDocument.h"

#include "CSimConfigReplies.h"
#include "CSimPtzLists.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using tinyxml2::XMLPrinter;

namespace devsim {

namespace {

// Pairs of id and text. The texts are bare pointers, so they must outlive the list; the string
// literals used here do.
typedef std::vector<std::pair<int, const char*>> Items;

// Appends at the end of parent, so the order of calls is the order of elements. With an empty text
// no text node is made, and GetText on the element gives null rather than an empty string; readers
// have to test for that. The new element belongs to the parent's document.
XMLElement* Add(XMLElement* parent, const char* name, const std::string& text = std::string())
{
    XMLElement* element = parent->InsertNewChildElement(name);
    if (!text.empty())
        element->SetText(text.c_str());
    return element;
}

// A plain integer, a literal 0 included, matches this overload exactly, so it is written as
// decimal text and never taken for a null string.
XMLElement* Add(XMLElement* parent, const char* name, int value)
{
    return Add(parent, name, std::to_string(value));
}

// A choice list: the selected id in sel, one item per choice.
XMLElement* Choice(XMLElement* parent, const char* name, int sel, const Items& items)
{
    XMLElement* list = Add(parent, name);
    // The selected id is stored as given and not looked up among the items, so the caller has to
    // keep the two in step.
    list->SetAttribute("sel", sel);
    for (const auto& item : items)
        Add(list, "item", item.second)->SetAttribute("id", item.first);
    return list;
}

// The limits are only attributes for the client to read. Neither this function nor Merge compares
// a value with them.
XMLElement* Ranged(XMLElement* parent, const char* name, int min, int max, int value)
{
    XMLElement* element = Add(parent, name, value);
    element->SetAttribute("min", min);
    element->SetAttribute("max", max);
    return element;
}

// A week schedule: every day whole.
void Week(XMLElement* parent)
{
    // The nesting is schedule, week, day, item: a day may hold several items, here it has one that
    // spans the day.
    XMLElement* week = Add(Add(parent, "schedule"), "week");
    for (const char* day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}) {
        XMLElement* item = Add(Add(week, day), "item");
        item->SetAttribute("start_time", "00:00:00");
        item->SetAttribute("end_time", "23:59:59");
    }
}

// The ids are the seconds themselves, except 0, which stands for no end. The selected 10 is
// therefore both an id and a duration.
void HoldTime(XMLElement* parent)
{
    Choice(parent, "hold_time_list_sec", 10, {{10, "10"}, {30, "30"}, {60, "60"}, {0, "always"}});
}

// What an alarm triggers on each channel's PTZ: nothing, a preset or a cruise.
void PtzTrigger(XMLElement* parent, int channels)
{
    // Two levels share the name item: the outer ones are channels, found by index, the inner ones
    // the kinds of trigger, found by id. An alarm lists every channel of the device, so the motion
    // and loss sections together grow with the square of the channel count: 16 channels give 2 x
    // 16 x 16 = 512 outer items.
    XMLElement* trigger = Add(parent, "ptz_trigger");
    for (int c = 0; c < channels; ++c) {
        XMLElement* item = Add(trigger, "item");
        item->SetAttribute("index", c);
        item->SetAttribute("sel", 0);
        item->SetAttribute("number", 0);
        item->SetAttribute("enable", "no");
        const std::pair<int, const char*> kinds[] = {{0, "no trigger"}, {1, "preset"}, {2, "cruise"}};
        for (const auto& kind : kinds) {
            XMLElement* type = Add(item, "item", kind.second);
            type->SetAttribute("id", kind.first);
            // How many targets the kind offers: none for no trigger, 16 presets, 4 cruises.
            type->SetAttribute("count", kind.first == 0 ? 0 : (kind.first == 1 ? 16 : 4));
        }
    }
}

// Title and context are Base64 because they are free text; the switches beside them are plain
// words. The address list starts empty.
void EmailTrigger(XMLElement* parent)
{
    XMLElement* email = Add(parent, "email");
    email->SetAttribute("enable", "no");
    Add(email, "title", CSimConfigDocument::Base64("Alarm"))->SetAttribute("max_len", 64);
    Add(email, "context", CSimConfigDocument::Base64("An alarm was raised."))
        ->SetAttribute("max_len", 128);
    Add(email, "attachment", "no");
    Add(email, "email_list");
}

// Kind 2 and kind 3 have their own names and every other number falls to dvr, so an unknown kind
// still gives a usable type. Build tests kind 3 again for the product type and the audio
// attribute; a new kind needs a look at those places too.
const char* DeviceType(int kind)
{
    switch (kind) {
    case 2:
        return "ipc";
    case 3:
        return "nvr";
    default:
        return "dvr";
    }
}

// --- Device sections ------------------------------------------------------------------------

void BasicSettings(XMLElement* root, const CSimConfigDocument::Shape& shape)
{
    // Names that people choose are kept in Base64 throughout the document, so their bytes need no
    // XML escaping and do not depend on the encoding of the text around them.
    Add(root, "name", CSimConfigDocument::Base64(shape.name))->SetAttribute("max_len", 32);
    Ranged(root, "id", 0, 999, 1);
    Add(root, "authorization", "off");
    Add(root, "rec_recycle", "on");
    Choice(root, "video_format", 1, {{0, "NTSC"}, {1, "PAL"}});
    Choice(root, "vga_resolution", 1, {{0, "1024x768"}, {1, "1280x1024"}, {2, "1920x1080"}});
    Ranged(root, "max_client_num", 1, 10, 5);
    XMLElement* version = Add(root, "version");
    Add(version, "kernel", "4.9.0");
    Add(version, "firmware", "2.0.0");
    Add(version, "mcu", "1.0");
}

void TimeSettings(XMLElement* root)
{
    // The settings are added straight to the root and not in a wrapper of their own, so a query or
    // a save names each one by itself.
    Choice(root, "date_format", 0,
           {{0, "YY-MM-DD"}, {1, "MM-DD-YY"}, {2, "DD-MM-YY"}});
    Choice(root, "hour_format", 1, {{0, "12hour"}, {1, "24hour"}});
    Add(root, "time_zone", 21);
    XMLElement* server = Add(root, "time_server", CSimConfigDocument::Base64("pool.ntp.example.org"));
    server->SetAttribute("sync", "no");
    server->SetAttribute("char_encode", "UTF-8");
    server->SetAttribute("max_len", 64);
    XMLElement* dst = Add(root, "daylight_saving_time");
    Add(dst, "enable", "off");
    XMLElement* week = Add(dst, "weekmode");
    week->SetAttribute("sel", "yes");
    // The last Sunday of March to the last Sunday of October; months count from 0 (January),
    // as the by-date rule below says the same in its own form.
    for (const auto& edge : {std::pair<const char*, int>{"begin_time", 2}, {"end_time", 9}}) {
        XMLElement* point = Add(week, edge.first);
        Add(point, "month", edge.second);
        // Week 5 is the id of "last" in the week_list below, and day 0 is Sunday.
        Add(point, "week", 5);
        Add(point, "day", 0);
        // Passed as text to keep the leading zero; the integer overload would write 2.
        Add(point, "hour", "02")->SetAttribute("hourmode", "yes");
    }
    XMLElement* day = Add(dst, "daymode");
    day->SetAttribute("sel", "no");
    // Here months count from 1, so 03 is the March that weekmode above writes as 2.
    Add(day, "begin_time", "03-29 02:00:00");
    Add(day, "end_time", "10-25 03:00:00");
    XMLElement* weeks = Add(dst, "week_list");
    const std::pair<int, const char*> names[] = {
        {1, "first"}, {2, "second"}, {3, "third"}, {4, "fourth"}, {5, "last"}};
    for (const auto& name : names)
        Add(weeks, "item", name.second)->SetAttribute("id", name.first);
    Choice(dst, "time_offset_minute", 60, {{30, "30"}, {60, "60"}, {90, "90"}, {120, "120"}});
}

void Network(XMLElement* root)
{
    XMLElement* network = Add(root, "network");
    Ranged(network, "http_port", 1, 65535, 80);
    Ranged(network, "server_port", 1024, 65535, 6036);
    Add(network, "dns1", "127.0.0.1");
    Add(network, "dns2", "0.0.0.0");
    XMLElement* address = Add(network, "addr_info");
    address->SetAttribute("dhcp", "no");
    address->SetAttribute("ipaddr", "127.0.0.1");
    address->SetAttribute("submask", "255.0.0.0");
    address->SetAttribute("gateway", "127.0.0.1");
}

// The support attributes tell a client which fields a service uses. Only the custom service takes
// a server address and port; the other one has them marked no.
void Ddns(XMLElement* root)
{
    XMLElement* ddns = Add(root, "ddns");
    Add(ddns, "enable", "off");
    XMLElement* protocol = Add(ddns, "protocol");
    protocol->SetAttribute("sel", 0);
    const struct {
        int id;
        const char* name;
        bool server;
    } services[] = {{0, "DynDNS", false}, {1, "custom", true}};
    for (const auto& service : services) {
        XMLElement* item = Add(protocol, "item", service.name);
        item->SetAttribute("id", service.id);
        item->SetAttribute("support_username", "yes");
        item->SetAttribute("support_password", "yes");
        item->SetAttribute("support_serveraddr", service.server ? "yes" : "no");
        item->SetAttribute("support_domain", "yes");
        item->SetAttribute("support_serverport", service.server ? "yes" : "no");
    }
    Add(ddns, "server_addr", "ddns.example.net")->SetAttribute("max_len", 63);
    Add(ddns, "domain", "devsim.example.net")->SetAttribute("max_len", 63);
    Add(ddns, "username", CSimConfigDocument::Base64("ddns"))->SetAttribute("max_len", 32);
    Add(ddns, "password", CSimConfigDocument::Base64(""))->SetAttribute("max_len", 32);
    Ranged(ddns, "server_port", 1, 65535, 8245);
}

void Email(XMLElement* root)
{
    XMLElement* email = Add(root, "email_info");
    Add(email, "smtp_addr", "smtp.example.org")->SetAttribute("max_len", 63);
    Ranged(email, "smtp_port", 1, 65535, 25);
    Choice(email, "security", 0, {{0, "none"}, {1, "SSL"}, {2, "TLS"}});
    Add(email, "attachment", "no");
    Add(email, "authentication", "no");
    Add(email, "username", CSimConfigDocument::Base64("alarm"))->SetAttribute("max_len", 63);
    Add(email, "password", CSimConfigDocument::Base64(""))->SetAttribute("max_len", 32);
    Add(email, "from_email", "alarm@example.org")->SetAttribute("max_len", 63);
    XMLElement* receivers = Add(email, "receivers");
    receivers->SetAttribute("max_count", 8);
    receivers->SetAttribute("name_max_len", 32);
    receivers->SetAttribute("email_addr_max_len", 63);
    receivers->SetAttribute("noname", "no");
    XMLElement* receiver = Add(receivers, "receiver");
    receiver->SetAttribute("id", 0);
    Add(receiver, "name", CSimConfigDocument::Base64("Guard"));
    Add(receiver, "email_addr", "guard@example.org");
}

// Each exception becomes a direct child of the root, so Merge can replace one of them and leave
// the others as they were.
void Exceptions(XMLElement* root)
{
    for (const char* name :
         {"disk_full", "ip_conflict", "net_disconnect", "disk_lost", "illegal_access", "disk_io_error"}) {
        XMLElement* item = Add(root, name);
        item->SetAttribute("buzzer", "off");
        item->SetAttribute("email", "off");
        item->SetAttribute("alarmout_mask", "0");
    }
    Choice(root, "disk_alarm_size", 1, {{1, "1G"}, {2, "5G"}, {3, "10G"}});
}

// Outputs are numbered from 0 in index and from 1 in the name, so index 0 is "Alarm out 1". Merge
// finds an output by the index, never by the name or its place in the list.
void AlarmOutputs(XMLElement* root, int outputs)
{
    XMLElement* list = Add(root, "alarmouts");
    list->SetAttribute("char_encode", "UTF-8");
    list->SetAttribute("name_max_len", 16);
    list->SetAttribute("count", outputs);
    for (int i = 0; i < outputs; ++i) {
        XMLElement* output = Add(list, "alarmout");
        output->SetAttribute("index", i);
        Add(output, "name", CSimConfigDocument::Base64("Alarm out " + std::to_string(i + 1)));
        HoldTime(output);
        Week(output);
    }
    XMLElement* buzzer = Add(root, "buzzer");
    buzzer->SetAttribute("switch", "off");
    HoldTime(buzzer);
}

// Writes three tables that refer to each other by id: the levels, the rights with a default for
// each level, and the accounts. The account made here gets level 0 and every right in the table.
void Users(XMLElement* root, const CSimConfigDocument::Shape& shape)
{
    XMLElement* users = Add(root, "users");
    users->SetAttribute("char_encode", "UTF-8");
    users->SetAttribute("user_max_num", shape.userLimit);
    users->SetAttribute("name_max_len", 16);
    users->SetAttribute("pwd_max_len", 16);
    XMLElement* levels = Add(users, "level_list");
    for (const auto& level : Items{{0, "admin"}, {1, "advance"}, {2, "normal"}})
        Add(levels, "item", level.second)->SetAttribute("id", level.first);
    XMLElement* rights = Add(users, "user_right");
    const struct {
        int id;
        const char* name;
        bool perChannel;
    } kinds[] = {{0, "manualrecord", false}, {1, "playback", true}, {2, "ptz", true}, {3, "setup", false}};
    for (const auto& kind : kinds) {
        XMLElement* right = Add(rights, "item");
        right->SetAttribute("id", kind.id);
        right->SetAttribute("name", kind.name);
        right->SetAttribute("ch_right", kind.perChannel ? "yes" : "no");
        // One answer per level, with the level's id: level 0 (admin) has the right, levels 1 and 2
        // do not.
        for (int level = 0; level < 3; ++level)
            Add(right, "item", level == 0 ? "yes" : "no")->SetAttribute("id", level);
    }
    // Stored accounts are named item, while a save calls them user; MergeUsers renames them on the
    // way in.
    XMLElement* admin = Add(Add(users, "userlist"), "item");
    admin->SetAttribute("id", 0);
    Add(admin, "name", CSimConfigDocument::Base64(shape.userName));
    Add(admin, "password", CSimConfigDocument::Base64(shape.password));
    Add(admin, "mac", "00:00:00:00:00:00")->SetAttribute("bind", "no");
    Add(admin, "level", 0);
    XMLElement* adminRights = Add(admin, "right");
    // One bit per channel, channel 0 lowest: 4 channels give (1 << 4) - 1 = 15. From 64 channels
    // on all bits are set directly, because shifting a 64 bit value by 64 is undefined.
    const unsigned long long allChannels =
        shape.channels >= 64 ? ~0ULL : (1ULL << shape.channels) - 1;
    for (const auto& kind : kinds) {
        XMLElement* right = Add(adminRights, "item", "yes");
        right->SetAttribute("id", kind.id);
        if (kind.perChannel)
            right->SetAttribute("chmask", std::to_string(allChannels).c_str());
    }
}

// The sections of a sensor are separate children on purpose of merging: a save replaces the ones
// it holds, in the sensor with the same index, and the rest stay.
void Sensors(XMLElement* root, const CSimConfigDocument::Shape& shape)
{
    XMLElement* sensors = Add(root, "sensors");
    for (int i = 0; i < shape.sensors; ++i) {
        XMLElement* sensor = Add(sensors, "sensor");
        sensor->SetAttribute("index", i);
        Add(sensor, "name", CSimConfigDocument::Base64("Sensor " + std::to_string(i + 1)))
            ->SetAttribute("max_len", 32);
        Add(sensor, "switch", "off");
        Add(sensor, "buzzer", "off");
        Add(sensor, "sms", "no");
        Choice(sensor, "type", 0, {{0, "NO"}, {1, "NC"}});
        HoldTime(sensor);
        Add(sensor, "alarmout_mask", "0");
        Add(sensor, "record_mask", "0");
        Add(sensor, "big_view_mask", "0")->SetAttribute("singlesel", "no");
        Week(sensor);
        EmailTrigger(sensor);
        PtzTrigger(sensor, shape.channels);
    }
}

// --- Channel sections -----------------------------------------------------------------------

// The resolutions every stream offers, with their picture sizes and lowest bitrate.
struct SimResolution {
    int id;
    const char* name;
    int width;
    int height;
    int bitrate;
};
// Two orders matter here. The ids equal the positions, because Streams uses the id of the chosen
// size as an index into the offered list. The sizes grow from first to last, because
// OfferedResolutions takes the first one that is large enough. A new entry must keep both. The
// bitrates are in kbps.
const SimResolution kResolutions[] = {
    {0, "CIF", 352, 288, 512}, {1, "D1", 704, 576, 1024}, {2, "720P", 1280, 720, 2048}};

void Image(XMLElement* channel)
{
    for (const char* name : {"brightness", "contrast", "saturation", "hue"}) {
        XMLElement* value = Add(channel, name, 128);
        value->SetAttribute("default", 128);
        value->SetAttribute("max", 255);
    }
}

// The channel's display name counts from 1 while index counts from 0, so channel 0 is shown as
// "CH1". The name is a child of the channel itself; the two stamps hold only where and whether
// text is shown.
void Display(XMLElement* channel, int index)
{
    Add(channel, "name", CSimConfigDocument::Base64("CH" + std::to_string(index + 1)));
    XMLElement* name = Add(channel, "name_stamp");
    name->SetAttribute("show", "on");
    Ranged(name, "x_pos", 0, 704, 10);
    Ranged(name, "y_pos", 0, 576, 20);
    XMLElement* time = Add(channel, "time_stamp");
    time->SetAttribute("show", "on");
    time->SetAttribute("sel", 0);
    Ranged(time, "x_pos", 0, 704, 400);
    Ranged(time, "y_pos", 0, 576, 540);
    for (const auto& place : Items{{0, "top_left"}, {1, "top_right"}, {2, "bottom_left"}, {3, "bottom_right"}})
        Add(time, "item", place.second)->SetAttribute("id", place.first);
}

// The resolutions a stream offers: the known ones, and the pictures' own size (named by it)
// when it is none of them; which one is the pictures' size.
std::vector<SimResolution> OfferedResolutions(const CSimConfigDocument::Shape& shape, int& own)
{
    std::vector<SimResolution> offered(std::begin(kResolutions), std::end(kResolutions));
    // Minus one means that no known size fits exactly. Width and height must both match, so a
    // picture of 288x352 is not CIF.
    own = -1;
    for (const SimResolution& size : offered)
        if (size.width == shape.clipWidth && size.height == shape.clipHeight)
            own = size.id;
    if (own < 0) {
        // The bitrates of the smallest known resolution that holds the pictures.
        const long area = static_cast<long>(shape.clipWidth) * shape.clipHeight;
        // Starts from the largest known rate, which stays when the pictures are larger than every
        // known size. For 640x480 the area is 307200: CIF with 101376 is too small, D1 with 405504
        // holds it, so the rate is 1024. For 1920x1080 nothing holds it and the rate is 2048.
        int bitrate = offered.back().bitrate;
        for (const SimResolution& size : offered)
            if (static_cast<long>(size.width) * size.height >= area) {
                bitrate = size.bitrate;
                break;
            }
        // The next free position serves as the id, which keeps id and position equal: with three
        // known sizes the pictures' own size becomes id 3. The null name tells Streams to make one
        // from the numbers.
        own = static_cast<int>(offered.size());
        offered.push_back({own, nullptr, shape.clipWidth, shape.clipHeight, bitrate});
    }
    return offered;
}

// Describes every stream of a channel in the same way except for audio. Each resolution carries
// its own frame rate range and bitrate list, so a client that switches resolution also switches to
// that resolution's choices.
void Streams(XMLElement* channel, const CSimConfigDocument::Shape& shape)
{
    XMLElement* streams = Add(channel, "streams");
    streams->SetAttribute("supportcopytoall", "yes");
    streams->SetAttribute("supportcustomdefbitrate", "yes");
    int own = -1;
    const std::vector<SimResolution> offered = OfferedResolutions(shape, own);
    // Every stream at the size of the pictures the device sends, so that what it describes is
    // what it shows; equal sizes also keep the live view on the main stream whatever the cell.
    int bitrate = 1024;
    // Keeps 1024 when the selected resolution lists it and otherwise takes its lowest rate, so the
    // selected bitrate is one the client can find. CIF lists 512, 768 and 1024, so 1024 stays;
    // 720P lists 2048, 3072 and 4096, so it becomes 2048. Indexing by own works because ids equal
    // positions.
    const int lowest = offered[static_cast<size_t>(own)].bitrate;
    if (bitrate != lowest && bitrate != lowest * 3 / 2 && bitrate != lowest * 2)
        bitrate = lowest;
    for (int s = 0; s < shape.streams; ++s) {
        XMLElement* stream = Add(streams, "stream");
        stream->SetAttribute("index", s);
        XMLElement* resolution = Add(stream, "resolution");
        resolution->SetAttribute("sel", own);
        for (const SimResolution& size : offered) {
            XMLElement* item = Add(resolution, "item");
            item->SetAttribute("id", size.id);
            // An own size is named by its numbers, such as "640x480". StreamSummary does not know
            // such a name and reports no size for it.
            const std::string name = size.name ? std::string(size.name)
                                               : std::to_string(size.width) + "x" + std::to_string(size.height);
            item->SetAttribute("name", name.c_str());
            XMLElement* rates = Add(item, "rate_list");
            rates->SetAttribute("min", 1);
            rates->SetAttribute("max", 30);
            // Bitrates as devices list them: the number and its unit.
            XMLElement* bitrates = Add(item, "bitrate_list");
            // The lowest rate, one and a half times it and twice it. The number is also the id,
            // which is what sel in the bitrate element below refers to. The test on the starting
            // bitrate above repeats these three factors, so a change here belongs there as well.
            for (int rate : {size.bitrate, size.bitrate * 3 / 2, size.bitrate * 2})
                Add(bitrates, "item", std::to_string(rate) + "kbps")->SetAttribute("id", rate);
        }
        Add(stream, "rate", shape.frameRate);
        Choice(stream, "encode_mode", 0, {{0, "cbr"}, {1, "vbr"}});
        Choice(stream, "stream_type", 1, {{1, "video"}, {2, "video & audio"}});
        // Holds only the selection; the choices stand in the bitrate_list of the selected
        // resolution.
        Add(stream, "bitrate")->SetAttribute("sel", bitrate);
        Choice(stream, "quality", 3,
               {{0, "lowest"}, {1, "lower"}, {2, "low"}, {3, "medium"}, {4, "higher"}, {5, "highest"}});
        // Only stream 0 starts with sound, and it is also the one StreamSummary looks at for the
        // channel's audio.
        Add(stream, "audio", s == 0 ? "ON" : "OFF");
    }
}

// The area is a grid of 22 by 18 cells with one number per row. A row of 22 cells fits in the
// announced 32 bits, and all cells set is 2^22 - 1 = 4194303.
void Motion(XMLElement* channel, const CSimConfigDocument::Shape& shape)
{
    XMLElement* motion = Add(channel, "motion_alarm");
    Add(motion, "switch", "off");
    Add(motion, "buzzer", "off");
    Add(motion, "alarmout_mask", "0");
    Add(motion, "record_mask", "0");
    Add(motion, "big_view_mask", "0")->SetAttribute("singlesel", "no");
    HoldTime(motion);
    Ranged(motion, "sensitivity", 1, 8, 4);
    XMLElement* area = Add(motion, "area_info");
    area->SetAttribute("width", 22);
    area->SetAttribute("height", 18);
    area->SetAttribute("bit_width", 32);
    for (int row = 0; row < 18; ++row)
        Add(area, "item", "4194303"); // all 22 cells of the row
    EmailTrigger(motion);
    PtzTrigger(motion, shape.channels);
    Week(motion);
}

// Unlike the motion section this one has no record mask, hold time, area or schedule, and it
// starts switched on.
void VideoLoss(XMLElement* channel, const CSimConfigDocument::Shape& shape)
{
    XMLElement* loss = Add(channel, "video_loss");
    Add(loss, "switch", "on");
    Add(loss, "buzzer", "off");
    Add(loss, "alarmout_mask", "0");
    Add(loss, "big_view_mask", "0")->SetAttribute("singlesel", "no");
    EmailTrigger(loss);
    Add(loss, "sms", "no");
    Add(loss, "popMsgSwitch", "no");
    PtzTrigger(loss, shape.channels);
}

void Record(XMLElement* channel)
{
    XMLElement* record = Add(channel, "record");
    Add(record, "switch", "on");
    Add(record, "audio", "off");
    // The time before an alarm is given as a range without items, the time after it as a list of
    // choices, so a client has to read the two in different ways.
    XMLElement* pre = Add(record, "pre_time_list_sec");
    pre->SetAttribute("sel", 5);
    pre->SetAttribute("min", 0);
    pre->SetAttribute("max", 10);
    Choice(record, "post_time_list_sec", 30, {{10, "10"}, {30, "30"}, {60, "60"}});
    // The kept time is chosen in days and stored in seconds.
    Choice(record, "save_time_list_day", 30 * 86400, {{7, "7"}, {30, "30"}, {90, "90"}, {0, "always"}});
    Week(record);
}

// Built in parts (protocol, presets, cruises and so on) that a save can replace one at a time;
// MergeIndexed treats this section differently from the others for that reason.
void Ptz(XMLElement* channel)
{
    XMLElement* ptz = Add(channel, "ptz");
    Add(ptz, "switch", "on");
    Ranged(ptz, "address", 0, 255, 1);
    Choice(ptz, "protocol", 1, {{0, "PELCOP"}, {1, "PELCOD"}});
    Choice(ptz, "baudrate", 3, {{1, "2400"}, {2, "4800"}, {3, "9600"}});
    XMLElement* presets = Add(ptz, "presets");
    presets->SetAttribute("char_encode", "UTF-8");
    presets->SetAttribute("name_max_len", 32);
    presets->SetAttribute("max_count", 255);
    presets->SetAttribute("fixed_count", "no");
    presets->SetAttribute("namereadonly", "no");
    // Presets count from 1 and keep the name as the element's text. Cruises below count from 0 and
    // keep it in an attribute. Code that reads both lists must not treat them alike.
    for (int i = 1; i <= 2; ++i) {
        XMLElement* preset = Add(presets, "preset", CSimConfigDocument::Base64("Preset " + std::to_string(i)));
        preset->SetAttribute("index", i);
        preset->SetAttribute("switch", "on");
    }
    XMLElement* cruises = Add(ptz, "cruises");
    cruises->SetAttribute("char_encode", "UTF-8");
    cruises->SetAttribute("name_max_len", 24);
    cruises->SetAttribute("cruise_max_count", 8);
    cruises->SetAttribute("cruise_point_max_count", 16);
    cruises->SetAttribute("fixed_count", "no");
    cruises->SetAttribute("namereadonly", "no");
    XMLElement* cruise = Add(cruises, "cruise");
    cruise->SetAttribute("index", 0);
    cruise->SetAttribute("name", CSimConfigDocument::Base64("Round").c_str());
    cruise->SetAttribute("cruisepointcount", 2);
    for (int i = 1; i <= 2; ++i) {
        XMLElement* point = Add(cruise, "cruise_point");
        // A point refers to a preset by its index, so the two points here are the two presets made
        // above.
        point->SetAttribute("preset_index", i);
        point->SetAttribute("dwell_speed", 5);
        point->SetAttribute("dwell_time_list_sec", 10);
    }
    Choice(ptz, "cruise_dwell_time_list", 10, {{10, "10"}, {30, "30"}, {60, "60"}});
    XMLElement* speed = Add(ptz, "cruise_dwell_speed_range");
    speed->SetAttribute("min", 1);
    speed->SetAttribute("max", 8);
}

// --- Reading requests -------------------------------------------------------------------------

XMLElement* ParseRoot(XMLDocument& document, const std::vector<unsigned char>& body)
{
    // The text ends at the first zero byte, or at the end of the body when there is none; padding
    // after the text would otherwise reach the parser. Null is returned for an empty body, for
    // text that does not parse and for text without an element. The result belongs to the document
    // passed in and is gone when that is.
    const size_t length =
        std::find(body.begin(), body.end(), static_cast<unsigned char>(0)) - body.begin();
    if (length == 0 ||
        document.Parse(reinterpret_cast<const char*>(body.data()), length) != tinyxml2::XML_SUCCESS)
        return nullptr;
    return document.RootElement();
}

// Elements every reply carries: the device's counts.
const char* const kCountElements[] = {"device_sensor_num", "device_channel_num", "device_alarmout_num"};

// Answer skips these names because it puts the counts in every reply anyway, and Merge skips them
// so that a save cannot change how many channels, sensors or outputs the device has.
bool IsCountElement(const char* name)
{
    for (const char* count : kCountElements)
        if (!std::strcmp(name, count))
            return true;
    return !std::strcmp(name, "sensor_num");
}

// The child of parent named name with the attribute index equal to index.
XMLElement* Indexed(XMLElement* parent, const char* name, int index)
{
    // A null parent gives null, so callers can pass on the result of a lookup unchecked. An
    // element without the attribute counts as -1 and does not match a real index.
    for (XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr; e;
         e = e->NextSiblingElement(name))
        if (e->IntAttribute("index", -1) == index)
            return e;
    return nullptr;
}

// Compact output, without added line breaks or indentation, so that two elements can be compared
// as text. CStrSize counts the closing zero, hence the minus one.
std::string Print(const XMLNode* node)
{
    XMLPrinter printer(nullptr, true);
    node->Accept(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// Replaces the element of target named like source (the first one) by a copy of source; a
// section target lacks is not added. True when it was replaced with different content.
bool ReplaceSection(XMLElement* target, const XMLElement* source)
{
    XMLElement* old = target->FirstChildElement(source->Name());
    if (!old)
        return false;
    // Compared before the old element is deleted. The comparison is by text, so the same
    // attributes in another order also count as a change.
    const bool changed = Print(old) != Print(source);
    // The copy must be made in the target's document, because the saved document is destroyed when
    // the merge ends. It takes over whole: what the save leaves out of a section is gone from the
    // stored one.
    XMLNode* copy = source->DeepClone(target->GetDocument());
    // The old element marks the place, so the copy goes in first and the deletion follows; that
    // keeps the order of the sections.
    target->InsertAfterChild(old, copy);
    target->DeleteChild(old);
    return changed;
}

// For each item of the saved list (channels, alarm inputs or outputs, by index), replaces the
// sections it holds in the stored item of that index. Returns the indexes whose section named
// watch changed.
std::vector<int> MergeIndexed(XMLElement* stored, const XMLElement* saved, const char* item,
                              const char* watch)
{
    std::vector<int> changed;
    for (const XMLElement* e = saved->FirstChildElement(item); e; e = e->NextSiblingElement(item)) {
        // A saved item without an index gets -1. The stored items count from 0, so nothing is
        // found and the item is passed over, as is one for a channel the device does not have.
        const int index = e->IntAttribute("index", -1);
        XMLElement* old = Indexed(stored, item, index);
        if (!old)
            continue;
        for (const XMLElement* section = e->FirstChildElement(); section;
             section = section->NextSiblingElement()) {
            // The PTZ pages each save a part of ptz (protocol, presets, cruises): the parts
            // a save holds replace the device's, the others stay.
            if (!std::strcmp(section->Name(), "ptz")) {
                // Only parts the stored ptz already has are replaced. A changed part is not
                // reported to the caller, whatever watch names, because the loop goes on to the
                // next section from here.
                if (XMLElement* ptz = old->FirstChildElement("ptz"))
                    for (const XMLElement* part = section->FirstChildElement(); part;
                         part = part->NextSiblingElement())
                        ReplaceSection(ptz, part);
                continue;
            }
            // The replacement has to stand first in the condition: it must run for every section,
            // also when watch is null or names another one. An index can appear more than once if
            // a saved item holds the watched section twice.
            if (ReplaceSection(old, section) && watch && !std::strcmp(section->Name(), watch))
                changed.push_back(index);
        }
    }
    return changed;
}

// The first account with the id, or null. An account without an id counts as -1.
XMLElement* UserByID(XMLElement* list, int id)
{
    for (XMLElement* e = list->FirstChildElement("item"); e; e = e->NextSiblingElement("item"))
        if (e->IntAttribute("id", -1) == id)
            return e;
    return nullptr;
}

// The account changes of a device users save: added, deleted and changed accounts.
void MergeUsers(XMLElement* stored, const XMLElement* saved)
{
    XMLElement* list = stored->FirstChildElement("userlist");
    if (!list)
        return;
    XMLDocument* document = stored->GetDocument();
    // Clones into the stored document and renames the copy, since saves call an account user and
    // the stored list, which UserByID searches, calls it item.
    auto copyAs = [&](const XMLElement* user) {
        XMLElement* item = user->DeepClone(document)->ToElement();
        item->SetName("item");
        return item;
    };
    // Deletions come first, then changes, then additions, so a save can delete id 3 and add a new
    // account with id 3. Additions before deletions would find the id still taken and then lose
    // the account. Ids that are not in the list are ignored.
    if (const XMLElement* removed = saved->FirstChildElement("deleteusers"))
        for (const XMLElement* u = removed->FirstChildElement("user"); u; u = u->NextSiblingElement("user"))
            if (XMLElement* old = UserByID(list, u->IntAttribute("id", -1)))
                list->DeleteChild(old);
    if (const XMLElement* changed = saved->FirstChildElement("modifyusers"))
        for (const XMLElement* u = changed->FirstChildElement("user"); u; u = u->NextSiblingElement("user"))
            if (XMLElement* old = UserByID(list, u->IntAttribute("id", -1))) {
                // The changed account replaces the old one whole and keeps its place in the list;
                // fields the save does not mention are not carried over.
                list->InsertAfterChild(old, copyAs(u));
                list->DeleteChild(old);
            }
    // An id that is still in use is skipped, so an addition never overwrites an account or makes a
    // second one with its id.
    if (const XMLElement* added = saved->FirstChildElement("addusers"))
        for (const XMLElement* u = added->FirstChildElement("user"); u; u = u->NextSiblingElement("user"))
            if (!UserByID(list, u->IntAttribute("id", -1)))
                list->InsertEndChild(copyAs(u));
}

} // namespace

// ---------------------------------------------------------------------------------------------

CSimConfigDocument::CSimConfigDocument(const Shape& shape)
    : m_Shape(shape), m_pDocument(new XMLDocument)
{
    // Build takes no lock; none is needed while the object is still being constructed and no other
    // thread can have it.
    Build();
}

CSimConfigDocument::~CSimConfigDocument() = default;

// Turns each three bytes into four characters of six bits. "CH1" is 43 48 31 in hex, which splits
// into 16, 52, 32 and 49 and gives "Q0gx". One or two bytes left over are padded with equals signs
// to a full four; empty input gives an empty text.
std::string CSimConfigDocument::Base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size and not as i < size - 2, which would wrap around for input shorter
    // than two bytes. The casts to unsigned char keep bytes from 128 up from spreading their sign
    // into the other bits.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += alphabet[(v >> shift) & 63];
    }
    // One byte left: its 8 bits fill two characters, the second with four zero bits added. "A"
    // becomes "QQ==".
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left: 16 bits fill three characters, the last with two zero bits added. "AB"
        // becomes "QUI=".
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Collects six bits per character and hands out a byte as soon as eight are there. It reports no
// errors: characters outside the alphabet, such as line breaks, are skipped, and the first equals
// sign ends the text.
std::string CSimConfigDocument::FromBase64(const std::string& text)
{
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        int digit;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        else
            continue;
        // At most 12 bits are waiting at any time, so 24 are plenty, and the mask drops bits that
        // were handed out long ago. For "QQ==" the first Q gives 16, the second 16 x 64 + 16 =
        // 1040 with 12 bits; shifted right by 4 that is 65, an "A", and the four bits left over
        // are dropped.
        value = (value << 6 | static_cast<unsigned>(digit)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

void CSimConfigDocument::Build()
{
    XMLDocument& document = *m_pDocument;
    XMLElement* root = document.NewElement("device_config_info");
    document.InsertEndChild(root);
    root->SetAttribute("dev_type", DeviceType(m_Shape.kind));
    root->SetAttribute("product_type", m_Shape.kind == 3 ? 12 : 3);
    root->SetAttribute("sn", "DEVSIM0001");
    root->SetAttribute("hardwarever", "HW1.0");
    root->SetAttribute("mcuver", "MCU1.0");
    root->SetAttribute("kernelver", "4.9.0");
    root->SetAttribute("firmwarever", "2.0.0");
    root->SetAttribute("buildate", "2024-01-01");
    // Answer copies these three elements without testing for null, so they must be in the tree
    // from the start. Merge leaves them alone.
    Add(root, "device_sensor_num", m_Shape.sensors);
    Add(root, "device_channel_num", m_Shape.channels);
    Add(root, "device_alarmout_num", m_Shape.alarmOutputs);

    BasicSettings(root, m_Shape);
    TimeSettings(root);
    Network(root);
    Ddns(root);
    Email(root);
    Exceptions(root);
    AlarmOutputs(root, m_Shape.alarmOutputs);
    Users(root, m_Shape);
    Sensors(root, m_Shape);

    XMLElement* channels = Add(root, "channels");
    channels->SetAttribute("name_max_len", 20);
    // Set after the default limit above, so an attribute of the same name in the shape wins over
    // it.
    for (const auto& attribute : m_Shape.channelsAttributes)
        channels->SetAttribute(attribute.first.c_str(), attribute.second.c_str());
    for (int c = 0; c < m_Shape.channels; ++c) {
        XMLElement* channel = Add(channels, "channel");
        channel->SetAttribute("index", c);
        const std::vector<int>& mute = m_Shape.channelsWithoutAudio;
        // Only kind 3 tells about audio for each channel, and a channel in the list of those
        // without audio lacks the attribute rather than having it set to no.
        if (m_Shape.kind == 3 && std::find(mute.begin(), mute.end(), c) == mute.end())
            channel->SetAttribute("supportAudio", "yes");
        Display(channel, c);
        Image(channel);
        Streams(channel, m_Shape);
        Motion(channel, m_Shape);
        VideoLoss(channel, m_Shape);
        Record(channel);
        Ptz(channel);
    }
}

// Takes two forms of query: one with a url attribute, whose command is looked up as a list of
// sections, and a skeleton, whose elements name the sections themselves. Both become a list of
// names, where "channel/streams" means that section of every channel. False means that the
// document has nothing for the query, and reply is then left as it was.
bool CSimConfigDocument::Answer(const std::vector<unsigned char>& body, std::string& reply) const
{
    XMLDocument request;
    const XMLElement* asked = ParseRoot(request, body);
    if (!asked)
        return false;
    std::vector<std::string> sections;
    if (asked->Attribute("url")) {
        sections = CSimConfigReplies::SectionsOf(CSimConfigReplies::RequestedCommand(body));
        if (sections.empty())
            return false;
    } else {
        for (const XMLElement* e = asked->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (IsCountElement(e->Name()))
                continue;
            if (std::strcmp(e->Name(), "channels") != 0) {
                sections.push_back(e->Name());
                continue;
            }
            // Only the names of the sections count, not the index of the channel that holds them:
            // a skeleton with one channel gets the section for all channels.
            for (const XMLElement* c = e->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel"))
                for (const XMLElement* s = c->FirstChildElement(); s; s = s->NextSiblingElement())
                    sections.push_back(std::string("channel/") + s->Name());
        }
    }

    // Held until the reply is printed, so that one reply cannot mix the states before and after a
    // save. The request was parsed before, as that needs no shared data.
    std::lock_guard<std::mutex> guard(m_Lock);
    const XMLElement* root = m_pDocument->RootElement();
    XMLDocument out;
    // A shallow clone copies the element and its attributes without its children, so the reply
    // keeps the device's type and versions and gets only the sections asked for.
    XMLElement* outRoot = root->ShallowClone(&out)->ToElement();
    out.InsertEndChild(out.NewDeclaration());
    out.InsertEndChild(outRoot);
    for (const char* count : kCountElements)
        outRoot->InsertEndChild(root->FirstChildElement(count)->DeepClone(&out));
    std::set<std::string> done;
    XMLElement* outChannels = nullptr;
    bool any = false;
    for (const std::string& section : sections) {
        // A skeleton that lists four channels with streams in each gives the same name four times;
        // the first one already answers for all channels.
        if (!done.insert(section).second)
            continue;
        if (section.compare(0, 8, "channel/") == 0) {
            // "channel/x/y" is only y of x, wrapped in x; nothing more when all of x is in.
            const std::string path = section.substr(8);
            // For "ptz/presets" outer is "ptz" and the rest "presets". Without a slash the
            // position is npos and outer is the whole path. Skeletons cannot produce the longer
            // form, because an XML name holds no slash; it comes from the command lists.
            const size_t slash = path.find('/');
            const std::string outer = path.substr(0, slash);
            if (slash != std::string::npos && done.count("channel/" + outer) != 0)
                continue;
            const XMLElement* channels = root->FirstChildElement("channels");
            for (const XMLElement* c = channels->FirstChildElement("channel"); c;
                 c = c->NextSiblingElement("channel")) {
                const XMLElement* whole = c->FirstChildElement(outer.c_str());
                const XMLElement* part = whole && slash != std::string::npos
                                             ? whole->FirstChildElement(path.substr(slash + 1).c_str())
                                             : whole;
                // Channels that lack the section add nothing, not even an empty channel element.
                if (!part)
                    continue;
                // The list is made at the first hit, with the stored list's attributes, so a reply
                // without channel sections has no channels element.
                if (!outChannels) {
                    outChannels = channels->ShallowClone(&out)->ToElement();
                    outRoot->InsertEndChild(outChannels);
                }
                // Looks for the channel in the reply first, so that several sections for one
                // channel end up in one element and not in one channel element each.
                XMLElement* outChannel = Indexed(outChannels, "channel", c->IntAttribute("index"));
                if (!outChannel) {
                    outChannel = c->ShallowClone(&out)->ToElement();
                    outChannels->InsertEndChild(outChannel);
                }
                XMLElement* into = outChannel;
                // A part goes into a wrapper with the attributes of the whole section. The wrapper
                // is looked up first, so "ptz/presets" and "ptz/cruises" share one ptz.
                if (part != whole) {
                    into = outChannel->FirstChildElement(outer.c_str());
                    if (!into)
                        into = outChannel->InsertEndChild(whole->ShallowClone(&out))->ToElement();
                }
                into->InsertEndChild(part->DeepClone(&out));
                any = true;
            }
            continue;
        }
        // Names a skeleton may use below a section stand for the whole section.
        for (const XMLElement* e = root->FirstChildElement(section.c_str()); e;
             e = e->NextSiblingElement(section.c_str())) {
            outRoot->InsertEndChild(e->DeepClone(&out));
            any = true;
        }
    }
    if (!any)
        return false;
    XMLPrinter printer;
    out.Print(&printer);
    reply.assign(printer.CStr());
    return true;
}

// False means that the body is not a device configuration at all; otherwise the result is true,
// even when nothing in it was known or changed. The indexes of channels whose streams differ are
// appended to changedStreams, which is not cleared first.
bool CSimConfigDocument::Merge(const std::vector<unsigned char>& body, std::vector<int>& changedStreams)
{
    XMLDocument saved;
    const XMLElement* savedRoot = ParseRoot(saved, body);
    if (!savedRoot || std::strcmp(savedRoot->Name(), "device_config_info") != 0)
        return false;
    std::lock_guard<std::mutex> guard(m_Lock);
    XMLElement* root = m_pDocument->RootElement();
    // List saves get the first chance. When one is taken the general merge below must not run on
    // it, and no stream change is reported.
    if (CSimPtzLists::Apply(root, savedRoot))
        return true;
    for (const XMLElement* e = savedRoot->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (IsCountElement(e->Name()))
            continue;
        if (name == "channels") {
            // Channels, sensors, outputs and users are merged item by item and never replaced as a
            // whole. Their list elements, with the limits in the attributes, therefore stay in the
            // tree, and items a save leaves out are kept.
            const std::vector<int> streams =
                MergeIndexed(root->FirstChildElement("channels"), e, "channel", "streams");
            changedStreams.insert(changedStreams.end(), streams.begin(), streams.end());
        } else if (name == "sensors") {
            MergeIndexed(root->FirstChildElement("sensors"), e, "sensor", nullptr);
        } else if (name == "alarmouts") {
            MergeIndexed(root->FirstChildElement("alarmouts"), e, "alarmout", nullptr);
        } else if (name == "users") {
            MergeUsers(root->FirstChildElement("users"), e);
        } else {
            // Anything else is replaced whole by name, and a name the device does not have is
            // ignored, so a save cannot add new sections.
            ReplaceSection(root, e);
        }
    }
    return true;
}

// Fills rates and sizes side by side, one entry per stream in document order. False means that the
// channel or its streams do not exist; the outputs are untouched then.
bool CSimConfigDocument::StreamSummary(int channel, std::vector<int>& rates,
                                       std::vector<std::string>& sizes, bool& audio) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const XMLElement* c = Indexed(m_pDocument->RootElement()->FirstChildElement("channels"), "channel", channel);
    const XMLElement* streams = c ? c->FirstChildElement("streams") : nullptr;
    if (!streams)
        return false;
    rates.clear();
    sizes.clear();
    audio = false;
    for (const XMLElement* s = streams->FirstChildElement("stream"); s; s = s->NextSiblingElement("stream")) {
        const XMLElement* rate = s->FirstChildElement("rate");
        // A missing or empty rate is reported as 0, so the entry is still there and the two lists
        // keep the same length.
        rates.push_back(rate && rate->GetText() ? std::atoi(rate->GetText()) : 0);
        // The picture size of the selected resolution, when it is one the device knows.
        std::string size;
        const XMLElement* resolution = s->FirstChildElement("resolution");
        // A missing selection reads as -1 and a missing id below as -2, so that two missing values
        // do not count as a match.
        const int sel = resolution ? resolution->IntAttribute("sel", -1) : -1;
        for (const XMLElement* item = resolution ? resolution->FirstChildElement("item") : nullptr; item;
             item = item->NextSiblingElement("item")) {
            if (item->IntAttribute("id", -2) != sel || !item->Attribute("name"))
                continue;
            // The size is found by the resolution's name, because the items hold no width or
            // height. For "D1" it is "704x576"; for an own size such as "640x480" the text stays
            // empty and the caller has to supply one.
            for (const SimResolution& known : kResolutions)
                if (!std::strcmp(known.name, item->Attribute("name")))
                    size = std::to_string(known.width) + "x" + std::to_string(known.height);
            break;
        }
        sizes.push_back(size);
        // The channel's audio is that of the stream with index 0, wherever it stands in the list.
        // Build writes "ON"; lower case "on" is accepted too, other spellings count as off.
        if (s->IntAttribute("index", -1) == 0) {
            const XMLElement* sound = s->FirstChildElement("audio");
            audio = sound && sound->GetText() &&
                    (!std::strcmp(sound->GetText(), "ON") || !std::strcmp(sound->GetText(), "on"));
        }
    }
    return true;
}

// The whole document, printed with indentation, as one consistent state taken under the lock.
std::string CSimConfigDocument::Text() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    XMLPrinter printer;
    m_pDocument->Print(&printer);
    return std::string(printer.CStr());
}

namespace {

// Flattens an element into lines of path and value, depth first. An element a with attribute x=1,
// a child b with text 2 and an empty child c gives "a@x=1", "a/b[0]=2" and "a/c[1]=".
void AddLeaves(const XMLElement* element, const std::string& path, std::vector<std::string>& lines)
{
    std::vector<std::string> attributes;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        attributes.push_back(path + "@" + a->Name() + "=" + a->Value());
    // Sorted so that the order of attributes makes no difference when two listings are compared.
    // The order of elements does, since lines are added in document order.
    std::sort(attributes.begin(), attributes.end());
    lines.insert(lines.end(), attributes.begin(), attributes.end());
    // Text is listed only for elements without children; text standing beside child elements is
    // left out.
    if (!element->FirstChildElement())
        lines.push_back(path + "=" + (element->GetText() ? element->GetText() : ""));
    // The number counts all children of the parent, not those of the same name, so an inserted
    // element shifts the paths of the ones after it.
    int n = 0;
    for (const XMLElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement(), ++n)
        AddLeaves(c, path + "/" + c->Name() + "[" + std::to_string(n) + "]", lines);
}

} // namespace

// Failures become lines as well: text that does not parse gives a single line, and a section that
// is absent gives one with its name, so a comparison shows them as differences. Only the first
// element of each name is listed.
std::vector<std::string> CSimConfigDocument::SectionLeaves(const std::string& xml,
                                                           const std::vector<std::string>& sections)
{
    XMLDocument doc;
    if (doc.Parse(xml.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return {"<no document>"};
    std::vector<std::string> lines;
    for (const std::string& name : sections) {
        const XMLElement* section = doc.RootElement()->FirstChildElement(name.c_str());
        if (section)
            AddLeaves(section, name, lines);
        else
            lines.push_back(name + " <missing>");
    }
    return lines;
}

// Reads the channel from the root's chlno attribute and the node id from chlId under condition.
// Both outputs are set only when both values are usable.
bool CSimConfigDocument::RequestedChannel(const std::vector<unsigned char>& body, int& channel,
                                          uint32_t& nodeID)
{
    XMLDocument request;
    const XMLElement* root = ParseRoot(request, body);
    const XMLElement* condition = root ? root->FirstChildElement("condition") : nullptr;
    const XMLElement* id = condition ? condition->FirstChildElement("chlId") : nullptr;
    // The GetText test covers an empty chlId, which would otherwise pass a null pointer to
    // strtoul. A missing chlno reads as -1 and is refused like any negative one.
    if (!id || !id->GetText() || root->IntAttribute("chlno", -1) < 0)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(id->GetText(), &end, 10);
    // The whole text must be a number, so "12a" is refused. 0 is refused because it stands for an
    // unknown node, and the upper limit matters where unsigned long has 64 bits: without it the
    // cast below would cut 4294967297 down to 1.
    if (*end != '\0' || value == 0 || value > 0xFFFFFFFFul)
        return false;
    channel = root->IntAttribute("chlno");
    nodeID = static_cast<uint32_t>(value);
    return true;
}

} // namespace devsim
