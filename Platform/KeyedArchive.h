#pragma once
// Keyed archive of a value graph and archivable objects in CBOR. Every kind of value keeps
// its type (text, integer, floating number, boolean, date, data, array, dictionary, styled
// text, object); objects are written by class name and rebuilt through the class registry.
// An array, dictionary or object met twice is written once and stays shared when decoded;
// one that contains itself is refused when decoded, so no decoded graph holds a cycle, and
// references may not make the graph deeper than the nesting allowed, nor, repeating a value,
// make it much bigger than the data, so walking a decoded graph stays bounded.

#include "Value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QCborStreamWriter;
class QCborStreamReader;

class KeyedArchiver final {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver &) = delete;
    KeyedArchiver &operator=(const KeyedArchiver &) = delete;

    // Keyed fields of the object being written (the archive's top level outside any object).
    void encodeObject(const Value &value, const QString &key);
    void encodeBool(bool value, const QString &key);
    void encodeInteger(qint64 value, const QString &key);
    void encodeDouble(double value, const QString &key);
    void encodeString(const QString &value, const QString &key);

    // Ends the archive; no field may be written afterwards.
    QByteArray finishEncoding();

    // The archive of one value under the key "root".
    static QByteArray archivedData(const Value &root);

private:
    void writeKey(const QString &key);
    void writeText(const QString &text);
    void writeValue(const Value &value);
    bool writeReference(const void *identity, const Value &keepAlive);

    QByteArray m_data;
    std::unique_ptr<QCborStreamWriter> m_writer;
    QHash<const void *, quint64> m_shared;
    QList<Value> m_keepAlive; // a container freed while writing must not lend its address
    QHash<QString, quint64> m_keys;
    bool m_finished = false;
};

class KeyedUnarchiver final {
public:
    explicit KeyedUnarchiver(const QByteArray &data);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver &) = delete;
    KeyedUnarchiver &operator=(const KeyedUnarchiver &) = delete;

    // What kept the data from decoding.
    enum class Failure { None, NotAnArchive, Truncated, Damaged };

    // False when the data is no archive or is damaged; every decode then answers empty values.
    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }
    // The byte of the data at which decoding stopped; -1 when the failure has no place.
    qint64 errorOffset() const { return m_errorOffset; }

    // Keyed fields of the object being decoded (the top level outside any object decoder).
    Value decodeObject(const QString &key) const;
    bool decodeBool(const QString &key) const;
    qint64 decodeInteger(const QString &key) const;
    double decodeDouble(const QString &key) const;
    QString decodeString(const QString &key) const;
    bool containsValueForKey(const QString &key) const;
    // The class name of the object being decoded.
    QString currentClassName() const;

    // A decoder that finds the archive unusable fails the whole decoding with this.
    void failWithError(const QString &error);

    // The value archived under "root" by `KeyedArchiver::archivedData`; nothing on failure.
    static std::optional<Value> unarchivedValue(const QByteArray &data, QString *error = nullptr);

private:
    struct Field {
        QString key;
        Value value;
    };
    struct Frame {
        QString className;
        QList<Field> fields;
    };
    // The graph below a value: its height and its number of values with every shared one
    // counted where it is referred to.
    struct Extent {
        int height = 0;
        quint64 size = 1;
    };

    void decodeTop(QCborStreamReader &reader);
    bool readValue(QCborStreamReader &reader, Value &out, int depth);
    bool readArray(QCborStreamReader &reader, Value &out, int depth);
    bool readDictionary(QCborStreamReader &reader, Value &out, int depth);
    bool readObject(QCborStreamReader &reader, Value &out, int depth);
    bool readFields(QCborStreamReader &reader, QList<Field> &fields, int depth);
    // Adds the value read last to its container's extent; false when the graph grows too big.
    bool addToExtent(Extent &container);
    bool readKey(QCborStreamReader &reader, QString &out);
    bool readText(QCborStreamReader &reader, QString &out);
    bool readAnyText(QCborStreamReader &reader, QString &out);
    bool readBytes(QCborStreamReader &reader, QByteArray &out);
    bool readInteger(QCborStreamReader &reader, qint64 &out);
    bool fail(const QString &error, Failure failure = Failure::Damaged);
    bool failReader(QCborStreamReader &reader);
    const Field *field(const QString &key) const;

    QString m_error;
    Failure m_failure = Failure::None;
    qint64 m_errorOffset = -1;
    QCborStreamReader *m_reader = nullptr; // while decoding
    QList<Frame> m_frames;                 // the top level first, then the objects being decoded
    QList<Value> m_shared;
    QList<bool> m_pending;
    QList<Extent> m_extents; // of every shared value
    Extent m_last;           // of the value read last
    quint64 m_sizeLimit = 0;
    QList<QString> m_keys;
    qsizetype m_size = 0;
};

namespace KeyedArchive {
// A copy made by archiving and unarchiving: nothing mutable is shared with the original,
// objects included. A value that does not archive gives null.
Value deepCopy(const Value &value);
} // namespace KeyedArchive
