/*
 * Turns a graph of values into CBOR bytes and back, keeping shared arrays, dictionaries and
 * objects shared. The archiver writes in one pass and replaces repeated keys and repeated
 * containers by numbers from two tables. The unarchiver rebuilds both tables in the same order, so
 * the order of reading and writing must change together. It decodes the whole data in its
 * constructor, inner objects before the ones that hold them, and the decode methods then only look
 * up fields in the last frame. The first error stops the decoding and leaves no fields.
 */
#include "KeyedArchive.h"

#include "Array.h"
#include "ClassRegistry.h"
#include "Dictionary.h"
#include "Object.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

#include <algorithm>
#include <limits>

// Layout: a map {"$archiver": kArchiverName, "$version": 1, "$top": fields}. Fields, object
// fields and dictionaries are maps whose keys are texts on first use and afterwards the
// index of that text in the order of first use. Arrays, dictionaries and objects are
// numbered in the order they are first written; a repeat is a reference tag with the number.
// Objects are tagged [class name, fields]; dates carry milliseconds since the epoch. A text
// that UTF-8 cannot carry (a lone UTF-16 surrogate) is tagged and kept as its UTF-16 code
// units, little-endian, so it reads back exactly.

namespace {

const QString kArchiverName = QStringLiteral("VantoryKeyedArchive");
constexpr qint64 kVersion = 1;
constexpr int kMaxDepth = 256;
// Values repeated through references may make a graph at most this many times bigger than
// its data (every value takes a byte at least), and small archives this big.
constexpr quint64 kMaxGrowth = 4;
// Both limits count values, not bytes: up to 1048576 bytes of data get the 4194304 of this
// minimum, and 2000000 bytes get 8000000.
constexpr quint64 kMinSizeLimit = quint64(1) << 22;

constexpr auto kTagObject = QCborTag(22017);
constexpr auto kTagReference = QCborTag(22018);
constexpr auto kTagDate = QCborTag(22019);
constexpr auto kTagStyledText = QCborTag(22020);
constexpr auto kTagUtf16 = QCborTag(22021);

// Whether every surrogate of the text is half of a pair, so UTF-8 carries the text exactly.
bool isWellFormed(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        // A low half seen here has no high half before it, since matched pairs are skipped as a
        // whole below. D83D DE00 passes, while D83D alone, D83D 0041 and a leading DE00 are
        // refused.
        if (c.isLowSurrogate() || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
            return false;
        ++i;
    }
    return true;
}

QByteArray utf16Units(const QString &text)
{
    QByteArray units;
    units.reserve(text.size() * 2);
    for (const QChar c : text) {
        units.append(char(c.unicode() & 0xff));
        units.append(char(c.unicode() >> 8));
    }
    return units;
}

QString fromUtf16Units(const QByteArray &units)
{
    QString text;
    text.reserve(units.size() / 2);
    // The quint8 casts matter where char is signed: a low byte such as 9F would otherwise widen to
    // a negative number and fill the high half of the unit with ones.
    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
        text.append(QChar(char16_t(quint8(units.at(i)) | (quint8(units.at(i + 1)) << 8))));
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// KeyedArchiver

KeyedArchiver::KeyedArchiver()
    : m_writer(std::make_unique<QCborStreamWriter>(&m_data))
{
    // decodeTop() expects exactly these three entries in this order. Their keys go straight to the
    // writer, not through writeKey(), so they take no number in the key table.
    m_writer->startMap(3);
    m_writer->append(QLatin1StringView("$archiver"));
    m_writer->append(kArchiverName);
    m_writer->append(QLatin1StringView("$version"));
    m_writer->append(kVersion);
    m_writer->append(QLatin1StringView("$top"));
    // Opened without a length, since the number of fields is not known yet.
    m_writer->startMap();
}

KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::encodeObject(const Value &value, const QString &key)
{
    // finishEncoding() has destroyed the writer, so a later value is dropped and the finished data
    // stays as it is.
    if (m_finished)
        return;
    // The pair goes into whichever map is open: $top, or the fields of the object whose
    // encodeWithCoder() is running. A key encoded twice is written twice, and field() finds the
    // later one.
    writeKey(key);
    writeValue(value);
}

void KeyedArchiver::encodeBool(bool value, const QString &key)
{
    encodeObject(Value(value), key);
}

void KeyedArchiver::encodeInteger(qint64 value, const QString &key)
{
    encodeObject(Value(value), key);
}

void KeyedArchiver::encodeDouble(double value, const QString &key)
{
    encodeObject(Value(value), key);
}

void KeyedArchiver::encodeString(const QString &value, const QString &key)
{
    encodeObject(Value(value), key);
}

QByteArray KeyedArchiver::finishEncoding()
{
    if (!m_finished) {
        // The first call closes $top and the second the outer map. Further calls of this method
        // skip the block and return the same bytes.
        m_writer->endMap();
        m_writer->endMap();
        m_writer.reset();
        m_finished = true;
        m_keepAlive.clear();
        m_shared.clear();
    }
    return m_data;
}

QByteArray KeyedArchiver::archivedData(const Value &root)
{
    KeyedArchiver archiver;
    archiver.encodeObject(root, QStringLiteral("root"));
    return archiver.finishEncoding();
}

void KeyedArchiver::writeKey(const QString &key)
{
    // Field names, dictionary keys and class names share this table. The first text is number 0
    // and the next new one 1, so the keys a, b, a are written as a, b, 0.
    const auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd()) {
        m_writer->append(it.value());
        return;
    }
    m_keys.insert(key, quint64(m_keys.size()));
    writeText(key);
}

void KeyedArchiver::writeText(const QString &text)
{
    if (isWellFormed(text)) {
        m_writer->append(text);
        return;
    }
    m_writer->append(kTagUtf16);
    m_writer->append(utf16Units(text));
}

bool KeyedArchiver::writeReference(const void *identity, const Value &keepAlive)
{
    const auto it = m_shared.constFind(identity);
    if (it != m_shared.constEnd()) {
        m_writer->append(kTagReference);
        m_writer->append(it.value());
        return true;
    }
    // Numbered before its contents are written, so an outer array is 0 and the first one inside it
    // 1, the order in which the reader takes its slots. A container met again inside itself ends
    // as a reference instead of endless recursion, and the reader refuses it.
    m_shared.insert(identity, quint64(m_shared.size()));
    // Holds the value until encoding ends. A container made only for one encodeObject() call could
    // otherwise be freed and its address taken by another, which would then be written as a
    // reference to the first.
    m_keepAlive.append(keepAlive);
    return false;
}

void KeyedArchiver::writeValue(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        m_writer->append(nullptr);
        break;
    case Value::Type::Bool:
        m_writer->append(value.toBool());
        break;
    case Value::Type::Integer:
        m_writer->append(value.toInt());
        break;
    case Value::Type::Double:
        m_writer->append(value.toDouble());
        break;
    case Value::Type::String:
        writeText(value.toString());
        break;
    case Value::Type::Date: {
        // Only the instant is kept, not the time zone. An invalid date becomes a tagged null, so
        // it reads back as an invalid date.
        const QDateTime date = value.toDate();
        m_writer->append(kTagDate);
        if (date.isValid())
            m_writer->append(date.toMSecsSinceEpoch());
        else
            m_writer->append(nullptr);
        break;
    }
    case Value::Type::Data:
        m_writer->append(value.toData());
        break;
    case Value::Type::StyledText:
        m_writer->append(kTagStyledText);
        m_writer->append(value.toStyledText().html());
        break;
    case Value::Type::Array: {
        const ArrayPtr array = value.toArray();
        if (writeReference(array.get(), value))
            break;
        m_writer->startArray(quint64(array->count()));
        for (const Value &item : *array)
            writeValue(item);
        m_writer->endArray();
        break;
    }
    case Value::Type::Dictionary: {
        const DictionaryPtr dictionary = value.toDictionary();
        if (writeReference(dictionary.get(), value))
            break;
        const auto &items = dictionary->items();
        m_writer->startMap(quint64(items.size()));
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            writeKey(it.key());
            writeValue(it.value());
        }
        m_writer->endMap();
        break;
    }
    case Value::Type::Object: {
        const ObjectPtr object = value.toObject();
        if (writeReference(object.get(), value))
            break;
        m_writer->append(kTagObject);
        m_writer->startArray(2);
        // The class name comes first because readObject() uses it to find the decoder before it
        // reads the fields.
        writeKey(object->className());
        // encodeWithCoder() calls back into the encode methods, which write into this open map;
        // how many fields it adds is unknown here, hence no length. It must not call
        // finishEncoding(), which would destroy the writer in use.
        m_writer->startMap();
        object->encodeWithCoder(*this);
        m_writer->endMap();
        m_writer->endArray();
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// KeyedUnarchiver

KeyedUnarchiver::KeyedUnarchiver(const QByteArray &data)
    : m_sizeLimit(std::max(kMinSizeLimit, kMaxGrowth * quint64(data.size())))
    , m_size(data.size())
{
    // The bottom frame stands for $top and is never removed, so field() and currentClassName() can
    // rely on a last frame.
    m_frames.append(Frame{});
    QCborStreamReader reader(data);
    m_reader = &reader;
    decodeTop(reader);
    m_reader = nullptr;
    if (!isValid()) {
        // Nothing decoded from damaged data is handed on.
        m_frames = {Frame{}};
    }
    m_shared.clear();
    m_pending.clear();
    m_extents.clear();
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

void KeyedUnarchiver::decodeTop(QCborStreamReader &reader)
{
    const QString notAnArchive = QStringLiteral("The data is not a keyed archive.");
    if (!reader.isMap() || !reader.isLengthKnown() || reader.length() != 3 || !reader.enterContainer()) {
        fail(notAnArchive, Failure::NotAnArchive);
        return;
    }
    QString text;
    // Header texts are read with readText(), not readKey(), so they take no number, just as on
    // writing.
    if (!reader.isString() || !readText(reader, text) || text != QLatin1StringView("$archiver") ||
        !reader.isString() || !readText(reader, text) || text != kArchiverName) {
        fail(notAnArchive, Failure::NotAnArchive);
        return;
    }
    qint64 version = 0;
    if (!reader.isString() || !readText(reader, text) || text != QLatin1StringView("$version") ||
        !readInteger(reader, version)) {
        fail(notAnArchive, Failure::NotAnArchive);
        return;
    }
    if (version != kVersion) {
        fail(QStringLiteral("The keyed archive has the unsupported version %1.").arg(version),
             Failure::NotAnArchive);
        return;
    }
    if (!reader.isString() || !readText(reader, text) || text != QLatin1StringView("$top")) {
        fail(notAnArchive, Failure::NotAnArchive);
        return;
    }
    if (!reader.isMap()) {
        fail(notAnArchive, Failure::NotAnArchive);
        return;
    }
    QList<Field> fields;
    if (!readFields(reader, fields, 0))
        return;
    if (!reader.leaveContainer()) {
        failReader(reader);
        return;
    }
    if (reader.lastError() != QCborError::NoError) {
        failReader(reader);
        return;
    }
    // The outer map must end exactly at the last byte; appended bytes count as an error.
    if (reader.currentOffset() != m_size) {
        fail(QStringLiteral("The keyed archive is followed by unexpected data."));
        return;
    }
    m_frames.first().fields = std::move(fields);
}

bool KeyedUnarchiver::fail(const QString &error, Failure failure)
{
    // The first error is kept, so callers can add a general message after a failed read without
    // hiding the exact one. The answer is false in every case, which lets them return the call
    // itself.
    if (!m_error.isEmpty())
        return false;
    m_error = error;
    m_failure = failure;
    // Without a reader there is no offset to record. For empty data the size check below keeps the
    // failure the caller gave, instead of calling it truncated.
    if (m_reader) {
        m_errorOffset = m_reader->currentOffset();
        // Data that ends inside a value is cut short, whatever was expected there.
        if (m_reader->lastError() == QCborError::EndOfFile && m_size > 0)
            m_failure = Failure::Truncated;
    }
    return false;
}

bool KeyedUnarchiver::failReader(QCborStreamReader &reader)
{
    const QCborError error = reader.lastError();
    if (error == QCborError::NoError)
        return fail(QStringLiteral("The keyed archive is damaged."));
    return fail(QStringLiteral("The keyed archive is damaged: %1.").arg(error.toString()));
}

void KeyedUnarchiver::failWithError(const QString &error)
{
    // An empty m_error means that nothing failed, so an empty message from a decoder would go
    // unnoticed and is replaced by a general one.
    fail(error.isEmpty() ? QStringLiteral("The keyed archive could not be decoded.") : error);
}

bool KeyedUnarchiver::readText(QCborStreamReader &reader, QString &out)
{
    out.clear();
    // CBOR may split a text into chunks, so they are joined until the end is reported. That last
    // read also moves the reader to the next item, so no next() follows here.
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = reader.readString();
    }
    if (chunk.status == QCborStreamReader::Error)
        return failReader(reader);
    return true;
}

bool KeyedUnarchiver::readBytes(QCborStreamReader &reader, QByteArray &out)
{
    out.clear();
    auto chunk = reader.readByteArray();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = reader.readByteArray();
    }
    if (chunk.status == QCborStreamReader::Error)
        return failReader(reader);
    return true;
}

bool KeyedUnarchiver::readAnyText(QCborStreamReader &reader, QString &out)
{
    if (reader.isString())
        return readText(reader, out);
    if (!reader.isTag() || reader.toTag() != kTagUtf16 || !reader.next())
        return fail(QStringLiteral("The keyed archive is damaged: a text was expected."));
    QByteArray units;
    if (!reader.isByteArray() || !readBytes(reader, units) || units.size() % 2 != 0)
        return fail(QStringLiteral("The keyed archive is damaged: a text was expected."));
    out = fromUtf16Units(units);
    return true;
}

bool KeyedUnarchiver::readInteger(QCborStreamReader &reader, qint64 &out)
{
    constexpr quint64 maxSigned = quint64(std::numeric_limits<qint64>::max());
    if (reader.isUnsignedInteger()) {
        const quint64 n = reader.toUnsignedInteger();
        if (n > maxSigned)
            return fail(QStringLiteral("The keyed archive holds an integer out of range."));
        out = qint64(n);
    } else if (reader.isNegativeInteger()) {
        const quint64 n = quint64(reader.toNegativeInteger());
        // The reader gives the absolute value, so -1 arrives as 1. CBOR reaches down to
        // -18446744073709551616, whose absolute value wraps to 0 in 64 bits, which is why 0 means
        // out of range.
        if (n > maxSigned + 1 || n == 0)
            return fail(QStringLiteral("The keyed archive holds an integer out of range."));
        // The absolute value 9223372036854775808 does not fit a qint64, so the smallest integer
        // cannot be made by negation and is given directly.
        out = n == maxSigned + 1 ? std::numeric_limits<qint64>::min() : -qint64(n);
    } else {
        return fail(QStringLiteral("The keyed archive is damaged: an integer was expected."));
    }
    return reader.next() || failReader(reader);
}

bool KeyedUnarchiver::readKey(QCborStreamReader &reader, QString &out)
{
    if (reader.isString() || reader.isTag()) {
        if (!readAnyText(reader, out))
            return false;
        // Takes the next number, as writeKey() did for the same text; later numbers depend on it.
        m_keys.append(out);
        return true;
    }
    if (reader.isUnsignedInteger()) {
        const quint64 index = reader.toUnsignedInteger();
        if (index >= quint64(m_keys.size()))
            return fail(QStringLiteral("The keyed archive refers to an unknown key."));
        out = m_keys.at(qsizetype(index));
        return reader.next() || failReader(reader);
    }
    return fail(QStringLiteral("The keyed archive is damaged: a key was expected."));
}

bool KeyedUnarchiver::addToExtent(Extent &container)
{
    // m_last describes the value read just before, so this must run after each readValue() and
    // before the next one. References bring in their full size: thirty nested arrays, each holding
    // the one before it twice, take few bytes but would stand for over a billion values.
    container.height = std::max(container.height, m_last.height);
    container.size += m_last.size;
    if (container.size > m_sizeLimit)
        return fail(QStringLiteral("The keyed archive is damaged: it repeats its values too often."));
    return true;
}

bool KeyedUnarchiver::readFields(QCborStreamReader &reader, QList<Field> &fields, int depth)
{
    if (!reader.enterContainer())
        return failReader(reader);
    Extent extent;
    while (reader.hasNext()) {
        Field f;
        if (!readKey(reader, f.key) || !readValue(reader, f.value, depth + 1) || !addToExtent(extent))
            return false;
        fields.append(std::move(f));
    }
    // The loop also ends when the reader fails, so its end alone does not prove the map complete.
    if (reader.lastError() != QCborError::NoError)
        return failReader(reader);
    // Set after the loop, because reading the fields left the extent of the last one here.
    m_last = {extent.height + 1, extent.size};
    return reader.leaveContainer() || failReader(reader);
}

bool KeyedUnarchiver::readArray(QCborStreamReader &reader, Value &out, int depth)
{
    const ArrayPtr array = Array::create();
    // Pending while its items are read: a reference to it from inside would be a cycle.
    const qsizetype slot = m_shared.size();
    // The slot is the number writeReference() gave this array, so it must be taken before any item
    // is read. The tables are later reached by slot, since nested containers append to them and
    // may move their contents.
    m_shared.append(array);
    m_pending.append(true);
    m_extents.append(Extent{});
    Extent extent;
    QList<Value> items;
    // Every item takes at least a byte; a damaged length must not reserve much memory.
    if (reader.isLengthKnown())
        items.reserve(qsizetype(std::min<quint64>(
            {reader.length(), quint64(m_size - reader.currentOffset()), quint64(1) << 16})));
    if (!reader.enterContainer())
        return failReader(reader);
    while (reader.hasNext()) {
        Value item;
        if (!readValue(reader, item, depth + 1) || !addToExtent(extent))
            return false;
        items.append(std::move(item));
    }
    if (reader.lastError() != QCborError::NoError)
        return failReader(reader);
    if (!reader.leaveContainer())
        return failReader(reader);
    array->setItems(items);
    m_pending[slot] = false;
    m_last = m_extents[slot] = {extent.height + 1, extent.size};
    out = array;
    return true;
}

bool KeyedUnarchiver::readDictionary(QCborStreamReader &reader, Value &out, int depth)
{
    const DictionaryPtr dictionary = Dictionary::create();
    const qsizetype slot = m_shared.size();
    m_shared.append(dictionary);
    m_pending.append(true);
    m_extents.append(Extent{});
    Extent extent;
    if (!reader.enterContainer())
        return failReader(reader);
    while (reader.hasNext()) {
        QString key;
        Value item;
        if (!readKey(reader, key) || !readValue(reader, item, depth + 1) || !addToExtent(extent))
            return false;
        // Filled while still pending, so no reference can hand out half a dictionary.
        dictionary->setValue(item, key);
    }
    if (reader.lastError() != QCborError::NoError)
        return failReader(reader);
    if (!reader.leaveContainer())
        return failReader(reader);
    m_pending[slot] = false;
    m_last = m_extents[slot] = {extent.height + 1, extent.size};
    out = dictionary;
    return true;
}

bool KeyedUnarchiver::readObject(QCborStreamReader &reader, Value &out, int depth)
{
    // Numbered before the class name and fields, as on writing. The object does not exist until
    // its decoder has run, so the slot holds a null value that the pending mark keeps from being
    // handed out.
    const qsizetype slot = m_shared.size();
    m_shared.append(Value());
    m_pending.append(true);
    m_extents.append(Extent{});
    if (!reader.isArray() || !reader.isLengthKnown() || reader.length() != 2)
        return fail(QStringLiteral("The keyed archive is damaged: an object was expected."));
    if (!reader.enterContainer())
        return failReader(reader);
    Frame frame;
    if (!readKey(reader, frame.className))
        return false;
    // One unknown class fails the whole archive; the object is not left out or replaced by null.
    const ClassRegistry::Decoder decoder = ClassRegistry::shared().decoder(frame.className);
    if (!decoder)
        return fail(QStringLiteral("The keyed archive holds an object of the unknown class '%1'.")
                        .arg(frame.className));
    if (!reader.isMap())
        return fail(QStringLiteral("The keyed archive is damaged: object fields were expected."));
    if (!readFields(reader, frame.fields, depth))
        return false;
    const Extent extent = m_last;
    if (!reader.leaveContainer())
        return failReader(reader);

    // Makes the decode methods answer from this object's fields. Objects inside it were finished
    // while its fields were read, each with a frame pushed and removed again, so at most one
    // object's frame lies above that of $top.
    m_frames.append(std::move(frame));
    const ObjectPtr object = decoder(*this);
    m_frames.removeLast();
    if (!isValid())
        return false;
    // A null object is kept too, so later references to it also give null.
    m_shared[slot] = object;
    m_pending[slot] = false;
    m_last = m_extents[slot] = extent;
    out = object; // a decoder that refuses its object leaves null
    return true;
}

bool KeyedUnarchiver::readValue(QCborStreamReader &reader, Value &out, int depth)
{
    // Level 256 is still read and 257 refused, which bounds the recursion through the container
    // readers.
    if (depth > kMaxDepth)
        return fail(QStringLiteral("The keyed archive is nested too deeply."));
    if (reader.lastError() != QCborError::NoError)
        return failReader(reader);
    // Plain values keep this starting extent; containers and references replace it with their own.
    m_last = Extent{};

    switch (reader.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger: {
        qint64 n = 0;
        if (!readInteger(reader, n))
            return false;
        out = Value(n);
        return true;
    }
    case QCborStreamReader::Double:
        out = Value(reader.toDouble());
        return reader.next() || failReader(reader);
    // The writer appends doubles; shorter floats are accepted as well and widen without loss.
    case QCborStreamReader::Float:
        out = Value(double(reader.toFloat()));
        return reader.next() || failReader(reader);
    case QCborStreamReader::Float16:
        out = Value(double(float(reader.toFloat16())));
        return reader.next() || failReader(reader);
    case QCborStreamReader::String: {
        QString text;
        if (!readText(reader, text))
            return false;
        out = Value(text);
        return true;
    }
    case QCborStreamReader::ByteArray: {
        QByteArray data;
        if (!readBytes(reader, data))
            return false;
        out = Value(data);
        return true;
    }
    case QCborStreamReader::SimpleType:
        switch (reader.toSimpleType()) {
        case QCborSimpleType::False:
            out = Value(false);
            break;
        case QCborSimpleType::True:
            out = Value(true);
            break;
        case QCborSimpleType::Null:
        case QCborSimpleType::Undefined:
            out = Value();
            break;
        default:
            return fail(QStringLiteral("The keyed archive holds an unknown simple value."));
        }
        return reader.next() || failReader(reader);
    case QCborStreamReader::Array:
        return readArray(reader, out, depth);
    case QCborStreamReader::Map:
        return readDictionary(reader, out, depth);
    case QCborStreamReader::Tag: {
        const QCborTag tag = reader.toTag();
        // Handled before next(), since readAnyText() has to see the tag itself.
        if (tag == kTagUtf16) {
            QString text;
            if (!readAnyText(reader, text))
                return false;
            out = Value(text);
            return true;
        }
        if (!reader.next())
            return failReader(reader);
        if (tag == kTagObject)
            return readObject(reader, out, depth);
        if (tag == kTagReference) {
            if (!reader.isUnsignedInteger())
                return fail(QStringLiteral("The keyed archive is damaged: a reference was expected."));
            const quint64 index = reader.toUnsignedInteger();
            if (index >= quint64(m_shared.size()))
                return fail(QStringLiteral("The keyed archive refers to an undefined object."));
            // Array 0 with a reference to 0 among its items ends up here, as its slot stays
            // pending until the last item is read.
            if (m_pending.at(qsizetype(index)))
                return fail(QStringLiteral("The keyed archive is damaged: a value contains itself."));
            // At level 250 a value of height 6 still fits and one of height 7 does not, since 257
            // is over 256. Without this, references could build a graph far deeper than the
            // nesting in the data.
            m_last = m_extents.at(qsizetype(index));
            // What the reference brings in counts where it is brought in.
            if (depth + m_last.height > kMaxDepth)
                return fail(QStringLiteral("The keyed archive is nested too deeply."));
            // The same instance is handed out again, so what was shared before archiving is shared
            // afterwards.
            out = m_shared.at(qsizetype(index));
            return reader.next() || failReader(reader);
        }
        if (tag == kTagDate) {
            if (reader.isNull()) {
                out = Value(QDateTime());
                return reader.next() || failReader(reader);
            }
            qint64 msecs = 0;
            if (!readInteger(reader, msecs))
                return false;
            out = Value(QDateTime::fromMSecsSinceEpoch(msecs));
            return true;
        }
        if (tag == kTagStyledText) {
            QString html;
            if (!reader.isString() || !readText(reader, html))
                return fail(QStringLiteral("The keyed archive is damaged: styled text was expected."));
            out = Value(StyledText::fromHtml(html));
            return true;
        }
        return fail(QStringLiteral("The keyed archive holds the unknown tag %1.").arg(quint64(tag)));
    }
    case QCborStreamReader::Invalid:
    default:
        return failReader(reader);
    }
}

const KeyedUnarchiver::Field *KeyedUnarchiver::field(const QString &key) const
{
    if (!isValid())
        return nullptr;
    const QList<Field> &fields = m_frames.last().fields;
    // Searched from the end, so that of two fields with the same key the later one wins.
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i).key == key)
            return &fields.at(i);
    return nullptr;
}

Value KeyedUnarchiver::decodeObject(const QString &key) const
{
    // A missing key and a stored null give the same answer; containsValueForKey() tells them
    // apart. The typed decode methods convert this value.
    const Field *f = field(key);
    return f ? f->value : Value();
}

bool KeyedUnarchiver::decodeBool(const QString &key) const
{
    return decodeObject(key).toBool();
}

qint64 KeyedUnarchiver::decodeInteger(const QString &key) const
{
    return decodeObject(key).toInt();
}

double KeyedUnarchiver::decodeDouble(const QString &key) const
{
    return decodeObject(key).toDouble();
}

QString KeyedUnarchiver::decodeString(const QString &key) const
{
    return decodeObject(key).toString();
}

bool KeyedUnarchiver::containsValueForKey(const QString &key) const
{
    return field(key) != nullptr;
}

QString KeyedUnarchiver::currentClassName() const
{
    // Empty outside a decoder, because the frame of $top has no class name.
    return m_frames.last().className;
}

std::optional<Value> KeyedUnarchiver::unarchivedValue(const QByteArray &data, QString *error)
{
    KeyedUnarchiver unarchiver(data);
    if (!unarchiver.isValid()) {
        if (error)
            *error = unarchiver.errorString();
        return std::nullopt;
    }
    if (!unarchiver.containsValueForKey(QStringLiteral("root"))) {
        if (error)
            *error = QStringLiteral("The keyed archive has no root value.");
        return std::nullopt;
    }
    // A stored null comes back as a null value inside the optional; the empty optional is left for
    // failures.
    return unarchiver.decodeObject(QStringLiteral("root"));
}

Value KeyedArchive::deepCopy(const Value &value)
{
    // Gives new containers and objects, with the sharing inside the graph preserved. What the
    // reader refuses, such as a cycle, an object of an unregistered class or nesting past 256
    // levels, makes the whole result null rather than a partial copy.
    return KeyedUnarchiver::unarchivedValue(KeyedArchiver::archivedData(value)).value_or(Value());
}
