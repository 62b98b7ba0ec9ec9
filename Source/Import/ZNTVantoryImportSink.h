#pragma once
// What the import engine reports to: the import sheet implements it with its log view,
// progress bar, buttons, preview table and the editor's product list. Keeping the sheet
// behind this interface lets the engine run and test without a display.

#include "ZNTVantoryCSVRow.h"

#include "Platform/StyledLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ZNTVantoryProduct;

// The sheet's states, which set its buttons and progress bar.
enum class ZNTVantoryImportState {
    Analysing, // Import and done disabled, progress shown
    Ready,     // Import enabled, done titled "Cancel" and enabled, progress hidden
    Importing, // Import and done disabled, progress shown
    Done,      // Import disabled, done titled "Done" and enabled, progress hidden
};

// The engine keeps its sink alive until its last queued report has run, which may be after
// the sheet is gone: a sink that forwards to widgets checks that they still exist.
class ZNTVantoryImportSink {
public:
    virtual ~ZNTVantoryImportSink() = default;

    // Called on the pass's thread, by one thread at a time; the sheet window base's log
    // semantics: lines go to the log view through the main queue, or to the cache while
    // caching is on, and flushCache hands the cache to the main queue in one piece. The
    // engine logs a row's lines at once, each piece styled as logging it alone would be.
    virtual void log(const StyledLog &lines) = 0;
    // Any thread: nobody waits for the pass any more (its sheet is gone); the pass stops at
    // the next row.
    virtual bool isCancelled() const { return false; }
    virtual void setCached(bool cached) = 0;
    virtual void flushCache() = 0;

    // Called on the main thread, in the order the engine queued them.
    virtual void clearLog() = 0;
    // The progress bar becomes determinate with this maximum.
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    // The parsed rows for the preview table; `fieldNames` is empty when the text held no row.
    virtual void rowsParsed(const QList<ZNTVantoryCSVRow> &rows, const QStringList &fieldNames) = 0;
    virtual void setImportState(ZNTVantoryImportState state) = 0;
    // Products the real pass created, complete, to be added through the product list in
    // their order.
    virtual void addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products) = 0;
};
