/*
 * The base class's default constructor already takes the snapshot of every user.
 */
#include "CAllUserIterator.h"

CAllUserIterator::CAllUserIterator() : CUserIterator() {}
