// libVesko: play ports that take stream frames, decode H.264, H.265 and audio, and play them
// in time, alone or in synchronised groups.
//
// Handles: ports and groups share one counter; the first handle is 1 and no handle is issued
// twice in a process. At most 501 ports exist at once. Every function returns false (or 0)
// for an unknown handle and never throws.
//
// Threads: any caller thread may call any function. Callbacks run on the library's threads:
// display, file-end, draw and resolution-change callbacks on the play clock thread (which also
// does all drawing), write-file callbacks on decode threads, capture callbacks on the "Audio
// Encode Thread". A callback must return quickly and must not call back into the library (in
// particular it must not close its own port or quit the library: closing the last stream waits
// for the clock thread); the draw callback draws with VESKO_SetColor, VESKO_SetLineWidth and
// VESKO_DrawRect(s), and any callback may convert a picture with VESKO_ConvertToBMP(File). See
// vesko/README.md.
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

#ifndef QV_TAGRECT_DEFINED
#define QV_TAGRECT_DEFINED
struct tagRECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
#endif

// A state picture shown over a port's view; id >> 8 is its class, and a port shows at most one
// picture per class.
typedef std::uint32_t STATE_PICTURE;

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
// context is always null; the port's drawing context is current during the call.
typedef void (*VESKO_DRAW_CALLBACK)(int port, void* context, void* user);
typedef void (*VESKO_RESOLUTION_CALLBACK)(int port, void* user);
// time: the frame's record time (100-ns units).
typedef void (*VESKO_WRITE_FILE_CALLBACK)(int port, const FRAME_TYPE& frame,
                                          const std::uint64_t& time, void* user);
typedef void (*VESKO_CAPTURE_CALLBACK)(int port, const void* data, int length, void* user);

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
// A live port's stream ended and another may follow on it under the same play: see
// CVeskoManager::ResetStream. False for ports that are not live.
VESKO_API bool VESKO_ResetStream(int port);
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

// Display. view: the native X11 window (its WId). Drawing happens on the play clock thread,
// so a port shows nothing before its stream is open.
VESKO_API bool VESKO_Play(int port, void* view);
VESKO_API bool VESKO_Stop(int port);
// Draws the last picture again; false when the view has no size.
VESKO_API bool VESKO_RefreshPlay(int port);
// Called while the port's drawing context is current, after the picture and before the state
// pictures and text; units are view points, origin bottom-left.
VESKO_API bool VESKO_SetDrawFun(int port, VESKO_DRAW_CALLBACK fn, void* user);
// Called when a picture of a new format is first shown.
VESKO_API bool VESKO_SetResolutionChangeCBFun(int port, VESKO_RESOLUTION_CALLBACK fn, void* user);
// Digital zoom: the part of the picture shown (picture pixels, bottom-up rows); enable 0 shows
// the whole picture. False for region 4 or above and for a rectangle outside the picture.
VESKO_API bool VESKO_SetDisplayRegion(int port, unsigned int region, const tagRECT* rect, void*,
                                      signed char enable);
VESKO_API bool VESKO_GetPictureSize(int port, int& width, int& height);
VESKO_API bool VESKO_Resize(int port, int width, int height);
// Keep (non-zero) or drop the picture's aspect ratio.
VESKO_API bool VESKO_OriginalRatioModel(int port, signed char keep);
// The image file of a state picture id for every port; the first registration of an id stays.
VESKO_API bool VESKO_SetStatePicture(STATE_PICTURE id, const char* file);
VESKO_API bool VESKO_ShowStatePicture(int port, STATE_PICTURE id);
VESKO_API bool VESKO_HideStatePicture(int port, STATE_PICTURE id);
// One line of text (UTF-8) in the top-left corner; null or empty removes it.
VESKO_API bool VESKO_ShowText(int port, const char* text);
// Drawing inside the draw callback, on the current context.
VESKO_API bool VESKO_SetColor(unsigned char r, unsigned char g, unsigned char b);
VESKO_API bool VESKO_SetLineWidth(int width);
VESKO_API bool VESKO_DrawRect(short left, short top, short right, short bottom);
// The outlines of count rectangles (coordinates as VESKO_DrawRect takes them), drawn as one
// batch: the same pixels as one VESKO_DrawRect each, at a fraction of the cost for many.
VESKO_API bool VESKO_DrawRects(const tagRECT* rects, int count);

// Snapshots: 24-bit bottom-up BGR pictures. In memory rows are width x 3 bytes, unpadded; in
// files rows are padded to 4 bytes. Pictures are "YV12" or "YUY2".
VESKO_API bool VESKO_ConvertToBMP(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                  unsigned char* dst, long dstSize, long& outLen,
                                  tagBITMAPINFOHEADER& header);
VESKO_API bool VESKO_ConvertToBMPFile(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                      const char* path);
// The picture the port shows now; false when it shows none. A buffer that is too small leaves
// the size needed in outLen (outLen > dstSize).
VESKO_API bool VESKO_GetPicBMP(int port, unsigned char* dst, long dstSize, long& outLen,
                               tagBITMAPINFOHEADER& header);

// Sound output: volume 0..100.
VESKO_API bool VESKO_SetVolume(unsigned short volume);
VESKO_API bool VESKO_GetVolume(unsigned short& volume);

// Recording to AVI files named "<prefix>_<local start time>.avi"; the third argument is not
// used.
VESKO_API bool VESKO_StartDataRecord(int port, const char* pathPrefix, int);
VESKO_API bool VESKO_StopDataRecord(int port);
// Called on a decode thread for every frame the recorder handled; needs a recording port.
VESKO_API bool VESKO_SetWriteFileCBFun(int port, VESKO_WRITE_FILE_CALLBACK fn, void* user);

// Microphone capture (16 kHz mono 16-bit), encoded once per codec and handed to every port
// that joined with that codec, on the "Audio Encode Thread". False for an unknown codec or when
// there is no capture device. format: the encoded format (its tag is the codec id).
VESKO_API bool VESKO_StartAudioCapture(int port, VESKO_CAPTURE_CALLBACK fn, void* user,
                                       int codec, tWAVEFORMATEX& format);
VESKO_API bool VESKO_StopAudioCapture(int port);
// A port's own encoder for sound the caller supplies (16 kHz mono 16-bit).
VESKO_API bool VESKO_StartAudioEncode(int port, int codec, tWAVEFORMATEX& format);
VESKO_API bool VESKO_StopAudioEncode(int port);
// Encodes every 40 ms frame the input completes into out, one after the other; out must hold
// them (length + 1,280 bytes always suffice). Input that completes no frame stays in the
// encoder. True when outLen > 0.
VESKO_API bool VESKO_AudioEncode(int port, const void* pcm, int length, void* out, int& outLen);

} // extern "C"
