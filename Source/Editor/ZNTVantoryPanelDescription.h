#pragma once
// A settings panel's description file ("Panels/<name>.json"): an array whose "section"
// elements hold titled lists of items. Also the keys of the value dictionaries a panel fills:
// a PanelGroup (section key to PanelSection) under panels.JSON, a PanelSection (item key to
// value), and a payment method's section (PaymentMethodSettings).

#include "Platform/Value.h"

#include <QList>

#include <optional>

namespace PanelGroup {
// The groups built from descriptions, named like their files.
inline const QString Localization = QStringLiteral("localization");
inline const QString Settings = QStringLiteral("settings");
inline const QString Payment = QStringLiteral("payment");
} // namespace PanelGroup

namespace PanelSection {
// The key under which a "markdown" item keeps its Markdown text.
QString markdownKey(const QString &itemKey);
} // namespace PanelSection

namespace PaymentMethodSettings {
inline const QString Enable = QStringLiteral("enable");
inline const QString HelperFolder = QStringLiteral("helperFolder");
inline const QString Name = QStringLiteral("name");
inline const QString Commission = QStringLiteral("commission");
inline const QString CommissionMode = QStringLiteral("commissionMode");
inline const QString Countries = QStringLiteral("countries");
inline const QString Sandbox = QStringLiteral("sandbox");
} // namespace PaymentMethodSettings

struct PanelChoice {
    QString title;
    Value key;
};

struct PanelItem {
    QString type;
    QString key;
    QString title;
    QString tooltip;
    Value defaultValue; // null when the description gives none
    static constexpr int MaximumRows = 1000;
    int rows = 1; // 1 to MaximumRows
    QString exportTarget;
    int decimals = 0;
    std::optional<double> minimum;
    std::optional<double> maximum;
    QList<PanelChoice> values;

    bool isHidden() const { return type == QLatin1String("hidden"); }
    bool isTitle() const { return type == QLatin1String("title"); }
    // 22 points, or 22 per row for multi-row items.
    int rowHeight() const { return rows > 1 ? 22 * rows : 22; }
};

struct PanelSectionDescription {
    QString title;
    QString key;
    QList<PanelItem> items;

    // No box is higher (the largest size of a widget).
    static constexpr int MaximumHeight = (1 << 24) - 1;
    // 35 points for the title and every shown item's row with 8 points below it, at most
    // MaximumHeight.
    int boxHeight() const;
};

class PanelDescription final {
public:
    // Answers none with the parse error in `error` for text that is not a JSON array.
    static std::optional<PanelDescription> fromJSON(const QByteArray &json, QString *error);
    // Reads and parses the file; none with the read or parse error.
    static std::optional<PanelDescription> fromFile(const QString &path, QString *error);

    QList<PanelSectionDescription> sections;
};
