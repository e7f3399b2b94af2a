// The process-wide stock pens, brushes and font. Internal to the DC.
#pragma once

#include "platform/ui/gdi/gdi_objects.h"

namespace orvo::gdi {

// The stock object `index` (NULL_BRUSH, BLACK_PEN, ...), or null.
CGdiObject* StockObject(int index);

}  // namespace orvo::gdi
