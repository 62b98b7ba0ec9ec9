/*
 * Edits a site's title and address and lets the sheet be accepted only while both are usable. Each
 * keystroke in either field runs check, which shows the first problem found and enables or
 * disables OK to match. usableAddress holds the rules for an address and also puts it in the form
 * the caller gets, so check and address() agree on what is accepted. The sheet ends with 1 for OK
 * and 0 for Cancel.
 */
#include "SiteSettingsSheet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

SiteSettingsSheet::SiteSettingsSheet(const QString &title, const QString &address, QWidget *parent)
    : Sheet(parent)
{
    setWindowTitle(tr("Site Settings"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_title = new QLineEdit(title, this);
    m_title->setObjectName(QStringLiteral("siteTitle"));
    m_address = new QLineEdit(address, this);
    m_address->setObjectName(QStringLiteral("siteAddress"));
    m_address->setPlaceholderText(QStringLiteral("https://www.example.com/"));
    m_address->setMinimumWidth(360);
    form->addRow(tr("Title:"), m_title);
    form->addRow(tr("Address:"), m_address);
    layout->addLayout(form);
    auto *hint = new QLabel(tr("The address the site is published at. The shop's page address, its "
                               "checklist and the links it sends start with it."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("siteProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    // Room for the reason an address is refused, so that the fields keep their place.
    m_problem->setMinimumHeight(2 * m_problem->fontMetrics().lineSpacing());
    layout->addWidget(m_problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // OK's state is tested again here, so the sheet cannot end with 1 while a problem is shown.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_ok->isEnabled())
            endSheet(1);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { endSheet(0); });
    connect(m_title, &QLineEdit::textChanged, this, &SiteSettingsSheet::check);
    connect(m_address, &QLineEdit::textChanged, this, &SiteSettingsSheet::check);
    // The signals tell only of later changes, so the texts given at the start are checked here.
    // This needs the problem label and the OK button to exist already.
    check();
    // A site without an address is most often opened for it.
    if (address.isEmpty() && !title.isEmpty())
        m_address->setFocus();
}

std::optional<QString> SiteSettingsSheet::usableAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // Strict mode refuses a malformed address, where the tolerant default would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    // The site is a folder: its pages' addresses are appended to it.
    QString address = url.toString(QUrl::FullyEncoded);
    if (!address.endsWith(u'/'))
        address += u'/';
    return address;
}

QString SiteSettingsSheet::title() const
{
    return m_title->text().trimmed();
}

QString SiteSettingsSheet::address() const
{
    // An unusable address also reads as empty here; usableAddress tells the two apart.
    return usableAddress(m_address->text()).value_or(QString());
}

void SiteSettingsSheet::check()
{
    QString problem;
    // One problem is shown at a time, the title's before the address's. An empty address passes,
    // as its result still holds a value.
    if (title().isEmpty())
        problem = tr("A site needs a title.");
    else if (!usableAddress(m_address->text()))
        problem = tr("“%1” is not a web address such as https://www.example.com/.")
                      .arg(m_address->text().trimmed());
    m_problem->setText(problem);
    m_ok->setEnabled(problem.isEmpty());
}
