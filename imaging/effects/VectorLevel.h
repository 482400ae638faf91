#pragma once
// Which of the processor's vector instruction sets the effects may use.
// Every vector path has a plain twin that gives the same bytes; the
// environment variable KIVO_VECTOR_LIMIT caps the sets in use (sse2, ssse3,
// sse4.1, avx2, avx512), so that tests can run each path on a machine that
// has the newer ones. Unset, the processor decides.
namespace imaging::effects::detail {

// In the order each one includes the ones before (SSE2 is the x86-64 base).
enum class VectorSet { Sse2, Ssse3, Sse41, Avx2, Avx512 };

// True when the processor has `set` and the limit allows it.
bool CanUse(VectorSet set);
// The newest set in use, for tests that check the limit takes effect.
VectorSet NewestInUse();

}  // namespace imaging::effects::detail
