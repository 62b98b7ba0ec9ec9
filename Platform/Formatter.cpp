#include "Formatter.h"

FormatterRegistry &FormatterRegistry::shared()
{
    static FormatterRegistry registry;
    return registry;
}

void FormatterRegistry::registerFormatterClass(const QString &name, Factory factory)
{
    if (factory)
        m_factories.insert(name, std::move(factory));
    else
        m_factories.remove(name);
}

FormatterPtr FormatterRegistry::create(const QString &name) const
{
    const auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : (*it)();
}

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    return date.toLocalTime().toString(m_dateFormat);
}

QDateTime DateFormatter::dateFromString(const QString &string) const
{
    if (string.isEmpty() || m_dateFormat.isEmpty())
        return {};
    // Parsed in local time; an invalid result means the text does not match.
    const QDateTime date = QDateTime::fromString(string, m_dateFormat);
    return date.isValid() ? date : QDateTime();
}

QString DateFormatter::stringForObjectValue(const Value &value) const
{
    return value.isDate() ? stringFromDate(value.toDate()) : QString();
}

bool DateFormatter::getObjectValue(Value *object, const QString &string, QString *errorDescription) const
{
    const QDateTime date = dateFromString(string);
    if (!date.isValid()) {
        if (errorDescription)
            *errorDescription = QStringLiteral("The text is not a date of the form %1.").arg(m_dateFormat);
        return false;
    }
    if (object)
        *object = date;
    return true;
}
