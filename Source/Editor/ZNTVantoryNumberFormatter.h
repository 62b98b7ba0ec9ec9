#pragma once
// The number formatter of the editor's number fields: lenient about what is typed (the
// system's decimal separator or a point, grouping, blanks), with optional fraction digits
// ("0", "0.##"; a floating-point field shows at least that many) and bounds, and the stored
// kind of its field: integers, floating-point numbers, or (a panel's "number" items) integers
// for whole numbers and floating-point numbers otherwise. Text that is no number is refused
// with a localized message.

#include "Platform/Formatter.h"

#include <optional>

class ZNTVantoryNumberFormatter final : public Formatter {
public:
    enum class Style { Integer, Decimal, Automatic };
    // The registered formatter classes, by the style their fields store.
    static inline const QString IntegerClassName = QStringLiteral("ZNTVantoryIntegerFormatter");
    static inline const QString DecimalClassName = QStringLiteral("ZNTVantoryDecimalFormatter");
    static inline const QString AutomaticClassName = QStringLiteral("ZNTVantoryNumberFormatter");

    explicit ZNTVantoryNumberFormatter(Style style = Style::Automatic, int decimals = 0,
                                       std::optional<double> minimum = std::nullopt,
                                       std::optional<double> maximum = std::nullopt);
    // A panel's "number" item: whole numbers as integers, an empty entry stores nothing.
    static ZNTVantoryNumberFormatter panelFormatter(int decimals, std::optional<double> minimum,
                                                    std::optional<double> maximum);

    // "0", "0.#", "0.##", ...
    QString format() const;
    Style style() const { return m_style; }
    int decimals() const { return m_decimals; }
    std::optional<double> minimum() const { return m_minimum; }
    std::optional<double> maximum() const { return m_maximum; }
    // Whether an empty entry is taken (and stores nothing); refused otherwise.
    bool allowsEmpty() const { return m_allowsEmpty; }
    void setAllowsEmpty(bool allows) { m_allowsEmpty = allows; }

    QString stringForObjectValue(const Value &value) const override;
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

private:
    Style m_style;
    int m_decimals;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    bool m_allowsEmpty = false;
};
