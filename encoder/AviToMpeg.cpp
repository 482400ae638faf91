/*
 * Converts one AVI to an MPEG file with two threads: an AviReader fills a bounded queue while the
 * calling thread pops items, encodes them and reports progress. The paths, the source and its
 * picture size are checked before any output is created. The writer works on a temporary file,
 * which is committed to the target only after both sides have succeeded and Finish has returned
 * Ok.
 */
#include "AviToMpeg.h"

#include <sys/stat.h>

#include <cerrno>
#include <thread>

#include "encoder/AviReader.h"
#include "encoder/FrameQueue.h"
#include "encoder/MpegChoices.h"
#include "encoder/MpegWriter.h"
#include "encoder/TempOutputFile.h"

namespace encoder {
namespace {

// Pictures in flight between the two threads: enough to even out the
// difference between I and B pictures, little memory at webcam sizes.
constexpr std::size_t kQueueDepth = 8;

EncodeResult CheckInput(const std::string& path) {
    if (path.empty()) return EncodeResult::BadArgument;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? EncodeResult::MissingFile
                                                                                      : EncodeResult::NotAMovie;
    // A FIFO or a device would block the reader or never end.
    if (!S_ISREG(info.st_mode)) return EncodeResult::NotAMovie;
    return EncodeResult::Ok;
}

// Compares device and inode, so a link to the input is recognised under another name. A target
// that does not exist yet gives false.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

EncodeResult AviToMpeg::Convert(const std::string& inputPath, std::string* outputPath,
                                const std::atomic<bool>& cancel) const {
    if (EncodeResult checked = CheckInput(inputPath); checked != EncodeResult::Ok) return checked;
    const std::string target = OutputPathFor(inputPath);
    if (target == inputPath || SameFile(target, inputPath)) return EncodeResult::BadArgument;

    std::unique_ptr<AviReader> reader;
    if (EncodeResult opened = AviReader::Open(inputPath, reader); opened != EncodeResult::Ok) return opened;
    const SourceInfo& source = reader->Info();
    if (VideoCodecFor(source.width, source.height) == VideoCodec::None) return EncodeResult::UnsupportedSize;

    TempOutputFile temp(target);
    if (!temp.Created()) return EncodeResult::UnwritableFolder;
    std::unique_ptr<MpegWriter> writer;
    if (EncodeResult opened = MpegWriter::Open(temp.Path(), source, OutputFrameRate(source.frameRate), writer);
        opened != EncodeResult::Ok)
        return opened;

    const int total = source.totalFrames;
    if (m_onTotal) m_onTotal(total);

    FrameQueue<MediaItem> queue(kQueueDepth);
    EncodeResult readResult = EncodeResult::Ok;
    const OutputFormat format = writer->Format();
    // readResult is written on this thread and read only after the join, so it needs no lock.
    std::jthread reading([&] { readResult = reader->Run(format, queue, cancel); });

    EncodeResult writeResult = EncodeResult::Ok;
    int reported = 0;
    while (std::optional<MediaItem> item = queue.Pop()) {
        if (cancel.load(std::memory_order_relaxed)) {
            writeResult = EncodeResult::Cancelled;
            break;
        }
        writeResult = writer->Write(*item);
        if (writeResult != EncodeResult::Ok) break;
        // The declared total can be too low; the clamp keeps progress from passing the number
        // given to m_onTotal.
        const int done = total > 0 ? std::min(item->sourceFrames, total) : item->sourceFrames;
        if (item->kind == MediaItem::Kind::Video && done != reported && m_onProgress) {
            reported = done;
            m_onProgress(done);
        }
    }
    queue.Abandon();  // wakes the reader if the loop ended early
    // The reader uses queue, format and readResult by reference, so it must have ended before the
    // results are compared.
    reading.join();

    // The writer's result comes first: when it stops early, the abandoned queue makes the reader
    // report Cancelled, which would hide the real cause.
    EncodeResult result = writeResult != EncodeResult::Ok ? writeResult : readResult;
    if (result == EncodeResult::Ok && cancel.load()) result = EncodeResult::Cancelled;
    if (result == EncodeResult::Ok) result = writer->Finish();
    // The writer is destroyed before the commit and also on the failure path, while temp still
    // exists.
    writer.reset();
    if (result != EncodeResult::Ok) return result;
    if (!temp.Commit()) return EncodeResult::UnwritableFolder;
    // Brings progress to its end when fewer pictures were decoded than declared, such as 97 of
    // 100.
    if (m_onProgress && reported != total && total > 0) m_onProgress(total);
    if (outputPath) *outputPath = target;
    return EncodeResult::Ok;
}

}  // namespace encoder
