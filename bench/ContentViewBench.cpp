// Editor benchmark: a shop page of N products (3 versions, 2 options of 3 values each) in the
// real content view, offscreen. Times what the author waits for: opening the editor until the
// product list is drawn, selecting every product and removing them, and one keystroke in the
// product name field. Prints the median of each over the repetitions.
//
//   ContentViewBench [--products N] [--repeat R]

#include "BenchCatalogue.h"

#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/Editor/ZNTVantoryEditorViews.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Host/RWPage.h"
#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/WebEngineSandbox.h"

#include "ui_ZNTVantoryContentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace {

// The benchmarks' catalogue, whose second option gets three values as well.
ArrayPtr makeCatalogue(int count)
{
    const ArrayPtr products = BenchCatalogue::makeCatalogue(count);
    for (const Value &item : *products) {
        const DictionaryPtr option = item.toObject<ZNTVantoryProduct>()->options()->at(1).toDictionary();
        option->setValue("radio", "type");
        for (int k = 0; k < 3; ++k)
            option->array("values")->append(ZNTVantoryProduct::defaultOptionValue());
    }
    return products;
}

// Paints of a widget, to wait until the product list has been drawn.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void waitForPaint(QWidget *widget, PaintCounter &counter)
{
    const int before = counter.paints;
    widget->update();
    QElapsedTimer guard;
    guard.start();
    while (counter.paints == before && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Editor {
    RWDocumentPtr document = std::make_shared<RWDocument>();
    ZNTVantoryPtr plugin = ZNTVantory::init();
    QWidget *view = nullptr;
    std::shared_ptr<ZNTVantoryContentViewController> controller;
    Ui::ZNTVantoryContentView *ui = nullptr;

    explicit Editor(int products)
    {
        plugin->setProducts(makeCatalogue(products));
        auto page = std::make_shared<RWPage>(QStringLiteral("Shop"));
        page->setPlugin(plugin);
        document->addPage(page);
    }
    ~Editor()
    {
        delete view;
        plugin->unloadPluginOnDocumentClose();
    }
    void open()
    {
        view = plugin->userInteractionAndEditingView();
        controller =
            std::dynamic_pointer_cast<ZNTVantoryContentViewController>(plugin->contentViewController());
        plugin->pluginWasSelected();
        ui = controller->ui();
        controller->selectTab(QStringLiteral("products"));
        view->resize(1200, 800);
        view->show();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The editor holds a web view (the news tab): the engine's sandbox as the host sets it.
    WebEngineSandbox::prepare();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int products = 10000;
    int repeat = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--products"))
            products = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--repeat"))
            repeat = args.at(i + 1).toInt();
    }
    RWApplication::registerHostClasses();
    ZNTVantoryProduct::registerClass();
    ZNTVantory::registerPluginClass();
    registerEditorValueTransformers();
    registerEditorViews();

    QList<double> opening, removing, typing;
    for (int r = 0; r < repeat; ++r) {
        Editor editor(products);
        QElapsedTimer timer;
        timer.start();
        editor.open();
        PaintCounter counter;
        editor.ui->productTableView->viewport()->installEventFilter(&counter);
        waitForPaint(editor.ui->productTableView->viewport(), counter);
        opening << timer.nsecsElapsed() / 1e6;
        // The queued panel builds run before the next measurements.
        QCoreApplication::processEvents();

        // Keystrokes in the name field of the first product.
        editor.controller->productController()->setSelectionIndex(0);
        QLineEdit *name = editor.ui->productNameField;
        name->setFocus();
        QList<double> keys;
        for (int k = 0; k < 20; ++k) {
            timer.restart();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(name, &press);
            QApplication::sendEvent(name, &release);
            waitForPaint(editor.ui->productTableView->viewport(), counter);
            keys << timer.nsecsElapsed() / 1e6;
        }
        typing << median(keys);

        timer.restart();
        editor.ui->productTableView->selectAll();
        editor.ui->removeProductButton->click();
        waitForPaint(editor.ui->productTableView->viewport(), counter);
        removing << timer.nsecsElapsed() / 1e6;
        if (editor.plugin->products()->count() != 0) {
            std::fprintf(stderr, "remove left %d products\n", editor.plugin->products()->count());
            return 1;
        }
    }
    std::printf("products %d, repetitions %d (medians, ms)\n", products, repeat);
    std::printf("open editor until the product list is drawn: %.1f\n", median(opening));
    std::printf("select all and remove: %.1f\n", median(removing));
    std::printf("one keystroke in the product name: %.2f\n", median(typing));
    return 0;
}
