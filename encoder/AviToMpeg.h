#pragma once
// One AVI to MPEG conversion, without any window: the AVI is decoded on a
// thread of its own while the calling thread encodes and writes, so both
// cores work. CAvi2Mpg wraps this for the programs; tests and the benchmark
// call it directly.
#include <atomic>
#include <functional>
#include <string>

#include "encoder/EncodeResult.h"

namespace encoder {

class AviToMpeg {
public:
    // Called on the converting thread: the total once before the first
    // picture, then the count of AVI video frames encoded so far (at most
    // the total), in order; the last call of a successful run gives the total.
    using CountFn = std::function<void(int)>;

    void OnTotal(CountFn fn) { m_onTotal = std::move(fn); }
    void OnProgress(CountFn fn) { m_onProgress = std::move(fn); }

    // Converts the AVI at inputPath into an MPEG program stream beside it
    // (OutputPathFor) and sets *outputPath to that name on success. Blocks
    // until done. Nothing is left at the output name after a failure; an
    // existing file there is replaced only by a complete result. cancel may
    // be set from any thread: the run then stops within a frame and returns
    // Cancelled. Any thread; runs may go on in parallel on different files.
    EncodeResult Convert(const std::string& inputPath, std::string* outputPath, const std::atomic<bool>& cancel) const;

private:
    CountFn m_onTotal;
    CountFn m_onProgress;
};

}  // namespace encoder
