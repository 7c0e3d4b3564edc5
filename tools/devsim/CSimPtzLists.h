// The channel's preset and cruise lists of the device's document: the one-at-a-time edits a
// Corvale recorder takes (delete a preset; create, change or delete a cruise), applied to the
// channel's ptz section, and the binary records that answer the live view's list requests.
// Creating and renaming presets arrive as whole preset sections and merge as any save does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace devsim {

class CSimPtzLists
{
public:
    // Applies the saved document when its url names one of those edits; false (nothing
    // changed) for any other document. The caller holds the document's lock.
    static bool Apply(tinyxml2::XMLElement* root, const tinyxml2::XMLElement* saved);

    // The reply to a preset (presets) or cruise list request for the channel of that index:
    // per preset element of channels/channel/ptz/presets (cruise element of .../cruises), in
    // document order, a 44-byte record of u32 nodeID (the channel's node id as asked), u32 its
    // index and 36 bytes of its Base64-decoded name, cut to at most 35 bytes at a character's
    // start and zero-filled. Empty when the text is no document or lacks the list.
    static std::vector<unsigned char> ListRecords(const std::string& configText, int channel,
                                                  uint32_t nodeID, bool presets);

    static const int LIST_RECORD_LENGTH = 44;
    static const int LIST_NAME_LENGTH = 36;
};

} // namespace devsim
