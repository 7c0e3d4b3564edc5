/*
 * Default for states without a release delay: reaching it asserts.
 */
#include "CAlarmInState.h"

#include "QvAssert.h"

void CAlarmInState::DelayComplete()
{
    QV_ASSERT(!"the release delay runs only in the DELAY state");
}
