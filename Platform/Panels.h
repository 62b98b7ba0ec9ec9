#pragma once
// Open and save panels, shown as a sheet on the host's main window and ending with a return
// code (1 for OK) and the chosen paths. Presentation goes through an installed presenter:
// the application installs the file-dialog one, tests a scripted one. Without a presenter
// the panel is written to the log and answered with 0.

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

struct SavePanel {
    static constexpr int OKButton = OpenPanel::OKButton;
    static constexpr int CancelButton = OpenPanel::CancelButton;
    using Completion = std::function<void(int returnCode, const QString &path)>;

    // File name extensions the saved file may have; empty allows every file.
    QStringList allowedFileTypes;
    QString message;
    // The file name the panel starts with.
    QString nameFieldStringValue;

    // Shows the panel through the installed presenter; the completion runs once.
    void beginSheetModal(Completion completion) const;
};

class PanelPresenter {
public:
    virtual ~PanelPresenter() = default;
    virtual void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) = 0;
    virtual void beginSheetModal(const SavePanel &panel, SavePanel::Completion completion) = 0;

    static std::shared_ptr<PanelPresenter> installed();
    // Installs a presenter for the process; none restores the logging fallback.
    static void install(std::shared_ptr<PanelPresenter> presenter);
};

// Answers panels from one script, at once and in order, and records them (tests).
class ScriptedPanelPresenter final : public PanelPresenter {
public:
    void beginSheetModal(const OpenPanel &panel, OpenPanel::Completion completion) override;
    void beginSheetModal(const SavePanel &panel, SavePanel::Completion completion) override;

    // The next panel ends with this code and these paths (a save panel gets the first);
    // an empty script answers 0.
    void answerNext(int returnCode, QStringList paths = {})
    {
        m_script.append({returnCode, std::move(paths)});
    }
    const QList<OpenPanel> &shownPanels() const { return m_shown; }
    const QList<SavePanel> &shownSavePanels() const { return m_shownSave; }

private:
    struct Answer {
        int returnCode = OpenPanel::CancelButton;
        QStringList paths;
    };
    Answer takeAnswer() { return m_script.isEmpty() ? Answer{} : m_script.takeFirst(); }

    QList<Answer> m_script;
    QList<OpenPanel> m_shown;
    QList<SavePanel> m_shownSave;
};
