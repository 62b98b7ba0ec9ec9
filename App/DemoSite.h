#pragma once
// The demo site: a small bakery with a home page and a shop page whose catalogue and
// settings use every kind of record, built from code so that tests can build it too. The shop
// page is opened in its editor, which completes its settings as for an author, and the
// document comes back as saved and opened again.

#include "Host/RWDocument.h"

namespace DemoSite {
// The demo document; none with the reason in *error when the editor could not complete it.
// The plug-in class and the editor's transformers must be registered; needs a QApplication.
RWDocumentPtr build(QString *error = nullptr);
} // namespace DemoSite
