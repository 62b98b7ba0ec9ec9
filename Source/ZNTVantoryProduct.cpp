#include "ZNTVantoryProduct.h"

#include "ZNTVantory.h"
#include "ZNTVantoryCatalogue.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/ClassRegistry.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include <mutex>

namespace {

// The import makes products and records on its own queue, so the default names are looked
// up under a lock.
QString localized(const QString &key)
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    return ZNTVantory::bundle().localizedString(key);
}

QString textOrNone(const Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

Value noneOrText(const QString &text)
{
    return text.isNull() ? Value() : Value(text);
}

ArrayPtr deepCopied(const ArrayPtr &array)
{
    const ArrayPtr copy = KeyedArchive::deepCopy(array).toArray();
    return copy ? copy : Array::create();
}

const bool g_registered = (ZNTVantoryProduct::registerClass(), true);

} // namespace

ZNTVantoryProduct::ZNTVantoryProduct(Private)
    : m_categories(Array::create())
    , m_resources(Array::create())
    , m_options(Array::create())
    , m_tags(Array::create())
    , m_versions(Array::create())
{}

ZNTVantoryProductPtr ZNTVantoryProduct::create()
{
    auto product = std::make_shared<ZNTVantoryProduct>(Private{});
    product->m_id = ZNTVantory::nextId();
    product->m_exportState = 1;
    product->m_creationDate = QDateTime::currentDateTime();
    product->m_name = localized(QStringLiteral("DefaultProductName"));
    product->m_shortDescription = QStringLiteral("");
    product->m_editorType = Markdown;
    product->m_enableMarkdown = true;
    product->m_markdown = QStringLiteral("");
    product->m_html = QStringLiteral("");
    product->m_versions->append(defaultVersion());
    return product;
}

void ZNTVantoryProduct::registerClass()
{
    Q_UNUSED(g_registered);
    ClassRegistry::shared().registerClass(ClassName, QStringLiteral("Object"),
                                          [](KeyedUnarchiver &coder) { return initWithCoder(coder); });
}

DictionaryPtr ZNTVantoryProduct::defaultDelivery()
{
    return Dictionary::create({{QStringLiteral("shipping"), 1}, {QStringLiteral("digital"), 0}});
}

DictionaryPtr ZNTVantoryProduct::defaultVersion()
{
    const qint64 id = ZNTVantory::nextId();
    return Dictionary::create({
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), localized(QStringLiteral("DefaultVersionName"))},
        {QStringLiteral("SKU"), QString::number(id)},
        {QStringLiteral("price"), 0.0},
        {QStringLiteral("quantity"), 0},
        {QStringLiteral("stockQuantity"), 0},
        {QStringLiteral("taxes"), 1},
        {QStringLiteral("available"), 1},
        {QStringLiteral("weight"), 0.0},
        {QStringLiteral("delivery"), defaultDelivery()},
    });
}

DictionaryPtr ZNTVantoryProduct::defaultOption()
{
    return Dictionary::create({
        {QStringLiteral("id"), ZNTVantory::nextId()},
        {QStringLiteral("name"), localized(QStringLiteral("DefaultOptionName"))},
        {QStringLiteral("required"), 0},
        {QStringLiteral("type"), QStringLiteral("checkbox")},
        {QStringLiteral("values"), Array::create()},
        {QStringLiteral("min"), 0},
        {QStringLiteral("max"), 100},
        {QStringLiteral("multiplier"), 0},
    });
}

DictionaryPtr ZNTVantoryProduct::defaultOptionValue()
{
    return Dictionary::create({
        {QStringLiteral("id"), ZNTVantory::nextId()},
        {QStringLiteral("value"), localized(QStringLiteral("DefaultOptionValueName"))},
        {QStringLiteral("price"), 0.0},
        {QStringLiteral("weight"), 0.0},
    });
}

void ZNTVantoryProduct::encodeWithCoder(KeyedArchiver &coder) const
{
    coder.encodeObject(m_id, IdKey);
    coder.encodeObject(m_exportState, ExportStateKey);
    coder.encodeObject(m_creationDate.isValid() ? Value(m_creationDate) : Value(), CreationDateKey);
    coder.encodeObject(noneOrText(m_name), NameKey);
    coder.encodeObject(noneOrText(m_pageURL), PageURLKey);
    coder.encodeObject(noneOrText(m_shortDescription), ShortDescriptionKey);
    coder.encodeObject(noneOrText(m_editorType), EditorTypeKey);
    coder.encodeObject(noneOrText(m_markdown), MarkdownKey);
    coder.encodeObject(noneOrText(m_html), HTMLKey);
    coder.encodeObject(m_styledText, StyledTextKey);
    coder.encodeObject(m_categories, CategoriesKey);
    coder.encodeObject(m_resources, ResourcesKey);
    coder.encodeObject(m_options, OptionsKey);
    coder.encodeObject(m_tags, TagsKey);
    coder.encodeObject(m_versions, VersionsKey);
}

ZNTVantoryProductPtr ZNTVantoryProduct::initWithCoder(KeyedUnarchiver &coder)
{
    auto product = std::make_shared<ZNTVantoryProduct>(Private{});
    ZNTVantory::setHighestID(qint64(quint32(coder.decodeInteger(QStringLiteral("_highestID")))));

    const Value id = coder.decodeObject(IdKey);
    product->m_id = id.isNull() ? coder.decodeInteger(IdKey) : id.toInt();

    if (coder.containsValueForKey(ExportStateKey))
        product->m_exportState = coder.decodeObject(ExportStateKey).toInt();
    else
        product->m_exportState = coder.decodeBool(QStringLiteral("exportEnabled")) ? 1 : 0;

    const QDateTime created = coder.decodeObject(CreationDateKey).toDate();
    product->m_creationDate = created.isValid() ? created : QDateTime::currentDateTime();

    product->m_name = textOrNone(coder.decodeObject(NameKey));
    product->m_pageURL = textOrNone(coder.decodeObject(PageURLKey));
    product->m_shortDescription = textOrNone(coder.decodeObject(ShortDescriptionKey));

    if (coder.containsValueForKey(EditorTypeKey))
        product->setLongDescriptionEditorType(textOrNone(coder.decodeObject(EditorTypeKey)));
    else if (coder.containsValueForKey(EnableHTMLKey))
        product->setLongDescriptionEditorType(coder.decodeBool(EnableHTMLKey) ? HTML : Markdown);

    product->m_markdown = textOrNone(coder.decodeObject(MarkdownKey));
    product->m_html = textOrNone(coder.decodeObject(HTMLKey));
    product->m_styledText = coder.decodeObject(StyledTextKey).toStyledText();

    product->m_categories = orEmpty(coder.decodeObject(CategoriesKey).toArray());
    product->m_resources = orEmpty(coder.decodeObject(ResourcesKey).toArray());
    product->m_options = orEmpty(coder.decodeObject(OptionsKey).toArray());
    product->m_tags = orEmpty(coder.decodeObject(TagsKey).toArray());
    product->m_versions = orEmpty(coder.decodeObject(VersionsKey).toArray());
    return product;
}

ZNTVantoryProductPtr ZNTVantoryProduct::copy() const
{
    auto product = std::make_shared<ZNTVantoryProduct>(Private{});
    product->m_id = ZNTVantory::nextId();
    product->m_exportState = m_exportState;
    product->m_creationDate = QDateTime::currentDateTime();

    product->m_name = m_name;
    product->m_pageURL = m_pageURL;
    product->m_shortDescription = m_shortDescription;
    product->setLongDescriptionEditorType(m_editorType);
    product->m_markdown = m_markdown;
    product->m_html = m_html;
    product->m_styledText = m_styledText;

    product->m_categories = Array::fromList(m_categories->items());
    product->m_resources = deepCopied(m_resources);
    product->m_options = deepCopied(m_options);
    for (const Value &option : *product->m_options)
        ZNTVantoryCatalogue::renewOptionIds(option.toDictionary());
    product->m_tags = Array::fromList(m_tags->items());
    product->m_versions = deepCopied(m_versions);
    for (const Value &version : *product->m_versions)
        if (const DictionaryPtr d = version.toDictionary())
            d->setValue(ZNTVantory::nextId(), IdKey);
    return product;
}

ArrayPtr ZNTVantoryProduct::orEmpty(const ArrayPtr &array)
{
    return array ? array : Array::create();
}

template <typename T> void ZNTVantoryProduct::assign(T &member, const T &value, const QString &key)
{
    member = value;
    didChangeValueForKey(key);
}

void ZNTVantoryProduct::setId(qint64 id)
{
    assign(m_id, id, IdKey);
}

void ZNTVantoryProduct::setExportState(qint64 state)
{
    assign(m_exportState, state, ExportStateKey);
}

void ZNTVantoryProduct::setCreationDate(const QDateTime &date)
{
    assign(m_creationDate, date, CreationDateKey);
}

void ZNTVantoryProduct::setName(const QString &name)
{
    assign(m_name, name, NameKey);
}

void ZNTVantoryProduct::setPageURL(const QString &address)
{
    assign(m_pageURL, address, PageURLKey);
}

void ZNTVantoryProduct::setShortDescription(const QString &text)
{
    assign(m_shortDescription, text, ShortDescriptionKey);
}

void ZNTVantoryProduct::setEnableLongDescriptionMarkdownEditing(bool enable)
{
    assign(m_enableMarkdown, enable, EnableMarkdownKey);
}

void ZNTVantoryProduct::setEnableLongDescriptionHTMLEditing(bool enable)
{
    assign(m_enableHTML, enable, EnableHTMLKey);
}

void ZNTVantoryProduct::setEnableLongDescriptionStyledTextEditing(bool enable)
{
    assign(m_enableStyledText, enable, EnableStyledTextKey);
}

void ZNTVantoryProduct::setLongDescriptionEditorType(const QString &type)
{
    assign(m_editorType, type, EditorTypeKey);
    setEnableLongDescriptionMarkdownEditing(type == Markdown);
    setEnableLongDescriptionHTMLEditing(type == HTML);
    setEnableLongDescriptionStyledTextEditing(type == StyledTextType);
}

void ZNTVantoryProduct::setLongDescriptionMarkdown(const QString &text)
{
    assign(m_markdown, text, MarkdownKey);
}

void ZNTVantoryProduct::setLongDescriptionHTML(const QString &html)
{
    assign(m_html, html, HTMLKey);
}

void ZNTVantoryProduct::setLongDescriptionStyledText(const StyledText &text)
{
    assign(m_styledText, text, StyledTextKey);
}

void ZNTVantoryProduct::setCategories(const ArrayPtr &categories)
{
    assign(m_categories, orEmpty(categories), CategoriesKey);
}

void ZNTVantoryProduct::setResources(const ArrayPtr &resources)
{
    assign(m_resources, orEmpty(resources), ResourcesKey);
}

void ZNTVantoryProduct::setOptions(const ArrayPtr &options)
{
    assign(m_options, orEmpty(options), OptionsKey);
}

void ZNTVantoryProduct::setTags(const ArrayPtr &tags)
{
    assign(m_tags, orEmpty(tags), TagsKey);
}

void ZNTVantoryProduct::setVersions(const ArrayPtr &versions)
{
    assign(m_versions, orEmpty(versions), VersionsKey);
}

Value ZNTVantoryProduct::value(const QString &key) const
{
    if (key == IdKey)
        return m_id;
    if (key == ExportStateKey)
        return m_exportState;
    if (key == CreationDateKey)
        return m_creationDate.isValid() ? Value(m_creationDate) : Value();
    if (key == NameKey)
        return noneOrText(m_name);
    if (key == PageURLKey)
        return noneOrText(m_pageURL);
    if (key == ShortDescriptionKey)
        return noneOrText(m_shortDescription);
    if (key == EnableMarkdownKey)
        return m_enableMarkdown;
    if (key == EnableHTMLKey)
        return m_enableHTML;
    if (key == EnableStyledTextKey)
        return m_enableStyledText;
    if (key == EditorTypeKey)
        return noneOrText(m_editorType);
    if (key == MarkdownKey)
        return noneOrText(m_markdown);
    if (key == HTMLKey)
        return noneOrText(m_html);
    if (key == StyledTextKey)
        return m_styledText;
    if (key == CategoriesKey)
        return m_categories;
    if (key == ResourcesKey)
        return m_resources;
    if (key == OptionsKey)
        return m_options;
    if (key == TagsKey)
        return m_tags;
    if (key == VersionsKey)
        return m_versions;
    return {};
}

void ZNTVantoryProduct::setValue(const Value &value, const QString &key)
{
    if (key == IdKey)
        setId(value.toInt());
    else if (key == ExportStateKey)
        setExportState(value.toInt());
    else if (key == CreationDateKey)
        setCreationDate(value.toDate());
    else if (key == NameKey)
        setName(textOrNone(value));
    else if (key == PageURLKey)
        setPageURL(textOrNone(value));
    else if (key == ShortDescriptionKey)
        setShortDescription(textOrNone(value));
    else if (key == EnableMarkdownKey)
        setEnableLongDescriptionMarkdownEditing(value.toBool());
    else if (key == EnableHTMLKey)
        setEnableLongDescriptionHTMLEditing(value.toBool());
    else if (key == EnableStyledTextKey)
        setEnableLongDescriptionStyledTextEditing(value.toBool());
    else if (key == EditorTypeKey)
        setLongDescriptionEditorType(textOrNone(value));
    else if (key == MarkdownKey)
        setLongDescriptionMarkdown(textOrNone(value));
    else if (key == HTMLKey)
        setLongDescriptionHTML(textOrNone(value));
    else if (key == StyledTextKey)
        setLongDescriptionStyledText(value.toStyledText());
    else if (key == CategoriesKey)
        setCategories(value.toArray());
    else if (key == ResourcesKey)
        setResources(value.toArray());
    else if (key == OptionsKey)
        setOptions(value.toArray());
    else if (key == TagsKey)
        setTags(value.toArray());
    else if (key == VersionsKey)
        setVersions(value.toArray());
}
