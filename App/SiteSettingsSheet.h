#pragma once
// The site's settings: its title and the address it is published at, which the published
// pages' full addresses start with. An address that is no web address is refused with the
// reason.

#include "Platform/Widgets/Sheet.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class SiteSettingsSheet final : public Sheet {
    Q_OBJECT
public:
    SiteSettingsSheet(const QString &title, const QString &address, QWidget *parent = nullptr);

    // The address as the site keeps it ("https://example.com/shop/", with its closing slash),
    // "" for none, or nothing when it is no http or https address of a host.
    static std::optional<QString> usableAddress(const QString &text);

    QString title() const;
    // The usable address (see usableAddress); "" when none is typed.
    QString address() const;

    QLineEdit *titleField() const { return m_title; }
    QLineEdit *addressField() const { return m_address; }
    QPushButton *okButton() const { return m_ok; }

private:
    void check();

    QLineEdit *m_title = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_ok = nullptr;
};
