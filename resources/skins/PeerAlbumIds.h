#pragma once
// Icon id of the sharing program's own pack (PeerAlbum.kvpack), as painted from
// resources/skins/PeerAlbum.table. A test checks every id here against the built pack.

namespace kivo::skin::peeralbum {

inline constexpr int IDI_SHARE_PROGRAM = 128;  // 32x32

}  // namespace kivo::skin::peeralbum
