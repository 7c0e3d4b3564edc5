// The configuration a simulated device keeps: one device_config_info document generated from
// the device's kind and counts (its channels, alarm inputs and outputs, streams), holding every
// section the configuration pages ask for. Queries get the sections they name, whether by the
// command of a request's url (the Corvale form) or by the empty elements of a skeleton; saves
// are merged into it, so the next query shows them.
//
// Thread-safe: sessions query and save from their own threads (one lock).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace devsim {

class CSimConfigDocument
{
public:
    struct Shape {
        int kind = 0; // head kind: 0 DVR, 2 IP camera, 3 Corvale recorder, 4 mobile DVR
        int channels = 4;
        int sensors = 4;
        int alarmOutputs = 1;
        int streams = 2;
        // A Corvale recorder's channels without sound (no supportAudio on their channel).
        std::vector<int> channelsWithoutAudio;
        // Attributes of the channels section besides its own, name and value.
        std::vector<std::pair<std::string, std::string>> channelsAttributes;
        int frameRate = 25;
        // The size of the pictures the device sends: every stream's resolution at first.
        int clipWidth = 352;
        int clipHeight = 288;
        std::string name = "devsim";
        std::string userName = "admin";
        std::string password;
        int userLimit = 16; // user_max_num of the users section
    };

    explicit CSimConfigDocument(const Shape& shape);
    ~CSimConfigDocument();
    CSimConfigDocument(const CSimConfigDocument&) = delete;
    CSimConfigDocument& operator=(const CSimConfigDocument&) = delete;

    // The reply to a query (the body ends at its first zero byte): the root with its
    // attributes, the three counts and the sections asked for. False when the body is not a
    // document or names nothing this device keeps.
    bool Answer(const std::vector<unsigned char>& body, std::string& reply) const;

    // Merges a saved document: each section it holds replaces the device's (channels, alarm
    // inputs and outputs by index, a channel's ptz part by part; device users by the add,
    // delete and modify lists; a Corvale recorder's preset delete and cruise create, change
    // and delete by their url, CSimPtzLists). Sections the device does not keep are ignored. False when the body is not a device_config_info
    // document. changedStreams receives the channels whose stream settings changed.
    bool Merge(const std::vector<unsigned char>& body, std::vector<int>& changedStreams);

    // A channel's stream frame rates and picture sizes ("704x576"; empty for a resolution
    // the device has no size for), in stream order, and whether its main stream has sound;
    // false for a channel the device does not have.
    bool StreamSummary(int channel, std::vector<int>& rates, std::vector<std::string>& sizes,
                       bool& audio) const;

    // The whole document as text.
    std::string Text() const;

    // The settings the named sections of a device_config_info text hold, leaf by leaf:
    // "path@attribute=value" (a leaf's attributes in name order) and "path=text" lines, the
    // path naming each element with its position among its siblings. Two printings of one
    // content give the same lines whatever the order of their attributes; a section the text
    // lacks gives "<name> <missing>", a text that is no document "<no document>".
    static std::vector<std::string> SectionLeaves(const std::string& xml, const std::vector<std::string>& sections);

    // The request's channel as the Corvale form names it: chlno and condition/chlId; false
    // when either is missing.
    static bool RequestedChannel(const std::vector<unsigned char>& body, int& channel,
                                 uint32_t& nodeID);

    static std::string Base64(const std::string& bytes);
    // The bytes of Base64 text; characters outside the alphabet are skipped, '=' ends it.
    static std::string FromBase64(const std::string& text);

private:
    void Build();

    Shape m_Shape;
    mutable std::mutex m_Lock;
    std::unique_ptr<tinyxml2::XMLDocument> m_pDocument;
};

} // namespace devsim
