/*
 * Enters the editor's value transformers and formatters in the shared registries, where other code
 * finds them by class name. Transformers are entered as finished objects, formatters as functions
 * that make one. It has to run before tables or forms look up these names.
 */
#include "ZNTVantoryEditorRegistration.h"

#include "ZNTVantoryCostTypeTabIdentifierValueTransformer.h"
#include "ZNTVantoryCostValueStringValueTransformer.h"
#include "ZNTVantoryDeliveryDictionaryTagValueTransformer.h"
#include "ZNTVantoryHexColorValueTransformer.h"
#include "ZNTVantoryItemIDStringValueTransformer.h"
#include "ZNTVantoryNonBlankStringFormatter.h"
#include "ZNTVantoryNumberFormatter.h"
#include "ZNTVantoryOptionSetTypeValuesHiddenValueTransformer.h"
#include "ZNTVantoryOptionTypeTabIdentifierValueTransformer.h"
#include "ZNTVantoryProductEnabledStringValueTransformer.h"
#include "ZNTVantoryResourceIdentifierEditableValueTransformer.h"
#include "ZNTVantoryResourceIdentifierTypeValueTransformer.h"
#include "ZNTVantoryStringDateValueTransformer.h"
#include "ZNTVantoryUniqueCouponCodeFormatter.h"
#include "ZNTVantoryUniqueSKUFormatter.h"

#include "Source/ZNTVantory.h"

namespace {
// One instance is made here and stored under the name, so lookups of that name share it and it
// should hold no state of a single editor.
template <typename T> void registerTransformer()
{
    ValueTransformerRegistry::shared().setValueTransformer(std::make_shared<T>(), T::ClassName);
}
// A factory is stored instead of an object, because formatters can carry their own settings, such
// as the plug-in that bindRecordEditors gives the SKU and coupon formatters.
template <typename T> void registerFormatter()
{
    FormatterRegistry::shared().registerFormatterClass(T::ClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void registerEditorValueTransformers()
{
    registerTransformer<ZNTVantoryResourceIdentifierEditableValueTransformer>();
    registerTransformer<ZNTVantoryResourceIdentifierTypeValueTransformer>();
    registerTransformer<ZNTVantoryDeliveryDictionaryTagValueTransformer>();
    registerTransformer<ZNTVantoryProductEnabledStringValueTransformer>();
    registerTransformer<ZNTVantoryItemIDStringValueTransformer>();
    registerTransformer<ZNTVantoryOptionTypeTabIdentifierValueTransformer>();
    registerTransformer<ZNTVantoryOptionSetTypeValuesHiddenValueTransformer>();
    registerTransformer<ZNTVantoryCostTypeTabIdentifierValueTransformer>();
    registerTransformer<ZNTVantoryCostValueStringValueTransformer>();
    registerTransformer<ZNTVantoryStringDateValueTransformer>();
    registerTransformer<ZNTVantoryHexColorValueTransformer>();

    registerFormatter<ZNTVantoryNonBlankStringFormatter>();
    registerFormatter<ZNTVantoryUniqueSKUFormatter>();
    registerFormatter<ZNTVantoryUniqueCouponCodeFormatter>();
    using Number = ZNTVantoryNumberFormatter;
    // One class is entered under three names, so the name alone decides the style a new formatter
    // gets.
    for (const auto &[name, style] : {std::pair{Number::IntegerClassName, Number::Style::Integer},
                                      {Number::DecimalClassName, Number::Style::Decimal},
                                      {Number::AutomaticClassName, Number::Style::Automatic}}) {
        // A plain copy, because a structured binding cannot be captured by a lambda in C++17. The
        // lambda captures it by value since it outlives this pass of the loop.
        const Number::Style numberStyle = style;
        FormatterRegistry::shared().registerFormatterClass(name, [numberStyle] {
            // Amounts and step values keep cents (a step of 2.5 kg stays 2.5).
            return std::make_shared<Number>(numberStyle, numberStyle == Number::Style::Integer ? 0 : 2);
        });
    }

    // The plug-in's set-up registers a fresh hex colour transformer each time.
    ZNTVantory::setHexColorTransformerFactory(
        [] { return std::make_shared<ZNTVantoryHexColorValueTransformer>(); });
}
