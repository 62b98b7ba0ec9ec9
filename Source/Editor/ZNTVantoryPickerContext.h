#pragma once
// What the resource, address and link pickers need of the editor: the selected product and
// the list controller of its resources (ZNTVantoryContentViewController answers it over its
// productController and resourceController).

#include "Source/ZNTVantoryProduct.h"

#include "Platform/Value.h"

class ZNTVantoryPickerContext {
public:
    virtual ~ZNTVantoryPickerContext() = default;

    // The product selected in the product list; none when nothing is selected.
    virtual ZNTVantoryProductPtr selectedProduct() const = 0;
    // The first selected entry of the selected product's resource list; none without one.
    virtual DictionaryPtr selectedResourceEntry() const = 0;
    // Through the resource list controller, which signals the change to the host: appends
    // the entry at the end of the list, or removes this very entry.
    virtual void addResourceEntry(const DictionaryPtr &entry) = 0;
    virtual void removeResourceEntry(const DictionaryPtr &entry) = 0;
};
