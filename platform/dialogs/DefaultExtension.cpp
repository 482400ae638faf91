#include "DefaultExtension.h"

namespace platform {

std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt) {
    const std::string ext = !defaultExt.empty() && defaultExt.front() == '.' ? defaultExt.substr(1) : defaultExt;
    if (ext.empty() || path.empty() || path.back() == '/') return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', nameStart) != std::string::npos) return path;
    return path + "." + ext;
}

}  // namespace platform
