#pragma once
// Open panels: choosing files or a folder, shown as a sheet on the host's main window and
// ending with a return code (1 for OK) and the chosen paths. Presentation goes through an
// installed presenter: the application installs the file-dialog one, tests a scripted one.
// Without a presenter the panel is written to the log and answered with 0.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct OpenPanel {
    static constexpr int OKButton = 1;
    static constexpr int CancelButton = 0;
    using Completion = std::function<void(int returnCode, const QStringList &paths)>;

    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool canCreateDirectories = false;
    // File name extensions a chosen file may have; empty allows every file.
    QStringList allowedFileTypes;
    QString message;

    // Shows the panel through the installed presenter; the completion runs once.
    void beginSheetModal(Completion completion) const;
};

class OpenPanelPresenter {
public:
    virtual ~OpenPanelPresenter() = default;
    virtual void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) = 0;

    static std::shared_ptr<OpenPanelPresenter> installed();
    // Installs a presenter for the process; none restores the logging fallback.
    static void install(std::shared_ptr<OpenPanelPresenter> presenter);
};

// Answers panels from a script, at once, and records them (tests).
class ScriptedOpenPanelPresenter final : public OpenPanelPresenter {
public:
    void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) override;

    // The next panel ends with this code and these paths; an empty script answers 0.
    void answerNext(int returnCode, QStringList paths = {})
    {
        m_script.append({returnCode, std::move(paths)});
    }
    const QList<OpenPanel> &shownPanels() const { return m_shown; }

private:
    struct Answer {
        int returnCode = OpenPanel::CancelButton;
        QStringList paths;
    };
    QList<Answer> m_script;
    QList<OpenPanel> m_shown;
};
