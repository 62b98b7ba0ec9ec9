// Fuzzes the site document reader: any bytes are read or refused with a message, never a
// crash, a leak or undefined behaviour; a document that is read saves, and what it saves
// reads back and saves again to the very same bytes.

#include "Host/RWDocumentFile.h"
#include "Platform/Log.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "FuzzCheck.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>

namespace {

// The plug-ins of a document end with it, as when its window closes.
void close(const RWDocumentPtr &document)
{
    for (const RWPagePtr &page : document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin())
            plugin->unloadPluginOnDocumentClose();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The plug-in's set-up registers its icon font, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    ZNTVantoryProduct::registerClass();
    ZNTVantory::registerPluginClass();
    // Refused pages are logged; not into the machine's journal.
    Log::setJournalSocket(QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const RWDocumentPtr document = RWDocumentFile::fromData(bytes, &error);
    if (!document) {
        check(!error.isEmpty(), "a refused document says why");
    } else {
        const QByteArray saved = RWDocumentFile::archive(*document);
        QString again;
        const RWDocumentPtr reopened = RWDocumentFile::fromData(saved, &again);
        if (!reopened)
            std::fprintf(stderr, "saved document refused: %s\n", qPrintable(again));
        check(bool(reopened), "a saved document reads back");
        check(reopened->pages().size() == document->pages().size(), "every page reads back");
        check(RWDocumentFile::archive(*reopened) == saved, "a document read back saves the same bytes");
        close(reopened);
        close(document);
    }
    return 0;
}
