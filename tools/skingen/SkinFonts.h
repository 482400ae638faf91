#pragma once
// The Korean-capable fonts the skin is lettered in, loaded from Debian's
// fonts-nanum files so they work on the offscreen platform too.
#include <QFont>
#include <QString>

namespace skingen {

class SkinFonts {
public:
    // Loads the Nanum fonts; needs a QGuiApplication. Missing files leave the
    // default font in place (see Found()).
    SkinFonts();

    bool Found() const { return !m_family.isEmpty(); }

    // A font of the given pixel size in the skin's family.
    QFont Font(int pixelSize, bool bold) const;

private:
    QString m_family;
};

}  // namespace skingen
