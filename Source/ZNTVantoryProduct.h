#pragma once
// One product of a shop page's catalogue, and the records it holds: versions (with their
// delivery), options (with their values) and images. Records are mutable dictionaries held
// by reference and edited in place; the product's arrays are never null.

#include "Platform/Object.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class KeyedArchiver;
class KeyedUnarchiver;
class ZNTVantory;
class ZNTVantoryProduct;
using ZNTVantoryProductPtr = std::shared_ptr<ZNTVantoryProduct>;

class ZNTVantoryProduct final : public Object {
    struct Private {
        explicit Private() = default;
    };

public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryProduct");

    // Property keys, as bindings and the archive name them.
    static inline const QString IdKey = QStringLiteral("id");
    static inline const QString ExportStateKey = QStringLiteral("exportState");
    static inline const QString CreationDateKey = QStringLiteral("creationDate");
    static inline const QString NameKey = QStringLiteral("name");
    static inline const QString PageURLKey = QStringLiteral("pageURL");
    static inline const QString ShortDescriptionKey = QStringLiteral("shortDescription");
    static inline const QString EnableMarkdownKey = QStringLiteral("enableLongDescriptionMarkdownEditing");
    static inline const QString EnableHTMLKey = QStringLiteral("enableLongDescriptionHTMLEditing");
    static inline const QString EnableStyledTextKey =
        QStringLiteral("enableLongDescriptionStyledTextEditing");
    static inline const QString EditorTypeKey = QStringLiteral("longDescriptionEditorType");
    static inline const QString MarkdownKey = QStringLiteral("longDescriptionMarkdown");
    static inline const QString HTMLKey = QStringLiteral("longDescriptionHTML");
    static inline const QString StyledTextKey = QStringLiteral("longDescriptionStyledText");
    static inline const QString CategoriesKey = QStringLiteral("categories");
    static inline const QString ResourcesKey = QStringLiteral("resources");
    static inline const QString OptionsKey = QStringLiteral("options");
    static inline const QString TagsKey = QStringLiteral("tags");
    static inline const QString VersionsKey = QStringLiteral("versions");

    // The editor types of the long description.
    static inline const QString Markdown = QStringLiteral("Markdown");
    static inline const QString HTML = QStringLiteral("HTML");
    static inline const QString StyledTextType = QStringLiteral("StyledText");

    // A product with the defaults: a new id, exported, created now, the default name, the
    // Markdown editor and one default version (whose id is drawn after the product's).
    static ZNTVantoryProductPtr create();
    explicit ZNTVantoryProduct(Private);

    // Records with their defaults and new ids.
    static DictionaryPtr defaultVersion();
    static DictionaryPtr defaultOption();
    static DictionaryPtr defaultOptionValue();
    // A version's delivery: shipped, not digital.
    static DictionaryPtr defaultDelivery();

    // Registers the class for the keyed archive (done once at start-up; repeating is harmless).
    static void registerClass();

    QString className() const override { return ClassName; }
    void encodeWithCoder(KeyedArchiver &coder) const override;
    // Reads the current and the older archive keys; never refuses.
    static ZNTVantoryProductPtr initWithCoder(KeyedUnarchiver &coder);
    // A copy with new ids for the product, its versions, options and option values, created
    // now; records are deep copies, SKUs are kept.
    ZNTVantoryProductPtr copy() const;

    // products.json for `products` (defined with the publishing code): the JSON text, or none
    // when it cannot be made. `resourceError` is set when an image resource was not resolved.
    static std::optional<QByteArray> JSONForProducts(const ArrayPtr &products, ZNTVantory &plugin,
                                                     const DictionaryPtr &params, bool &resourceError);
    // The published image of a product without images (a setting of the bundle).
    static QString defaultImageAddress();

    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

    qint64 id() const { return m_id; }
    void setId(qint64 id);
    // 1 exported, 0 not exported, -1 exported but hidden.
    qint64 exportState() const { return m_exportState; }
    void setExportState(qint64 state);
    QDateTime creationDate() const { return m_creationDate; }
    void setCreationDate(const QDateTime &date);
    // Texts: a null text means none.
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString pageURL() const { return m_pageURL; }
    void setPageURL(const QString &address);
    QString shortDescription() const { return m_shortDescription; }
    void setShortDescription(const QString &text);

    bool enableLongDescriptionMarkdownEditing() const { return m_enableMarkdown; }
    void setEnableLongDescriptionMarkdownEditing(bool enable);
    bool enableLongDescriptionHTMLEditing() const { return m_enableHTML; }
    void setEnableLongDescriptionHTMLEditing(bool enable);
    bool enableLongDescriptionStyledTextEditing() const { return m_enableStyledText; }
    void setEnableLongDescriptionStyledTextEditing(bool enable);
    QString longDescriptionEditorType() const { return m_editorType; }
    // Stores the type and sets each enable flag to whether the type names its editor.
    void setLongDescriptionEditorType(const QString &type);

    QString longDescriptionMarkdown() const { return m_markdown; }
    void setLongDescriptionMarkdown(const QString &text);
    QString longDescriptionHTML() const { return m_html; }
    void setLongDescriptionHTML(const QString &html);
    StyledText longDescriptionStyledText() const { return m_styledText; }
    void setLongDescriptionStyledText(const StyledText &text);

    // Texts.
    ArrayPtr categories() const { return m_categories; }
    void setCategories(const ArrayPtr &categories);
    // ResourceEntry records: "identifier" (a site resource's or "URL") and "path".
    ArrayPtr resources() const { return m_resources; }
    void setResources(const ArrayPtr &resources);
    // OptionRecord dictionaries.
    ArrayPtr options() const { return m_options; }
    void setOptions(const ArrayPtr &options);
    // Texts.
    ArrayPtr tags() const { return m_tags; }
    void setTags(const ArrayPtr &tags);
    // VersionRecord dictionaries.
    ArrayPtr versions() const { return m_versions; }
    void setVersions(const ArrayPtr &versions);

private:
    template <typename T> void assign(T &member, const T &value, const QString &key);
    static ArrayPtr orEmpty(const ArrayPtr &array);

    qint64 m_id = 0;
    qint64 m_exportState = 1;
    QDateTime m_creationDate;
    QString m_name;
    QString m_pageURL;
    QString m_shortDescription;
    bool m_enableMarkdown = false;
    bool m_enableHTML = false;
    bool m_enableStyledText = false;
    QString m_editorType;
    QString m_markdown;
    QString m_html;
    StyledText m_styledText;
    ArrayPtr m_categories;
    ArrayPtr m_resources;
    ArrayPtr m_options;
    ArrayPtr m_tags;
    ArrayPtr m_versions;
};
