/*
 * Exposes the library as plain C functions that forward to one process-wide manager object,
 * g_vesko. Calls on ports, streams and groups go to that object or to the decode, play control and
 * audio capture managers it returns. Most display calls pass through OnDisplay, and the volume
 * calls make a similar check, because those two managers are fetched as pointers that may be null.
 * Drawing and picture conversion use static methods and do not touch g_vesko. No handle is checked
 * here; the result of the forwarded call is returned as it is.
 */
#include "Vesko.h"

#include "CAudioPlayManager.h"
#include "CVeskoManager.h"
#include "CVideoPlayManager.h"

namespace {
// Built when the library is loaded, destroyed when it is unloaded.
CVeskoManager g_vesko;

// Runs a display request; false when the library has no display.
template <typename Request>
bool OnDisplay(Request request)
{
    // The request runs at once, before this returns. That is why the lambdas below may capture
    // references and raw pointers of the caller; a version that queued requests would have to copy
    // them.
    CVideoPlayManager* display = g_vesko.GetVideoPlayManager();
    return display && request(*display);
}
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
    // The handle goes through by reference, so it is the manager that writes it and decides
    // whether it stays untouched on failure.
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

bool VESKO_ResetStream(int port)
{
    return g_vesko.ResetStream(port);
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
    // Goes straight to the decode manager, without a step through g_vesko's own stream methods.
    return g_vesko.GetDecodeManager().InputData(port, data, len);
}

bool VESKO_PlaySound(int port)
{
    return g_vesko.PlayAudio(port);
}

bool VESKO_StopSound()
{
    // Takes no port, because only one port is heard at a time and the manager has to know which.
    return g_vesko.StopAudio();
}

bool VESKO_Pause(int port)
{
    // The argument is passed on without telling a port from a group; the play control manager
    // resolves the handle, here and in the speed calls below.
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
    // Groups of both kinds are created and opened through g_vesko but destroyed through the play
    // control manager, so a change to their lifetime has to look at both classes.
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

bool VESKO_Play(int port, void* view)
{
    // Unlike the display calls below, this one goes to g_vesko itself, so what happens without a
    // display is decided there and not by OnDisplay.
    return g_vesko.Play(port, view);
}

bool VESKO_Stop(int port)
{
    return OnDisplay([port](CVideoPlayManager& d) { return d.Stop(port); });
}

bool VESKO_RefreshPlay(int port)
{
    return OnDisplay([port](CVideoPlayManager& d) { return d.RefreshPlay(port); });
}

bool VESKO_SetDrawFun(int port, VESKO_DRAW_CALLBACK fn, void* user)
{
    // The function and its user pointer are captured together and handed over in one call, so the
    // pair stays matched.
    return OnDisplay([=](CVideoPlayManager& d) { return d.SetDrawFun(port, fn, user); });
}

bool VESKO_SetResolutionChangeCBFun(int port, VESKO_RESOLUTION_CALLBACK fn, void* user)
{
    return OnDisplay(
        [=](CVideoPlayManager& d) { return d.SetResolutionChangeCBFun(port, fn, user); });
}

bool VESKO_SetDisplayRegion(int port, unsigned int region, const tagRECT* rect, void*,
                            signed char enable)
{
    // The unnamed pointer parameter is dropped; it exists only in the signature.
    return OnDisplay(
        [=](CVideoPlayManager& d) { return d.SetDisplayRegion(port, region, rect, enable); });
}

bool VESKO_GetPictureSize(int port, int& width, int& height)
{
    // Captured by reference so that the results reach the caller's variables. Without a display
    // the request does not run and both keep their old values.
    return OnDisplay(
        [&](CVideoPlayManager& d) { return d.GetPictureSize(port, width, height); });
}

bool VESKO_Resize(int port, int width, int height)
{
    return OnDisplay([=](CVideoPlayManager& d) { return d.Resize(port, width, height); });
}

bool VESKO_OriginalRatioModel(int port, signed char keep)
{
    return OnDisplay([=](CVideoPlayManager& d) { return d.OriginalRatioModel(port, keep); });
}

bool VESKO_SetStatePicture(STATE_PICTURE id, const char* file)
{
    // Only the pointer to the file name is captured, not the text, which suffices because the
    // request ends before the caller's string can go away.
    return OnDisplay([=](CVideoPlayManager& d) { return d.SetStatePicture(id, file); });
}

bool VESKO_ShowStatePicture(int port, STATE_PICTURE id)
{
    return OnDisplay([=](CVideoPlayManager& d) { return d.ShowStatePicture(port, id); });
}

bool VESKO_HideStatePicture(int port, STATE_PICTURE id)
{
    return OnDisplay([=](CVideoPlayManager& d) { return d.HideStatePicture(port, id); });
}

bool VESKO_ShowText(int port, const char* text)
{
    return OnDisplay([=](CVideoPlayManager& d) { return d.ShowText(port, text); });
}

bool VESKO_SetColor(unsigned char r, unsigned char g, unsigned char b)
{
    // This and the three functions below take no port: they act on the drawing context that is
    // current, so they have a meaning only inside the draw callback.
    return CVideoPlayManager::SetColor(r, g, b);
}

bool VESKO_SetLineWidth(int width)
{
    return CVideoPlayManager::SetLineWidth(width);
}

bool VESKO_DrawRect(short left, short top, short right, short bottom)
{
    return CVideoPlayManager::DrawRect(left, top, right, bottom);
}

bool VESKO_DrawRects(const tagRECT* rects, int count)
{
    return CVideoPlayManager::DrawRects(rects, count);
}

bool VESKO_ConvertToBMP(unsigned char* src, long srcLen, const FRAME_INFO& info,
                        unsigned char* dst, long dstSize, long& outLen,
                        tagBITMAPINFOHEADER& header)
{
    // Needs no port, since the picture comes entirely from the arguments. The buffer size goes in
    // as dstSize and the length comes back separately in outLen.
    return CVeskoManager::ConvertFrameToBMP(src, srcLen, info, dst, dstSize, outLen, header);
}

bool VESKO_ConvertToBMPFile(unsigned char* src, long srcLen, const FRAME_INFO& info,
                            const char* path)
{
    return CVeskoManager::ConvertToBMPFile(src, srcLen, info, path);
}

bool VESKO_GetPicBMP(int port, unsigned char* dst, long dstSize, long& outLen,
                     tagBITMAPINFOHEADER& header)
{
    // Goes through g_vesko, in contrast to the two conversions above, because the picture has to
    // be found from the port.
    return g_vesko.GetPicBMP(port, dst, dstSize, outLen, header);
}

bool VESKO_SetVolume(unsigned short volume)
{
    CAudioPlayManager* audio = g_vesko.GetAudioPlayManager();
    // Without an audio manager the answer is false and nothing is set.
    return audio && audio->SetVolume(volume);
}

bool VESKO_GetVolume(unsigned short& volume)
{
    CAudioPlayManager* audio = g_vesko.GetAudioPlayManager();
    // The short circuit also leaves volume unwritten when there is no audio manager, so a caller
    // must test the result before using it.
    return audio && audio->GetVolume(volume);
}

bool VESKO_StartDataRecord(int port, const char* pathPrefix, int unused)
{
    // The last argument is still passed on, so both signatures have to change together.
    return g_vesko.GetDecodeManager().StartDataRecord(port, pathPrefix, unused);
}

bool VESKO_StopDataRecord(int port)
{
    return g_vesko.GetDecodeManager().StopDataRecord(port);
}

bool VESKO_SetWriteFileCBFun(int port, VESKO_WRITE_FILE_CALLBACK fn, void* user)
{
    return g_vesko.GetDecodeManager().SetWriteFileCBFun(port, fn, user);
}

bool VESKO_StartAudioCapture(int port, VESKO_CAPTURE_CALLBACK fn, void* user, int codec,
                             tWAVEFORMATEX& format)
{
    // The format is an output here: it travels by reference down to the capture manager, which
    // describes the encoded sound in it.
    return g_vesko.GetAudioCaptureManager().StartAudioCapture(port, fn, user, codec, format);
}

bool VESKO_StopAudioCapture(int port)
{
    return g_vesko.GetAudioCaptureManager().StopAudioCapture(port);
}

bool VESKO_StartAudioEncode(int port, int codec, tWAVEFORMATEX& format)
{
    return g_vesko.GetAudioCaptureManager().StartAudioEncode(port, codec, format);
}

bool VESKO_StopAudioEncode(int port)
{
    return g_vesko.GetAudioCaptureManager().StopAudioEncode(port);
}

bool VESKO_AudioEncode(int port, const void* pcm, int length, void* out, int& outLen)
{
    // The length of the output is returned through outLen, but the capacity of out is not passed,
    // so the caller must size it beforehand.
    return g_vesko.GetAudioCaptureManager().AudioEncode(port, pcm, length, out, outLen);
}
