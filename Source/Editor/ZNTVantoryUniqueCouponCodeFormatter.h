#pragma once
// A coupon code: trimmed, blanks turned into hyphens, upper case, not blank and not in use by
// any cost of the page.

#include "Platform/Formatter.h"

#include <memory>

class ZNTVantory;

class ZNTVantoryUniqueCouponCodeFormatter final : public Formatter {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryUniqueCouponCodeFormatter");

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }

    // The code as it is stored: trimmed, " " replaced by "-", upper case.
    static QString normalizedCode(const QString &string);

    QString stringForObjectValue(const Value &value) const override;
    // Without a plug-in no code can be checked, so every entry is refused as not unique.
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

private:
    std::shared_ptr<ZNTVantory> m_parentPlugin;
};
