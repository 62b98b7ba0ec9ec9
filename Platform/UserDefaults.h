#pragma once
// User defaults: small per-user settings kept by QSettings. Values are texts, numbers,
// booleans, dates, data, and arrays and dictionaries of those.

#include "Value.h"

#include <QString>

#include <memory>

class QSettings;

class UserDefaults final {
public:
    // The user's defaults for the application; `filePath` keeps them in an INI file instead.
    UserDefaults();
    explicit UserDefaults(const QString &filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    static UserDefaults &standard();
    // Replaces the standard defaults (tests); none restores the user's.
    static void setStandard(std::shared_ptr<UserDefaults> defaults);

    Value value(const QString &key) const;
    // Null removes the key.
    void setValue(const Value &value, const QString &key);
    void removeValue(const QString &key);
    bool contains(const QString &key) const;
    QString string(const QString &key) const { return value(key).toString(); }
    void synchronize();

private:
    std::unique_ptr<QSettings> m_settings;
};
