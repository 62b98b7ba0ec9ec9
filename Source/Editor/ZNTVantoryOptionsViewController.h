#pragma once
// The plug-in options view beside a page's editor: the plug-in's name and version, the
// credits, and a button that opens the published shop page's checklist.

#include "Platform/ViewController.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QObject;
class QPushButton;
class QTextBrowser;
class ZNTVantory;

namespace Ui {
class ZNTVantoryOptionsView;
}

class ZNTVantoryOptionsViewController final : public ViewController {
    struct Private {
        explicit Private() = default;
    };

public:
    static inline const QString NibName = QStringLiteral("ZNTVantoryOptionsView");
    static inline const QString CreditsName = QStringLiteral("VantoryProCredits");
    static inline const QString CreditsType = QStringLiteral("rtfd");

    // The controller with its form loaded and finished; none without a plug-in.
    static std::shared_ptr<ZNTVantoryOptionsViewController>
    initWithRepresentedObject(std::shared_ptr<ZNTVantory> plugin);

    ZNTVantoryOptionsViewController(Private, std::shared_ptr<ZNTVantory> plugin);
    // Deletes the view (the host detaches it first) and drops the outlets.
    ~ZNTVantoryOptionsViewController() override;
    ZNTVantoryOptionsViewController(const ZNTVantoryOptionsViewController &) = delete;
    ZNTVantoryOptionsViewController &operator=(const ZNTVantoryOptionsViewController &) = delete;

    // Kept strongly; the plug-in breaks the cycle when it unloads.
    std::shared_ptr<ZNTVantory> representedObject() const { return m_representedObject; }

    // The form; built again when whoever held it deleted it.
    QWidget *view() override;

    // Outlets.
    QLabel *appVersionLabel() const;
    QTextBrowser *creditsTextView() const;
    QPushButton *deployedPageButton() const;

    // Fills the version label and the credits once the form is built.
    void awakeFromNib();
    // The deployed-page button's action: the checklist of a published page opens in the
    // default browser; a page not yet published gets an alert.
    void checkDeployedPage(QObject *sender = nullptr);

    // Reads a rich text document with attachments: a folder holding "TXT.html" and the files
    // it shows (or one HTML file). False, and the view unchanged, when it cannot be read.
    static bool readRichTextDocument(const QString &path, QTextBrowser *view);

private:
    void loadView();

    std::shared_ptr<ZNTVantory> m_representedObject;
    std::unique_ptr<Ui::ZNTVantoryOptionsView> m_ui;
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_appVersionLabel;
    QPointer<QTextBrowser> m_creditsTextView;
    QPointer<QPushButton> m_deployedPageButton;
};
