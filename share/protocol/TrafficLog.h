#pragma once
// The traffic log: time-stamped lines of protocol events and hexadecimal
// dumps of received bytes, appended to <config folder>/Comm.log.
//
// The level is the decimal value of [COMMMGR] SHOW in <config folder>/Config.ini
// (default 0): 1 writes lines and dumps with their heading, any other non-zero
// value writes dumps alone, 0 writes nothing and leaves the log untouched. The
// settings file is read again only when it has changed on disk (its size,
// modification time or identity), so a change still takes effect at the next
// entry while a steady file costs one stat per entry.
//
// A program with an event loop saves even that stat: WatchSettings gives it
// a descriptor that becomes readable when the settings file may have changed,
// and the loop calls SettingsTouched. Entries then reuse the level last read
// until the loop has been told of a change; a download's chunk exchange then
// costs no look at the file at all.
//
// Lines end in CR LF, as the log has always been written. Each entry opens the
// file, appends and closes it; a file that cannot be opened skips the entry.
// Not thread-safe; the program uses it from its user-interface thread only.
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace share {

class TrafficLog {
public:
    enum class Role { Client = 0, Server = 1 };

    // configFolder: the install root's Config folder (without a trailing '/').
    explicit TrafficLog(std::string configFolder);
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    // The current level, re-reading the settings file when it changed.
    int Level();

    // Starts watching the config folder for changes to the settings file and
    // returns a descriptor (owned by the log, closed with it) that is
    // readable whenever one may have happened; the caller's event loop then
    // calls SettingsTouched. -1 when the folder cannot be watched (missing,
    // no watches left): the log then looks at the file at every entry, as
    // it does before this is called. A second call returns the same value.
    int WatchSettings();
    // Takes the watch's pending notices; a notice about the settings file
    // (or a lost watch) makes the next entry look at the file again. Never
    // blocks.
    void SettingsTouched();

    // While a Hold lives, the level is looked up once and kept: the entries
    // of one received block (its dump and the lines of the packets in it)
    // cost one look at the settings file instead of one each. Holds nest.
    class Hold {
    public:
        explicit Hold(TrafficLog& log) : m_log(log) { ++m_log.m_holds; }
        ~Hold() {
            if (--m_log.m_holds == 0) m_log.m_held = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        TrafficLog& m_log;
    };

    // One line at level 1: the time stamp, then text as given (a '%' in it is
    // written unchanged) and a line end.
    void WriteLog(std::string_view text);

    // One dump of received bytes at any non-zero level; the heading line
    // naming the role is written at level 1 only.
    void DumpPacket(const std::uint8_t* data, std::size_t count, Role role);

    std::string LogPath() const { return m_folder + "/Comm.log"; }
    std::string SettingsPath() const { return m_folder + "/" + kSettingsName; }

    // "[yy/mm/dd HH:MM:SS] - " for a local time.
    static std::string TimeStamp(std::time_t when);
    // The dump body from "Recv Data" to the end line, with '\n' line ends.
    static std::string FormatDump(const std::uint8_t* data, std::size_t count);

private:
    static constexpr const char* kSettingsName = "Config.ini";

    void Append(const std::string& text);

    std::string m_folder;
    int m_level = 0;
    bool m_known = false;          // m_level reflects the file as last seen
    std::int64_t m_size = -1;      // identity of the settings file last read
    std::int64_t m_mtimeNs = -1;
    std::uint64_t m_inode = 0;
    int m_holds = 0;
    bool m_held = false;  // m_level was looked up under the current holds
    int m_watch = -1;         // inotify descriptor of WatchSettings, or -1
    bool m_watchTried = false;
    bool m_watchLost = false;  // the folder went away: back to a look per entry
    bool m_fresh = false;      // watched, and no change seen since the last look
};

// printf-style formatting into a string, for log lines built from numbers and names.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments as a va_list, which is left for the caller to end.
std::string FormatList(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace share
