#include "LBuffer.h"

#include "ErrorCodes.h"

namespace imaging {

int LBuffer::Copy(const void* data, std::size_t size) {
    if (data == nullptr && size != 0) return kErrorInvalidParameter;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.assign(bytes, bytes + size);
    return kSuccess;
}

}  // namespace imaging
