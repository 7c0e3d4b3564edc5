#include "Measure.h"
