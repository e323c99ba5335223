#pragma once

#include "tools/rc/resource_set.h"

namespace rc {

// Checks what no single line shows: every id used once per kind, soft-key bars naming a menu
// that exists, a pop-up at each key's sub-menu index and a string for each key's text, and
// controls showing icons and bitmaps that exist. Throws RcError at the offending line.
void CheckResourceSet(const ResourceSet& set);

}  // namespace rc
