#pragma once
// Colour additions: a colour as #rrggbb text and back.

#include "Platform/Widgets/Color.h"

#include <QString>

// "#rrggbb" from the colour's red, green and blue (alpha is not read); each component is
// scaled by 256 - 1/65536 and truncated, so 1.0 gives ff and 0.5 gives 7f.
QString hexValue(const Color &color);
// The colour of "#rrggbb" or "rrggbb" (one leading "#" is removed), read as an unsigned
// 32-bit hexadecimal number the way the platform's scanner reads it; text that does not
// scan gives black. Bits above the lowest 24 are ignored. Alpha is 1.
std::shared_ptr<Color> colorWithHexValue(const QString &hex);

// The scanner's unsigned hexadecimal read: leading blanks and line breaks are skipped, an
// optional "0x" is accepted, a value too large gives 0xffffffff; false when no digit scans.
bool scanHexInt(const QString &text, quint32 *value);
