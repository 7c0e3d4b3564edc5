// The one-at-a-time preset and cruise edits a Corvale recorder takes (delete a preset; create,
// change or delete a cruise), applied to the channel's ptz section of the device's document.
// Creating and renaming presets arrive as whole preset sections and merge as any save does.
#pragma once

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
};

} // namespace devsim
