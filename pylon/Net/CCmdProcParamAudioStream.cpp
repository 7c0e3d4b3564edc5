/*
 * Starts the target node at 0 until the caller sets it.
 */
#include "CCmdProcParamAudioStream.h"

CCmdProcParamAudioStream::CCmdProcParamAudioStream() : m_dwTargetNodeID(0) {}

CCmdProcParamAudioStream::~CCmdProcParamAudioStream() {}
