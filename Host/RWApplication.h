#pragma once
// The host application: its window list (each window has key "document") and the user's
// e-mail address. The host's classes are registered in the class registry by name here.

#include "RWDocument.h"

#include <QList>

#include <optional>

class RWWindow final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWWindow");

    explicit RWWindow(const RWDocumentPtr &document = {})
        : m_document(document)
    {}
    QString className() const override { return ClassName; }
    Value value(const QString &key) const override
    {
        if (key == QLatin1String("document") && m_document)
            return m_document;
        return {};
    }
    RWDocumentPtr document() const { return m_document; }

private:
    RWDocumentPtr m_document;
};

class RWApplication final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWApplication");

    static RWApplication &shared();
    // Registers the host's classes (documents, pages, resources, windows, the plug-in base).
    static void registerHostClasses();

    QString className() const override { return ClassName; }
    // "_windowList": the windows, front to back.
    Value value(const QString &key) const override;

    QList<std::shared_ptr<RWWindow>> windows() const { return m_windows; }
    std::shared_ptr<RWWindow> addWindow(const RWDocumentPtr &document);
    void removeWindow(const std::shared_ptr<RWWindow> &window);
    void removeWindowsOfDocument(const RWDocumentPtr &document);
    QList<RWDocumentPtr> documents() const;

    // The user's e-mail address; none when the application does not answer it.
    std::optional<QString> usersEmailAddress() const { return m_usersEmailAddress; }
    void setUsersEmailAddress(const std::optional<QString> &address) { m_usersEmailAddress = address; }

private:
    RWApplication() = default;
    QList<std::shared_ptr<RWWindow>> m_windows;
    std::optional<QString> m_usersEmailAddress;
};
