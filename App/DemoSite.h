#pragma once
// The demo site: a small bakery with a home page and a shop page whose catalogue and
// settings use every kind of record, built from code so that tests can build it too.

#include "Host/RWDocument.h"

namespace DemoSite {
// The demo document; the plug-in class must be registered.
RWDocumentPtr build();
} // namespace DemoSite
