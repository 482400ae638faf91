/*
 * Writes timestamped lines and dumps of received bytes to a log file, as far as a level in the
 * settings file asks for it. Level caches that number. With a working inotify watch the cache
 * holds until SettingsTouched sees a notice about the settings; without one, the file's stat data
 * is compared again on each uncached call. DumpPacket and WriteLog ask Level first and then pass
 * their text to Append, which itself checks nothing.
 */
#include "share/protocol/TrafficLog.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/profile/Profile.h"

namespace share {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatList(format, args);
    va_end(args);
    return out;
}

std::string FormatList(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It runs on a copy because vsnprintf uses up its argument list
    // and the second pass needs it intact. A negative result, a formatting error, gives an empty
    // string.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more than the text, for the terminating zero vsnprintf writes; the second
        // resize cuts it off again.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    return out;
}

TrafficLog::TrafficLog(std::string configFolder) : m_folder(std::move(configFolder)) {}

TrafficLog::~TrafficLog() {
    if (m_watch >= 0) ::close(m_watch);
}

int TrafficLog::WatchSettings() {
    if (m_watchTried) return m_watch;
    // Set before the attempt, so a failure is not retried: m_watch then stays -1 and Level goes on
    // looking at the file itself.
    m_watchTried = true;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return -1;
    // The folder rather than the file: a settings file that is created,
    // replaced by a rename or removed is seen as well as one written in place.
    constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                    IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    if (::inotify_add_watch(fd, m_folder.c_str(), kMask) < 0) {
        ::close(fd);
        return -1;
    }
    m_watch = fd;
    m_fresh = false;  // the first entry looks, whatever happened before
    return m_watch;
}

void TrafficLog::SettingsTouched() {
    if (m_watch < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking, so the loop drains the waiting notices and then gets
        // EAGAIN instead of stalling the caller.
        const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nothing more (EAGAIN)
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            // The watch has ended or no longer follows the folder's path. Nothing here clears
            // m_watchLost, so from now on Level does not rely on notices.
            if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) m_watchLost = true;
            // Other files of the folder (the log itself) do not matter; a lost
            // notice (queue overflow) might have been about the settings.
            if ((event.mask & IN_Q_OVERFLOW) || (event.len > 0 && std::strcmp(name, kSettingsName) == 0) ||
                m_watchLost) {
                m_fresh = false;
            }
            // Records vary in length: the name behind the fixed part takes event.len bytes,
            // padding included, and none when event.len is 0.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

int TrafficLog::Level() {
    if (m_held) return m_level;
    // While m_holds is above zero, the first call settles the level and later ones return it
    // without looking at the file.
    m_held = m_holds > 0;
    if (m_fresh) return m_level;
    // Seen now; a change from here on comes as a notice (when watched).
    m_fresh = m_watch >= 0 && !m_watchLost;
    struct stat st {};
    if (::stat(SettingsPath().c_str(), &st) != 0) {
        m_known = false;  // a file that comes back is read afresh
        m_level = 0;
        return 0;
    }
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Size and inode are compared too, since a file renamed into place can carry the same
    // modification time as the one it replaces. The profile is parsed only when one of the three
    // differs.
    if (!m_known || mtime != m_mtimeNs || st.st_size != m_size || st.st_ino != m_inode) {
        m_level = platform::GetPrivateProfileInt("COMMMGR", "SHOW", 0, SettingsPath());
        m_mtimeNs = mtime;
        m_size = st.st_size;
        m_inode = st.st_ino;
        m_known = true;
    }
    return m_level;
}

std::string TrafficLog::TimeStamp(std::time_t when) {
    std::tm local {};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "[%y/%m/%d %H:%M:%S] - ", &local);
    return text;
}

void TrafficLog::Append(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Callers pass bare line feeds, and each becomes CR LF here. Text that already held CR LF
        // would end up with two carriage returns.
        if (c == '\n') out += '\r';
        out += c;
    }
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    // Opened in append mode and closed again on each call, so no handle is kept between writes. If
    // it cannot be opened, the text is dropped silently.
    File file(std::fopen(LogPath().c_str(), "ab"), &std::fclose);
    if (!file) return;
    std::fwrite(out.data(), 1, out.size(), file.get());
}

void TrafficLog::WriteLog(std::string_view text) {
    if (Level() != 1) return;
    std::string line = TimeStamp(std::time(nullptr));
    line.append(text);
    line += '\n';
    Append(line);
}

std::string TrafficLog::FormatDump(const std::uint8_t* data, std::size_t count) {
    std::string out = "Recv Data\n[00000000]  ";
    out.reserve(out.size() + count * 6 + 64);
    char group[16];
    std::size_t lineStart = 0;
    for (std::size_t i = 1; i <= count; ++i) {
        std::snprintf(group, sizeof group, "[%02x]", data[i - 1]);
        out += group;
        // A full row gets its text column and at once the offset of the next row, in decimal.
        // Twelve bytes give rows 00000000 and 00000010, the second with two bytes; exactly ten
        // leave the second row empty.
        if (i % 10 == 0) {
            out += '\t';
            for (std::size_t k = lineStart; k < i; ++k) {
                const auto c = data[k];
                out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
            }
            std::snprintf(group, sizeof group, "\n[%08zu]  ", i);
            out += group;
            lineStart = i;
        }
    }
    // Finishes a row of one to nine bytes; lineStart is still the offset where it began.
    if (count % 10 != 0) {
        out += '\t';
        // The partial line shows every byte below 0x80 as itself, as it always has.
        for (std::size_t k = lineStart; k < count; ++k) out += data[k] < 0x80 ? static_cast<char>(data[k]) : ' ';
        out += '\n';
    }
    out += Format("\nWrite Data End===============(%zu)\n", count);
    return out;
}

void TrafficLog::DumpPacket(const std::uint8_t* data, std::size_t count, Role role) {
    const int level = Level();
    if (level == 0) return;
    // Level 1 puts a timestamped heading before the dump; other non-zero levels write the dump
    // alone.
    if (level == 1) WriteLog(Format("WriteData [%s] >>", role == Role::Client ? "Client" : "Server"));
    Append(FormatDump(data, count));
}

}  // namespace share
