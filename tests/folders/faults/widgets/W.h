#pragma once
#include "live/L.h"
