/*
 * Sets up a separate set of folders and settings, then runs this same program in it as a child
 * process. The constructor only prepares files and environment; Start launches the child, and Ask
 * then exchanges one line at a time over its pipes. The calls block, so no event loop is needed
 * here.
 */
#include "Computer.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>

#include "CpuPlacement.h"

namespace sharebench {

namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = 120000;

}  // namespace

Computer::Computer(const std::string& base, const std::string& address, std::uint16_t port,
                   const std::string& peerAlbum) {
    const std::string root = base + "/root", config = base + "/config", runtime = base + "/runtime";
    for (const char* folder : {"Bin", "Pictures", "Config", "Data"}) fs::create_directories(root + "/" + folder);
    fs::create_directories(config + "/kivo");
    fs::create_directories(runtime);
    // The XDG rules require a runtime folder that only its owner can access.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_symlink(peerAlbum, root + "/Bin/PeerAlbum");
    std::ofstream(root + "/Config/Config.ini") << "[COMMMGR]\nSHOW=0\nPORT=" << port << "\nADDRESS=" << address << "\n";
    std::ofstream(config + "/kivo/registry.ini")
        << "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"" << root << "\"\n";
    m_pictures = root + "/Pictures";
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    env.remove("KIVO_START_HIDDEN");
    m_editor.setProcessEnvironment(env);
    // Error output bypasses the pipe, so it cannot be taken for an answer line.
    m_editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

Computer::~Computer() {
    if (m_editor.state() == QProcess::NotRunning) return;
    // Its input ends: the helper closes its page (and with it its PeerAlbum) and ends.
    m_editor.closeWriteChannel();
    if (!m_editor.waitForFinished(kWaitMs)) {
        m_editor.kill();
        m_editor.waitForFinished(kWaitMs);
    }
}

bool Computer::Start(const QStringList& arguments, int cpu) {
    // A child takes the CPU set of the thread that starts it.
    Pin(0, cpu);
    m_editor.start(QCoreApplication::applicationFilePath(), arguments);
    // Gives this process back its starting CPUs once the child has inherited the pin.
    Pin(0, -1);
    // The empty command writes nothing and just reads the line the helper prints first.
    return m_editor.waitForStarted(kWaitMs) && Ask("") == "ready";
}

std::string Computer::Ask(const std::string& command) {
    if (!command.empty()) {
        m_editor.write((command + "\n").c_str());
        m_editor.waitForBytesWritten(kWaitMs);
    }
    // Checked before waiting, because a line already buffered may be followed by no new data and
    // the wait would run to its timeout.
    while (!m_editor.canReadLine())
        if (!m_editor.waitForReadyRead(kWaitMs)) return {};
    return m_editor.readLine().trimmed().toStdString();
}

}  // namespace sharebench
