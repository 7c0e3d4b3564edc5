/*
 * Edits the ptz lists inside a parsed configuration document and turns them into binary list
 * records. Apply recognises an edit by the saved element's url, finds the channel's ptz element
 * and changes its presets or cruises in place. ListRecords goes the other way: it parses the
 * configuration text into a document of its own, walks one list and packs its entries into
 * fixed-length records. Names stay Base64-encoded in the tree and are decoded only when a record
 * is made.
 */
#include "CSimPtzLists.h"

#include "CSimConfigDocument.h"
#include "DevSimProtocol.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace devsim {

namespace {

// Looks the channel up by its index attribute, not by its position. Null when the channels
// element, the channel or its ptz element is missing, so callers test the result.
XMLElement* ChannelPtz(XMLElement* root, int channel)
{
    XMLElement* channels = root->FirstChildElement("channels");
    for (XMLElement* c = channels ? channels->FirstChildElement("channel") : nullptr; c;
         c = c->NextSiblingElement("channel"))
        if (c->IntAttribute("index", -1) == channel)
            return c->FirstChildElement("ptz");
    return nullptr;
}

// A name as a record's field holds it: at most one byte short of the field, so that it stays
// terminated, and never ending inside a character.
std::string FieldName(const std::string& name)
{
    const size_t room = CSimPtzLists::LIST_NAME_LENGTH - 1;
    if (name.size() <= room)
        return name;
    // name[length] is the first byte left out, so a continuation byte there means that the cut
    // would split a character. With 34 ASCII bytes and then a three-byte character, name[35] is a
    // continuation byte and name[34] is not, so 34 bytes are kept.
    size_t length = room;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

// Removes the children of list whose index attribute is index.
void RemoveIndexed(XMLElement* list, int index)
{
    for (XMLElement* e = list ? list->FirstChildElement() : nullptr; e;) {
        // DeleteChild frees e, so its sibling has to be read first.
        XMLElement* next = e->NextSiblingElement();
        if (e->IntAttribute("index", -1) == index)
            list->DeleteChild(e);
        e = next;
    }
}

const char* ChildText(const XMLElement* parent, const char* name)
{
    // The result is never null: a missing parent, child or text gives an empty string, which atoi
    // reads as 0.
    const XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    return e && e->GetText() ? e->GetText() : "";
}

// Fills a cruise element from a content element of a create or change.
void WriteCruise(XMLElement* cruise, const XMLElement* content)
{
    // Only the children go; the attributes stay, so an edited cruise keeps its index.
    cruise->DeleteChildren();
    cruise->SetAttribute("name", CSimConfigDocument::Base64(ChildText(content, "name")).c_str());
    int count = 0;
    const XMLElement* presets = content->FirstChildElement("presets");
    for (const XMLElement* item = presets ? presets->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item")) {
        XMLElement* point = cruise->InsertNewChildElement("cruise_point");
        point->SetAttribute("preset_index", item->IntAttribute("index"));
        point->SetAttribute("dwell_speed", std::atoi(ChildText(item, "speed")));
        point->SetAttribute("dwell_time_list_sec", std::atoi(ChildText(item, "holdTime")));
        ++count;
    }
    cruise->SetAttribute("cruisepointcount", count);
}

} // namespace

bool CSimPtzLists::Apply(XMLElement* root, const XMLElement* saved)
{
    const char* url = saved->Attribute("url");
    if (!url)
        return false;
    const std::string command = url;
    if (command == "delChlPreset") {
        const XMLElement* condition = saved->FirstChildElement("request");
        condition = condition ? condition->FirstChildElement("condition") : nullptr;
        // The result tells whether the url was recognised, not whether anything changed: a known
        // edit that lacks its content or names an absent channel still returns true.
        if (!condition)
            return true;
        // A preset deletion names its channel in the condition's chlId, while the cruise edits
        // below carry it in the chlno attribute.
        XMLElement* ptz = ChannelPtz(root, std::atoi(ChildText(condition, "chlId")));
        const XMLElement* list = condition->FirstChildElement("presetIndexes");
        for (const XMLElement* item = list ? list->FirstChildElement("item") : nullptr; ptz && item;
             item = item->NextSiblingElement("item"))
            RemoveIndexed(ptz->FirstChildElement("presets"), item->IntAttribute("index", -1));
        return true;
    }
    if (command != "createChlCruise" && command != "editChlCruise" && command != "delChlCruise")
        return false;
    XMLElement* ptz = ChannelPtz(root, saved->IntAttribute("chlno", -1));
    XMLElement* cruises = ptz ? ptz->FirstChildElement("cruises") : nullptr;
    const XMLElement* content = saved->FirstChildElement("content");
    if (!cruises || !content)
        return true;
    if (command == "delChlCruise") {
        for (const XMLElement* item = content->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
            RemoveIndexed(cruises, item->IntAttribute("index", -1));
    } else if (command == "editChlCruise") {
        const int index = std::atoi(ChildText(content, "index"));
        for (XMLElement* cruise = cruises->FirstChildElement(); cruise; cruise = cruise->NextSiblingElement())
            if (cruise->IntAttribute("index", -1) == index)
                WriteCruise(cruise, content);
    } else {
        // The device numbers a new cruise after the highest it has.
        int next = 0;
        // Indexes 0, 1 and 4 give 5, not the free 2; an empty list gives 0.
        for (const XMLElement* cruise = cruises->FirstChildElement(); cruise; cruise = cruise->NextSiblingElement())
            next = std::max(next, cruise->IntAttribute("index", -1) + 1);
        XMLElement* cruise = cruises->InsertNewChildElement("cruise");
        cruise->SetAttribute("index", next);
        WriteCruise(cruise, content);
    }
    return true;
}

std::vector<unsigned char> CSimPtzLists::ListRecords(const std::string& configText, int channel,
                                                     uint32_t nodeID, bool presets)
{
    std::vector<unsigned char> records;
    XMLDocument document;
    if (document.Parse(configText.c_str(), configText.size()) != tinyxml2::XML_SUCCESS ||
        !document.RootElement())
        return records;
    XMLElement* ptz = ChannelPtz(document.RootElement(), channel);
    XMLElement* list = ptz ? ptz->FirstChildElement(presets ? "presets" : "cruises") : nullptr;
    const char* itemName = presets ? "preset" : "cruise";
    for (XMLElement* item = list ? list->FirstChildElement(itemName) : nullptr; item;
         item = item->NextSiblingElement(itemName)) {
        // A preset keeps its name as the element's text, a cruise in its name attribute; when that
        // is missing the record's name is empty.
        const char* encoded = presets ? item->GetText() : item->Attribute("name");
        const std::string name = FieldName(CSimConfigDocument::FromBase64(encoded ? encoded : ""));
        unsigned char record[LIST_RECORD_LENGTH] = {};
        Put32(record, nodeID);
        Put32(record + 4, item->UnsignedAttribute("index"));
        // At most 35 bytes go to offsets 8 to 42, so byte 43 stays zero and ends the name.
        std::memcpy(record + 8, name.data(), name.size());
        records.insert(records.end(), record, record + LIST_RECORD_LENGTH);
    }
    return records;
}

} // namespace devsim
