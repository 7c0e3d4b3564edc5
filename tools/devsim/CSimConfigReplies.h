// Which reply file answers a configuration query, and where the reply files are.
//
// A query names its reply in one of two ways: newer devices get a document whose root carries
// the command in its url attribute (the reply file is "<command>.xml"); older devices get a
// device_config_info skeleton naming the wanted sections as empty elements (device-level ones
// below the root, channel ones below channels/channel), answered by the file holding most of
// them.
#pragma once

#include <string>
#include <vector>

namespace devsim {

class CSimConfigReplies
{
public:
    // The reply file name (without ".xml") for a query document; empty when the document
    // cannot be read, its url is not a plain name (letters, digits and '_') or it names no
    // known section. The document ends at the first zero byte.
    static std::string ChooseReply(const std::vector<unsigned char>& body);

    // The command of a document's url attribute under the same rules; empty without one.
    static std::string RequestedCommand(const std::vector<unsigned char>& body);

    // The sections the reply of that name holds: "x" below the root, "channel/x" (the whole x)
    // and "channel/x/y" (only y of x) below channels/channel. Empty for an unknown reply.
    static std::vector<std::string> SectionsOf(const std::string& reply);

    // The replies installed with the simulator: the folder devsim_replies next to the running
    // program, else the one the build filled. Empty when neither exists.
    static std::string DefaultFolder();

    // The text of <folder>/<name>.xml; false when it cannot be read or the name is empty.
    static bool Read(const std::string& folder, const std::string& name, std::string& text);
};

} // namespace devsim
