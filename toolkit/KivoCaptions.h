#pragma once
// The main windows' captions. They are the programs' identities: each
// program finds its own running copy by its caption, the viewer finds the
// editor, the editor the sharing program, and the tests find them all.
inline constexpr const char* kViewerCaption = "KIVOVIEW";
inline constexpr const char* kEditorCaption = "KIVOEDIT";
inline constexpr const char* kShareCaption = "KIVOVIEW - PeerAlbum";
inline constexpr const char* kConvertCaption = "MPEG 압축";
