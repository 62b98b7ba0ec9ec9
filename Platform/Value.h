#pragma once
// A dynamic value: null, boolean, integer, floating number, text, date, data, array,
// dictionary, styled text or archivable object. Arrays, dictionaries and objects are
// shared by reference, so records are edited in place wherever they are held.

#include "StyledText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

class Array;
class Dictionary;
class Object;
using ArrayPtr = std::shared_ptr<Array>;
using DictionaryPtr = std::shared_ptr<Dictionary>;
using ObjectPtr = std::shared_ptr<Object>;

class Value final {
public:
    enum class Type {
        Null,
        Bool,
        Integer,
        Double,
        String,
        Date,
        Data,
        Array,
        Dictionary,
        StyledText,
        Object
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b)
        : m_v(b)
    {}
    Value(int i)
        : m_v(qint64(i))
    {}
    Value(unsigned int i)
        : m_v(qint64(i))
    {}
    Value(long i)
        : m_v(qint64(i))
    {}
    Value(long long i)
        : m_v(qint64(i))
    {}
    Value(unsigned long i)
        : m_v(qint64(i))
    {}
    Value(unsigned long long i)
        : m_v(qint64(i))
    {}
    Value(double d)
        : m_v(d)
    {}
    Value(const QString &s)
        : m_v(s)
    {}
    Value(const char *s)
        : m_v(QString::fromUtf8(s))
    {}
    Value(const QDateTime &d)
        : m_v(d)
    {}
    Value(const QByteArray &d)
        : m_v(d)
    {}
    Value(const StyledText &t)
        : m_v(t)
    {}
    Value(ArrayPtr a);
    Value(DictionaryPtr d);
    Value(ObjectPtr o);
    template <typename T>
    requires std::is_base_of_v<Object, T> Value(std::shared_ptr<T> o)
        : Value(std::static_pointer_cast<Object>(std::move(o)))
    {}

    Type type() const { return Type(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const
    {
        return type() == Type::Bool || type() == Type::Integer || type() == Type::Double;
    }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }
    bool isStyledText() const { return type() == Type::StyledText; }

    // Conversions follow the platform's loose rules: numbers and numeric texts convert
    // to each other, anything else gives the type's empty value.
    bool toBool() const;
    qint64 toInt() const;
    quint64 toUInt() const;
    double toDouble() const;
    QString toString() const;
    QDateTime toDate() const;
    QByteArray toData() const;
    StyledText toStyledText() const;
    ArrayPtr toArray() const;
    DictionaryPtr toDictionary() const;
    ObjectPtr toObject() const;
    template <typename T> std::shared_ptr<T> toObject() const
    {
        return std::dynamic_pointer_cast<T>(toObject());
    }
    QStringList toStringList() const;

    // Deep value equality: numbers compare numerically (YES equals 1), containers by content.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }
    // Identity for shared kinds (same array, dictionary or object), equality otherwise.
    bool isSame(const Value &other) const;

    // A copy that shares nothing mutable with this value (arrays and dictionaries are copied
    // recursively; objects are kept by reference).
    Value deepCopy() const;

    QString debugString() const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, QDateTime, QByteArray, ArrayPtr,
                 DictionaryPtr, StyledText, ObjectPtr>
        m_v;
};

void PrintTo(const Value &v, std::ostream *os);
