#pragma once
// Medians and the lines the download benchmarks print.
#include <algorithm>
#include <vector>

namespace sharebench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Microseconds a chunk and MB/s (10^6 bytes) of a download of `bytes` in `seconds`.
inline double MicrosPerChunk(double seconds, double chunks) { return seconds / chunks * 1e6; }
inline double MBps(double seconds, double bytes) { return bytes / seconds / 1e6; }

}  // namespace sharebench
