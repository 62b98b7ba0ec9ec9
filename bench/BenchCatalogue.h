#pragma once
// The catalogue the CSV and import benchmarks write and read: products with about 2.5 kB of
// HTML each (commas, quotes, line breaks and accented letters in the quoted cells), three
// versions and two options, one of them with three values. The same count always gives the
// same products, so a page built in one process matches a file written in another.

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Source/ZNTVantoryProduct.h"

#include <QDateTime>
#include <QString>

namespace BenchCatalogue {

inline QString description(int i)
{
    QString html;
    for (int p = 0; p < 14; ++p) {
        html += QStringLiteral("<p>Product %1, paragraph %2: a \"sturdy\" piece with caf\u00e9 finish, "
                               "hand-made in M\u00fcnchen; fits sizes S, M and L.\n"
                               "Care: wash at 30 \u00b0C, dry flat.</p>\n")
                    .arg(i)
                    .arg(p);
    }
    return html;
}

inline ArrayPtr makeCatalogue(int count)
{
    auto products = Array::create();
    const QDateTime created(QDate(2026, 3, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        auto product = ZNTVantoryProduct::create();
        product->setName(QStringLiteral("Product %1 \"Deluxe\", blue").arg(i));
        product->setCreationDate(created.addDays(i % 365));
        product->setShortDescription(QStringLiteral("Short text for product %1, with a comma.").arg(i));
        product->setLongDescriptionHTML(description(i));
        product->categories()->append(QStringLiteral("Clothes"));
        product->categories()->append(QStringLiteral("Summer, %1").arg(i % 10));
        product->tags()->append(QStringLiteral("tag%1").arg(i % 100));
        product->resources()->append(Dictionary::create(
            {{"identifier", "URL"}, {"path", QStringLiteral("https://example.com/img/%1.jpg").arg(i)}}));
        product->versions()->clear();
        for (int v = 0; v < 3; ++v) {
            auto version = ZNTVantoryProduct::defaultVersion();
            version->setValue(QStringLiteral("SKU-%1-%2").arg(i).arg(v), "SKU");
            version->setValue(QStringLiteral("Size %1").arg(v), "name");
            version->setValue(19.95 + v, "price");
            version->setValue(10 * v, "quantity");
            version->setValue(0.25 * (v + 1), "weight");
            product->versions()->append(version);
        }
        for (int o = 0; o < 2; ++o) {
            auto option = ZNTVantoryProduct::defaultOption();
            option->setValue(o == 0 ? "select" : "text", "type");
            option->setValue(QStringLiteral("Option %1").arg(o), "name");
            for (int k = 0; o == 0 && k < 3; ++k) {
                auto value = ZNTVantoryProduct::defaultOptionValue();
                value->setValue(QStringLiteral("Colour %1").arg(k), "value");
                value->setValue(0.5 * k, "price");
                option->array("values")->append(value);
            }
            product->options()->append(option);
        }
        products->append(product);
    }
    return products;
}

} // namespace BenchCatalogue
