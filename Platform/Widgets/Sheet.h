#pragma once
// Sheets: dialogs shown window-modal on a host window that end with a return code, handed to
// the completion their opener gave. Presentation goes through a presenter, so tests replace
// the real window-modal one by a scripted one.

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class Sheet;

class SheetPresenter {
public:
    virtual ~SheetPresenter() = default;
    // Shows the sheet on the host window; the presenter reports the end through
    // Sheet::sheetDidEnd.
    virtual void beginSheet(Sheet *sheet, QWidget *hostWindow) = 0;
    virtual void endSheet(Sheet *sheet, int returnCode) = 0;

    // The presenter sheets use unless they were given one: the window-modal presenter, or the
    // one a test installed (nullptr restores the window-modal one).
    static SheetPresenter &defaultPresenter();
    static void setDefaultPresenter(SheetPresenter *presenter);
};

// Window-modal QDialog on the host window.
class WindowModalSheetPresenter final : public SheetPresenter {
public:
    void beginSheet(Sheet *sheet, QWidget *hostWindow) override;
    void endSheet(Sheet *sheet, int returnCode) override;
};

// For tests: records what was begun and ended, shows nothing, and can end each begun sheet
// at once with a scripted return code.
class ScriptedSheetPresenter final : public SheetPresenter {
public:
    struct Begun {
        QPointer<Sheet> sheet;
        QPointer<QWidget> hostWindow;
    };
    void beginSheet(Sheet *sheet, QWidget *hostWindow) override;
    void endSheet(Sheet *sheet, int returnCode) override;

    // The next begun sheet ends at once with this code (answers are used in order).
    void answerNextWith(int returnCode) { m_answers.append(returnCode); }
    bool isOpen(const Sheet *sheet) const;
    const QList<Begun> &begun() const { return m_begun; }
    const QList<int> &endedCodes() const { return m_endedCodes; }

private:
    QList<Begun> m_begun;
    QList<QPointer<Sheet>> m_open;
    QList<int> m_endedCodes;
    QList<int> m_answers;
};

class Sheet : public QDialog {
    Q_OBJECT
public:
    using Completion = std::function<void(int returnCode)>;

    explicit Sheet(QWidget *parent = nullptr);
    ~Sheet() override;

    // Begins the sheet on the host window (the main window when none is given); the
    // completion receives the return code once, when the sheet ends.
    void beginSheet(QWidget *hostWindow, Completion completion);
    void beginSheet(Completion completion) { beginSheet(nullptr, std::move(completion)); }
    void endSheet(int returnCode);
    bool isSheetOpen() const { return m_open; }

    void setPresenter(SheetPresenter *presenter) { m_presenter = presenter; }
    SheetPresenter &presenter() const;

    // The host's main window: the one the application set, else the active window.
    static QWidget *mainWindow();
    static void setMainWindow(QWidget *window);

    // Called by presenters when the sheet has ended.
    void sheetDidEnd(int returnCode);

protected:
    // Runs before the sheet is presented (controllers build their window here).
    virtual void aboutToBeginSheet() {}

signals:
    void sheetEnded(int returnCode);

private:
    SheetPresenter *m_presenter = nullptr;
    Completion m_completion;
    bool m_open = false;
};
