#include "Panels.h"

#include "Log.h"

namespace {
std::shared_ptr<PanelPresenter> &installedPresenter()
{
    static std::shared_ptr<PanelPresenter> presenter;
    return presenter;
}
} // namespace

void OpenPanel::beginSheetModal(Completion completion) const
{
    if (const std::shared_ptr<PanelPresenter> presenter = PanelPresenter::installed()) {
        presenter->beginSheetModal(*this, std::move(completion));
        return;
    }
    Log::write(QStringLiteral("Open panel without presenter: %1").arg(message));
    if (completion)
        completion(CancelButton, {});
}

void SavePanel::beginSheetModal(Completion completion) const
{
    if (const std::shared_ptr<PanelPresenter> presenter = PanelPresenter::installed()) {
        presenter->beginSheetModal(*this, std::move(completion));
        return;
    }
    Log::write(QStringLiteral("Save panel without presenter: %1").arg(message));
    if (completion)
        completion(CancelButton, QString());
}

std::shared_ptr<PanelPresenter> PanelPresenter::installed()
{
    return installedPresenter();
}

void PanelPresenter::install(std::shared_ptr<PanelPresenter> presenter)
{
    installedPresenter() = std::move(presenter);
}

void ScriptedPanelPresenter::beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion)
{
    m_shown.append(panel);
    const Answer answer = takeAnswer();
    if (completion)
        completion(answer.returnCode, answer.paths);
}

void ScriptedPanelPresenter::beginSheetModal(const SavePanel &panel, SavePanel::Completion completion)
{
    m_shownSave.append(panel);
    const Answer answer = takeAnswer();
    if (completion)
        completion(answer.returnCode, answer.paths.value(0));
}
