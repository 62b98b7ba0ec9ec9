#pragma once
// The application's open panel presenter: a window-modal file dialog on the host's main window.

#include "Platform/OpenPanel.h"

class FileDialogPanelPresenter final : public OpenPanelPresenter {
public:
    void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) override;
};
