/*
 * Runs the import sheet from choosing a source to closing. Each source check ends in CSV text,
 * which goes to the engine for analysis; the engine answers through the Sink with log lines,
 * parsed rows, progress and states, and the state decides which buttons work. A click on the
 * import button then starts the real pass, whose products come back through addProducts(). Closing
 * releases the rows and runs a pending image export. File reading and engine logging happen off
 * the main thread, while widgets and the sheet's flags are touched on the main thread.
 */
#include "ZNTVantoryImportWindowController.h"

#include "ZNTVantoryImportPreviewModel.h"

#include "Host/TillboxPlugin.h"
#include "Host/VantoryPlugin.h"
#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Panels.h"
#include "Source/Import/ZNTVantoryCSVFile.h"
#include "Source/Import/ZNTVantoryImportEngine.h"
#include "Source/Import/ZNTVantoryTessaroCSVConverter.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "ui_ZNTVantoryImportWindow.h"

#include <QFile>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace {

QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

} // namespace

// The engine's sink. The engine may hold it after the sheet is gone, and logs through it from
// the import queue: the sheet detaches itself when it goes.
class ZNTVantoryImportWindowController::Sink final : public ZNTVantoryImportSink {
public:
    explicit Sink(ZNTVantoryImportWindowController *sheet)
        : m_sheet(sheet)
    {}

    // Waits for a locked call that is still running on the import queue, so the sheet cannot
    // disappear in the middle of it. Later calls find a null sheet and do nothing.
    void detach()
    {
        QMutexLocker lock(&m_mutex);
        m_sheet = nullptr;
    }

    void log(const StyledLog &lines) override
    {
        // The lock is held across the call, not just for the pointer test, because the sheet could
        // otherwise be destroyed between the two. The sheet's log() merely caches the lines or
        // posts them to the main queue, so the lock is held briefly.
        QMutexLocker lock(&m_mutex);
        if (m_sheet)
            m_sheet->log(lines);
    }
    // A detached sheet is the sole sign of cancellation: closing the sheet without destroying it
    // does not cancel anything here.
    bool isCancelled() const override
    {
        QMutexLocker lock(&m_mutex);
        return !m_sheet;
    }
    void setCached(bool cached) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_sheet)
            m_sheet->setCached(cached);
    }
    void flushCache() override
    {
        QMutexLocker lock(&m_mutex);
        if (m_sheet)
            m_sheet->flushCache();
    }

    // Main thread, where detach runs too.
    void clearLog() override
    {
        if (m_sheet && m_sheet->outputTextView())
            m_sheet->outputTextView()->clear();
    }
    void setProgressMaximum(int maximum) override
    {
        // The indicator is null until the window is built. A maximum of 0 gives the range 0 to 0,
        // which Qt shows as a busy bar without a percentage.
        if (m_sheet && m_sheet->m_importProgressIndicator)
            m_sheet->m_importProgressIndicator->setRange(0, maximum);
    }
    void setProgressValue(int value) override
    {
        if (m_sheet && m_sheet->m_importProgressIndicator)
            m_sheet->m_importProgressIndicator->setValue(value);
    }
    void rowsParsed(const QList<ZNTVantoryCSVRow> &rows, const QStringList &fieldNames) override
    {
        if (m_sheet)
            m_sheet->rowsParsed(rows, fieldNames);
    }
    void setImportState(ZNTVantoryImportState state) override
    {
        if (m_sheet)
            m_sheet->setImportState(state);
    }
    void addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products) override
    {
        if (m_sheet)
            m_sheet->addProducts(products);
    }

private:
    // Mutable so that the const isCancelled() can lock it.
    mutable QMutex m_mutex;
    // Written on the main thread alone, so the main-thread methods may read it without the lock;
    // the methods called from the import queue need it.
    ZNTVantoryImportWindowController *m_sheet;
};

// The sink is declared before the engine in the class, so it is already made when the engine is
// created with it. Swapping the two members would hand the engine an empty pointer.
ZNTVantoryImportWindowController::ZNTVantoryImportWindowController(std::shared_ptr<ZNTVantory> parentPlugin,
                                                                   const QString &windowNibName,
                                                                   QWidget *parent)
    : ZNTVantoryWindowController(std::move(parentPlugin), windowNibName, parent)
    , m_sink(std::make_shared<Sink>(this))
    , m_engine(ZNTVantoryImportEngine::create(m_sink))
{}

// Detaching comes first, while the members and the base class are still whole, because a log call
// on the import queue may be using them until the lock is free.
ZNTVantoryImportWindowController::~ZNTVantoryImportWindowController()
{
    m_sink->detach();
}

ZNTVantoryImportWindowController *
ZNTVantoryImportWindowController::showImportWindow(QPointer<ZNTVantoryImportWindowController> &field,
                                                   const std::shared_ptr<ZNTVantory> &plugin, int tag,
                                                   QWidget *parent)
{
    // The guarded pointer becomes null when the sheet is deleted, so a new one is made then. For
    // an existing sheet the plug-in and parent arguments are ignored.
    if (!field)
        field = new ZNTVantoryImportWindowController(plugin, WindowNibName, parent);
    switch (tag) {
    case CSVImportTag:
        field->prepareForCSVImport();
        break;
    case TessaroImportTag:
        field->prepareForTessaroImport();
        break;
    case LegacyImportTag:
        field->prepareForLegacyImport();
        break;
    default:
        break;
    }
    return field;
}

// Replaces the base form completely: no web view is handed over, so the base methods that test for
// one skip it. The preview model is made here but stays unattached until rows arrive.
void ZNTVantoryImportWindowController::loadWindow()
{
    m_ui = std::make_unique<Ui::ZNTVantoryImportWindow>();
    m_ui->setupUi(this);
    m_importTabView = m_ui->importTabView;
    m_rawDataTableView = m_ui->rawDataTableView;
    m_doneButton = m_ui->doneButton;
    m_importDataButton = m_ui->importDataButton;
    m_importProgressIndicator = m_ui->importProgressIndicator;
    setOutputTextView(m_ui->outputTextView);
    m_importTabView->setTabText(0, localized(QStringLiteral("ImportLogTabTitle")));
    m_importTabView->setTabText(1, localized(QStringLiteral("ImportPreviewTabTitle")));
    m_importDataButton->setText(localized(QStringLiteral("ImportButtonTitle")));
    m_previewModel = new ZNTVantoryImportPreviewModel(this, this);

    connect(m_importDataButton, &QPushButton::clicked, this, [this] { startDataImport(); });
    connect(m_doneButton, &QPushButton::clicked, this, [this] { hideImportWindow(); });
}

void ZNTVantoryImportWindowController::windowDidLoad()
{
    ZNTVantoryWindowController::windowDidLoad();
    // Both buttons stay off until the engine reports a state that allows them; setImportState()
    // switches them from then on.
    m_importDataButton->setEnabled(false);
    m_doneButton->setText(localized(QStringLiteral("Cancel")));
    m_doneButton->setEnabled(false);
    m_importProgressIndicator->setVisible(false);
}

// Covers two phases that follow each other: the engine knows nothing of a file that is still being
// read, so the sheet keeps its own flag for it.
bool ZNTVantoryImportWindowController::isBusy() const
{
    return m_readingFile || m_engine->isBusy();
}

// Every preparation starts here, so a source left over from an earlier import cannot trigger its
// image export after a different one. With all four flags false the source is a plain CSV file.
void ZNTVantoryImportWindowController::resetSourceFlags()
{
    m_performingLegacyImport = false;
    m_performedLegacyImport = false;
    m_performingTessaroImport = false;
    m_performedTessaroImport = false;
}

void ZNTVantoryImportWindowController::showAlert(const QString &titleKey, const QString &messageKey)
{
    Alert::localized(titleKey, messageKey).runModal();
}

void ZNTVantoryImportWindowController::prepareForCSVImport()
{
    // The file chosen before is still being read; its sheet opens next.
    if (m_readingFile)
        return;
    resetSourceFlags();
    OpenPanel panel;
    panel.canChooseFiles = true;
    panel.canChooseDirectories = false;
    panel.allowsMultipleSelection = false;
    panel.allowedFileTypes = {QStringLiteral("csv"), QStringLiteral("CSV")};
    panel.message = localized(QStringLiteral("ImportDialogMessage"));
    // The sheet may be deleted while the panel is open or the file is being read, so the closures
    // hold a guarded pointer and test it on the main thread before use.
    QPointer<ZNTVantoryImportWindowController> self(this);
    panel.beginSheetModal([self](int returnCode, const QStringList &paths) {
        if (!self || returnCode != OpenPanel::OKButton || paths.isEmpty())
            return;
        // A large file takes a while to read: the window goes on meanwhile.
        self->m_readingFile = true;
        // The work on the low-priority queue uses just the path and its own results. Text and
        // error are shared with the main-queue closure, which outlives this one.
        Dispatch::globalQueue(Dispatch::Priority::Low).async([self, path = paths.first()] {
            auto error = std::make_shared<QString>();
            auto text =
                std::make_shared<std::optional<QString>>(ZNTVantoryCSVFile::readUTF8(path, error.get()));
            Dispatch::mainQueue().async([self, text, error] {
                if (!self)
                    return;
                // Cleared before the outcome is looked at, so a failed read also ends the busy
                // state. If it stayed set, the sheet could not be closed and no other import could
                // be prepared.
                self->m_readingFile = false;
                if (!*text) {
                    Alert alert;
                    alert.title = localized(QStringLiteral("ErrorOpeningCSVTitle"));
                    alert.message = QStringLiteral("%1 (%2)").arg(
                        localized(QStringLiteral("ErrorOpeningCSVMessage")), *error);
                    alert.runModal();
                    return;
                }
                // The sheet opens after a successful read, so a failure shows an alert without an
                // empty sheet behind it.
                self->openSheet();
                self->initializeDataImport(std::move(**text));
            });
        });
    });
}

void ZNTVantoryImportWindowController::prepareForLegacyImport()
{
    // The file chosen before is still being read; its sheet opens next.
    if (m_readingFile)
        return;
    resetSourceFlags();
    m_performingLegacyImport = true;
    // The other plug-in may be absent or lack this method, so it is asked before the call. This
    // failure and the missing product text below both return before a sheet is opened.
    if (!VantoryPlugin::classRespondsToSelector(VantoryPlugin::ClassName,
                                                VantoryPlugin::AllProductsCSVSelector)) {
        showAlert(QStringLiteral("LegacyImportNotAvailableTitle"),
                  QStringLiteral("LegacyImportNotAvailableMessage"));
        return;
    }
    const std::optional<QString> text = VantoryPlugin::allProductsCSV();
    if (!text) {
        showAlert(QStringLiteral("LegacyImportNoProductsTitle"),
                  QStringLiteral("LegacyImportNoProductsMessage"));
        return;
    }
    openSheet();
    initializeDataImport(*text);
}

void ZNTVantoryImportWindowController::prepareForTessaroImport()
{
    // The file chosen before is still being read; its sheet opens next.
    if (m_readingFile)
        return;
    resetSourceFlags();
    m_performingTessaroImport = true;
    const QList<ObjectPtr> instances = ZNTVantory::pluginListForClass(TillboxPlugin::ClassName);
    if (instances.isEmpty()) {
        showAlert(QStringLiteral("TessaroImportNotAvailableTitle"),
                  QStringLiteral("TessaroImportNotAvailableMessage"));
        return;
    }
    // Products of all pages are joined into one list and one import: pages with 3 and 2 products
    // give a single CSV text for 5.
    QList<Value> products;
    for (const ObjectPtr &instance : instances) {
        const auto tillbox = std::dynamic_pointer_cast<TillboxPlugin>(instance);
        if (!tillbox)
            continue;
        QString key;
        // The two selectors stand for two ways a page offers its list, and the first match decides
        // the key. An instance with neither is skipped.
        if (tillbox->respondsToSelector(TillboxPlugin::GetProductsSelector))
            key = QStringLiteral("_products");
        else if (tillbox->respondsToSelector(TillboxPlugin::ProductsSelector))
            key = QStringLiteral("products");
        else
            continue;
        // A page whose list cannot be read adds nothing; the other pages still count.
        const Value list = tillbox->readValue(key, nullptr).value_or(Value());
        if (const ArrayPtr array = list.toArray())
            products.append(QList<Value>(array->begin(), array->end()));
    }
    if (products.isEmpty()) {
        showAlert(QStringLiteral("TessaroImportNoProductsTitle"),
                  QStringLiteral("TessaroImportNoProductsMessage"));
        return;
    }
    // Kept as a member beyond making the text, because hideImportWindow() asks the same converter
    // for the images after a real import.
    m_tessaroConverter = std::make_unique<ZNTVantoryTessaroCSVConverter>(std::move(products));
    openSheet();
    initializeDataImport(m_tessaroConverter->csvString());
}

void ZNTVantoryImportWindowController::openSheet()
{
    window();
    QPointer<ZNTVantoryImportWindowController> self(this);
    // The log is cleared when the sheet ends, however it was closed, so the next import starts
    // with an empty one.
    beginSheet(Sheet::mainWindow(), [self](int) {
        if (self && self->outputTextView())
            self->outputTextView()->clear();
    });
}

// The window is built first, since the engine's answers go to its widgets. Without a plug-in the
// engine gets a null product array.
void ZNTVantoryImportWindowController::initializeDataImport(QString text)
{
    window();
    const std::shared_ptr<ZNTVantory> plugin = parentPlugin();
    m_engine->startAnalysis(std::move(text), plugin ? plugin->products() : ArrayPtr());
}

void ZNTVantoryImportWindowController::startDataImport()
{
    // One real pass per preparation, after its analysis.
    if (m_state != ZNTVantoryImportState::Ready || !isSheetOpen())
        return;
    // The rows after the reader's stop would be left out without a word in the page: the
    // author decides with the facts.
    const ZNTVantoryCSVParser::Stop &stop = m_engine->readStop();
    if (stop.stoppedEarly()) {
        Alert alert;
        alert.title = localized(QStringLiteral("ImportIncompleteCSVTitle"));
        alert.message = QStringLiteral("%1\n\n%2")
                            .arg(ZNTVantoryImportEngine::readStopText(stop),
                                 localized(QStringLiteral("ImportIncompleteCSVMessage")));
        alert.buttons = {localized(QStringLiteral("ImportButtonTitle")), localized(QStringLiteral("Cancel"))};
        // The import button is the first one, so any other answer returns. The state is still
        // Ready then, and the author can press import again.
        if (alert.runModal() != Alert::FirstButtonReturn)
            return;
    }
    m_engine->startImport();
}

void ZNTVantoryImportWindowController::hideImportWindow()
{
    // The done button is disabled while a pass runs; closing then would drop its results.
    if (isBusy())
        return;
    // The view lets go of its model before the rows are dropped: they go without a model reset,
    // and an attached view would still count on them.
    hideWindow();
    if (m_rawDataTableView)
        m_rawDataTableView->setModel(nullptr);
    // Nobody sees the rows any more; a large file's text would stay with the editor.
    m_parsedArray.reset();
    m_fieldNames.clear();
    m_engine->releaseRows();

    // Each image export runs once, for the real import the sheet served last.
    const bool legacy = std::exchange(m_performedLegacyImport, false);
    const bool tessaro = std::exchange(m_performedTessaroImport, false);
    if (legacy && VantoryPlugin::classRespondsToSelector(VantoryPlugin::ClassName,
                                                         VantoryPlugin::ExportProductImagesSelector))
        VantoryPlugin::exportProductImages();
    if (tessaro && m_tessaroConverter)
        m_tessaroConverter->exportImages();
    // Dropped after the export, which still needs it, and also when the import was cancelled.
    m_tessaroConverter.reset();
}

// Does not call the base version, so Escape passes through the same busy test and cleanup as the
// button, and a running pass keeps the sheet open.
void ZNTVantoryImportWindowController::reject()
{
    hideImportWindow();
}

int ZNTVantoryImportWindowController::numberOfRowsInTableView() const
{
    return m_parsedArray ? int(m_parsedArray->size()) : 0;
}

Value ZNTVantoryImportWindowController::tableView(const QString &columnIdentifier, int row) const
{
    // Also covers the time after closing, when the rows are gone: the answer is a null value
    // instead of an access out of range.
    if (!m_parsedArray || row < 0 || row >= m_parsedArray->size())
        return {};
    const ZNTVantoryCSVRow &cells = m_parsedArray->at(row);
    // The file's line, as the log names it.
    if (columnIdentifier == LineNumberColumn)
        return qint64(cells.lineNumber());
    // A field missing from the row gives null, which is kept apart from a field that is present.
    if (!cells.contains(columnIdentifier))
        return {};
    return cells.value(columnIdentifier);
}

void ZNTVantoryImportWindowController::showProgress(bool shown)
{
    m_importProgressIndicator->setVisible(shown);
}

// Both passes share the locked-down look: buttons off, progress shown, log tab in front. Ready and
// Done unlock the done button again, and Ready alone enables the import.
void ZNTVantoryImportWindowController::setImportState(ZNTVantoryImportState state)
{
    window();
    m_state = state;
    switch (state) {
    case ZNTVantoryImportState::Analysing:
    case ZNTVantoryImportState::Importing:
        m_importDataButton->setEnabled(false);
        m_doneButton->setEnabled(false);
        showProgress(true);
        m_importTabView->setCurrentIndex(0);
        // The real pass brings the log back to its top, while the analysis leaves the scroll
        // position alone.
        if (state == ZNTVantoryImportState::Importing && outputTextView())
            outputTextView()->verticalScrollBar()->setValue(0);
        break;
    case ZNTVantoryImportState::Ready:
        m_importDataButton->setEnabled(true);
        m_doneButton->setText(localized(QStringLiteral("Cancel")));
        m_doneButton->setEnabled(true);
        showProgress(false);
        break;
    case ZNTVantoryImportState::Done:
        m_importDataButton->setEnabled(false);
        m_doneButton->setText(localized(QStringLiteral("Done")));
        m_doneButton->setEnabled(true);
        showProgress(false);
        // A source counts as performed once the real pass has ended, not when it was chosen. For a
        // CSV file both flags stay false, so closing exports no images.
        m_performedLegacyImport = m_performingLegacyImport;
        m_performedTessaroImport = m_performingTessaroImport;
        break;
    }
}

void ZNTVantoryImportWindowController::rowsParsed(const QList<ZNTVantoryCSVRow> &rows,
                                                  const QStringList &fieldNames)
{
    window();
    const bool hasRows = !rows.isEmpty();
    // The rows are swapped inside the model's reset, so the view sees old rows with old columns or
    // new with new. Three rows with two fields give a table of 3 by 3; no rows give the
    // line-number column by itself and no stored array.
    m_previewModel->setColumns(hasRows ? fieldNames : QStringList(), [&] {
        m_parsedArray = hasRows ? std::optional<QList<ZNTVantoryCSVRow>>(rows) : std::nullopt;
        m_fieldNames = hasRows ? fieldNames : QStringList();
    });
    // Set for each analysis, because closing the sheet takes the model away from the view. The
    // column is sized afterwards, as its width depends on the contents.
    m_rawDataTableView->setModel(m_previewModel);
    m_rawDataTableView->resizeColumnToContents(0);
}

void ZNTVantoryImportWindowController::addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products)
{
    // The adder replaces the plain path entirely, including its change notice, so the adder has to
    // see to that itself.
    if (m_productAdder) {
        m_productAdder(products);
        return;
    }
    const std::shared_ptr<ZNTVantory> plugin = parentPlugin();
    if (!plugin || !plugin->products())
        return;
    // The change is announced once after the loop: three products mean three appends and one
    // broadcast.
    for (const std::shared_ptr<ZNTVantoryProduct> &product : products)
        plugin->products()->append(Value(product));
    plugin->broadcastPluginChanged();
}
