#pragma once
// Process-wide font registration.

#include <QString>

namespace Fonts {
bool isFamilyAvailable(const QString &family);
// Registers a font file for this process; on failure answers false and sets `error`.
bool registerFontFile(const QString &path, QString *error);
} // namespace Fonts
