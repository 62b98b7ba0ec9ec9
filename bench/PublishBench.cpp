// products.json for large catalogues: time and throughput of the catalogue writer.
// Usage: PublishBench [product counts...]   (default 10000 100000)

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Builds the catalogue that main writes out: for each of the `count` products it fills text, two
// images, versions, options and labels from the index, so the same count gives the same input each
// run. A count of zero gives an empty array.
ArrayPtr catalogue(int count)
{
    ArrayPtr products = Array::create();
    for (int i = 0; i < count; ++i) {
        auto product = ZNTVantoryProduct::create();
        product->setName(QStringLiteral("Product %1").arg(i));
        product->setShortDescription(QStringLiteral("A short description of product %1").arg(i));
        product->setLongDescriptionHTML(QStringLiteral("<p>The long description of product %1.</p>").arg(i));
        // The remainders spread the products over 20 categories and 50 tags: product 53 gets
        // "Category 13" and "tag3".
        product->categories()->append(QStringLiteral("Category %1").arg(i % 20));
        product->tags()->append(QStringLiteral("tag%1").arg(i % 50));
        for (int image = 0; image < 2; ++image) {
            product->resources()->append(Dictionary::create(
                {{"identifier", "URL"},
                 {"path", QStringLiteral("https://cdn.example/p%1-%2.jpg").arg(i).arg(image)}}));
        }
        // Adds two versions to whatever create() put in the list. The loop after it walks the
        // whole list, so a version already there is priced too.
        for (int v = 1; v < 3; ++v) {
            product->versions()->append(ZNTVantoryProduct::defaultVersion());
        }
        for (const Value &version : *product->versions()) {
            version.toDictionary()->setValue(19.99, QStringLiteral("price"));
            // The image address is the one of the product's second resource (`image` is 1 there),
            // so a version refers to a picture the product really has.
            version.toDictionary()->setValue(QStringLiteral("https://cdn.example/p%1-1.jpg").arg(i),
                                             QStringLiteral("image"));
        }
        for (int o = 0; o < 2; ++o) {
            DictionaryPtr option = ZNTVantoryProduct::defaultOption();
            option->setValue(QStringLiteral("select"), QStringLiteral("type"));
            for (int value = 0; value < 3; ++value) {
                option->array(QStringLiteral("values"))->append(ZNTVantoryProduct::defaultOptionValue());
            }
            product->options()->append(option);
        }
        products->append(product);
    }
    return products;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which picks the platform then. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    ZNTVantoryProduct::registerClass();
    const auto plugin = ZNTVantory::init();
    const DictionaryPtr params =
        Dictionary::create({{"mode", "publish"}, {"location", "shop"}, {"name", "index.php"}});

    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    }
    // The defaults apply when no argument was given; one argument is enough to replace both.
    if (counts.isEmpty()) {
        counts = {10000, 100000};
    }
    for (int count : counts) {
        // Built before the timer starts, so the figures leave out the cost of making the products.
        const ArrayPtr products = catalogue(count);
        // Larger than a round will take, so the first round replaces it.
        double best = 1e9;
        qsizetype bytes = 0;
        // Up to 10000 products a round is short and noisy, so five are run; larger counts get two.
        const int rounds = count <= 10000 ? 5 : 2;
        for (int round = 0; round < rounds; ++round) {
            bool resourceError = false;
            QElapsedTimer timer;
            timer.start();
            const auto data = ZNTVantoryProduct::JSONForProducts(products, *plugin, params, resourceError);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            if (!data) {
                std::fprintf(stderr, "no products.json for %d products\n", count);
                return 1;
            }
            bytes = data->size();
            best = std::min(best, seconds);
        }
        // Both rates come from the fastest round: 20,000,000 bytes in 0.5 s print as 40.0 MB/s,
        // with MB meaning a million bytes.
        std::printf(
            "products.json  %7d products  %10lld bytes  best of %d: %.3f s  %.1f MB/s  %.0f products/s\n",
            count, static_cast<long long>(bytes), rounds, best, double(bytes) / best / 1e6, count / best);
    }
    plugin->unloadPluginOnDocumentClose();
    return 0;
}
