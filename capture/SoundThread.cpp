/*
 * Alternates Read and onBlock on one thread until the stop flag is set or Read returns false.
 */
#include "capture/SoundThread.h"

namespace capture {

SoundThread::SoundThread(SoundSource& source, BlockCallback onBlock)
    : m_thread([this, &source, onBlock = std::move(onBlock)] {
          std::vector<std::int16_t> block;
          while (!m_stop.load() && source.Read(block)) onBlock(std::move(block));
      }) {}

SoundThread::~SoundThread() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace capture
