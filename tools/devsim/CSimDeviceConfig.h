// What one simulated device is and how it behaves.
#pragma once

#include "DevSimProtocol.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devsim {

struct CSimDeviceConfig {
    // Head kind sent on every connection; sendHead false sends none (devices of other makers).
    int32_t headKind = KIND_DVR;
    bool sendHead = true;
    // Keep the head back (until CSimDevice::SendKeptHeads): a peer that connects and stays
    // silent.
    bool silentHead = false;
    // Report id put into the head (a device that reports itself).
    uint32_t reportID = 0;
    // Magic put into the head (a peer speaking something else).
    uint32_t headMagic = kHeadMagic;

    std::string name = "devsim";
    std::string userName = "admin";
    std::string password = "123456";
    uint32_t wrongPasswordCode = ERR_WRONG_PASSWORD;

    int channels = 4;
    int sensors = 4;
    int alarmOutputs = 1;
    int streams = 2;
    // Channels (by index) of a Corvale recorder that say they have no sound (no supportAudio);
    // every other of its channels says it has.
    std::vector<int> channelsWithoutAudio;
    // Attributes the document's channels section carries besides its own, name and value (for
    // example one_size_allch "yes": one main resolution for every channel); none by default.
    std::vector<std::pair<std::string, std::string>> channelsAttributes;
    // Accounts the configuration document's users section says the device holds.
    int userLimit = 16;
    // Replaces the generated reply document when not empty.
    std::string replyDocument;

    // Logins are read but never answered.
    bool silentLogin = false;
    // Connections the device opened itself (automatic report) log in without credentials.
    bool reportLoginWithoutCredentials = true;

    // Media, loaded by Start: Annex B clips (none: small made-up pictures). Live stream types
    // listed in hevcStreamTypes use the H.265 clip, every other stream the H.264 clip.
    std::string clipH264;
    std::string clipH265;
    int clipWidth = 352;
    int clipHeight = 288;
    // H.264 pictures of recordings after their size changed (CSimRecording::resizeAt); none:
    // they keep the clip's.
    std::string clipResizedH264;
    int resizedWidth = 176;
    int resizedHeight = 144;
    std::vector<int> hevcStreamTypes = {2};
    // Pictures (and talk audio blocks) a second; 0 sends as fast as the connection takes.
    int frameRate = 25;
    // Live pictures per stream before the device ends it with liveEndCode; 0: endless.
    long liveFrameLimit = 0;
    uint32_t liveEndCode = 0;
    // Playback and backup send the recorded pictures of the asked range and types (one per
    // 40 ms of each recording, see CSimRecordings), at most playbackFrameLimit of them when it
    // is not 0; then the task ends with playbackEndCode. A playback sends at most
    // playbackAckWindow pictures beyond the last one the client acknowledged; a backup is not
    // paced. A playbackRefuseCode other than 0 refuses every playback and backup with it.
    long playbackFrameLimit = 0;
    uint32_t playbackEndCode = 0;
    uint32_t playbackAckWindow = 64;
    uint32_t playbackRefuseCode = 0;
    // A playback's first picture goes this long after the device accepted it (0: at once).
    uint32_t playbackStartDelayMs = 0;
    // The device sends talk audio on an open talk or broadcast stream.
    bool talkAudio = true;
    // Folder of configuration replies ("<command>.xml", see CSimConfigReplies); empty: the
    // device's own document (CSimConfigCommands).
    std::string configDir;
    // The channels have PTZ control (PTZEnable of the stream notice); nofunc tokens of the
    // functions the channels lack besides.
    bool ptz = true;
    std::string noFunctions;
    // Requests answered with a failure instead: command id to the device's error code (for
    // example colour 0x913, time 0x914 or a save 0x904).
    std::map<uint32_t, uint32_t> errorAnswers;
};

} // namespace devsim
