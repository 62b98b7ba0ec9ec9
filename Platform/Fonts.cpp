#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace Fonts {

bool isFamilyAvailable(const QString &family)
{
    return QFontDatabase::families().contains(family);
}

bool registerFontFile(const QString &path, QString *error)
{
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("The font file %1 does not exist.").arg(path);
        return false;
    }
    if (QFontDatabase::addApplicationFont(path) < 0) {
        if (error)
            *error = QStringLiteral("The font file %1 could not be registered.").arg(path);
        return false;
    }
    return true;
}

} // namespace Fonts
