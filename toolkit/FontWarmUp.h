#pragma once
// Loads the font database (fontconfig's configuration and caches, the list
// of families) on a thread of its own, so that a program whose first frame
// shows text has it ready by the time its windows measure their first line.
// Make it right after the application object; it waits for the thread when
// it goes, which must be before the application object does.
#include <thread>

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread m_thread;
};
