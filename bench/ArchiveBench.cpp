// Saves and reopens a site document whose shop page has 10,000 products (3 versions, 2
// options with 3 values each) through the host's document file, and prints the time of each
// and the file size.

#include "Host/RWDocumentFile.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProducts = 10000;
// An odd number of rounds, so the median is a time that was really measured: the third of five.
constexpr int kRounds = 5;

// Fills the page through the live products array, so what is appended here is what the document
// later saves. Texts depend on the product's index, which keeps their content the same from run to
// run.
ZNTVantoryPtr makePage()
{
    auto plugin = ZNTVantory::init();
    // The same number as CurrentSavingVersion in the settings header; the two are not linked, so a
    // change there has to be repeated here.
    plugin->panels()->setValue(Dictionary::create({{"savingVersion", 4}}), "RW");
    const ArrayPtr products = plugin->products();
    for (int i = 0; i < kProducts; ++i) {
        auto product = ZNTVantoryProduct::create();
        product->setName(QStringLiteral("Product %1").arg(i));
        product->setShortDescription(QStringLiteral("A short description of product %1.").arg(i));
        product->setLongDescriptionMarkdown(QStringLiteral("Some **Markdown** for product %1.").arg(i));
        product->setLongDescriptionHTML(QStringLiteral("<p>Some <b>Markdown</b> for product %1.</p>").arg(i));
        // Category names repeat every 20 products and tags every 50, so a category is shared by
        // 500 products and a tag by 200.
        product->categories()->append(QStringLiteral("Category %1").arg(i % 20));
        product->tags()->append(QStringLiteral("tag%1").arg(i % 50));
        product->resources()->append(Dictionary::create(
            {{"identifier", "URL"}, {"path", QStringLiteral("https://img.example/%1.jpg").arg(i)}}));
        // Counts from 1 because a new product is taken to have one version already; two more make
        // the three that the report names.
        for (int v = 1; v < 3; ++v)
            product->versions()->append(ZNTVantoryProduct::defaultVersion());
        // Over the whole page this adds 20,000 options and 60,000 option values.
        for (int o = 0; o < 2; ++o) {
            const DictionaryPtr option = ZNTVantoryProduct::defaultOption();
            option->setValue("select", "type");
            for (int v = 0; v < 3; ++v)
                option->array("values")->append(ZNTVantoryProduct::defaultOptionValue());
            product->options()->append(option);
        }
        products->append(product);
    }
    return plugin;
}

// Takes its own copy, so sorting leaves the caller's round order alone. Needs at least one value;
// with an even count it returns the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plug-in when
    // constructed. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ZNTVantory::registerPluginClass();

    const ZNTVantoryPtr page = makePage();
    const auto document = std::make_shared<RWDocument>();
    auto shopPage = std::make_shared<RWPage>(QStringLiteral("Shop"));
    document->addPage(shopPage);
    shopPage->setPlugin(page);
    // The folder and the saved file go when this object is destroyed, on the early returns too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vsite"));

    std::vector<double> saves, opens;
    qint64 bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!RWDocumentFile::write(*document, path, &error)) {
            std::fprintf(stderr, "saving failed: %s\n", qPrintable(error));
            return 1;
        }
        // Read before the file size is looked up, so the figure covers the write alone;
        // nanoseconds become seconds.
        saves.push_back(timer.nsecsElapsed() / 1e9);
        bytes = QFileInfo(path).size();

        timer.restart();
        const RWDocumentPtr reopened = RWDocumentFile::read(path, &error);
        opens.push_back(timer.nsecsElapsed() / 1e9);
        const auto shop = reopened && !reopened->pages().isEmpty()
                              ? std::dynamic_pointer_cast<ZNTVantory>(reopened->pages().first()->plugin())
                              : nullptr;
        // One test covers a failed read, a document without pages, a plug-in of another class and
        // a wrong product count.
        if (!shop || shop->products()->count() != kProducts) {
            std::fprintf(stderr, "reopening failed: %s\n", qPrintable(error));
            return 1;
        }
        // Unloads just this round's reopened page; the original stays loaded, as the next round
        // saves it again.
        shop->unloadPluginOnDocumentClose();
    }
    // The versions, options and values are plain text here, so they must be changed together with
    // the loops in makePage.
    std::printf("products: %d (3 versions, 2 options x 3 values each)\n", kProducts);
    std::printf("save:   median %.3f s, best %.3f s\n", median(saves),
                *std::min_element(saves.begin(), saves.end()));
    std::printf("reopen: median %.3f s, best %.3f s\n", median(opens),
                *std::min_element(opens.begin(), opens.end()));
    std::printf("file size: %lld bytes (%.1f MB)\n", qlonglong(bytes), bytes / 1e6);
    page->unloadPluginOnDocumentClose();
    return 0;
}
