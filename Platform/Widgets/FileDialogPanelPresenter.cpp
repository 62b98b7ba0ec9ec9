#include "FileDialogPanelPresenter.h"

#include "Sheet.h"

#include <QFileDialog>

void FileDialogPanelPresenter::beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion)
{
    auto *dialog = new QFileDialog(Sheet::mainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowTitle(panel.message);
    if (panel.canChooseDirectories && !panel.canChooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(panel.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
    }
    dialog->setOption(QFileDialog::ReadOnly, !panel.canCreateDirectories);
    if (!panel.allowedFileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString &type : panel.allowedFileTypes)
            patterns << QStringLiteral("*.%1").arg(type);
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        const bool ok = result == QDialog::Accepted;
        if (completion)
            completion(ok ? OpenPanel::OKButton : OpenPanel::CancelButton,
                       ok ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}
