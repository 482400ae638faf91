#include "SystemShell.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

// "http://x", "mailto:a@b": a scheme of two or more characters before ':'.
bool HasUrlScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QString Opener() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

}  // namespace

bool SystemShell::HasOpener() const { return !Opener().isEmpty(); }

bool SystemShell::Open(const std::string& pathOrUrl) {
    if (pathOrUrl.empty()) return false;
    QString target = QString::fromStdString(pathOrUrl);
    const bool fileUrl = target.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
    if (!HasUrlScheme(target) || fileUrl) {
        const QFileInfo info(fileUrl ? QUrl(target).toLocalFile() : target);
        if (!info.exists()) return false;
        // Absolute, so a name beginning with '-' is never read as an option.
        target = info.absoluteFilePath();
    }
    const QString opener = Opener();
    if (opener.isEmpty()) {
        qWarning("ShellOpen: xdg-open is not installed");
        return false;
    }
    return QProcess::startDetached(opener, {target});
}

bool SystemShell::Start(const std::string& program, const std::vector<std::string>& args, bool hidden) {
    if (program.empty()) return false;
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList arguments;
    for (const auto& arg : args) arguments << QString::fromStdString(arg);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (hidden)
        environment.insert(QStringLiteral("KIVO_START_HIDDEN"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("KIVO_START_HIDDEN"));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

}  // namespace platform
