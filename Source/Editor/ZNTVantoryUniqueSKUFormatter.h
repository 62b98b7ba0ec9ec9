#pragma once
// A version's SKU: not blank, trimmed, and not in use by any version of the page.

#include "ZNTVantoryNonBlankStringFormatter.h"

#include <memory>

class ZNTVantory;

class ZNTVantoryUniqueSKUFormatter final : public ZNTVantoryNonBlankStringFormatter {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryUniqueSKUFormatter");

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }

    // Without a plug-in no SKU can be checked, so every entry is refused as not unique.
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

private:
    std::shared_ptr<ZNTVantory> m_parentPlugin;
};
