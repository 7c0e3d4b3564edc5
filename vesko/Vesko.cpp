#include "Vesko.h"

#include "CVeskoManager.h"

namespace {
// Built when the library is loaded, destroyed when it is unloaded.
CVeskoManager g_vesko;
} // namespace

bool VESKO_Initial()
{
    return g_vesko.Initial();
}

bool VESKO_Quit()
{
    return g_vesko.Quit();
}

int VESKO_GetLastError(int)
{
    return 0;
}

bool VESKO_CreatePort(int& port)
{
    return g_vesko.CreatePort(port);
}

bool VESKO_DestroyPort(int port)
{
    return g_vesko.DestroyPort(port);
}

bool VESKO_SetStreamOpenMode(int port, unsigned int mode)
{
    return g_vesko.SetStreamOpenMode(port, mode);
}

bool VESKO_OpenStream(int port, int bufSize)
{
    return g_vesko.OpenStream(port, bufSize);
}

bool VESKO_CloseStream(int port)
{
    return g_vesko.CloseStream(port);
}

int VESKO_GetStreamMode(int)
{
    return 0;
}

bool VESKO_AdjustBufPoolSize(int port, int bufSize)
{
    return g_vesko.AdjustBufPoolSize(port, bufSize);
}

bool VESKO_AdjustDISFrameNum(int port, unsigned int frames)
{
    return g_vesko.AdjustDISFrameNum(port, frames);
}

bool VESKO_InputData(int port, const unsigned char* data, int len)
{
    return g_vesko.GetDecodeManager().InputData(port, data, len);
}

bool VESKO_PlaySound(int port)
{
    return g_vesko.PlayAudio(port);
}

bool VESKO_StopSound()
{
    return g_vesko.StopAudio();
}

bool VESKO_Pause(int port)
{
    return g_vesko.GetPlayCtrlManager().PlayCtrlPause(port);
}

bool VESKO_Fast(int port)
{
    return g_vesko.GetPlayCtrlManager().PlayCtrlFast(port);
}

bool VESKO_Slow(int port)
{
    return g_vesko.GetPlayCtrlManager().PlayCtrlSlow(port);
}

bool VESKO_OneByOneForward(int port)
{
    return g_vesko.GetPlayCtrlManager().PlayCtrlNext(port);
}

bool VESKO_SetDecodeCBFun(int port, VESKO_DECODE_CALLBACK fn, void* user)
{
    return g_vesko.GetDecodeManager().SetDecodeCBFun(port, fn, user);
}

bool VESKO_SetDisplayCBFun(int port, VESKO_DISPLAY_CALLBACK fn, void* user)
{
    return g_vesko.GetPlayCtrlManager().SetDisplayCBFun(port, fn, user);
}

bool VESKO_SetFileEndCBFun(int port, VESKO_FILE_END_CALLBACK fn, void* user)
{
    return g_vesko.GetPlayCtrlManager().SetFileEndCBFun(port, fn, user);
}

bool VESKO_CreateSyncPlay(int& handle)
{
    return g_vesko.CreateSyncPlay(handle);
}

bool VESKO_DestroySyncPlay(int handle)
{
    return g_vesko.GetPlayCtrlManager().DestroySyncPlay(handle);
}

bool VESKO_OpenSyncStream(int port, int bufSize, int handle)
{
    return g_vesko.OpenSyncStream(port, bufSize, handle);
}

bool VESKO_CreateSyncStartPlay(int& handle)
{
    return g_vesko.CreateSyncStartPlay(handle);
}

bool VESKO_DestroySyncStartPlay(int handle)
{
    return g_vesko.GetPlayCtrlManager().DestroySyncStartPlay(handle);
}

bool VESKO_OpenSyncStartStream(int port, int bufSize, int handle)
{
    return g_vesko.OpenSyncStartStream(port, bufSize, handle);
}
