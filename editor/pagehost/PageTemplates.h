#pragma once
// The dialog templates of the five pages: child windows without controls,
// which take the size of their background at initialisation. A page library
// whose page has controls defines its own template with the same number.
#include "platform/core/DialogTemplate.h"

// The template of that page id (131, 137, 138, 139, 140), or nullptr.
const platform::DialogTemplate* FindPageTemplate(int pageId);
