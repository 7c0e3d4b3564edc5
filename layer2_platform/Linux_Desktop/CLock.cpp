/*
 * Builds a recursive pthread mutex by way of a temporary attribute object and passes lock and
 * unlock calls straight to it.
 */
#include "CLock.h"

CLock::CLock()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

CLock::~CLock()
{
    pthread_mutex_destroy(&m_mutex);
}

void CLock::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

void CLock::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}
