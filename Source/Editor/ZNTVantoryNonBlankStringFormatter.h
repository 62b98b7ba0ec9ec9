#pragma once
// Refuses blank entries; stores the text without surrounding blanks and line breaks.

#include "Platform/Formatter.h"

class ZNTVantoryNonBlankStringFormatter : public Formatter {
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryNonBlankStringFormatter");

    QString stringForObjectValue(const Value &value) const override;
    bool getObjectValue(Value *object, const QString &string, QString *errorDescription) const override;

    static QString localizedError(const QString &key);
};
