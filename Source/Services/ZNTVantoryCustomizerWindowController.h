#pragma once
// The CSS customizer sheet: shows the UIkit online customizer with the plug-in's own style
// sheet laid over it and, on request, drives the page by script to produce its CSS and takes
// it. The page's address is the bundle information key "ZNTCustomizerURL".

#include "Source/Editor/ZNTVantoryWindowController.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;

namespace Ui {
class ZNTVantoryCustomizerWindow;
}

class ZNTVantoryCustomizerWindowController final : public ZNTVantoryWindowController {
    Q_OBJECT
public:
    static inline const QString WindowNibName = QStringLiteral("ZNTVantoryCustomizerWindow");
    static inline const QString CustomizerURLKey = QStringLiteral("ZNTCustomizerURL");
    // How long the page is given to fill its text area after the download link's click.
    static constexpr int CSSWaitMs = 300;

    ZNTVantoryCustomizerWindowController(std::shared_ptr<ZNTVantory> parentPlugin,
                                         const QString &windowNibName, QWidget *parent = nullptr);
    ~ZNTVantoryCustomizerWindowController() override;

    // The content view's showCustomizer: creates the controller in `field` at first use,
    // clears its CSS and begins its sheet on the host's main window; on return code 1 the
    // taken CSS goes to `replaceCSS` (the editor's CSS view), on any other code nothing.
    static ZNTVantoryCustomizerWindowController *
    showCustomizer(QPointer<ZNTVantoryCustomizerWindowController> &field,
                   const std::shared_ptr<ZNTVantory> &plugin,
                   const std::function<void(const QString &css)> &replaceCSS, QWidget *parent = nullptr);

    // The customizer page's address from the bundle's information list.
    static QUrl customizerURL();

    QPushButton *getCSSButton() const { return m_getCSSButton; }
    QCheckBox *minifyCSSButton() const { return m_minifyCSSButton; }

    QString cssString() const;
    void setCssString(const QString &css);

    void openInBrowser();
    // Runs the page's steps; the result arrives on the main queue. Presses while a run is
    // under way are ignored.
    void getCSS();
    bool isGettingCSS() const { return m_gettingCSS; }

signals:
    // A getCSS() run ended (with or without CSS).
    void cssTaken(const QString &css);

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    void webViewDidFinishLoad(bool ok);
    void takeCSS(const QString &css, quint64 run);

    std::unique_ptr<Ui::ZNTVantoryCustomizerWindow> m_ui;
    // Outlets: children of the window.
    QPushButton *m_getCSSButton = nullptr;
    QCheckBox *m_minifyCSSButton = nullptr;
    mutable QMutex m_cssMutex;
    QString m_cssString;
    bool m_gettingCSS = false;
    quint64 m_run = 0;
};
