/*
 * Answers the pickers' questions from two array controllers that are held weakly. Each call locks
 * its controller first, which also keeps it alive until the call is done. Once a controller is
 * gone, the queries return null and the changes do nothing, so callers must expect a null product
 * or entry.
 */
#include "ZNTVantoryPickerControllerContext.h"

#include "Platform/Array.h"
#include "Platform/Widgets/ArrayController.h"

ZNTVantoryPickerControllerContext::ZNTVantoryPickerControllerContext(
    const std::shared_ptr<ArrayController> &productController,
    const std::shared_ptr<ArrayController> &resourceController)
    : m_productController(productController)
    , m_resourceController(resourceController)
{}

ZNTVantoryProductPtr ZNTVantoryPickerControllerContext::selectedProduct() const
{
    const std::shared_ptr<ArrayController> products = m_productController.lock();
    if (!products)
        return nullptr;
    // The selection array itself can be null, which is tested before its first object is taken. A
    // selection of several products counts as its first one.
    const ArrayPtr selected = products->selectedObjects();
    return selected ? selected->first().toObject<ZNTVantoryProduct>() : nullptr;
}

DictionaryPtr ZNTVantoryPickerControllerContext::selectedResourceEntry() const
{
    const std::shared_ptr<ArrayController> resources = m_resourceController.lock();
    if (!resources)
        return nullptr;
    const ArrayPtr selected = resources->selectedObjects();
    return selected ? selected->first().toDictionary() : nullptr;
}

void ZNTVantoryPickerControllerContext::addResourceEntry(const DictionaryPtr &entry)
{
    // The change goes through the controller rather than straight into the product's array, so
    // that the controller can announce it.
    if (const std::shared_ptr<ArrayController> resources = m_resourceController.lock())
        resources->addObject(entry);
}

void ZNTVantoryPickerControllerContext::removeResourceEntry(const DictionaryPtr &entry)
{
    if (const std::shared_ptr<ArrayController> resources = m_resourceController.lock())
        resources->removeObject(entry);
}
