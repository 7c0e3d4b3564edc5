/*
 * Gives engines their defaults: no picture conversion and an empty name.
 */
#include "CDecodeEngineBase.h"

bool CDecodeEngineBase::ConvertFrameToBMP(CDecodeFrameData*, tagBITMAPINFOHEADER&,
                                          unsigned char*&)
{
    return false;
}

QString CDecodeEngineBase::GetName()
{
    return QString();
}
