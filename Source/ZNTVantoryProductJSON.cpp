// products.json: the published catalogue, streamed straight from the records. Each record is
// written as its published copy (JSONcopy without parameters) would be, without building
// the copy.

#include "ZNTVantoryProduct.h"

#include "JSONWriter.h"
#include "NSDateAdditions.h"
#include "NSDictionaryAdditions.h"
#include "ZNTVantory.h"
#include "ZNTVantoryResourceHandler.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"

namespace {

const QString IdKey = QStringLiteral("id");
const QString PublishedIdKey = QStringLiteral("ID");

// Keys on which JSONcopy does more than move "id"; a record holding one takes the full copy.
bool isFullCopyKey(const QString &key)
{
    // The length is tested first, so a key of another length costs no text comparison. A key added
    // here must stand under the case of its own length ("costs" under 5), or it is not matched.
    switch (key.size()) {
    case 4:
        return key == QLatin1String("cart");
    case 5:
        return key == QLatin1String("costs");
    case 9:
        return key == QLatin1String("blacklist");
    case 10:
        return key == QLatin1String("optionSets");
    default:
        return false;
    }
}

// `first` belongs to the object being written and is shared with the `special` callbacks. Call
// this only when a value follows at once: a key that is left out then leaves neither a comma nor a
// changed `first` behind.
void appendKey(QByteArray &out, bool &first, QStringView key)
{
    if (!first) {
        out.append(',');
    }
    first = false;
    JSONWriter::appendString(out, key);
    out.append(':');
}

// Writes the record as its published copy would be, "id" as "ID"; `special` writes the keys
// it takes over (answering true).
template <typename Special>
bool appendRecord(QByteArray &out, const DictionaryPtr &source, QString *error, Special special,
                  bool fullCopy = false)
{
    // Where this record begins in the output, so that a half-written record can be cut off again
    // without touching what stands before it.
    const qsizetype start = out.size();
    const DictionaryPtr record = fullCopy ? JSONcopy(*source) : source;
    const QMap<QString, Value> &items = record->items();
    const Value *id = nullptr;
    const Value *publishedId = nullptr;
    out.append('{');
    bool first = true;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const QString &key = it.key();
        // The map is walked in key order, so keys sorting before "costs", for example, may already
        // be written when it turns up. They are cut off and the record starts again from its full
        // copy; `fullCopy` is then true, which skips this test and ends the recursion after one
        // step.
        if (!fullCopy && isFullCopyKey(key)) {
            out.truncate(start);
            return appendRecord(out, source, error, special, true);
        }
        // Both id keys are only remembered here and written once after the loop; writing them in
        // place could give the object two "ID" members. The pointers reach into `items`, so the
        // map must not change during the walk.
        if (key == IdKey) {
            id = &it.value();
            continue;
        }
        if (key == PublishedIdKey) {
            publishedId = &it.value();
            continue;
        }
        // True means that the key is dealt with, even if nothing was written for it; that is how a
        // callback leaves a key out.
        if (special(out, first, key, it.value())) {
            continue;
        }
        appendKey(out, first, key);
        // A failure leaves the unfinished text in `out`. That does no harm because the false
        // result is passed up to JSONForProducts, which gives up the whole buffer.
        if (!JSONWriter::append(out, it.value(), error)) {
            return false;
        }
    }
    // "id" wins over an "ID" already present, and a record with neither gets none. {"id": 7,
    // "name": "A"} becomes {"name":"A","ID":7}.
    if (id || publishedId) {
        appendKey(out, first, PublishedIdKey);
        if (!JSONWriter::append(out, id ? *id : *publishedId, error)) {
            return false;
        }
    }
    out.append('}');
    return true;
}

// `list` must not be null; an empty one gives []. The comma is written before the writer runs, so
// the writer must write exactly one value for each item or fail.
template <typename Writer> bool appendList(QByteArray &out, const ArrayPtr &list, Writer writer)
{
    out.append('[');
    bool first = true;
    for (const Value &item : *list) {
        if (!first) {
            out.append(',');
        }
        first = false;
        if (!writer(item)) {
            return false;
        }
    }
    out.append(']');
    return true;
}

// An item that is not a dictionary is written as the plain value it is, in its place, so the list
// keeps its length and order.
bool appendPlainRecord(QByteArray &out, const Value &item, QString *error)
{
    const DictionaryPtr record = item.toDictionary();
    if (!record) {
        return JSONWriter::append(out, item, error);
    }
    return appendRecord(out, record, error,
                        [](QByteArray &, bool &, const QString &, const Value &) { return false; });
}

bool appendOption(QByteArray &out, const Value &item, QString *error)
{
    const DictionaryPtr option = item.toDictionary();
    if (!option) {
        return JSONWriter::append(out, item, error);
    }
    // The callback's own result only says whether it took the key, so a failed "values" list is
    // carried out through this flag. Without it the option would count as written with a broken
    // list inside.
    bool ok = true;
    const bool written = appendRecord(
        out, option, error, [&](QByteArray &o, bool &first, const QString &key, const Value &value) {
            if (key == QLatin1String("minDate") || key == QLatin1String("maxDate")) {
                // Published as its day next to the flag, whatever the flag says; left out without one.
                if (option->contains(key + QStringLiteral("Enabled")) && value.isDate()) {
                    appendKey(o, first, key);
                    JSONWriter::appendString(o, descriptionSQLDateFormat(value.toDate()));
                }
                // Also reached when nothing was written: a date without its "Enabled" key, or a
                // value that is not a date, must not fall through to the general writing.
                return true;
            }
            if (key == QLatin1String("values") && value.isArray()) {
                appendKey(o, first, key);
                // The values are records with ids of their own, so they go through
                // appendPlainRecord to have "id" published as "ID" too.
                ok = appendList(o, value.toArray(), [&](const Value &optionValue) {
                    return appendPlainRecord(o, optionValue, error);
                });
                return true;
            }
            return false;
        });
    return written && ok;
}

// `images` must be the very list published for the product, since a version refers to its image by
// position in it.
bool appendVersion(QByteArray &out, const Value &item, const QStringList &images, QString *error)
{
    const DictionaryPtr version = item.toDictionary();
    if (!version) {
        return JSONWriter::append(out, item, error);
    }
    return appendRecord(
        out, version, error, [&](QByteArray &o, bool &first, const QString &key, const Value &value) {
            // A value that is not a date is not taken over here and is written unchanged by
            // appendRecord.
            if (key == QLatin1String("lastQuantityUpdate") && value.isDate()) {
                appendKey(o, first, key);
                JSONWriter::appendString(o, descriptionSQLDateTimeFormat(value.toDate()));
                return true;
            }
            if (key == QLatin1String("image")) {
                // The stored address becomes its index: with images a.png and b.png, "b.png" is
                // published as 1. Of equal addresses the first counts. An address not in the list,
                // or a value that is not text, gives -1 and the key is left out; 0 is a valid
                // position.
                const qsizetype position = value.isString() ? images.indexOf(value.toString()) : -1;
                if (position >= 0) {
                    appendKey(o, first, key);
                    JSONWriter::append(o, qint64(position));
                }
                return true;
            }
            return false;
        });
}

// Gives the addresses in the order of the resources. Skipped entries leave no gap: if the second
// of three is not resolved, the third is published at position 1, and the versions' indexes follow
// that.
QStringList imageAddresses(const ZNTVantoryProduct &product, ZNTVantory &plugin, bool &resourceError)
{
    QStringList images;
    for (const Value &item : *product.resources()) {
        const DictionaryPtr entry = item.toDictionary();
        if (!entry) {
            continue;
        }
        const QString identifier = entry->string(QStringLiteral("identifier"));
        std::optional<QString> address;
        if (identifier == QLatin1String("URL")) {
            address = entry->string(QStringLiteral("path"));
        } else {
            address = ZNTVantoryResourceHandler::pathForResourceIdentifier(identifier, plugin);
        }
        // An unresolved image does not stop the export; it is logged, flagged and left out.
        // `resourceError` is only ever set here, not cleared, so one flag gathers the result over
        // several products and the caller has to start it at false.
        if (!address || address->isEmpty()) {
            Log::write(QStringLiteral("Vantory: invalid resource '%1' (%2)")
                           .arg(identifier, entry->string(QStringLiteral("path"))));
            resourceError = true;
            continue;
        }
        images.append(*address);
    }
    // The default image stands in, so the published list has at least one entry.
    if (images.isEmpty()) {
        images.append(ZNTVantoryProduct::defaultImageAddress());
    }
    return images;
}

bool appendProduct(QByteArray &out, ZNTVantoryProduct &product, ZNTVantory &plugin,
                   const DictionaryPtr &params, bool &resourceError, QString *error)
{
    out.append("{\"ID\":");
    JSONWriter::append(out, product.id());
    out.append(",\"hidden\":");
    // Only -1 gives 1. States 1 and 0 both give 0, as no product is left out here for its export
    // state.
    out.append(product.exportState() == -1 ? '1' : '0');
    // A null name leaves the key out, while an empty one is published as "". The page URL below
    // works the same way.
    if (!product.name().isNull()) {
        out.append(",\"name\":");
        JSONWriter::appendString(out, product.name());
    }
    if (!product.pageURL().isNull()) {
        out.append(",\"pageURL\":");
        JSONWriter::appendString(out, product.pageURL());
    }
    out.append(",\"categories\":");
    if (!JSONWriter::append(out, product.categories(), error)) {
        return false;
    }
    // Has to run before the description is written. It changes the product itself: its HTML is
    // made anew from the styled text, and becomes null when the conversion gives nothing, so HTML
    // from an earlier export is not published in its place.
    if (product.longDescriptionEditorType() == ZNTVantoryProduct::StyledTextType) {
        product.setLongDescriptionHTML(
            plugin.htmlForAttributedString(product.longDescriptionStyledText(), params).value_or(QString()));
    }
    out.append(",\"description\":{\"short\":");
    JSONWriter::appendString(out, product.shortDescription());
    out.append(",\"long\":");
    JSONWriter::append(out,
                       product.longDescriptionHTML().isNull() ? QString() : product.longDescriptionHTML());
    out.append("},\"tags\":");
    if (!JSONWriter::append(out, product.tags(), error)) {
        return false;
    }
    out.append(",\"publishDate\":");
    JSONWriter::appendString(out, descriptionSQLDateTimeFormat(product.creationDate()));

    // Collected before the versions are written, because appendVersion looks up its positions in
    // this list.
    const QStringList images = imageAddresses(product, plugin, resourceError);
    out.append(",\"images\":[");
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (i > 0) {
            out.append(',');
        }
        JSONWriter::appendString(out, images.at(i));
    }
    out.append(']');
    out.append(",\"options\":");
    if (!appendList(out, product.options(),
                    [&](const Value &item) { return appendOption(out, item, error); })) {
        return false;
    }
    out.append(",\"versions\":");
    if (!appendList(out, product.versions(),
                    [&](const Value &item) { return appendVersion(out, item, images, error); })) {
        return false;
    }
    out.append('}');
    return true;
}

} // namespace

QString ZNTVantoryProduct::defaultImageAddress()
{
    const QString configured = ZNTVantory::bundle()
                                   .objectForInfoDictionaryKey(QStringLiteral("ZNTDefaultProductImageURL"))
                                   .toString();
    return configured.isEmpty() ? QStringLiteral("https://www.vantory.example/images/product-placeholder.png")
                                : configured;
}

std::optional<QByteArray> ZNTVantoryProduct::JSONForProducts(const ArrayPtr &products, ZNTVantory &plugin,
                                                             const DictionaryPtr &params, bool &resourceError)
{
    QByteArray out;
    out.append('[');
    if (!products) {
        return out.append(']');
    }
    // Only a starting size to save reallocations: 50 products reserve 51,200 bytes, and the buffer
    // still grows when they need more.
    out.reserve(products->count() * 1024);
    bool first = true;
    QString error;
    for (const Value &item : *products) {
        const ZNTVantoryProductPtr product = item.toObject<ZNTVantoryProduct>();
        // Skipped before the comma is written, so an item that is not a product leaves no empty
        // place in the array.
        if (!product) {
            continue;
        }
        if (!first) {
            out.append(',');
        }
        first = false;
        // One product that cannot be written gives up the whole catalogue, so a caller gets
        // complete JSON or none.
        if (!appendProduct(out, *product, plugin, params, resourceError, &error)) {
            Log::write(QStringLiteral("Vantory - Error generating product JSON: %1").arg(error));
            return std::nullopt;
        }
    }
    out.append(']');
    return out;
}
