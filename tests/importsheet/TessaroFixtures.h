/*
 * Builds the key-value objects that converter tests pass in as products, and PNG bytes for their
 * image key. product() goes through object() with its keys already present, so a test sets only
 * the values it is about; a test that needs a key to be absent calls object() directly.
 */
#pragma once
// Small Tessaro products built from the stand-in objects.

#include "Host/TillboxPlugin.h"
#include "Platform/Array.h"

#include <QBuffer>
#include <QImage>

#include <initializer_list>
#include <utility>

namespace TessaroFixtures {

inline TillboxObjectPtr object(std::initializer_list<std::pair<const char *, Value>> values)
{
    auto result = std::make_shared<TillboxObject>();
    for (const auto &[key, value] : values)
        result->setValue(value, QString::fromUtf8(key));
    return result;
}

// A product with every key the conversion reads, none of them set.
inline TillboxObjectPtr product(const QString &uid, const QString &name)
{
    // Null and absent are different cases: the converter accepts null values here, while a missing
    // key makes it fail.
    return object({{"_uid", uid},
                   {"_name", name},
                   {"_attributes", Value()},
                   {"_image", Value()},
                   {"_useBlurbHTML", false},
                   {"_blurbHTML", Value()},
                   {"_blurb", Value()},
                   {"_useDescriptionHTML", false},
                   {"_descriptionHTML", Value()},
                   {"_descriptionText", Value()},
                   {"_price", Value()},
                   {"_outOfStockEnable", false},
                   {"_weight", Value()}});
}

// Every image is 4 by 3 whatever the color, so a test that must tell two images apart by size has
// to make its own.
inline QByteArray pngBytes(QColor color = Qt::red)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace TessaroFixtures
