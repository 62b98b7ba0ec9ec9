#pragma once
// Registers the import sheet as the editor's "showImportWindow" opener.

void registerImportSheetOpener();
