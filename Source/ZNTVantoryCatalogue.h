#pragma once
// The catalogue's model operations behind the editor's add and duplicate buttons. Each
// answers the record to add; the caller adds it through the list's controller, which marks
// the page changed. A duplicate of nothing (no selection) is nothing.

#include "ZNTVantoryProduct.h"

class ZNTVantory;

namespace ZNTVantoryCatalogue {
// A new product with its defaults and one default version.
ZNTVantoryProductPtr newProduct();
// A copy of `product` whose versions get SKUs not yet used on the plug-in's page.
ZNTVantoryProductPtr duplicateProduct(const ZNTVantoryProductPtr &product, const ZNTVantory &plugin);

DictionaryPtr newVersion();
// A deep copy with a new id and an SKU not yet used on the page.
DictionaryPtr duplicateVersion(const DictionaryPtr &version, const ZNTVantory &plugin);

DictionaryPtr newOption();
// A deep copy with new ids for the option and each of its values.
DictionaryPtr duplicateOption(const DictionaryPtr &option);

DictionaryPtr newOptionValue();
// A deep copy with a new id.
DictionaryPtr duplicateOptionValue(const DictionaryPtr &value);

// A deep copy of any record by keyed archiving; nothing for nothing.
DictionaryPtr deepCopy(const DictionaryPtr &record);
// Gives an option a new id, then each of its values a new id, in order.
void renewOptionIds(const DictionaryPtr &option);
} // namespace ZNTVantoryCatalogue
