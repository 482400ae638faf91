#include "toolkit/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

// The font database may be used from any thread; a caller on the interface
// thread that needs it meanwhile waits for it as it would have loaded it.
FontWarmUp::FontWarmUp() : m_thread([] { QFontDatabase::families(); }) {}

FontWarmUp::~FontWarmUp() { m_thread.join(); }
