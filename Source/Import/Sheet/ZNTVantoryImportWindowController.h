#pragma once
// The import sheet: takes product CSV text from a file, from the older version of this
// plug-in or from the Tessaro plug-in's pages, shows the parsed rows in a preview, runs the
// import engine's analysis pass into its log and then offers one real import. After a real
// import from the older version or from Tessaro, closing runs that source's image export.

#include "Platform/Value.h"
#include "Source/Editor/ZNTVantoryWindowController.h"
#include "Source/Import/ZNTVantoryCSVRow.h"
#include "Source/Import/ZNTVantoryImportSink.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class ZNTVantoryImportEngine;
class ZNTVantoryImportPreviewModel;
class ZNTVantoryProduct;
class ZNTVantoryTessaroCSVConverter;

namespace Ui {
class ZNTVantoryImportWindow;
}

class ZNTVantoryImportWindowController final : public ZNTVantoryWindowController {
    Q_OBJECT
public:
    static inline const QString WindowNibName = QStringLiteral("ZNTVantoryImportWindow");
    static inline const QString LineNumberColumn = QStringLiteral("lineNumber");
    // The import menu items' tags.
    static constexpr int CSVImportTag = 10;
    static constexpr int TessaroImportTag = 20;
    static constexpr int LegacyImportTag = 30;

    // Adds products the real pass created to the page, in their order (the editor's product
    // list controller).
    using ProductAdder = std::function<void(const QList<std::shared_ptr<ZNTVantoryProduct>> &products)>;

    ZNTVantoryImportWindowController(std::shared_ptr<ZNTVantory> parentPlugin, const QString &windowNibName,
                                     QWidget *parent = nullptr);
    ~ZNTVantoryImportWindowController() override;

    // The content view's showImportWindow: creates the controller in `field` at first use,
    // then starts the import of the menu item's tag (10 file, 20 Tessaro, 30 older version);
    // any other tag starts nothing.
    static ZNTVantoryImportWindowController *
    showImportWindow(QPointer<ZNTVantoryImportWindowController> &field,
                     const std::shared_ptr<ZNTVantory> &plugin, int tag, QWidget *parent = nullptr);

    // Without an adder new products are appended to the plug-in's products and the page is
    // marked changed.
    void setProductAdder(ProductAdder adder) { m_productAdder = std::move(adder); }

    void prepareForCSVImport();
    void prepareForTessaroImport();
    void prepareForLegacyImport();
    void initializeDataImport(QString text);
    void startDataImport();
    void hideImportWindow();

    // The preview table's data source.
    int numberOfRowsInTableView() const;
    // tableView:objectValueForTableColumn:row:
    Value tableView(const QString &columnIdentifier, int row) const;

    // Outlets, made with the window.
    QTableView *rawDataTableView() const { return m_rawDataTableView; }
    QPushButton *doneButton() const { return m_doneButton; }
    QPushButton *importDataButton() const { return m_importDataButton; }
    QProgressBar *importProgressIndicator() const { return m_importProgressIndicator; }
    QTabWidget *importTabView() const { return m_importTabView; }

    const std::optional<QList<ZNTVantoryCSVRow>> &parsedArray() const { return m_parsedArray; }
    const QStringList &fieldNames() const { return m_fieldNames; }
    bool performingLegacyImport() const { return m_performingLegacyImport; }
    bool performedLegacyImport() const { return m_performedLegacyImport; }
    bool performingTessaroImport() const { return m_performingTessaroImport; }
    bool performedTessaroImport() const { return m_performedTessaroImport; }
    const ZNTVantoryTessaroCSVConverter *tessaroConverter() const { return m_tessaroConverter.get(); }
    // A chosen file is being read, or a pass has been queued and has not ended.
    bool isBusy() const;

public slots:
    // Escape and the window's close button close like the done button, never during a pass.
    void reject() override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    class Sink;
    friend class Sink;

    void resetSourceFlags();
    void openSheet();
    void showAlert(const QString &titleKey, const QString &messageKey);
    void setImportState(ZNTVantoryImportState state);
    void rowsParsed(const QList<ZNTVantoryCSVRow> &rows, const QStringList &fieldNames);
    void addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products);
    void showProgress(bool shown);

    std::unique_ptr<Ui::ZNTVantoryImportWindow> m_ui;
    // Outlets: children of the window.
    QTableView *m_rawDataTableView = nullptr;
    QPushButton *m_doneButton = nullptr;
    QPushButton *m_importDataButton = nullptr;
    QProgressBar *m_importProgressIndicator = nullptr;
    QTabWidget *m_importTabView = nullptr;
    ZNTVantoryImportPreviewModel *m_previewModel = nullptr;

    std::optional<QList<ZNTVantoryCSVRow>> m_parsedArray;
    QStringList m_fieldNames;
    bool m_performingLegacyImport = false;
    bool m_performedLegacyImport = false;
    bool m_performingTessaroImport = false;
    bool m_performedTessaroImport = false;
    std::unique_ptr<ZNTVantoryTessaroCSVConverter> m_tessaroConverter;

    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<ZNTVantoryImportEngine> m_engine;
    ZNTVantoryImportState m_state = ZNTVantoryImportState::Done;
    bool m_readingFile = false;
    ProductAdder m_productAdder;
};
