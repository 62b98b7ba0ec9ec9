// The published shop in a real browser: php -S serves the site, headless Chromium loads the
// pages and reads computed styles, form state and the console. Screenshots go to the test
// output folder.

#include "HeadlessChromium.h"
#include "PhpServer.h"
#include "PublishFixture.h"

#include "Host/RWApplication.h"
#include "Host/RWDocumentFile.h"
#include "Host/SiteExporter.h"
#include "Host/Views/RWStyledTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>

void PrintTo(const QJsonValue &value, std::ostream *os)
{
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

QString shippedUIkitSheet()
{
    QFile file(ZNTVantoryExportFolder::frontendFolder() +
               QStringLiteral("/resources/uikit/css/uikit.min.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

ZNTVantoryPtr shopOf(const RWDocument &document)
{
    for (const RWPagePtr &page : document.pages())
        if (auto shop = std::dynamic_pointer_cast<ZNTVantory>(page->plugin()))
            return shop;
    return nullptr;
}

} // namespace

class FrontendBrowser : public PublishFixture {
protected:
    void SetUp() override
    {
        if (HeadlessChromium::executable().isEmpty())
            GTEST_SKIP() << "no chromium (Debian package chromium) on PATH";
        if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
            GTEST_SKIP() << "php is not installed";
        PublishFixture::SetUp();
        ZNTVantory::registerPluginClass();
        QString error;
        ASSERT_TRUE(m_browser.start(m_temp.filePath("profile"), 1200, 900, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (plugin)
            PublishFixture::TearDown();
    }

    // Loads the page and expects it to report no error.
    void open(PhpServer &server, const QString &path)
    {
        QString error;
        ASSERT_TRUE(m_browser.open(server.url(path), &error)) << error.toStdString();
        // Fonts load after the load event when the page first uses them.
        evaluate("document.fonts.ready.then(() => true)");
        EXPECT_EQ(m_browser.pageErrors(), QStringList{}) << path.toStdString();
    }
    QJsonValue evaluate(const QString &script)
    {
        QString error;
        const QJsonValue value = m_browser.evaluate(script, &error);
        EXPECT_TRUE(error.isEmpty()) << script.toStdString() << ": " << error.toStdString();
        return value;
    }
    QString style(const QString &selector, const QString &property)
    {
        return evaluate(QStringLiteral("getComputedStyle(document.querySelector(%1))[%2]")
                            .arg(quoted(selector), quoted(property)))
            .toString();
    }
    void screenshot(const QString &name)
    {
        QString error;
        const QString path = TestSupport::outputDirectory() + QLatin1Char('/') + name;
        EXPECT_TRUE(m_browser.screenshot(path, &error)) << error.toStdString();
    }
    static QString quoted(const QString &text)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    }

    HeadlessChromium m_browser;
};

// The demo document as published: UIkit styles both pages, its icon font loads, and a
// customised UIkit sheet published as style.css replaces the shipped one.
TEST_F(FrontendBrowser, DemoShopIsStyledByUIkitThenByTheCustomisedSheet)
{
    QString error;
    const RWDocumentPtr demo = RWDocumentFile::read(QStringLiteral(VANTORY_DEMO_DOCUMENT), &error);
    ASSERT_TRUE(demo) << error.toStdString();
    const ZNTVantoryPtr shop = shopOf(*demo);
    ASSERT_TRUE(shop);
    shop->setSharedNotificationManager(std::make_shared<RecordingFeedClient>());
    RWApplication::shared().addWindow(demo);
    const QString site = m_temp.filePath("demo");
    SiteExporter::Result result = SiteExporter(demo).exportSite(site, "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    ASSERT_EQ(result.pageFiles.filter("index.php").size(), 1) << result.pageFiles.join(' ').toStdString();
    const QString shopPage = QLatin1Char('/') + result.pageFiles.filter("index.php").first();

    // A product page of a product with options, where the demo has one.
    QFile productsFile(site + "/rw_common/plugins/vantorypro/data/products.json");
    ASSERT_TRUE(productsFile.open(QIODevice::ReadOnly));
    const QJsonArray products = QJsonDocument::fromJson(productsFile.readAll()).array();
    ASSERT_FALSE(products.isEmpty());
    QJsonObject chosen = products.first().toObject();
    for (const QJsonValue &product : products)
        if (!product["options"].toArray().isEmpty() && product["hidden"].toInt() == 0) {
            chosen = product.toObject();
            break;
        }
    const QString productPage = shopPage + QStringLiteral("?product=%1").arg(chosen["ID"].toInteger());

    PhpServer server(site);
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    const QString uikitPrimary = "rgb(0, 168, 230)"; // .uk-button-primary of the shipped sheet
    open(server, shopPage);
    EXPECT_EQ(style(".vantory-catalogue .uk-button-primary", "backgroundColor"), uikitPrimary);
    EXPECT_EQ(style(".uk-panel-box", "backgroundColor"), "rgb(245, 245, 245)");
    EXPECT_EQ(style(".uk-grid", "display"), "flex");
    EXPECT_TRUE(evaluate("document.fonts.check('14px FontAwesome')").toBool());
    EXPECT_EQ(evaluate("typeof UIkit.offcanvas"), "object");
    screenshot("frontend-shop.png");

    open(server, productPage);
    EXPECT_EQ(style("form.vantory-add .uk-button-primary", "backgroundColor"), uikitPrimary);
    EXPECT_EQ(evaluate("document.querySelector('h1').textContent"), chosen["name"].toString());
    EXPECT_EQ(style(".uk-article-title", "fontSize"), "36px");
    screenshot("frontend-product.png");

    // The author's customised sheet: the shipped one with another primary colour.
    const QString shipped = shippedUIkitSheet();
    const QString rule = ".uk-button-primary{background-color:#00a8e6";
    ASSERT_TRUE(shipped.contains(rule));
    QString customised = shipped;
    customised.replace(rule, ".uk-button-primary{background-color:#d32f2f");
    shop->panels()->dictionary("RW")->setValue(customised, "customizerCSS");
    result = SiteExporter(demo).exportSite(site, "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(site + "/rw_common/plugins/vantorypro/data/style.css"));

    for (const QString &path : {shopPage, productPage}) {
        open(server, path);
        EXPECT_EQ(style(".uk-button-primary", "backgroundColor"), "rgb(211, 47, 47)") << path.toStdString();
        EXPECT_EQ(evaluate("[...document.styleSheets].filter(s => /uikit\\.min\\.css/.test(s.href)).length"),
                  0);
        EXPECT_EQ(style(".uk-button-primary", "color"), "rgb(255, 255, 255)");
        EXPECT_TRUE(evaluate("document.fonts.check('14px FontAwesome')").toBool()) << path.toStdString();
    }
    screenshot("frontend-product-customised.png");
    EXPECT_FALSE(hasPhpComplaint(server.log())) << server.log().toStdString();

    for (const RWPagePtr &page : demo->pages())
        if (const RWAbstractPluginPtr pagePlugin = page->plugin())
            pagePlugin->unloadPluginOnDocumentClose();
    RWApplication::shared().removeWindowsOfDocument(demo);
}

// Every option type gets its own control with the record's limits, the option sets of
// cart.json appear on the product page, and the cart takes the chosen values with their prices.
TEST_F(FrontendBrowser, ProductPageControlsFollowTheOptionRecords)
{
    auto product = addProduct("Hamper");
    const DictionaryPtr version = product->versions()->first().toDictionary();
    version->setValue("HAMPER", "SKU");
    version->setValue(10.0, "price");
    auto gone = ZNTVantoryProduct::defaultVersion();
    gone->setValue("HAMPER-OLD", "SKU");
    gone->setValue(0, "available");
    product->versions()->append(gone);

    const QDateTime day2030(QDate(2030, 1, 1), QTime(0, 0));
    struct OptionCase {
        const char *name;
        const char *type;
        bool required;
        QList<std::pair<const char *, double>> values;
        QList<std::pair<const char *, Value>> extra;
    };
    const OptionCase optionCases[] = {
        {"Card", "checkbox", true, {}, {}},
        {"Extras", "checkbox", true, {{"Ribbon", 1.0}, {"Bow", 2.0}}, {}},
        {"Size", "select", true, {{"Small", 0.0}, {"Large", 3.0}}, {}},
        {"Colour", "radio", false, {{"Red", 0.0}, {"Blue", 0.0}}, {}},
        {"Count", "number", false, {}, {{"min", 2}, {"max", 5}, {"multiplier", 4}}},
        {"Deliver on",
         "date",
         false,
         {},
         {{"minDateEnabled", true},
          {"minDate", day2030},
          {"maxDateEnabled", false},
          {"maxDate", day2030.addYears(1)}}},
        {"Nothing to pick", "select", true, {}, {}},
    };
    QMap<QString, qint64> ids;
    for (const OptionCase &c : optionCases) {
        auto option = ZNTVantoryProduct::defaultOption();
        option->setValue(c.name, "name");
        option->setValue(c.type, "type");
        option->setValue(c.required ? 1 : 0, "required");
        for (const auto &[text, price] : c.values) {
            auto value = ZNTVantoryProduct::defaultOptionValue();
            value->setValue(text, "value");
            value->setValue(price, "price");
            option->array("values")->append(value);
        }
        for (const auto &[key, value] : c.extra)
            option->setValue(value, key);
        ids[c.name] = option->value("id").toInt();
        product->options()->append(option);
    }
    auto setOption = ZNTVantoryProduct::defaultOption();
    setOption->setValue("Deliver by", "name");
    setOption->setValue("date", "type");
    setOption->setValue(true, "minDateEnabled");
    setOption->setValue(QDateTime(QDate(2031, 2, 3), QTime(0, 0)), "minDate");
    const qint64 setOptionId = setOption->value("id").toInt();
    jsonGroup("cart")
        ->array("optionSets")
        ->append(Dictionary::create({{"name", "Gift service"},
                                     {"exportEnabled", true},
                                     {"type", "cart"},
                                     {"optionSetOptions", Array::create({setOption})}}));
    jsonGroup("cart")
        ->array("optionSets")
        ->append(Dictionary::create(
            {{"name", "Switched off"}, {"exportEnabled", false}, {"optionSetOptions", Array::create()}}));

    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    PhpServer server(site);
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    open(server, QStringLiteral("/shop/index.php?product=%1").arg(product->id()));

    auto field = [&](const char *name) { return QStringLiteral("#vantory-option-%1").arg(ids[name]); };
    auto attribute = [&](const QString &selector, const char *name) {
        return evaluate(
            QStringLiteral("(e => e ? e.getAttribute('%2') : 'missing')(document.querySelector(%1))")
                .arg(quoted(selector), QLatin1String(name)));
    };
    const struct {
        QString selector;
        const char *attribute;
        QJsonValue expected;
    } controls[] = {
        {field("Card"), "type", "checkbox"},
        {field("Card"), "required", ""},
        {QStringLiteral("input[name='option-%1[]']").arg(ids["Extras"]), "type", "checkbox"},
        {field("Size"), "required", ""},
        {field("Size") + " option", "value", ""}, // a required list starts unchosen
        {QStringLiteral("input[name='option-%1']").arg(ids["Colour"]), "type", "radio"},
        {QStringLiteral("input[name='option-%1']").arg(ids["Colour"]), "required", QJsonValue::Null},
        {field("Count"), "type", "number"},
        {field("Count"), "min", "2"},
        {field("Count"), "max", "5"},
        {field("Deliver on"), "type", "date"},
        {field("Deliver on"), "min", "2030-01-01"},
        {field("Deliver on"), "max", QJsonValue::Null}, // its flag is off
        {QStringLiteral("#vantory-option-%1").arg(setOptionId), "min", "2031-02-03"},
        {field("Nothing to pick"), "id", "missing"},
        {QStringLiteral("input[name=sku]"), "value", "HAMPER"}, // the unavailable version is left out
    };
    for (const auto &c : controls)
        EXPECT_EQ(attribute(c.selector, c.attribute), c.expected)
            << c.selector.toStdString() << " " << c.attribute;
    EXPECT_EQ(
        evaluate("[...document.querySelectorAll('.vantory-option-set legend')].map(l => l.textContent)"),
        QJsonArray{"Gift service"});

    // Filled in step by step, the form turns valid only once every limit holds.
    evaluate("window.fill = (selector, value) => { const e = document.querySelector(selector);"
             " if (e.type === 'checkbox' || e.type === 'radio') e.checked = value; else e.value = value;"
             " e.dispatchEvent(new Event('change', {bubbles: true})); return e.validity.valid; };"
             "window.formValid = () => document.querySelector('form.vantory-add').checkValidity(); true");
    const struct {
        QString selector;
        QString value;
        bool fieldValid;
        bool formValid;
    } steps[] = {
        {field("Card"), "true", true, false},
        {QStringLiteral("input[name='option-%1[]'][value=Bow]").arg(ids["Extras"]), "true", true, false},
        {field("Size"), "'Large'", true, true},
        {field("Count"), "'1'", false, false},
        {field("Count"), "'6'", false, false},
        {field("Count"), "'3'", true, true},
        {field("Deliver on"), "'2029-12-31'", false, false},
        {field("Deliver on"), "'2030-06-01'", true, true},
        {QStringLiteral("#vantory-option-%1").arg(setOptionId), "'2031-02-02'", false, false},
        {QStringLiteral("#vantory-option-%1").arg(setOptionId), "''", true, true},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(evaluate(QStringLiteral("fill(%1, %2)").arg(quoted(step.selector), step.value)).toBool(),
                  step.fieldValid)
            << step.selector.toStdString() << " = " << step.value.toStdString();
        EXPECT_EQ(evaluate("formValid()").toBool(), step.formValid)
            << step.selector.toStdString() << " = " << step.value.toStdString();
    }
    // 10 for the version, 2 for the bow, 3 for the large size, 4 for each of the three.
    EXPECT_EQ(evaluate("document.querySelector('form.vantory-add .vantory-price').textContent"), "27.00 EUR");

    evaluate("localStorage.clear(); document.querySelector('form.vantory-add').requestSubmit(); true");
    const QJsonArray cart =
        QJsonDocument::fromJson(evaluate("localStorage.getItem('vantory-cart')").toString().toUtf8()).array();
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cart[0]["sku"], "HAMPER");
    EXPECT_EQ(cart[0]["unit"].toDouble(), 27.0);
    EXPECT_EQ(cart[0]["options"].toArray().size(), 5);
    EXPECT_EQ(evaluate("document.querySelector('.vantory-cart-count').textContent"), "1");
    EXPECT_EQ(evaluate("document.querySelector('.vantory-cart-total strong').textContent"), "27.00 EUR");
    // The off-canvas cart has opened over the page.
    EXPECT_TRUE(evaluate("new Promise(r => setTimeout(() => r(document.querySelector('#vantory-cart')"
                         ".classList.contains('uk-active')), 400))")
                    .toBool());
    EXPECT_EQ(m_browser.pageErrors(), QStringList{});
    screenshot("frontend-product-options-cart.png");
    EXPECT_FALSE(hasPhpComplaint(server.log())) << server.log().toStdString();
}

// Product, version, option and option set texts are the buyer-facing data, not the author's
// HTML fields: whatever they hold, the pages and the cart show them as text and run none of it.
TEST_F(FrontendBrowser, ProductTextsShowAsTextAndRunNoScript)
{
    const QString attack = QStringLiteral("\"'><img src=x class=injected onerror=\"window.pwned=1\">"
                                          "<script>window.pwned=2</script>&amp;");
    auto product = addProduct(QStringLiteral("Mug ") + attack);
    product->setShortDescription(QStringLiteral("Short ") + attack);
    // An address that loads (a file of the site) and is no picture, so a handler put into the
    // page would run.
    product->resources()->append(Dictionary::create(
        {{"identifier", "URL"},
         {"path", QStringLiteral(
                      "/rw_common/plugins/vantorypro/resources/vantory.css?\" onerror=\"window.pwned=3")}}));
    const DictionaryPtr version = product->versions()->first().toDictionary();
    version->setValue(QStringLiteral("SKU ") + attack, "SKU");
    version->setValue(QStringLiteral("Big ") + attack, "name");
    version->setValue(5.0, "price");
    auto second = ZNTVantoryProduct::defaultVersion();
    second->setValue(QStringLiteral("Small ") + attack, "name");
    product->versions()->append(second);
    auto option = ZNTVantoryProduct::defaultOption();
    option->setValue(QStringLiteral("Colour ") + attack, "name");
    option->setValue("radio", "type");
    auto value = ZNTVantoryProduct::defaultOptionValue();
    value->setValue(QStringLiteral("Red ") + attack, "value");
    option->array("values")->append(value);
    product->options()->append(option);
    auto setOption = ZNTVantoryProduct::defaultOption();
    setOption->setValue(QStringLiteral("Note ") + attack, "name");
    setOption->setValue("select", "type");
    auto setValue = ZNTVantoryProduct::defaultOptionValue();
    setValue->setValue(QStringLiteral("Yes ") + attack, "value");
    setOption->array("values")->append(setValue);
    jsonGroup("cart")
        ->array("optionSets")
        ->append(Dictionary::create({{"name", QStringLiteral("Set ") + attack},
                                     {"exportEnabled", true},
                                     {"type", "cart"},
                                     {"optionSetOptions", Array::create({setOption})}}));
    jsonGroup("settings")->dictionary("general")->setValue(QStringLiteral("EUR ") + attack, "currency");

    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    PhpServer server(site);
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    const QString injected = "document.querySelectorAll('.injected, script:not([src]), [onerror]').length";

    open(server, "/shop/index.php");
    EXPECT_EQ(evaluate("typeof window.pwned"), "undefined");
    EXPECT_EQ(evaluate(injected), 0);
    EXPECT_EQ(evaluate("document.querySelector('.vantory-catalogue .uk-panel-title').textContent"),
              QStringLiteral("Mug ") + attack);
    EXPECT_EQ(evaluate("document.querySelector('.vantory-short').textContent"),
              QStringLiteral("Short ") + attack);

    open(server, QStringLiteral("/shop/index.php?product=%1").arg(product->id()));
    EXPECT_EQ(evaluate("document.querySelector('.uk-article-title').textContent"),
              QStringLiteral("Mug ") + attack);
    EXPECT_EQ(evaluate("document.querySelector('.vantory-option-set legend').textContent"),
              QStringLiteral("Set ") + attack);
    EXPECT_EQ(evaluate("document.querySelector('select[name=sku]').value"), QStringLiteral("SKU ") + attack);
    evaluate("localStorage.clear(); document.querySelector('input[type=radio]').checked = true;"
             "document.querySelector('.vantory-option-set select').selectedIndex = 0;"
             "document.querySelector('form.vantory-add').requestSubmit(); true");
    const QJsonArray cart =
        QJsonDocument::fromJson(evaluate("localStorage.getItem('vantory-cart')").toString().toUtf8()).array();
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cart[0]["name"], QStringLiteral("Mug %1 – Big %1").arg(attack));
    EXPECT_EQ(cart[0]["options"].toArray().size(), 2);
    // The cart, drawn from the stored lines, shows the same texts as text.
    EXPECT_EQ(evaluate("document.querySelector('.vantory-cart-lines .uk-text-bold').textContent"),
              cart[0]["name"].toString());
    EXPECT_EQ(evaluate("[...document.querySelectorAll('.vantory-cart-lines .uk-text-small')]"
                       ".map(e => e.textContent)"),
              QJsonArray({QStringLiteral("Colour %1: Red %1").arg(attack),
                          QStringLiteral("Note %1: Yes %1").arg(attack)}));
    EXPECT_TRUE(evaluate("document.querySelector('.vantory-cart-total strong').textContent")
                    .toString()
                    .endsWith(QStringLiteral("EUR ") + attack));
    // Again after a reload, from the browser's storage.
    open(server, "/shop/index.php");
    EXPECT_EQ(evaluate("document.querySelector('.vantory-cart-count').textContent"), "1");
    EXPECT_EQ(evaluate("new Promise(r => setTimeout(() => r(typeof window.pwned), 300))"), "undefined");
    EXPECT_EQ(evaluate(injected), 0);
    EXPECT_EQ(m_browser.pageErrors(), QStringList{});
    EXPECT_FALSE(hasPhpComplaint(server.log())) << server.log().toStdString();
}

// Styled text as the published page shows it: what the author formatted appears formatted,
// and an HTML fragment pasted from elsewhere (outside input) runs nothing in the page.
TEST_F(FrontendBrowser, StyledTextsShowAsFormattedAndPastedHtmlRunsNothing)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\">"
                           "<script>top.ran='svg'</script><rect width=\"12\" height=\"8\"/></svg>";
    const QString pasted =
        QStringList{
            "<p onclick=\"window.ran='click'\">Pasted <b>bold</b> <i>italic</i> <u>under</u>",
            "<span style=\"color:#ff0000; background:url(javascript:window.ran='css')\">red</span>",
            "<a href=\"https://example.com/bread\">web</a> <a href=\"recipes.html\">near</a>",
            "<a href=\"javascript:void(window.ran='link')\">a</a>",
            "<a href=\" JaVaScRiPt:void(window.ran='case')\">b</a>",
            "<a href=\"java&#09;script:void(window.ran='tab')\">c</a>",
            "<a href=\"data:text/html,<script>1</script>\">d</a>",
            "<script>window.ran='script'</script><img src=\"x\" onerror=\"window.ran='onerror'\">",
            "<img src=\"data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()) + "\">",
            "<iframe src=\"javascript:top.ran='frame'\"></iframe></p><ul><li>one</li><li>two</li></ul>"}
            .join(' ');
    // Pasted into the host's styled-text editor, with a picture pasted after it.
    auto styledTextPasted = [&] {
        RWStyledTextEditor editor;
        auto *fragment = new QMimeData;
        fragment->setHtml(pasted);
        QApplication::clipboard()->setMimeData(fragment);
        editor.paste();
        QImage picture(48, 24, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        QApplication::clipboard()->setImage(picture);
        editor.paste();
        return editor.attributedString();
    };
    const DictionaryPtr rw = plugin->panels()->dictionary("RW");
    rw->setValue("StyledText", "headerEditorType");
    rw->setValue(styledTextPasted(), "headerStyledText");
    auto product = addProduct("Loaf");
    product->setLongDescriptionEditorType(ZNTVantoryProduct::StyledTextType);
    product->setLongDescriptionStyledText(styledTextPasted());

    const QString site = m_temp.filePath("site");
    ASSERT_TRUE(SiteExporter(document).exportSite(site, "publish").ok);
    // Only pictures a browser shows as such were written.
    QDirIterator files(site + "/shop/index_files", QDir::Files);
    int pictures = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        EXPECT_TRUE(QRegularExpression("\\.(png|jpg|gif)$").match(file).hasMatch()) << file.toStdString();
        ++pictures;
    }
    EXPECT_EQ(pictures, 2) << "the pasted picture and the drawn SVG";

    PhpServer server(site);
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    const struct {
        const char *name;
        QString path;
        QString root; // the element that holds the styled text
    } pages[] = {
        {"header", "/shop/index.php", "header.vantory-header"},
        {"long description", QStringLiteral("/shop/index.php?product=%1").arg(product->id()),
         ".vantory-long"},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        QString error;
        ASSERT_TRUE(m_browser.open(server.url(p.path), &error)) << error.toStdString();
        const QString root = quoted(p.root);
        // Clicked, every element and link of the text still runs nothing.
        evaluate(QStringLiteral("document.querySelectorAll(%1 + ' *').forEach(e => { if (e.tagName !== 'A' "
                                "|| !/^https?:$/.test(e.protocol)) e.click(); }); true")
                     .arg(root));
        evaluate("new Promise(r => setTimeout(() => r(true), 300))");
        EXPECT_EQ(evaluate("String(window.ran)"), "undefined");
        EXPECT_EQ(
            evaluate(QStringLiteral("[...document.querySelectorAll(%1 + ' a[href]')].map(a => a.protocol + "
                                    "a.pathname)")
                         .arg(root)),
            (QJsonArray{"https:/bread", "http:/shop/recipes.html"}));
        EXPECT_EQ(
            evaluate(QStringLiteral("document.querySelectorAll(%1 + ' script, ' + %1 + ' iframe, ' + %1 + "
                                    "' [onclick], ' + %1 + ' [onerror]').length")
                         .arg(root)),
            0);
        const auto styleOf = [&](const QString &selector, const char *property) {
            return style(p.root + " " + selector, property);
        };
        EXPECT_EQ(styleOf("strong", "fontWeight"), "700");
        EXPECT_EQ(styleOf("em", "fontStyle"), "italic");
        EXPECT_EQ(styleOf("u", "textDecorationLine"), "underline");
        EXPECT_EQ(styleOf("span[style]", "color"), "rgb(255, 0, 0)");
        EXPECT_EQ(evaluate(QStringLiteral("document.querySelectorAll(%1 + ' ul li').length").arg(root)), 2);
        // Both pictures load from the published folder at their size.
        EXPECT_EQ(
            evaluate(QStringLiteral("[...document.querySelectorAll(%1 + ' img')].map(i => i.naturalWidth + "
                                    "'x' + i.naturalHeight)")
                         .arg(root)),
            (QJsonArray{"12x8", "48x24"}));
        screenshot(QStringLiteral("frontend-styled-%1.png").arg(QString(p.name).replace(' ', '-')));
    }
}
