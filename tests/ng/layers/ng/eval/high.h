#pragma once
#include "ng/store/low.h"
