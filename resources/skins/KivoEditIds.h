#pragma once
// Bitmap and icon ids of the editor's own pack (KivoEdit.kvpack), as painted from
// resources/skins/KivoEdit.table. A test checks every id here against the built pack.

namespace kivo::skin::kivoedit {

inline constexpr int IDI_EDITOR_PROGRAM         = 128;  // 32x32
inline constexpr int IDI_TREE_FOLDER_OPEN       = 133;  // 16x16
inline constexpr int IDI_TREE_FOLDER            = 134;  // 16x16
inline constexpr int IDI_TREE_DOCUMENT_SELECTED = 135;  // 16x16
inline constexpr int IDI_TREE_DOCUMENT          = 136;  // 16x16

}  // namespace kivo::skin::kivoedit
