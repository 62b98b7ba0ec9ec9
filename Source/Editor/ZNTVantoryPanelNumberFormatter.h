#pragma once
// The number formatter of a panel's "number" fields: format "0", or "0.##" with one "#" per
// optional fraction digit, optional lower and upper bounds, lenient about what is typed.

#include "Platform/Formatter.h"

#include <optional>

class ZNTVantoryPanelNumberFormatter final : public Formatter {
public:
    explicit ZNTVantoryPanelNumberFormatter(int decimals = 0, std::optional<double> minimum = std::nullopt,
                                            std::optional<double> maximum = std::nullopt);

    // "0", "0.#", "0.##", ...
    QString format() const;
    int decimals() const { return m_decimals; }
    std::optional<double> minimum() const { return m_minimum; }
    std::optional<double> maximum() const { return m_maximum; }

    QString stringForObjectValue(const Value &value) const override;
    // An empty entry stores nothing; whole numbers are stored as integers.
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

private:
    int m_decimals;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
};
