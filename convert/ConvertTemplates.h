#pragma once
// The converter's dialog template. Its controls are moved to pixel positions
// when the window starts.
#include "platform/core/DialogTemplate.h"

extern const platform::DialogTemplate kConvertTemplate;
