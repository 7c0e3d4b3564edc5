/*
 * Ignores both arguments, so a null buffer or any length is accepted.
 */
#include "Zorm_Helper.h"

int Zorm_Helper::GetHostName(char*, int)
{
    return 0;
}
