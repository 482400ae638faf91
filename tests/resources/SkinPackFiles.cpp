#include "SkinPackFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace skintest {

namespace {

QString ReadSource(const QString& relative) {
    QFile file(QStringLiteral(KIVO_SOURCE_DIR "/resources/skins/") + relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

std::map<int, TableRow> ReadTable(const QString& pack) {
    std::map<int, TableRow> rows;
    static const QRegularExpression kRow(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\S+))");
    for (const QString& line : ReadSource(pack + ".table").split('\n')) {
        const QRegularExpressionMatch m = kRow.match(line);
        if (m.hasMatch()) rows[m.captured(1).toInt()] = {m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)};
    }
    return rows;
}

std::map<QString, int> ReadIds(const QString& pack) {
    std::map<QString, int> ids;
    static const QRegularExpression kId(R"(constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    auto it = kId.globalMatch(ReadSource(pack + "Ids.h"));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ids[m.captured(1)] = m.captured(2).toInt();
    }
    return ids;
}

std::unique_ptr<platform::ResourcePack> OpenPack(const QString& pack) {
    const QByteArray env = qgetenv("KIVO_BIN_DIR");
    const std::string bin = env.isEmpty() ? std::string(KIVO_DEFAULT_BIN_DIR) : env.toStdString();
    return platform::ResourcePack::Open(bin + "/" + pack.toStdString() + ".kvpack");
}

}  // namespace skintest
