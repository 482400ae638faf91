#include "AlbumTemplates.h"

#include "platform/core/Controls.h"

using namespace platform;

const DialogTemplate kFileNameTemplate{IDD_FILENAME_DIALOG, "Dialog", RECT{0, 0, 150, 60}, WS_POPUP | WS_CAPTION, {}};
const DialogTemplate kPictureViewTemplate{IDD_PICTURE_VIEW_DIALOG, "", RECT{0, 0, 251, 258}, WS_POPUP | WS_BORDER, {}};
