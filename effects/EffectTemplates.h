#pragma once
// The effect dialogs' templates 136, 6000 and 6001, and an empty one for a
// dialog made without a template. Their controls are moved to pixel
// positions when a dialog starts; only the label keeps its template place.
#include "platform/core/DialogTemplate.h"

// The template with that id; the empty one for any other id.
const platform::DialogTemplate& EffectTemplate(unsigned int id);
