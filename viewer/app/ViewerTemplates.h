#pragma once
// The viewer's dialog templates: main window 102, preview window 129,
// start-up splash 134 and about box 141.
#include "platform/core/DialogTemplate.h"

extern const platform::DialogTemplate kViewerTemplate;
extern const platform::DialogTemplate kPreviewTemplate;
extern const platform::DialogTemplate kSplashTemplate;
extern const platform::DialogTemplate kAboutTemplate;
