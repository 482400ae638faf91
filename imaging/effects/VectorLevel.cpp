#include "imaging/effects/VectorLevel.h"

#include <cstdlib>
#include <string_view>

namespace imaging::effects::detail {

namespace {

bool ProcessorHas(VectorSet set) {
#if defined(__x86_64__) && defined(__GNUC__)
    switch (set) {
    case VectorSet::Sse2: return true;
    case VectorSet::Ssse3: return __builtin_cpu_supports("ssse3");
    case VectorSet::Sse41: return __builtin_cpu_supports("sse4.1");
    case VectorSet::Avx2: return __builtin_cpu_supports("avx2");
    case VectorSet::Avx512:
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    }
    return false;
#else
    return set == VectorSet::Sse2;
#endif
}

VectorSet Limit() {
    static const VectorSet limit = [] {
        const char* text = std::getenv("KIVO_VECTOR_LIMIT");
        const std::string_view name = text ? text : "";
        if (name == "sse2") return VectorSet::Sse2;
        if (name == "ssse3") return VectorSet::Ssse3;
        if (name == "sse4.1") return VectorSet::Sse41;
        if (name == "avx2") return VectorSet::Avx2;
        return VectorSet::Avx512;
    }();
    return limit;
}

}  // namespace

bool CanUse(VectorSet set) { return set <= Limit() && ProcessorHas(set); }

VectorSet NewestInUse() {
    for (VectorSet set : {VectorSet::Avx512, VectorSet::Avx2, VectorSet::Sse41, VectorSet::Ssse3})
        if (CanUse(set)) return set;
    return VectorSet::Sse2;
}

}  // namespace imaging::effects::detail
