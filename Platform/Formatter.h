#pragma once
// Formatters turn a stored value into the text a field shows and check, and normalise, what
// the author types before it is stored. Bindings look formatter classes up by name.

#include "Value.h"

#include <QHash>

#include <functional>
#include <memory>

class Formatter {
public:
    virtual ~Formatter() = default;
    // The text a field shows for the value; empty when there is nothing to show.
    virtual QString stringForObjectValue(const Value &value) const = 0;
    // Answers true with the value to store in `object`, or false with a localized error in
    // `errorDescription` (when the caller asks for one). Nothing is stored on false.
    virtual bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const = 0;
};
using FormatterPtr = std::shared_ptr<Formatter>;

// Formatter classes by name; each lookup makes a new instance, since formatters may carry a
// per-field state such as their plug-in.
class FormatterRegistry final {
public:
    using Factory = std::function<FormatterPtr()>;
    static FormatterRegistry &shared();
    // A later registration under the same name replaces the earlier one.
    void registerFormatterClass(const QString &name, Factory factory);
    bool contains(const QString &name) const { return m_factories.contains(name); }
    FormatterPtr create(const QString &name) const;

private:
    QHash<QString, Factory> m_factories;
};

// Dates as text in a fixed format, in local time.
class DateFormatter final : public Formatter {
public:
    explicit DateFormatter(const QString &dateFormat = {})
        : m_dateFormat(dateFormat)
    {}
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &format) { m_dateFormat = format; }

    QString stringFromDate(const QDateTime &date) const;
    // An invalid date when the text does not have the format.
    QDateTime dateFromString(const QString &string) const;

    QString stringForObjectValue(const Value &value) const override;
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

private:
    QString m_dateFormat;
};
