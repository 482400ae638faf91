#pragma once
// Dialog template 139, the video mail page: the folder tree, the picture
// and movie areas, the path label, the three edits and the three buttons
// (placed in pixels at initialisation).
#include "platform/core/DialogTemplate.h"

namespace editor {

inline constexpr int IDC_MAIL_MOVIE_AREA = 1010;
inline constexpr int IDC_MAIL_PICTURE_AREA = 1011;
inline constexpr int IDC_MAIL_COMPOSE = 1012;
inline constexpr int IDC_MAIL_TREE = 1025;
inline constexpr int IDC_MAIL_CHOOSE = 1029;
inline constexpr int IDC_MAIL_SEND = 1030;
inline constexpr int IDC_MAIL_MESSAGE = 1055;
inline constexpr int IDC_MAIL_RECIPIENT = 1059;
inline constexpr int IDC_MAIL_SUBJECT = 1060;
inline constexpr int IDC_MAIL_PATH = 1069;

const platform::DialogTemplate& MailPageTemplate();

}  // namespace editor
