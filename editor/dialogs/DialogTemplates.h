#pragma once
// The small dialogs' templates: the capture save window (133) and the
// address dialog (135).
#include "platform/core/DialogTemplate.h"

extern const platform::DialogTemplate kCaptureSaveTemplate;
extern const platform::DialogTemplate kAddressTemplate;
