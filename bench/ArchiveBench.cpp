// Saves and reopens a shop page with 10,000 products (3 versions, 2 options with 3 values
// each) through the page's keyed archive, and prints the time of each and the archive size.

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProducts = 10000;
constexpr int kRounds = 5;

ZNTVantoryPtr makePage()
{
    auto plugin = ZNTVantory::init();
    plugin->panels()->setValue(Dictionary::create({{"savingVersion", 4}}), "RW");
    const ArrayPtr products = plugin->products();
    for (int i = 0; i < kProducts; ++i) {
        auto product = ZNTVantoryProduct::create();
        product->setName(QStringLiteral("Product %1").arg(i));
        product->setShortDescription(QStringLiteral("A short description of product %1.").arg(i));
        product->setLongDescriptionMarkdown(QStringLiteral("Some **Markdown** for product %1.").arg(i));
        product->setLongDescriptionHTML(QStringLiteral("<p>Some <b>Markdown</b> for product %1.</p>").arg(i));
        product->categories()->append(QStringLiteral("Category %1").arg(i % 20));
        product->tags()->append(QStringLiteral("tag%1").arg(i % 50));
        product->resources()->append(Dictionary::create(
            {{"identifier", "URL"}, {"path", QStringLiteral("https://img.example/%1.jpg").arg(i)}}));
        for (int v = 1; v < 3; ++v)
            product->versions()->append(ZNTVantoryProduct::defaultVersion());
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ZNTVantory::registerPluginClass();

    const ZNTVantoryPtr page = makePage();
    std::vector<double> saves, opens;
    qsizetype bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray data = KeyedArchiver::archivedData(Value(page));
        saves.push_back(timer.nsecsElapsed() / 1e9);
        bytes = data.size();

        timer.restart();
        QString error;
        const auto root = KeyedUnarchiver::unarchivedValue(data, &error);
        opens.push_back(timer.nsecsElapsed() / 1e9);
        const auto reopened = root ? root->toObject<ZNTVantory>() : nullptr;
        if (!reopened || reopened->products()->count() != kProducts) {
            std::fprintf(stderr, "reopening failed: %s\n", qPrintable(error));
            return 1;
        }
        reopened->unloadPluginOnDocumentClose();
    }
    std::printf("products: %d (3 versions, 2 options x 3 values each)\n", kProducts);
    std::printf("save:   median %.3f s, best %.3f s\n", median(saves),
                *std::min_element(saves.begin(), saves.end()));
    std::printf("reopen: median %.3f s, best %.3f s\n", median(opens),
                *std::min_element(opens.begin(), opens.end()));
    std::printf("archive size: %lld bytes (%.1f MB)\n", qlonglong(bytes), bytes / 1e6);
    page->unloadPluginOnDocumentClose();
    return 0;
}
