#pragma once
// The tool sheets the editor opens by name ("showManualSend", "showCustomizer",
// "showImportWindow", "showDigitalDelivery"). The libraries that hold the sheets register
// their openers at start-up; the editor links none of them.

#include <QString>

#include <functional>

class ZNTVantoryContentViewController;

namespace ZNTVantorySheetOpeners {
using Opener = std::function<void(ZNTVantoryContentViewController &editor)>;

inline const QString ShowManualSend = QStringLiteral("showManualSend");
inline const QString ShowCustomizer = QStringLiteral("showCustomizer");
inline const QString ShowImportWindow = QStringLiteral("showImportWindow");
inline const QString ShowDigitalDelivery = QStringLiteral("showDigitalDelivery");

// Replaces the opener of `name`; an empty opener removes it.
void setOpener(const QString &name, Opener opener);
// The opener of `name`; empty when none is registered.
Opener opener(const QString &name);
} // namespace ZNTVantorySheetOpeners
