#include "Alert.h"

#include "Bundle.h"
#include "Log.h"

namespace {
std::shared_ptr<AlertPresenter> &installedPresenter()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}
} // namespace

Alert Alert::localized(const QString &titleKey, const QString &messageKey)
{
    Alert alert;
    alert.title = Bundle::pluginBundle().localizedString(titleKey);
    alert.message = Bundle::pluginBundle().localizedString(messageKey);
    return alert;
}

int Alert::runModal() const
{
    if (const std::shared_ptr<AlertPresenter> presenter = AlertPresenter::installed())
        return presenter->runModal(*this);
    Log::write(QStringLiteral("Vantory: %1: %2").arg(title, message));
    return FirstButtonReturn;
}

std::shared_ptr<AlertPresenter> AlertPresenter::installed()
{
    return installedPresenter();
}

void AlertPresenter::install(std::shared_ptr<AlertPresenter> presenter)
{
    installedPresenter() = std::move(presenter);
}

int ScriptedAlertPresenter::runModal(const Alert &alert)
{
    m_shown.append(alert);
    return m_script.isEmpty() ? Alert::FirstButtonReturn : m_script.takeFirst();
}

AlertPresenterScope::AlertPresenterScope(std::shared_ptr<AlertPresenter> presenter)
    : m_previous(AlertPresenter::installed())
{
    AlertPresenter::install(std::move(presenter));
}

AlertPresenterScope::~AlertPresenterScope()
{
    AlertPresenter::install(std::move(m_previous));
}
