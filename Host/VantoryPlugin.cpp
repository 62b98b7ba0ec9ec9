/*
 * Holds one process-wide behaviour that load sets and unload clears, and sends an operation only
 * after classRespondsToSelector accepts it.
 */
#include "VantoryPlugin.h"

#include "Platform/ClassRegistry.h"

namespace {
// Created on first use; no value means the class is not loaded.
std::optional<VantoryPlugin::Behaviour> &loaded()
{
    static std::optional<VantoryPlugin::Behaviour> behaviour;
    return behaviour;
}
} // namespace

void VantoryPlugin::load(Behaviour behaviour)
{
    // The name stays registered after unload, which is why the check below also asks loaded(). A
    // second load replaces the behaviour.
    ClassRegistry::shared().registerClass(ClassName, QStringLiteral("NSObject"));
    loaded() = std::move(behaviour);
}

void VantoryPlugin::unload()
{
    loaded().reset();
}

bool VantoryPlugin::classRespondsToSelector(const QString &className, const QString &selector)
{
    if (className != ClassName || !ClassRegistry::shared().contains(className) || !loaded())
        return false;
    if (selector == AllProductsCSVSelector)
        return bool(loaded()->allProductsCSV);
    if (selector == ExportProductImagesSelector)
        return bool(loaded()->exportProductImages);
    return false;
}

std::optional<QString> VantoryPlugin::allProductsCSV()
{
    // No value comes back when the operation is not answered, and also when the operation itself
    // gives none.
    if (!classRespondsToSelector(ClassName, AllProductsCSVSelector))
        return std::nullopt;
    return loaded()->allProductsCSV();
}

void VantoryPlugin::exportProductImages()
{
    if (classRespondsToSelector(ClassName, ExportProductImagesSelector))
        loaded()->exportProductImages();
}
