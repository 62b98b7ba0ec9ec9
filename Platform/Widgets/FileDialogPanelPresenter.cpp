#include "FileDialogPanelPresenter.h"

#include "Sheet.h"

#include <QApplication>
#include <QFileDialog>

#include <functional>

namespace {

// A window-modal dialog on the main window (application-modal without one), deleted on close.
QFileDialog *makeDialog(const QString &title, const QStringList &allowedFileTypes)
{
    auto *dialog = new QFileDialog(Sheet::mainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    if (!allowedFileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString &type : allowedFileTypes)
            patterns << QStringLiteral("*.%1").arg(type);
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog;
}

// The dialog finishes inside its own event handling (a key press, a button click): a completion
// that runs events (a progress dialog, an alert) would delete the dialog under that handler, so
// the choice is handed on from the event loop once the handler is done.
void completeLater(std::function<void()> completion)
{
    QMetaObject::invokeMethod(qApp, std::move(completion), Qt::QueuedConnection);
}

} // namespace

void FileDialogPanelPresenter::beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion)
{
    QFileDialog *dialog = makeDialog(panel.message, panel.allowedFileTypes);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.canChooseDirectories && !panel.canChooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(panel.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
    }
    dialog->setOption(QFileDialog::ReadOnly, !panel.canCreateDirectories);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        const bool ok = result == QDialog::Accepted;
        const QStringList files = ok ? dialog->selectedFiles() : QStringList();
        if (completion)
            completeLater([completion, ok, files] {
                completion(ok ? OpenPanel::OKButton : OpenPanel::CancelButton, files);
            });
    });
    dialog->open();
}

void FileDialogPanelPresenter::beginSheetModal(const SavePanel &panel, SavePanel::Completion completion)
{
    QFileDialog *dialog = makeDialog(panel.message, panel.allowedFileTypes);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!panel.nameFieldStringValue.isEmpty())
        dialog->selectFile(panel.nameFieldStringValue);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        const bool ok = result == QDialog::Accepted;
        const QString file = ok ? dialog->selectedFiles().value(0) : QString();
        if (completion)
            completeLater([completion, ok, file] {
                completion(ok ? SavePanel::OKButton : SavePanel::CancelButton, file);
            });
    });
    dialog->open();
}
