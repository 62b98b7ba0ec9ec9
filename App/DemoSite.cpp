/*
 * Builds a small bakery site in memory, completes it through the shop page's own editor and
 * returns it as read back from its archive. The document, its images and its three pages come
 * first; the fill functions then write straight into the shop's panels and products, starting from
 * the plug-in's default records. After that the editor is opened and the event loop is run until
 * its queued builds have left their results in the panels, because the later edits go into groups
 * that those builds create. The edited document is archived before the plug-in is unloaded, and
 * both happen whether or not the editor succeeded.
 */
#include "DemoSite.h"

#include "Host/RWDocumentFile.h"
#include "Host/RWMarkdown.h"
#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Outline/ZNTVantoryCountryHandlerNode.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"
#include "Source/ZNTVantoryResourceHandler.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <functional>

namespace DemoSite {
namespace {

// A product photo stand-in: a coloured card with the product's initial.
QByteArray photo(const QColor &colour, const QString &letter)
{
    // RGB32 carries no transparency, which suits the JPEG written below. The circle's centre (240,
    // 180) is the middle of the 480 by 360 card, and its radius of 120 leaves 60 pixels free above
    // and below.
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Circle and letter derive from the one colour passed in: lighter(150) is half as bright
    // again, and darker(200) further down is half as bright, so the letter stands out for whatever
    // card colour a caller picks.
    painter.setBrush(colour.lighter(150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(240, 180), 120, 120);
    QFont font = painter.font();
    // A size in pixels keeps the letter's proportion to the card independent of the screen's
    // resolution, which a size in points would not.
    font.setPixelSize(140);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour.darker(200));
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    // Ends the painting explicitly; otherwise the painter would stay active on the image until the
    // function returns, which is after the image has been encoded.
    painter.end();
    QByteArray bytes;
    // The buffer writes into bytes without owning it, so bytes is declared first and outlives it.
    // It has to be open for writing before the image can be saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Overwrites a few keys of the default version, so a key not named here keeps the plug-in's
// default.
DictionaryPtr version(const QString &name, const QString &sku, double price, qint64 stock, double weight)
{
    DictionaryPtr v = ZNTVantoryProduct::defaultVersion();
    v->setValue(name, QStringLiteral("name"));
    v->setValue(sku, QStringLiteral("SKU"));
    v->setValue(price, QStringLiteral("price"));
    v->setValue(stock, QStringLiteral("stockQuantity"));
    // The one stock argument fills both quantity keys: the small rye loaf gets 40 under each of
    // them.
    v->setValue(stock, QStringLiteral("quantity"));
    v->setValue(weight, QStringLiteral("weight"));
    return v;
}

// Without values the option keeps the default record's own list, which is what the checkbox,
// number and date options below do.
DictionaryPtr option(const QString &name, const QString &type,
                     const QList<std::pair<QString, double>> &values = {})
{
    DictionaryPtr o = ZNTVantoryProduct::defaultOption();
    o->setValue(name, QStringLiteral("name"));
    o->setValue(type, QStringLiteral("type"));
    // The list is not stored back after the loop, so the appends rely on array() handing out the
    // array that the option itself holds.
    const ArrayPtr list = o->array(QStringLiteral("values"));
    for (const auto &[text, price] : values) {
        DictionaryPtr v = ZNTVantoryProduct::defaultOptionValue();
        v->setValue(text, QStringLiteral("value"));
        v->setValue(price, QStringLiteral("price"));
        list->append(v);
    }
    return o;
}

// Makes the record by which a product refers to a picture of the site. When the resource handler
// has no path for the identifier, the path is made from the name, for example resources/rye.jpg.
DictionaryPtr siteImage(const RWSiteResourcePtr &resource, const ZNTVantory &plugin)
{
    const QString path = ZNTVantoryResourceHandler::pathForResourceIdentifier(resource->identifier(), plugin)
                             .value_or(QStringLiteral("resources/") + resource->name());
    return Dictionary::create(
        {{QStringLiteral("identifier"), resource->identifier()}, {QStringLiteral("path"), path}});
}

// Sets what the six demo products have in common. Versions, options and resources are left to
// fillCatalogue, and a product that uses another description editor replaces the type and text
// after this returns.
ZNTVantoryProductPtr product(const QString &name, const QString &summary, const QString &markdown,
                             const QStringList &categories, const QStringList &tags)
{
    ZNTVantoryProductPtr p = ZNTVantoryProduct::create();
    // Fixed, like every id of the demo, so that it is made the same at every build.
    p->setCreationDate(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    p->setName(name);
    p->setShortDescription(summary);
    // As the editor keeps it: the Markdown and, rendered as the author types, its HTML.
    p->setLongDescriptionMarkdown(markdown);
    p->setLongDescriptionHTML(RWMarkdown::htmlString(markdown));
    p->setCategories(Array::fromStrings(categories));
    p->setTags(Array::fromStrings(tags));
    return p;
}

// Pictures are picked by position, so the list needs at least four entries in the order build()
// gives them: 0 rye, 1 croissant, 2 voucher, 3 course. Reordering that list would swap the
// products' pictures without an error.
void fillCatalogue(ZNTVantory &shop, const QList<RWSiteResourcePtr> &images)
{
    const ArrayPtr products = shop.products();

    ZNTVantoryProductPtr rye =
        product(QStringLiteral("Rye Sourdough Loaf"), QStringLiteral("Dark rye, three-day sourdough."),
                QStringLiteral("Baked every morning.\n\n* 100 % rye\n* no yeast added"),
                {QStringLiteral("Bread")}, {QStringLiteral("vegan"), QStringLiteral("sourdough")});
    rye->setVersions(
        Array::create({version(QStringLiteral("Small (500 g)"), QStringLiteral("RYE-500"), 4.5, 40, 0.5),
                       version(QStringLiteral("Large (1 kg)"), QStringLiteral("RYE-1000"), 7.9, 25, 1.0)}));
    rye->setOptions(Array::create({option(QStringLiteral("Sliced"), QStringLiteral("checkbox"))}));
    // Kept in a variable because its path is needed twice: in the product's resources and, below,
    // as the image of the first version. Both must name the same path.
    const DictionaryPtr ryeImage = siteImage(images.at(0), shop);
    rye->setResources(Array::create({ryeImage}));
    // A version names its image by the address the editor's image pop-up offers.
    rye->versions()->at(0).toDictionary()->setValue(ryeImage->value(QStringLiteral("path")),
                                                    QStringLiteral("image"));
    products->append(rye);

    ZNTVantoryProductPtr croissant =
        product(QStringLiteral("Butter Croissant"), QStringLiteral("Flaky, all butter."),
                QStringLiteral("Laminated by hand with **French butter**."), {QStringLiteral("Pastry")},
                {QStringLiteral("breakfast")});
    croissant->setVersions(
        Array::create({version(QStringLiteral("Croissant"), QStringLiteral("CRO-1"), 1.8, 120, 0.08)}));
    // A choice carries a price of its own here: Single adds the value 0.0 and Box of 6 the value
    // 8.5 to the option's list.
    croissant->setOptions(
        Array::create({option(QStringLiteral("Box"), QStringLiteral("select"),
                              {{QStringLiteral("Single"), 0.0}, {QStringLiteral("Box of 6"), 8.5}})}));
    // The two kinds of picture side by side: the first record names a resource of the site, the
    // second has the identifier URL and a web address as its path, with no site resource behind
    // it.
    croissant->setResources(Array::create(
        {siteImage(images.at(1), shop),
         Dictionary::create(
             {{QStringLiteral("identifier"), QStringLiteral("URL")},
              {QStringLiteral("path"), QStringLiteral("https://images.example.com/croissant-side.jpg")}})}));
    products->append(croissant);

    ZNTVantoryProductPtr course = product(QStringLiteral("Home Baking Course (PDF)"),
                                          QStringLiteral("Forty pages of recipes and technique."),
                                          QStringLiteral("Delivered as a download link after payment."),
                                          {QStringLiteral("Books")}, {QStringLiteral("digital")});
    // A version without stock or weight; what the buyer gets is described by the delivery record
    // set on it below.
    DictionaryPtr pdf = version(QStringLiteral("PDF"), QStringLiteral("COURSE-PDF"), 12.0, 0, 0.0);
    // The file chosen in the S3 picker, in the form its page keeps a selection.
    const auto file =
        Dictionary::create({{QStringLiteral("key"), QStringLiteral("courses/home-baking-course.pdf")},
                            {QStringLiteral("size"), 4812345}});
    const auto bucket =
        Dictionary::create({{QStringLiteral("name"), QStringLiteral("corner-bakery-downloads")},
                            {QStringLiteral("region"), QStringLiteral("eu-central-1")},
                            {QStringLiteral("files"), Array::create({file})}});
    // The selection nests from the service down to the file: AWS holds buckets, the bucket holds
    // files, and the file is found by its key. One bucket with one file is the smallest complete
    // selection.
    const auto sources =
        Dictionary::create({{QStringLiteral("AWS"),
                             Dictionary::create({{QStringLiteral("buckets"), Array::create({bucket})}})}});
    // The two delivery kinds are stored as the numbers 0 and 1, not as booleans: shipping is off
    // and digital is on.
    pdf->setValue(Dictionary::create({{QStringLiteral("shipping"), 0},
                                      {QStringLiteral("digital"), 1},
                                      {QStringLiteral("sources"), sources}}),
                  QStringLiteral("delivery"));
    course->setVersions(Array::create({pdf}));
    course->setResources(Array::create({siteImage(images.at(3), shop)}));
    products->append(course);

    // Passes no Markdown, since the description is written as styled text below; the editor type
    // and the text set there belong together.
    ZNTVantoryProductPtr voucher =
        product(QStringLiteral("Gift Voucher"), QStringLiteral("For any amount you like."), QString(),
                {QStringLiteral("Gifts")}, {});
    // Written in the styled-text editor; its HTML is made when the catalogue is published.
    voucher->setLongDescriptionEditorType(QStringLiteral("StyledText"));
    voucher->setLongDescriptionStyledText(StyledText::fromHtml(
        QStringLiteral("<p>A <b>gift voucher</b> for <i>any amount</i> from 10 to 200 EUR, sent on the day "
                       "you choose.</p><ul><li>valid for three years</li><li>good for every loaf and "
                       "pastry</li></ul>")));
    voucher->setVersions(
        Array::create({version(QStringLiteral("Voucher"), QStringLiteral("GIFT"), 0.0, 0, 0.0)}));
    DictionaryPtr amount = option(QStringLiteral("Amount"), QStringLiteral("number"));
    // The limits repeat the range of 10 to 200 EUR that the description above promises, so a
    // change to one needs the same change in the other.
    amount->setValue(10, QStringLiteral("min"));
    amount->setValue(200, QStringLiteral("max"));
    amount->setValue(1, QStringLiteral("multiplier"));
    amount->setValue(1, QStringLiteral("required"));
    DictionaryPtr date = option(QStringLiteral("Send on"), QStringLiteral("date"));
    date->setValue(true, QStringLiteral("minDateEnabled"));
    // Given in UTC, so that the stored moment is the same on machines in different time zones. The
    // limit goes together with the minDateEnabled flag set just before.
    date->setValue(QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC), QStringLiteral("minDate"));
    voucher->setOptions(Array::create({amount, date}));
    voucher->setResources(Array::create({siteImage(images.at(2), shop)}));
    products->append(voucher);

    ZNTVantoryProductPtr stollen =
        product(QStringLiteral("Christmas Stollen"), QStringLiteral("Back in December."), QString(),
                {QStringLiteral("Cakes"), QStringLiteral("Seasonal")}, {QStringLiteral("seasonal")});
    stollen->setVersions(Array::create(
        {version(QStringLiteral("Stollen (750 g)"), QStringLiteral("STOLLEN"), 14.5, 0, 0.75)}));
    // product() has already stored the HTML of an empty Markdown text, so type and HTML have to be
    // set after it; in the other order the text would be overwritten.
    stollen->setLongDescriptionEditorType(QStringLiteral("HTML"));
    stollen->setLongDescriptionHTML(QStringLiteral(
        "<p>Butter, almonds and candied peel; <em>baked from the first of December</em>.</p>"));
    // The stollen and the draft below are the two products whose export state is set explicitly,
    // to -1 here and to 0 there; the other four keep the state they were created with.
    stollen->setExportState(-1);
    products->append(stollen);

    // Left without summary, description, tags, versions, options and pictures, so that the
    // catalogue also contains a product that has hardly been started.
    ZNTVantoryProductPtr draft =
        product(QStringLiteral("Spelt Bread (draft)"), QString(), QString(), {QStringLiteral("Bread")}, {});
    draft->setExportState(0);
    products->append(draft);
}

void fillSettings(ZNTVantory &shop)
{
    using namespace ZNTVantorySettings;
    // A fixed moment instead of the clock, shared by both cost records and the coupon's update
    // time, so that a later build does not differ by its dates.
    const QDateTime now(QDate(2027, 1, 1), QTime(9, 0));

    DictionaryPtr welcome = costRecord(now);
    welcome->setValue(QStringLiteral("Welcome coupon"), QStringLiteral("name"));
    // A coupon is kept as a cost record with a negative price: -5 takes five off where the packing
    // record below adds 1.5.
    welcome->setValue(-5, QStringLiteral("price"));
    welcome->setValue(QStringLiteral("WELCOME5"), QStringLiteral("couponCode"));
    welcome->setValue(true, QStringLiteral("couponRequired"));
    welcome->setValue(100, QStringLiteral("couponLimit"));
    welcome->setValue(now, QStringLiteral("couponUpdate"));
    DictionaryPtr packing = costRecord(now);
    packing->setValue(QStringLiteral("Packing"), QStringLiteral("name"));
    packing->setValue(QStringLiteral("items"), QStringLiteral("type"));
    packing->setValue(1.5, QStringLiteral("price"));
    // stepRecord is handed the list its result will join, so it sees the steps already there. This
    // step keeps its default values.
    packing->array(QStringLiteral("steps"))->append(stepRecord(packing->array(QStringLiteral("steps"))));

    DictionaryPtr standard = shippingRecord();
    standard->setValue(QStringLiteral("Standard parcel"), QStringLiteral("name"));
    standard->setValue(QStringLiteral("weight"), QStringLiteral("type"));
    const ArrayPtr steps = standard->array(QStringLiteral("steps"));
    // By weight, the parcel costs 4.9 up to 2 and 6.9 up to 10. Each step is appended before the
    // next is made, so the record for 10 is created from a list that already holds the one for 2.
    for (const auto &[upTo, price] : {std::pair{2, 4.9}, std::pair{10, 6.9}}) {
        DictionaryPtr step = stepRecord(steps);
        step->setValue(upTo, QStringLiteral("value"));
        step->setValue(price, QStringLiteral("price"));
        steps->append(step);
    }
    // The amount is accompanied by its own switch: 60 is stored as the limit, and this flag says
    // that it applies.
    standard->setValue(true, QStringLiteral("freeOverAmountEnabled"));
    standard->setValue(60, QStringLiteral("freeOverAmount"));
    standard->setValue(Array::fromStrings({QStringLiteral("DE"), QStringLiteral("AT")}),
                       QStringLiteral("countries"));
    DictionaryPtr pickup = shippingRecord();
    pickup->setValue(QStringLiteral("Pick up at the bakery"), QStringLiteral("name"));
    pickup->setValue(Array::fromStrings({QStringLiteral("DE")}), QStringLiteral("countries"));

    DictionaryPtr wrapping = optionSetRecord();
    wrapping->setValue(QStringLiteral("Gift wrapping"), QStringLiteral("name"));
    // A new option set is expected to come with one option already in it. That option is renamed
    // in place and not stored back, so the record must hand out its own entry.
    DictionaryPtr wrap = wrapping->array(QStringLiteral("optionSetOptions"))->first().toDictionary();
    wrap->setValue(QStringLiteral("Wrap as a gift"), QStringLiteral("name"));

    DictionaryPtr blocked = blacklistEntry();
    // The top-level domain .invalid is reserved, so the blocked address can belong to nobody.
    blocked->setValue(QStringLiteral("chargebacks@example.invalid"), QStringLiteral("value"));
    blocked->setValue(QStringLiteral("Two charge-backs in 2026."), QStringLiteral("notes"));

    // Kept in a variable because it is stored twice, as Markdown and as the HTML rendered from it;
    // the two would disagree if one were changed alone.
    const QString header = QStringLiteral("Fresh from the oven, **delivered to your door**.");
    auto rw = Dictionary::create({
        {HeaderEditorType, QStringLiteral("Markdown")},
        {HeaderMarkdown, header},
        {HeaderHTML, RWMarkdown::htmlString(header)},
        {FooterEditorType, QStringLiteral("HTML")},
        {FooterHTML, QStringLiteral("<p>Prices include VAT.</p>")},
        {Blacklist, Array::create({blocked})},
        {ExportVersion,
         Bundle::pluginBundle().objectForInfoDictionaryKey(QStringLiteral("ZNTExportVersion"))},
    });
    auto cart = Dictionary::create({{Costs, Array::create({welcome, packing})},
                                    {OptionSets, Array::create({wrapping})},
                                    {Shipping, Array::create({standard, pickup})}});
    // Both calls set a whole branch and replace what it held, so nothing may be put into RW or
    // JSON before this point. The editor later adds its generated groups to these branches.
    shop.panels()->setValue(rw, RW);
    shop.panels()->setValue(Dictionary::create({{Cart, cart}}), JSON);
}

// Runs the main queue until `done` answers true; false when that takes too long.
bool runUntil(const std::function<bool()> &done)
{
    // The condition is tested before the time limit, so a condition that already holds returns
    // true without handling a single event, and one that becomes true during the last round still
    // counts.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        // Handles waiting events for at most 20 ms a round. The short sleep after it keeps the
        // loop from using a full processor core while nothing is queued.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Whether the editor's queued builds are done: the generated panels' groups and the countries.
bool editorCompleted(const ZNTVantory &shop)
{
    const DictionaryPtr panels = shop.panels();
    // Each path stands for a result that a build leaves behind, and null means that it is not
    // there yet. Should one of these groups be renamed, the wait would run into its 20 seconds and
    // build() would return no document.
    for (const char *path : {"JSON.localization.numbers", "JSON.settings.email", "JSON.payment.order",
                             "RW.allowedCountries", "JSON.settings.cart.allowedCountries"}) {
        if (panels->valueForKeyPath(QLatin1String(path)).isNull())
            return false;
    }
    return true;
}

// What the author typed into the generated panels after the editor filled in their defaults.
void editSettings(ZNTVantory &shop)
{
    const DictionaryPtr panels = shop.panels();
    // Looks up a group that must already exist. The values are set directly on the dictionary it
    // returns and not written back, which is why this runs after editorCompleted has answered
    // true.
    const auto section = [&](const char *path) {
        return panels->valueForKeyPath(QLatin1String(path)).toDictionary();
    };
    const DictionaryPtr general = section("JSON.settings.general");
    general->setValue(QStringLiteral("Corner Bakery"), QStringLiteral("shopName"));
    general->setValue(QStringLiteral("EUR"), QStringLiteral("currencyCode"));
    general->setValue(QStringLiteral("https://bakery.example.com/about/"), QStringLiteral("termsURL"));
    const DictionaryPtr email = section("JSON.settings.email");
    email->setValue(QStringLiteral("orders@bakery.example.com"), QStringLiteral("ownerAddress"));
    email->setValue(QStringLiteral("Your order at the Corner Bakery"), QStringLiteral("confirmationSubject"));
    const DictionaryPtr numbers = section("JSON.localization.numbers");
    // With these two separators 1234.5 is written as 1.234,5.
    numbers->setValue(QStringLiteral(","), QStringLiteral("decimalSeparator"));
    numbers->setValue(QStringLiteral("."), QStringLiteral("thousandsSeparator"));
    const DictionaryPtr paypal = section("JSON.payment.paypal");
    paypal->setValue(true, QStringLiteral("enable"));
    paypal->setValue(QStringLiteral("payments@bakery.example.com"), QStringLiteral("account"));
    paypal->setValue(true, QStringLiteral("sandbox"));
    // The items whose values go to config.php (no keys or passwords: the author enters their own).
    const DictionaryPtr config = section("PHP.config");
    config->setValue(QStringLiteral("shop@bakery.example.com"), QStringLiteral("VT_EMAIL_FROM_ADDRESS"));
    config->setValue(QStringLiteral("Corner Bakery"), QStringLiteral("VT_EMAIL_FROM_NAME"));
    config->setValue(QStringLiteral("eu-central-1"), QStringLiteral("VT_AMAZON_S3_REGION"));
}

// The tax rates the author set in the country panel.
void editCountries(ZNTVantoryCountryHandler &countries)
{
    // Percentages, with the reduced rate before the standard one: Germany has 7 and 19. The loop
    // passes them on in that order, reduced to setTaxRate and standard to setTaxRate2.
    const struct {
        const char *code;
        double reduced;
        double standard;
    } rates[] = {{"DE", 7, 19}, {"AT", 10, 20}, {"CH", 2.6, 8.1}};
    for (const auto &rate : rates) {
        // A code the handler does not know is skipped, so the remaining countries still get their
        // rates.
        if (ZNTVantoryCountryHandlerNode *node = countries.nodeWithCode(QLatin1String(rate.code))) {
            node->setTaxRate(rate.reduced);
            node->setTaxRate2(rate.standard);
        }
    }
    // Called once after the loop, so that one store covers the changes to all the nodes.
    countries.storeChanges();
}

// The shop page in its editor, as an author opens it: the editor completes the settings (its
// branches, defaults, generated panels and countries), then the author edits some of them.
bool editInTheEditor(const ZNTVantoryPtr &shop, QString *error)
{
    // The editor is held until the function returns, because the country handler edited at the end
    // is reached through it.
    const auto editor = ZNTVantoryContentViewController::initWithRepresentedObject(shop, true);
    if (!editor || !editor->view() || !editor->isEditorLoaded()) {
        *error = QStringLiteral("the shop page's editor could not be opened");
        return false;
    }
    // Nothing may be edited before this succeeds: the groups that editSettings looks up are made
    // by builds that run from the event loop, and opening the editor alone does not finish them.
    if (!runUntil([&] { return editorCompleted(*shop); })) {
        *error = QStringLiteral("the shop page's editor did not complete its settings");
        return false;
    }
    editSettings(*shop);
    editCountries(*editor->countryPanelHandler());
    return true;
}

} // namespace

RWDocumentPtr build(QString *error)
{
    QString ignored;
    // Points a null argument at a local string, so that the code below can write a reason without
    // testing for null.
    if (!error)
        error = &ignored;
    auto document = std::make_shared<RWDocument>();
    document->setSiteTitle(QStringLiteral("Corner Bakery"));
    document->setSiteURL(QStringLiteral("https://bakery.example.com/"));

    auto imageFolder = std::make_shared<RWSiteFolder>(QStringLiteral("images"));
    // The order counts, as fillCatalogue addresses the pictures by index. The identifiers are
    // fixed because the products' resource records store them.
    const QList<RWSiteResourcePtr> images = {
        std::make_shared<RWSiteResource>(QStringLiteral("demo-image-rye"), QStringLiteral("rye.jpg"),
                                         photo(QColor(0x8d, 0x5a, 0x3b), QStringLiteral("R"))),
        std::make_shared<RWSiteResource>(QStringLiteral("demo-image-croissant"),
                                         QStringLiteral("croissant.jpg"),
                                         photo(QColor(0xe0, 0xa9, 0x4a), QStringLiteral("C"))),
        std::make_shared<RWSiteResource>(QStringLiteral("demo-image-voucher"), QStringLiteral("voucher.jpg"),
                                         photo(QColor(0x6a, 0x8e, 0x7f), QStringLiteral("G"))),
        std::make_shared<RWSiteResource>(QStringLiteral("demo-image-course"), QStringLiteral("course.jpg"),
                                         photo(QColor(0x4a, 0x6f, 0xa5), QStringLiteral("B")))};
    for (const RWSiteResourcePtr &image : images)
        imageFolder->addChild(image);
    document->resources()->addChild(imageFolder);

    document->addPage(std::make_shared<RWPage>(QStringLiteral("demo-page-home"), QStringLiteral("Home")));
    auto shopPage = std::make_shared<RWPage>(QStringLiteral("demo-page-shop"), QStringLiteral("Shop"));
    shopPage->setFolder(QStringLiteral("shop"));
    document->addPage(shopPage);
    auto shop = ZNTVantory::init();
    shop->setIsValidInstance(true);
    // The plug-in joins its page after the pictures are in the document and before the catalogue
    // is filled, since siteImage asks for resource paths through the plug-in.
    shopPage->setPlugin(shop);
    document->addPage(
        std::make_shared<RWPage>(QStringLiteral("demo-page-about"), QStringLiteral("About us")));
    // last() is the page added just above, so no other page may be added between the two
    // statements.
    document->pages().last()->setFolder(QStringLiteral("about"));

    fillSettings(*shop);
    fillCatalogue(*shop, images);
    // The result is kept instead of returning at once, so that the plug-in is unloaded after a
    // failure too.
    const bool edited = editInTheEditor(shop, error);
    // Saved and opened again, as the author's file is.
    const QByteArray saved = RWDocumentFile::archive(*document);
    // Follows the archiving, which needs the plug-in with its edits still in place.
    shop->unloadPluginOnDocumentClose();
    if (!edited)
        return nullptr;
    RWDocumentPtr reopened = RWDocumentFile::fromData(saved, error);
    // A freshly built demo should not count as edited; a window showing it would otherwise ask to
    // save it on closing.
    if (reopened)
        reopened->clearChanges();
    return reopened;
}

} // namespace DemoSite
