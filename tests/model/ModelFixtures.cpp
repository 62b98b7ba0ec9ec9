/*
 * Builds the products, archives and plugins that the model tests share. Products come filled in
 * well beyond their defaults, raw archives can carry any class name and fields, and plugins can be
 * put through an editor load or through saving and reopening. The last two use the real archiver
 * and migration, so a test sees what a stored document would go through.
 */
#include "ModelFixtures.h"

#include "Source/ZNTVantoryMigration.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

// The result has two versions with the given SKUs and one option with two values. Tests count on
// these numbers. The product is not on any page until the caller appends it.
ZNTVantoryProductPtr ModelFixtures::fullProduct(const QString &skuA, const QString &skuB)
{
    auto product = ZNTVantoryProduct::create();
    product->setName("Tea pot");
    product->setPageURL("https://shop.example/teapot");
    product->setShortDescription("Round");
    product->setLongDescriptionEditorType(ZNTVantoryProduct::StyledTextType);
    product->setLongDescriptionMarkdown("**Round**");
    product->setLongDescriptionHTML("<p><b>Round</b></p>");
    // Italic here and bold in the HTML, so a mix-up of the two descriptions is noticed.
    product->setLongDescriptionStyledText(StyledText::fromHtml("<p><i>Round</i></p>"));
    product->setExportState(-1);
    product->categories()->append("Kitchen");
    product->tags()->append("tea");
    product->tags()->append("pot");
    // One resource is given by a web address, the same one the first version uses as its image,
    // and the other by an identifier and a file path.
    product->resources()->append(
        Dictionary::create({{"identifier", "URL"}, {"path", "https://img.example/1.jpg"}}));
    product->resources()->append(Dictionary::create({{"identifier", "res-7"}, {"path", "files/pot.jpg"}}));

    // A new product already has one version, which takes the first SKU. The second version is made
    // and appended below.
    const DictionaryPtr first = product->versions()->first().toDictionary();
    first->setValue(skuA, "SKU");
    first->setValue(12.5, "price");
    first->setValue(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000)), "lastQuantityUpdate");
    first->setValue("https://img.example/1.jpg", "image");
    const DictionaryPtr second = ZNTVantoryProduct::defaultVersion();
    second->setValue(skuB, "SKU");
    second->dictionary("delivery")->setValue(1, "digital");
    product->versions()->append(second);

    const DictionaryPtr option = ZNTVantoryProduct::defaultOption();
    option->setValue("select", "type");
    option->setValue(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1600000000000)), "minDate");
    option->setValue(true, "minDateEnabled");
    option->array("values")->append(ZNTVantoryProduct::defaultOptionValue());
    option->array("values")->append(ZNTVantoryProduct::defaultOptionValue());
    product->options()->append(option);
    return product;
}

// Writes the fields in the order of the list, whatever they are, so the stored form is wholly up
// to the test.
void ModelFixtures::RawObject::encodeWithCoder(KeyedArchiver &coder) const
{
    for (const auto &[key, value] : m_fields)
        coder.encodeObject(value, key);
}

// The class name picks the decoder on reading. An archive can thus be given to a real class with
// keys missing, or with values of a kind its own encoder would not write.
QByteArray ModelFixtures::rawArchive(const QString &className, const QList<QPair<QString, Value>> &fields)
{
    return KeyedArchiver::archivedData(Value(std::make_shared<RawObject>(className, fields)));
}

void ModelFixtures::simulateEditorLoad(ZNTVantory &plugin)
{
    // Like the editor, a branch, group or list that is missing or of another kind is made anew.
    const auto ensureDictionary = [](const DictionaryPtr &in, const char *key) {
        if (!in->dictionary(key))
            in->setValue(Dictionary::create(), key);
        return in->dictionary(key);
    };
    const DictionaryPtr panels = plugin.panels();
    // The branches come first, because the groups below are put into the JSON dictionary, which
    // has to exist by then.
    for (const char *branch : {"JSON", "PHP", "RW"})
        ensureDictionary(panels, branch);
    const DictionaryPtr json = panels->dictionary("JSON");
    for (const char *group : {"localization", "settings", "payment"})
        ensureDictionary(json, group);
    ensureDictionary(json, "cart");
    // The migration runs with the groups and the cart in place, but before missing lists are
    // filled in.
    ZNTVantoryMigration::migrateOnEditorLoad(plugin);
    // The cart is looked up again, so that the lists go into the one JSON holds after the
    // migration.
    const DictionaryPtr cart = ensureDictionary(json, "cart");
    for (const char *list : {"costs", "optionSets", "shipping"})
        if (!cart->array(list))
            cart->setValue(Array::create(), list);
}

// Null means that the archive could not be read; the error text, if asked for, then says why.
ZNTVantoryPtr ModelFixtures::open(const QByteArray &data, QString *error)
{
    const auto root = KeyedUnarchiver::unarchivedValue(data, error);
    return root ? root->toObject<ZNTVantory>() : nullptr;
}

ZNTVantoryPtr ModelFixtures::saveAndReopen(const ZNTVantoryPtr &plugin, QByteArray *data)
{
    const QByteArray archive = KeyedArchiver::archivedData(Value(plugin));
    // The bytes are handed out before reopening, so a test has them even if that fails.
    if (data)
        *data = archive;
    return open(archive);
}
