#include "FileDialogPanelPresenter.h"

#include "Sheet.h"

#include <QFileDialog>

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
        if (completion)
            completion(ok ? OpenPanel::OKButton : OpenPanel::CancelButton,
                       ok ? dialog->selectedFiles() : QStringList());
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
        if (completion)
            completion(ok ? SavePanel::OKButton : SavePanel::CancelButton,
                       ok ? dialog->selectedFiles().value(0) : QString());
    });
    dialog->open();
}
