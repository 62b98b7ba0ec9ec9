// The bundle's three panel descriptions: they build without a logged failure, fill every
// config.php placeholder that comes from the settings, and name helper folders that exist.

#include "PanelFixtures.h"
#include "TestSupport.h"

#include "Platform/Bundle.h"
#include "Source/Editor/ZNTVantoryJSON2GUI.h"
#include "Source/ZNTVantoryExportFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The placeholders the export fills from the blacklist and the coupons, not from settings.
const QStringList FilledByTheExport = {"VT_BLACKLIST", "VT_COUPONS"};

struct ShippedPanels {
    ShippedPanels()
    {
        const EmailAddressScope email(QStringLiteral("shop@example.com"));
        const auto generator = ZNTVantoryJSON2GUI::initWithParentPlugin(page.plugin);
        for (const QString &name : {PanelGroup::Localization, PanelGroup::Settings, PanelGroup::Payment}) {
            const QString path = ZNTVantoryJSON2GUI::descriptionPath(name);
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
            views.push_back(placeholderView());
            generator->populateView(views.back().get(), path, page.group(name));
        }
        logLines = log.lines();
    }
    DictionaryPtr config() const { return page.branch("PHP")->dictionary("config"); }

    LogCapture log;
    PanelPage page;
    std::vector<std::unique_ptr<QWidget>> views;
    QStringList logLines;
};

QString configTemplate()
{
    QFile file(ZNTVantory::bundle().pathForResource("config", "php", "Templates"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ShippedPanelsTest, BuildWithoutALoggedFailure)
{
    const ShippedPanels panels;
    EXPECT_TRUE(panels.logLines.isEmpty()) << panels.logLines.join('\n').toStdString();
    for (const auto &view : panels.views)
        EXPECT_FALSE(view->children().isEmpty());
}

TEST(ShippedPanelsTest, FillEveryConfigPlaceholderFromTheSettings)
{
    const ShippedPanels panels;
    const QString text = configTemplate();
    ASSERT_FALSE(text.isEmpty());
    static const QRegularExpression placeholder(QStringLiteral("%(VT_[A-Z0-9_]+)%"));
    QStringList names;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    ASSERT_FALSE(names.isEmpty());
    const DictionaryPtr config = panels.config();
    ASSERT_TRUE(config);
    for (const QString &name : names) {
        if (FilledByTheExport.contains(name))
            EXPECT_FALSE(config->contains(name)) << name.toStdString() << " would hide the export's value";
        else
            EXPECT_TRUE(config->contains(name)) << name.toStdString();
    }
    // Only placeholders the template has.
    for (const QString &key : config->keys())
        EXPECT_TRUE(names.contains(key)) << key.toStdString();
    EXPECT_EQ(config->value("VT_EMAIL_FROM_ADDRESS"), Value("shop@example.com"));
    EXPECT_TRUE(config->value("VT_DEBUG_MODE").isNumber());
}

TEST(ShippedPanelsTest, FilledConfigIsValidPHPWithTheDefaults)
{
    const ShippedPanels panels;
    const QString filled = ZNTVantoryExportFolder::filledConfig(configTemplate(), panels.config().get(),
                                                                QStringLiteral("[]"), "{}");
    EXPECT_FALSE(filled.contains("%VT_"));
    QTemporaryDir dir;
    QFile file(dir.filePath("config.php"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The template leaves PHP open.
    file.write(filled.toUtf8() + "\necho VT_EMAIL_SMTP_PORT, '|', VT_DOWNLOAD_LINK_LIFETIME, '|', "
                                 "VT_AMAZON_S3_REGION, '|', VT_DEBUG_MODE;\n");
    file.close();
    QProcess php;
    php.start("php", {file.fileName()});
    if (!php.waitForStarted())
        GTEST_SKIP() << "php is not installed";
    ASSERT_TRUE(php.waitForFinished());
    EXPECT_EQ(php.exitCode(), 0) << php.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(php.readAllStandardOutput()).trimmed(), "587|86400|us-east-1|0");
}

TEST(ShippedPanelsTest, PaymentMethodsNameExistingHelperFoldersAndTheMigratedKeys)
{
    const ShippedPanels panels;
    const DictionaryPtr payment = panels.page.group(PanelGroup::Payment);
    const QString helpers = ZNTVantoryExportFolder::frontendFolder() + "/helpers/";
    int withHelper = 0;
    for (const QString &method : payment->keys()) {
        const DictionaryPtr settings = payment->dictionary(method);
        ASSERT_TRUE(settings) << method.toStdString();
        EXPECT_TRUE(settings->value(PaymentMethodSettings::Enable).type() == Value::Type::Bool)
            << method.toStdString();
        if (settings->contains(PaymentMethodSettings::HelperFolder)) {
            ++withHelper;
            const QString folder = settings->string(PaymentMethodSettings::HelperFolder);
            EXPECT_TRUE(QDir(helpers + folder).exists()) << folder.toStdString();
        }
    }
    EXPECT_GE(withHelper, 1);
    // Old pages' payment settings land on keys the panel shows.
    for (const char *method : {"paypal", "order"}) {
        const DictionaryPtr settings = payment->dictionary(method);
        ASSERT_TRUE(settings) << method;
        for (const QString &key : {PaymentMethodSettings::Name, PaymentMethodSettings::Commission,
                                   PaymentMethodSettings::CommissionMode, PaymentMethodSettings::Countries})
            EXPECT_TRUE(settings->contains(key)) << method << " " << key.toStdString();
    }
    EXPECT_TRUE(payment->dictionary("paypal")->contains(PaymentMethodSettings::Sandbox));
}

TEST(ShippedPanelsTest, HoldTheSettingsTheFrontEndAndThePublishRead)
{
    const ShippedPanels panels;
    const DictionaryPtr panelsTree = panels.page.plugin->panels();
    for (const char *path :
         {"JSON.localization.numbers.decimals", "JSON.localization.numbers.decimalSeparator",
          "JSON.localization.numbers.thousandsSeparator", "JSON.settings.general.currency"})
        EXPECT_FALSE(panelsTree->valueForKeyPath(path).isNull()) << path;
    // The published addresses go into settings.general once there is an e-mail section too.
    EXPECT_TRUE(panelsTree->valueForKeyPath("JSON.settings.email").isDictionary());
    // The country panel stores the selected countries (records, not codes) into the cart
    // section, so the section exists but no generated item owns that key.
    EXPECT_TRUE(panelsTree->valueForKeyPath("JSON.settings.cart").isDictionary());
    EXPECT_FALSE(
        panelsTree->valueForKeyPath("JSON.settings.cart").toDictionary()->contains("allowedCountries"));
    EXPECT_TRUE(panelsTree->valueForKeyPath("JSON.settings.cart.disclaimerContent").isString());
    EXPECT_EQ(panelsTree->valueForKeyPath("JSON.localization.dateTime.months").toStringList().size(), 12);
    EXPECT_EQ(panelsTree->valueForKeyPath("JSON.localization.dateTime.weekdays").toStringList().size(), 7);
}

TEST(ShippedPanelsTest, PanelQueuedByNameFillsItsGroupOnTheMainQueue)
{
    PanelPage page;
    const auto generator = ZNTVantoryJSON2GUI::initWithParentPlugin(page.plugin);
    const auto view = placeholderView();
    EXPECT_FALSE(ZNTVantoryJSON2GUI::populatePanelLater(generator, view.get(), "nonexistent"));
    ASSERT_TRUE(ZNTVantoryJSON2GUI::populatePanelLater(generator, view.get(), PanelGroup::Settings));
    const DictionaryPtr group = page.branch("JSON")->dictionary(PanelGroup::Settings);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return group->dictionary("general") != nullptr; }));
    EXPECT_FALSE(page.branch("JSON")->contains("nonexistent"));
}
