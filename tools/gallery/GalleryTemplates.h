#pragma once
// The dialog templates of the gallery's two windows. Their controls are
// placeholders: the windows move them to pixel positions when they start.
#include "platform/core/DialogTemplate.h"

extern const platform::DialogTemplate kGalleryTemplate;
extern const platform::DialogTemplate kPhotoInfoTemplate;
