#pragma once
// The application's panel presenter: a window-modal file dialog on the host's main window.

#include "Platform/Panels.h"

class FileDialogPanelPresenter final : public PanelPresenter {
public:
    void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) override;
    void beginSheetModal(const SavePanel &panel, SavePanel::Completion completion) override;
};
