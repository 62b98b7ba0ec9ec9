#pragma once
// Migrations of a page's archive from the older layouts 1 (and 0), 2 and 3 to the current
// layout 4. The step from layout 1 has two halves: one while decoding, and one when the
// page's editor view loads, after the editor has created the settings branches.

#include "Platform/Value.h"

class ZNTVantory;

namespace ZNTVantoryMigration {

// panels.RW.savingVersion read as an unsigned integer; 0 when absent.
quint64 savingVersion(const DictionaryPtr &panels);

// The decoding steps for a page stored in `layout` (at most 4).
void migrateOnDecode(quint64 layout, const ArrayPtr &products, const DictionaryPtr &panels);
// Decode-time half of the step from layout 1: hand-over keys, every product exported and
// every cart option set published.
void migrateLayoutOneOnDecode(const ArrayPtr &products, const DictionaryPtr &panels);
// From layout 2: a version's "shipping" flag becomes its delivery record.
void migrateLayoutTwo(const ArrayPtr &products);
// From layout 3: option sets keep their options under "optionSetOptions".
void migrateLayoutThree(const DictionaryPtr &panels);

// Whether the editor-time half is still due: the page was decoded from layout 1 or 0 and
// the half has not run on this plug-in object.
bool isEditorMigrationPending(const ZNTVantory &plugin);
// Called by the content view while its view loads, after it made the missing branches, the
// generated groups and panels.JSON.cart, before it makes the missing cart lists. Runs the
// editor-time half when it is due and answers whether it ran.
bool migrateOnEditorLoad(ZNTVantory &plugin);
// The editor-time half itself, on a settings tree: flat config keys, the payment methods,
// the cart lists and the date names; then panels.RW.savingVersion is the current layout.
void migrateLayoutOneInEditor(const DictionaryPtr &panels);

} // namespace ZNTVantoryMigration
