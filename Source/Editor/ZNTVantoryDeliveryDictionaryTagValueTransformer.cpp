/*
 * Converts between a delivery record's two flags and one number, using a single table for both
 * directions. Forward, shipping 1 with digital 1 gives 40; in reverse, 40 gives a new record with
 * both flags at 1.
 */
#include "ZNTVantoryDeliveryDictionaryTagValueTransformer.h"

#include "ZNTVantoryValueTransformerReasons.h"

#include "Platform/Dictionary.h"

using namespace ZNTVantoryValueTransformerReasons;

namespace {
// One row ties a tag to its pair of flags, so a change to a row alters both directions together.
struct Combination {
    int tag;
    int shipping;
    int digital;
};
// In the order the flags are tested.
constexpr Combination combinations[] = {{10, 1, 0}, {20, 0, 0}, {30, 0, 1}, {40, 1, 1}};
} // namespace

Value ZNTVantoryDeliveryDictionaryTagValueTransformer::transformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isDictionary())
        raise(NotDictionary, value);
    const DictionaryPtr delivery = value.toDictionary();
    const Value shipping = delivery->value(QStringLiteral("shipping"));
    const Value digital = delivery->value(QStringLiteral("digital"));
    for (const Combination &c : combinations) {
        if (shipping == Value(c.shipping) && digital == Value(c.digital))
            return c.tag;
    }
    // A pair outside the table, such as shipping 2, is shown as 10. Converting that 10 back gives
    // shipping 1 and digital 0, not the original pair.
    return 10;
}

Value ZNTVantoryDeliveryDictionaryTagValueTransformer::reverseTransformedValue(const Value &value) const
{
    if (value.isNull())
        return {};
    if (!value.isNumber())
        raise(NotNumber, value);
    const qint64 tag = value.toInt();
    for (const Combination &c : combinations) {
        if (tag == c.tag)
            return Dictionary::create(
                {{QStringLiteral("shipping"), c.shipping}, {QStringLiteral("digital"), c.digital}});
    }
    return {};
}
