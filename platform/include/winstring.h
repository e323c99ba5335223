// Declared by the module that implements it.
#pragma once

#include "wintypes.h"
