/*
 * Starts as an empty search: no times, flags, items or target.
 */
#include "CCmdProcParamRecEvent.h"

CCmdProcParamRecEvent::CCmdProcParamRecEvent()
    : m_ullStartTime(0), m_ullEndTime(0), m_wFlags(0), m_byItemCount(0), m_byReserved(0),
      m_dwTargetNodeID(0)
{}

CCmdProcParamRecEvent::~CCmdProcParamRecEvent() {}
