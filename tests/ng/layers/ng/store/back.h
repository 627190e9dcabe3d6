#pragma once
// Includes its own stage, then a later one on line 5.

#include "ng/store/low.h"
#include "ng/eval/high.h"
