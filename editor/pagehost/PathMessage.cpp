#include "editor/pagehost/PathMessage.h"

namespace {
// The paths being handed now, innermost last (sends may nest). UI thread only.
const std::string* g_handed = nullptr;
}  // namespace

platform::LRESULT SendPathMessage(platform::Window& target, platform::UINT message, const std::string& path) {
    const std::string* outer = g_handed;
    g_handed = &path;
    const platform::LRESULT result = target.SendMessage(message, 0, reinterpret_cast<platform::LPARAM>(&path));
    g_handed = outer;
    return result;
}

const std::string* HandedPath(platform::LPARAM lParam) {
    return g_handed && reinterpret_cast<platform::LPARAM>(g_handed) == lParam ? g_handed : nullptr;
}
