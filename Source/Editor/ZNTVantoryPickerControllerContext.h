#pragma once
// The pickers' view of the editor over its two list controllers: the product list
// (productController) and the selected product's resources (resourceController).

#include "ZNTVantoryPickerContext.h"

#include <memory>

class ArrayController;

class ZNTVantoryPickerControllerContext final : public ZNTVantoryPickerContext {
public:
    // The controllers are referred to without being kept alive.
    ZNTVantoryPickerControllerContext(const std::shared_ptr<ArrayController> &productController,
                                      const std::shared_ptr<ArrayController> &resourceController);

    ZNTVantoryProductPtr selectedProduct() const override;
    DictionaryPtr selectedResourceEntry() const override;
    void addResourceEntry(const DictionaryPtr &entry) override;
    void removeResourceEntry(const DictionaryPtr &entry) override;

private:
    std::weak_ptr<ArrayController> m_productController;
    std::weak_ptr<ArrayController> m_resourceController;
};
