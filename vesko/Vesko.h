// libVesko: play ports that take stream frames, decode H.264, H.265 and audio, and play them
// in time, alone or in synchronised groups.
//
// Handles: ports and groups share one counter; the first handle is 1 and no handle is issued
// twice in a process. At most 501 ports exist at once. Every function returns false (or 0)
// for an unknown handle and never throws.
//
// Threads: any caller thread may call any function. Callbacks run on the library's threads:
// display and file-end callbacks on the play clock thread. A callback must return quickly and
// must not call back into the library (in particular it must not close its own port or quit
// the library: closing the last stream waits for the clock thread). See vesko/README.md.
#pragma once

#include "vesko_global.h"

#include <cstdint>

#ifndef QV_TAGBITMAPINFOHEADER_DEFINED
#define QV_TAGBITMAPINFOHEADER_DEFINED
// The 40-byte header of the BMP format; describes pictures (compression = FOURCC).
struct tagBITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "bitmap info header is 40 bytes");
#endif

#ifndef QV_TWAVEFORMATEX_DEFINED
#define QV_TWAVEFORMATEX_DEFINED
#pragma pack(push, 1)
// The 18-byte wave format record. Encoders put their codec id into the format tag.
struct tWAVEFORMATEX {
    std::uint16_t wFormatTag;
    std::uint16_t nChannels;
    std::uint32_t nSamplesPerSec;
    std::uint32_t nAvgBytesPerSec;
    std::uint16_t nBlockAlign;
    std::uint16_t wBitsPerSample;
    std::uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(tWAVEFORMATEX) == 18, "wave format is 18 bytes");
#endif

// One played frame as the display callback sees it. The bytes are lent for the call.
struct FRAME_TYPE {
    const unsigned char* pData; // null for a frame without samples or picture
    std::int32_t iLength;
    std::uint32_t dwSeqIndex;   // the stream header's send index
    bool bAudio;
};

struct FRAME_INFO {
    std::int32_t iWidth;
    std::int32_t iHeight;
    std::uint64_t ullTime;      // record time, 100-ns units
    std::uint32_t dwFormat;     // picture FOURCC ("YV12") or the wave format tag
};

// Stream open modes.
enum {
    VESKO_STREAM_REALTIME = 1,
    VESKO_STREAM_FILE = 2,
    VESKO_STREAM_AUDIO = 3,
};

typedef void (*VESKO_DECODE_CALLBACK)(int port, unsigned char* data, int, int, int, int, int,
                                      void* user);
typedef void (*VESKO_DISPLAY_CALLBACK)(int port, const FRAME_TYPE& frame, const FRAME_INFO& info,
                                       void* user);
typedef void (*VESKO_FILE_END_CALLBACK)(int port, void* user);

extern "C" {

// Counts one user; the first initialises the library (starts the decode threads).
VESKO_API bool VESKO_Initial();
// Removes one user; the last one destroys every port and stops the threads. A call without a
// matching VESKO_Initial does nothing.
VESKO_API bool VESKO_Quit();
// The library keeps no error codes: always 0.
VESKO_API int VESKO_GetLastError(int port);

// Issues a new port handle; false (handle untouched) while 501 ports exist.
VESKO_API bool VESKO_CreatePort(int& port);
VESKO_API bool VESKO_DestroyPort(int port);
// Gives the port its decode state in the mode (VESKO_STREAM_*); false when it has one.
VESKO_API bool VESKO_SetStreamOpenMode(int port, unsigned int mode);
// Opens the port's play controller. bufSize: input buffer bytes, 0 or below = automatic.
VESKO_API bool VESKO_OpenStream(int port, int bufSize);
VESKO_API bool VESKO_CloseStream(int port);
// Always 0: the mode is not reported.
VESKO_API int VESKO_GetStreamMode(int port);
VESKO_API bool VESKO_AdjustBufPoolSize(int port, int bufSize);
// Start buffer of a realtime port (clamped to 6..50); false while it plays.
VESKO_API bool VESKO_AdjustDISFrameNum(int port, unsigned int frames);

// Queues one stream frame (stream header, frame header, codec extension, payload); the bytes
// are copied. Malformed frames are dropped and answered true; false means "buffer full, not
// taken now".
VESKO_API bool VESKO_InputData(int port, const unsigned char* data, int len);

// Makes the port the one that is heard; false when it has no decode state.
VESKO_API bool VESKO_PlaySound(int port);
VESKO_API bool VESKO_StopSound();

// Port or group handle: pause toggle, double speed, half speed (speeds 1/32 to 32), one picture
// forward (ports only).
VESKO_API bool VESKO_Pause(int port);
VESKO_API bool VESKO_Fast(int port);
VESKO_API bool VESKO_Slow(int port);
VESKO_API bool VESKO_OneByOneForward(int port);

// Stored with the port's decode state; not called.
VESKO_API bool VESKO_SetDecodeCBFun(int port, VESKO_DECODE_CALLBACK fn, void* user);
// Called on the clock thread for every picture and audio block played.
VESKO_API bool VESKO_SetDisplayCBFun(int port, VESKO_DISPLAY_CALLBACK fn, void* user);
// Called on the clock thread when the end marker of a file stream is played.
VESKO_API bool VESKO_SetFileEndCBFun(int port, VESKO_FILE_END_CALLBACK fn, void* user);

// Lock-step groups: start when every member has a picture, never run ahead of a member.
VESKO_API bool VESKO_CreateSyncPlay(int& handle);
VESKO_API bool VESKO_DestroySyncPlay(int handle);
VESKO_API bool VESKO_OpenSyncStream(int port, int bufSize, int handle);
// Start-together groups: start at the earliest first picture, then run freely.
VESKO_API bool VESKO_CreateSyncStartPlay(int& handle);
VESKO_API bool VESKO_DestroySyncStartPlay(int handle);
VESKO_API bool VESKO_OpenSyncStartStream(int port, int bufSize, int handle);

} // extern "C"
