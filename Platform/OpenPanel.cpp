#include "OpenPanel.h"

#include "Log.h"

namespace {
std::shared_ptr<OpenPanelPresenter> &installedPresenter()
{
    static std::shared_ptr<OpenPanelPresenter> presenter;
    return presenter;
}
} // namespace

void OpenPanel::beginSheetModal(Completion completion) const
{
    if (const std::shared_ptr<OpenPanelPresenter> presenter = OpenPanelPresenter::installed()) {
        presenter->beginSheetModal(*this, std::move(completion));
        return;
    }
    Log::write(QStringLiteral("Open panel without presenter: %1").arg(message));
    if (completion)
        completion(CancelButton, {});
}

std::shared_ptr<OpenPanelPresenter> OpenPanelPresenter::installed()
{
    return installedPresenter();
}

void OpenPanelPresenter::install(std::shared_ptr<OpenPanelPresenter> presenter)
{
    installedPresenter() = std::move(presenter);
}

void ScriptedOpenPanelPresenter::beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion)
{
    m_shown.append(panel);
    const Answer answer = m_script.isEmpty() ? Answer{} : m_script.takeFirst();
    if (completion)
        completion(answer.returnCode, answer.paths);
}
