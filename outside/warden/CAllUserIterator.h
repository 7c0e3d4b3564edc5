// Every user of the user store, in ascending id: a CUserIterator in all other respects.
#pragma once

#include "CUserIterator.h"

class WARDEN_API CAllUserIterator : public CUserIterator
{
public:
    CAllUserIterator();
};
