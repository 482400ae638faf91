#include "SkinFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace skingen {

namespace {
const char* const kFontDir = "/usr/share/fonts/truetype/nanum/";
// Preferred first; the bold face is loaded so bold labels are not synthesised.
const char* const kFiles[][2] = {
    {"NanumBarunGothic.ttf", "NanumBarunGothicBold.ttf"},
    {"NanumGothic.ttf", "NanumGothicBold.ttf"},
};
}  // namespace

SkinFonts::SkinFonts() {
    for (const auto& pair : kFiles) {
        const int regular = QFontDatabase::addApplicationFont(QString(kFontDir) + pair[0]);
        if (regular < 0) continue;
        QFontDatabase::addApplicationFont(QString(kFontDir) + pair[1]);
        const QStringList families = QFontDatabase::applicationFontFamilies(regular);
        if (!families.isEmpty()) {
            m_family = families.first();
            return;
        }
    }
}

QFont SkinFonts::Font(int pixelSize, bool bold) const {
    QFont font = m_family.isEmpty() ? QFont() : QFont(m_family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace skingen
