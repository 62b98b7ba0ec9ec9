#include "Sheet.h"

#include <QApplication>

namespace {
SheetPresenter *g_defaultPresenter = nullptr;
QPointer<QWidget> g_mainWindow;
} // namespace

SheetPresenter &SheetPresenter::defaultPresenter()
{
    static WindowModalSheetPresenter windowModal;
    return g_defaultPresenter ? *g_defaultPresenter : windowModal;
}

void SheetPresenter::setDefaultPresenter(SheetPresenter *presenter)
{
    g_defaultPresenter = presenter;
}

void WindowModalSheetPresenter::beginSheet(Sheet *sheet, QWidget *hostWindow)
{
    // Qt::Sheet is a window type: or-ed onto the dialog's type it would make a drawer.
    if (hostWindow && sheet->parentWidget() != hostWindow)
        sheet->setParent(hostWindow, (sheet->windowFlags() & ~Qt::WindowType_Mask) | Qt::Sheet);
    sheet->setWindowModality(hostWindow ? Qt::WindowModal : Qt::ApplicationModal);
    sheet->open();
}

void WindowModalSheetPresenter::endSheet(Sheet *sheet, int returnCode)
{
    // done() emits finished(), on which the sheet reports its end.
    sheet->done(returnCode);
}

void ScriptedSheetPresenter::beginSheet(Sheet *sheet, QWidget *hostWindow)
{
    m_begun.append({sheet, hostWindow});
    m_open.append(sheet);
    if (!m_answers.isEmpty())
        endSheet(sheet, m_answers.takeFirst());
}

void ScriptedSheetPresenter::endSheet(Sheet *sheet, int returnCode)
{
    if (!m_open.removeOne(sheet))
        return;
    m_endedCodes.append(returnCode);
    sheet->sheetDidEnd(returnCode);
}

bool ScriptedSheetPresenter::isOpen(const Sheet *sheet) const
{
    for (const auto &open : m_open)
        if (open == sheet)
            return true;
    return false;
}

Sheet::Sheet(QWidget *parent)
    : QDialog(parent)
{
    // Closing by Escape or the window's close button ends the sheet with 0 as well.
    connect(this, &QDialog::finished, this, [this](int code) { sheetDidEnd(code); });
}

Sheet::~Sheet() = default;

SheetPresenter &Sheet::presenter() const
{
    return m_presenter ? *m_presenter : SheetPresenter::defaultPresenter();
}

void Sheet::beginSheet(QWidget *hostWindow, Completion completion)
{
    if (m_open)
        return;
    aboutToBeginSheet();
    m_open = true;
    m_completion = std::move(completion);
    presenter().beginSheet(this, hostWindow ? hostWindow : mainWindow());
}

void Sheet::endSheet(int returnCode)
{
    if (!m_open)
        return;
    presenter().endSheet(this, returnCode);
}

void Sheet::sheetDidEnd(int returnCode)
{
    if (!m_open)
        return;
    m_open = false;
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    emit sheetEnded(returnCode);
    if (completion)
        completion(returnCode);
}

QWidget *Sheet::mainWindow()
{
    if (g_mainWindow)
        return g_mainWindow;
    return QApplication::activeWindow();
}

void Sheet::setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}
