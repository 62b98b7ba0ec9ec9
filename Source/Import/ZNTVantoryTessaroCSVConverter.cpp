#include "ZNTVantoryTessaroCSVConverter.h"

#include "ZNTVantoryProductCSVFormat.h"

#include "Host/TillboxPlugin.h"
#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Panels.h"
#include "Platform/SaveFile.h"
#include "Source/NSStringAdditions.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace {

const QString Header = QStringLiteral(
    "versionSKU,productName,productShortDescriptionMarkdown,productShortDescriptionHTML,"
    "productLongDescriptionMarkdown,productLongDescriptionHTML,versionName,versionPrice,versionAvailable,"
    "versionWeight");

QString doubledQuotes(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

QString quoted(const QString &cell)
{
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString kindName(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QStringLiteral("nothing");
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Double:
        return QStringLiteral("a number");
    case Value::Type::String:
        return QStringLiteral("a text");
    case Value::Type::Date:
        return QStringLiteral("a date");
    case Value::Type::Data:
        return QStringLiteral("data");
    case Value::Type::Array:
        return QStringLiteral("a list");
    case Value::Type::Dictionary:
        return QStringLiteral("a dictionary");
    case Value::Type::StyledText:
        return QStringLiteral("styled text");
    case Value::Type::Object:
        return QStringLiteral("an object");
    }
    return {};
}

// Checked reads of the foreign objects. The first failure is kept; later reads answer empty
// values, and the caller drops whatever it was building.
class Reader final {
public:
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    Value read(const Value &object, const QString &key)
    {
        if (failed())
            return {};
        switch (object.type()) {
        case Value::Type::Null:
            // Asking nothing for a key answers nothing.
            return {};
        case Value::Type::Dictionary:
            return object.toDictionary()->value(key);
        case Value::Type::Object: {
            const ObjectPtr target = object.toObject();
            QString error;
            std::optional<Value> value;
            if (const auto tillbox = std::dynamic_pointer_cast<TillboxObject>(target))
                value = tillbox->readValue(key, &error);
            else if (const auto plugin = std::dynamic_pointer_cast<TillboxPlugin>(target))
                value = plugin->readValue(key, &error);
            else
                value = target->value(key);
            if (!value)
                fail(error);
            return value.value_or(Value());
        }
        default:
            fail(QStringLiteral("%1 has no value for the key %2").arg(kindName(object), key));
            return {};
        }
    }

    QString text(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull() || value.isString())
            return value.toString();
        wrongKind(key, value, QStringLiteral("a text"));
        return {};
    }

    // The number's plain decimal text; 0 for nothing.
    QString number(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull())
            return QStringLiteral("0");
        if (!value.isNumber()) {
            wrongKind(key, value, QStringLiteral("a number"));
            return {};
        }
        if (value.type() == Value::Type::Double)
            return ZNTVantoryProductCSVFormat::decimalText(value.toDouble());
        return QString::number(value.toInt());
    }

    bool flag(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull() || value.isNumber())
            return value.toBool();
        wrongKind(key, value, QStringLiteral("a boolean"));
        return false;
    }

    qint64 integer(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull() || value.isNumber())
            return value.toInt();
        wrongKind(key, value, QStringLiteral("an integer"));
        return 0;
    }

    QList<Value> list(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull())
            return {};
        if (!value.isArray()) {
            wrongKind(key, value, QStringLiteral("a list"));
            return {};
        }
        const ArrayPtr array = value.toArray();
        return QList<Value>(array->begin(), array->end());
    }

    QString plainText(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull())
            return {};
        if (!value.isStyledText()) {
            wrongKind(key, value, QStringLiteral("styled text"));
            return {};
        }
        return value.toStyledText().plainText();
    }

    std::optional<QByteArray> image(const Value &object, const QString &key)
    {
        const Value value = read(object, key);
        if (value.isNull())
            return std::nullopt;
        if (value.type() != Value::Type::Data) {
            wrongKind(key, value, QStringLiteral("an image"));
            return std::nullopt;
        }
        return value.toData();
    }

private:
    void fail(const QString &error)
    {
        if (!failed())
            m_error = error.isEmpty() ? QStringLiteral("unreadable value") : error;
    }
    void wrongKind(const QString &key, const Value &value, const QString &expected)
    {
        if (!failed())
            fail(
                QStringLiteral("the value for the key %1 is %2, not %3").arg(key, kindName(value), expected));
    }

    QString m_error;
};

QString localized(const QString &key)
{
    return Bundle::pluginBundle().localizedString(key);
}

void logImportError(const QString &error)
{
    Log::write(QStringLiteral("Vantory: Import error: %1").arg(error));
}

} // namespace

ZNTVantoryTessaroCSVConverter::ZNTVantoryTessaroCSVConverter(QList<Value> products)
    : m_products(std::move(products))
{}

QString ZNTVantoryTessaroCSVConverter::optionTypeWord(qint64 inputType)
{
    switch (inputType) {
    case 0:
        return QStringLiteral("select");
    case 1:
        return QStringLiteral("radio");
    case 2:
        return QStringLiteral("text");
    case 3:
        return QStringLiteral("checkbox");
    case 4:
        return QStringLiteral("hidden");
    default:
        return {};
    }
}

QString ZNTVantoryTessaroCSVConverter::csvString()
{
    if (m_products.isEmpty())
        return {};

    qsizetype slotCount = 0;
    {
        Reader listing;
        for (const Value &product : std::as_const(m_products))
            slotCount = std::max(slotCount, listing.list(product, QStringLiteral("_attributes")).size());
        if (listing.failed()) {
            logImportError(listing.error());
            Alert::localized(QStringLiteral("TessaroImportErrorTitle"),
                             QStringLiteral("TessaroImportAbortMessage"))
                .runModal();
            return {};
        }
    }

    QString text = Header;
    for (qsizetype k = 0; k < slotCount; ++k) {
        const QString suffix = k == 0 ? QString() : QString::number(k);
        text += QStringLiteral(",optionType%1,optionName%1,optionValues%1").arg(suffix);
    }
    text += QLatin1Char('\n');
    m_images.clear();

    bool anyFailed = false;
    for (const Value &product : std::as_const(m_products)) {
        Reader reader;
        const QString sku = doubledQuotes(reader.text(product, QStringLiteral("_uid")));
        QString name = doubledQuotes(reader.text(product, QStringLiteral("_name")));
        if (name.isEmpty())
            name = QStringLiteral("Untitled");
        if (const std::optional<QByteArray> image = reader.image(product, QStringLiteral("_image"));
            image && !reader.failed())
            m_images.append({sku, name, *image});

        QString shortMarkdown, shortHTML, longMarkdown, longHTML;
        if (reader.flag(product, QStringLiteral("_useBlurbHTML")))
            shortHTML = reader.text(product, QStringLiteral("_blurbHTML"));
        else
            shortMarkdown = reader.plainText(product, QStringLiteral("_blurb"));
        if (reader.flag(product, QStringLiteral("_useDescriptionHTML")))
            longHTML = reader.text(product, QStringLiteral("_descriptionHTML"));
        else
            longMarkdown = reader.plainText(product, QStringLiteral("_descriptionText"));
        const QString price = reader.number(product, QStringLiteral("_price"));
        const bool outOfStock = reader.flag(product, QStringLiteral("_outOfStockEnable"));
        const QString weight = reader.number(product, QStringLiteral("_weight"));

        QStringList cells{quoted(sku),
                          quoted(name),
                          quoted(doubledQuotes(shortMarkdown)),
                          quoted(doubledQuotes(shortHTML)),
                          quoted(doubledQuotes(longMarkdown)),
                          quoted(doubledQuotes(longHTML)),
                          quoted(name),
                          quoted(price),
                          quoted(outOfStock ? QStringLiteral("0") : QStringLiteral("1")),
                          quoted(weight)};

        const QList<Value> attributes = reader.list(product, QStringLiteral("_attributes"));
        for (qsizetype k = 0; k < slotCount; ++k) {
            const Value attribute = k < attributes.size() ? attributes.at(k) : Value();
            if (attribute.isNull()) {
                cells << quoted({}) << quoted({}) << quoted({});
                continue;
            }
            const QString type = optionTypeWord(reader.integer(attribute, QStringLiteral("_inputType")));
            const QString title = doubledQuotes(reader.text(attribute, QStringLiteral("_title")));
            QStringList choices;
            for (const Value &choice : reader.list(attribute, QStringLiteral("_choices")))
                choices << QStringLiteral("[%1][%2][0]")
                               .arg(doubledQuotes(reader.text(choice, QStringLiteral("_name"))),
                                    reader.number(choice, QStringLiteral("_price")));
            cells << quoted(type) << quoted(title) << quoted(choices.join(QLatin1Char('|')));
        }

        if (reader.failed()) {
            logImportError(reader.error());
            anyFailed = true;
            continue;
        }
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }

    if (anyFailed)
        Alert::localized(QStringLiteral("TessaroImportErrorTitle"),
                         QStringLiteral("TessaroImportMultipleErrorsMessage"))
            .runModal();
    return text;
}

void ZNTVantoryTessaroCSVConverter::exportImages()
{
    if (m_images.isEmpty())
        return;
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.allowsMultipleSelection = false;
    panel.canCreateDirectories = true;
    panel.message = localized(QStringLiteral("ExportImagesDialogMessage"));
    // The entries are copied: the sheet may let the converter go before the panel ends.
    panel.beginSheetModal([converter = *this](int returnCode, const QStringList &paths) {
        if (returnCode == OpenPanel::OKButton && !paths.isEmpty())
            converter.writeImages(paths.first());
    });
}

void ZNTVantoryTessaroCSVConverter::writeImages(const QString &folder) const
{
    const QString imagesFolder = QDir(folder).filePath(ImagesFolderName);
    for (const ImageEntry &entry : m_images) {
        if (entry.SKU.isEmpty()) {
            Log::write(QStringLiteral("Vantory: invalid SKU."));
            continue;
        }
        if (!QDir().mkpath(imagesFolder)) {
            Log::write(QStringLiteral("Vantory: error creating directory: %1.")
                           .arg(QStringLiteral("cannot create %1").arg(imagesFolder)));
            continue;
        }
        if (entry.name.isEmpty()) {
            Log::write(QStringLiteral("Vantory: invalid image name."));
            continue;
        }
        const QString path =
            QDir(imagesFolder)
                .filePath(QStringLiteral("%1-%2.jpg").arg(webSafe(entry.SKU), webSafe(entry.name)));

        QBuffer buffer;
        buffer.setData(entry.image);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (image.isNull()) {
            Log::write(QStringLiteral("Vantory: error exporting image: %1.").arg(reader.errorString()));
            continue;
        }
        QByteArray jpeg;
        QBuffer out(&jpeg);
        QString error = QStringLiteral("the image could not be encoded as JPEG");
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPEG") ||
            !SaveFile::write(path, jpeg, &error)) {
            Log::write(QStringLiteral("Vantory: error exporting image: %1.").arg(error));
            continue;
        }
    }
}
