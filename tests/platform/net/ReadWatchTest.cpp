// The event loop's readiness call for descriptors other than sockets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTest>

#include "platform/net/ReadWatch.h"

namespace platform {
namespace {

constexpr int kWaitMs = 10000;

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe2(m_fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int ReadEnd() const { return m_fds[0]; }
    void Put() const { ASSERT_EQ(::write(m_fds[1], "x", 1), 1); }
    int Drain() const {
        char buffer[64];
        int total = 0;
        for (ssize_t n; (n = ::read(m_fds[0], buffer, sizeof buffer)) > 0;) total += static_cast<int>(n);
        return total;
    }

private:
    int m_fds[2] = {-1, -1};
};

TEST(ReadWatchTest, CallsTheHandlerForEachReadiness) {
    Pipe pipe;
    int calls = 0, taken = 0;
    const ReadWatch watch(pipe.ReadEnd(), [&] {
        ++calls;
        taken += pipe.Drain();
    });
    ASSERT_TRUE(watch.Active());
    pipe.Put();
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken == 1; }, kWaitMs));
    pipe.Put();
    pipe.Put();
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken == 3; }, kWaitMs));
    EXPECT_GE(calls, 2);
}

TEST(ReadWatchTest, ANegativeDescriptorWatchesNothing) {
    const ReadWatch watch(-1, [] { FAIL() << "nothing to hear of"; });
    EXPECT_FALSE(watch.Active());
}

}  // namespace
}  // namespace platform
