#include "CSimPtzLists.h"

#include "CSimConfigDocument.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using tinyxml2::XMLElement;

namespace devsim {

namespace {

XMLElement* ChannelPtz(XMLElement* root, int channel)
{
    XMLElement* channels = root->FirstChildElement("channels");
    for (XMLElement* c = channels ? channels->FirstChildElement("channel") : nullptr; c;
         c = c->NextSiblingElement("channel"))
        if (c->IntAttribute("index", -1) == channel)
            return c->FirstChildElement("ptz");
    return nullptr;
}

// Removes the children of list whose index attribute is index.
void RemoveIndexed(XMLElement* list, int index)
{
    for (XMLElement* e = list ? list->FirstChildElement() : nullptr; e;) {
        XMLElement* next = e->NextSiblingElement();
        if (e->IntAttribute("index", -1) == index)
            list->DeleteChild(e);
        e = next;
    }
}

const char* ChildText(const XMLElement* parent, const char* name)
{
    const XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    return e && e->GetText() ? e->GetText() : "";
}

// Fills a cruise element from a content element of a create or change.
void WriteCruise(XMLElement* cruise, const XMLElement* content)
{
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
        if (!condition)
            return true;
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
        for (const XMLElement* cruise = cruises->FirstChildElement(); cruise; cruise = cruise->NextSiblingElement())
            next = std::max(next, cruise->IntAttribute("index", -1) + 1);
        XMLElement* cruise = cruises->InsertNewChildElement("cruise");
        cruise->SetAttribute("index", next);
        WriteCruise(cruise, content);
    }
    return true;
}

} // namespace devsim
