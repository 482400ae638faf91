#pragma once
// The editor main window's dialog template (102).
#include "platform/core/DialogTemplate.h"

extern const platform::DialogTemplate kEditorTemplate;
