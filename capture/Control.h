#pragma once
// One setting of a camera (brightness, exposure, ...), shown on a settings page.
#include <cstdint>
#include <string>

namespace capture {

struct Control {
    enum class Kind { Integer, Boolean };
    std::uint32_t id = 0;
    std::string name;
    std::string page;  // the settings page it is shown on
    Kind kind = Kind::Integer;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    int value = 0;
};

}  // namespace capture
