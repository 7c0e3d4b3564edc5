// H.265 decoder kit: one access unit in, at most one 8-bit 4:2:0 picture out (planes with their
// strides). Pictures leave in display order, so a stream with B-frames gives its first picture
// a few units late and keeps its last ones until the stream is ended. Every function returns 0
// on success, non-zero on failure.
#pragma once

extern "C" {

typedef void* IHW265D_HANDLE;

typedef void* (*HW265D_MALLOC_FN)(unsigned int channel, unsigned int size);
typedef void (*HW265D_FREE_FN)(unsigned int channel, void* block);
typedef void (*HW265D_LOG_FN)(unsigned int channel, int level, char* format, ...);

enum {
    HW265D_OK = 0,
    HW265D_ERR_PARAM = -1,
    HW265D_ERR_MEMORY = -2,
    HW265D_ERR_DECODE = -3,
};

enum {
    HW265D_LOG_ERROR = 0,
    HW265D_LOG_INFO = 2,
};

// Decode status of HW265D_OUTPUT.
enum {
    HW265D_PICTURE_READY = 0,
    HW265D_NEED_MORE_DATA = 1,
};

struct HW265D_CREATE_PARAMS {
    unsigned int uiChannelID;
    int iMaxWidth;          // pictures beyond these sizes are refused
    int iMaxHeight;
    int iMaxRefFrames;
    int iThreadType;        // 0: decode on the calling thread only
    int iOutputOrder;       // not looked at: pictures leave in display order
    HW265D_MALLOC_FN pfnMalloc; // the kit's own memory comes from these
    HW265D_FREE_FN pfnFree;
    HW265D_LOG_FN pfnLog;   // may be null
};

struct HW265D_INPUT {
    const unsigned char* pStream;
    unsigned int uiStreamLen;
    int iStreamEnd;         // non-zero: no more units, deliver what is held (one a call)
    unsigned long long ullTimeStamp; // travels with the unit's picture
};

// Planes stay valid until the next call on the handle.
struct HW265D_OUTPUT {
    int iDecodeStatus;      // HW265D_PICTURE_READY or HW265D_NEED_MORE_DATA
    int iWidth;
    int iHeight;
    int iLumaStride;
    int iChromaStride;
    const unsigned char* pY;
    const unsigned char* pU;
    const unsigned char* pV;
    unsigned long long ullTimeStamp; // of the unit the picture was coded in
};

int IHW265D_Create(IHW265D_HANDLE* handle, const HW265D_CREATE_PARAMS* params);
int IHW265D_DecodeAU(IHW265D_HANDLE handle, const HW265D_INPUT* input, HW265D_OUTPUT* output);
int IHW265D_Delete(IHW265D_HANDLE handle);

} // extern "C"
