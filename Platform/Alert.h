#pragma once
// Modal alerts. Code builds an Alert and runs it through the installed presenter: the
// application installs the message-box presenter, tests a scripted one. Without a presenter
// the alert is written to the log and answered with its first button.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Alert final {
public:
    enum class Style { Warning, Informational, Critical };
    // Return codes: the first button answers FirstButtonReturn, the next ones count up.
    static constexpr int FirstButtonReturn = 1000;
    static constexpr int SecondButtonReturn = 1001;
    static constexpr int ThirdButtonReturn = 1002;

    QString title;
    QString message;
    QStringList buttons; // empty: one "OK" button
    Style style = Style::Warning;

    // An alert whose title and message are the plug-in bundle's localized texts for the keys.
    static Alert localized(const QString &titleKey, const QString &messageKey);

    // Shows the alert and waits until it is closed; answers the button's return code.
    int runModal() const;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual int runModal(const Alert &alert) = 0;

    static std::shared_ptr<AlertPresenter> installed();
    // Installs a presenter for the process; none restores the logging fallback.
    static void install(std::shared_ptr<AlertPresenter> presenter);
};

// Answers alerts from a script and records them (tests).
class ScriptedAlertPresenter final : public AlertPresenter {
public:
    int runModal(const Alert &alert) override;

    // Queues the return code of the next alert; an empty script answers the first button.
    void answerNext(int returnCode) { m_script.append(returnCode); }
    const QList<Alert> &shownAlerts() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_script.clear();
    }

private:
    QList<int> m_script;
    QList<Alert> m_shown;
};

// Installs a presenter for the lifetime of the guard and restores the previous one.
class AlertPresenterScope final {
public:
    explicit AlertPresenterScope(std::shared_ptr<AlertPresenter> presenter);
    ~AlertPresenterScope();
    AlertPresenterScope(const AlertPresenterScope &) = delete;
    AlertPresenterScope &operator=(const AlertPresenterScope &) = delete;

private:
    std::shared_ptr<AlertPresenter> m_previous;
};
