#pragma once
// The address sheet: adds a typed web address to the selected product's resources (identifier
// "URL", the address as path) or edits the address of the selected typed entry. The content
// view's showURLPicker:, showURLEditPicker: and hideURLPicker: call it.

#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;
class Sheet;
class ZNTVantory;
class ZNTVantoryPickerContext;

class ZNTVantoryURLPicker final : public std::enable_shared_from_this<ZNTVantoryURLPicker> {
    struct Private {
        explicit Private() = default;
    };

public:
    static inline const QString URLIdentifier = QStringLiteral("URL");
    // The preset of a new address; only a longer text is taken.
    static inline const QString Prefix = QStringLiteral("http://");

    // The context is referred to without being kept alive; an open sheet keeps it (and the
    // edited entry) until its completion has run.
    static std::shared_ptr<ZNTVantoryURLPicker> create(const std::shared_ptr<ZNTVantory> &plugin,
                                                       const std::weak_ptr<ZNTVantoryPickerContext> &context);
    ZNTVantoryURLPicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                        const std::weak_ptr<ZNTVantoryPickerContext> &context);

    void setOutlets(Sheet *URLPickerWindow, QLineEdit *URLPickerTextField);

    // showURLPicker: the field preset to "http://"; on closing a longer text is added.
    void showURLPicker();
    // showURLEditPicker: for the first selected entry when it is a typed address; on closing
    // a text longer than the preset replaces its path.
    void showURLEditPicker();
    // hideURLPicker: ends the sheet with 1.
    void hideURLPicker();

    static bool isAcceptedAddress(const QString &text) { return text.size() > Prefix.size(); }

private:
    std::shared_ptr<ZNTVantory> m_plugin;
    std::weak_ptr<ZNTVantoryPickerContext> m_context;
    QPointer<Sheet> m_window;
    QPointer<QLineEdit> m_field;
};
