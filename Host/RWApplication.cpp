/*
 * Keeps the process-wide list of windows and works out the window and document answers from it at
 * each call. Observers of "_windowList" are told only after the list has changed, so they read the
 * new state. The first use of the shared object also registers the host's classes by name.
 */
#include "RWApplication.h"

#include "RWSourceListNode.h"

#include "Platform/Array.h"
#include "Platform/ClassRegistry.h"

RWApplication &RWApplication::shared()
{
    // Never destroyed: plug-ins may still ask for the window list while the process ends.
    static RWApplication *application = [] {
        registerHostClasses();
        return new RWApplication;
    }();
    return *application;
}

void RWApplication::registerHostClasses()
{
    ClassRegistry &registry = ClassRegistry::shared();
    const QString root = QStringLiteral("NSObject");
    // The root goes in first because the others name it as parent; names already present are
    // skipped, so a repeated call adds nothing.
    if (!registry.contains(root))
        registry.registerClass(root, {});
    for (const QString &name : {QStringLiteral("RWAbstractPlugin"), RWDocument::ClassName, RWPage::ClassName,
                                RWSiteResource::ClassName, RWSiteFolder::ClassName,
                                RWSourceListNode::ClassName, RWWindow::ClassName, RWApplication::ClassName}) {
        if (!registry.contains(name))
            registry.registerClass(name, root);
    }
}

Value RWApplication::value(const QString &key) const
{
    if (key != QLatin1String("_windowList") && key != QLatin1String("windows"))
        return {};
    // A new array each time, so a caller that alters it leaves m_windows as it was.
    auto windows = Array::create();
    for (const auto &window : m_windows)
        windows->append(window);
    return windows;
}

std::shared_ptr<RWWindow> RWApplication::addWindow(const RWDocumentPtr &document)
{
    auto window = std::make_shared<RWWindow>(document);
    m_windows.append(window);
    didChangeValueForKey(QStringLiteral("_windowList"));
    return window;
}

void RWApplication::removeWindow(const std::shared_ptr<RWWindow> &window)
{
    if (m_windows.removeOne(window))
        didChangeValueForKey(QStringLiteral("_windowList"));
}

void RWApplication::removeWindowsOfDocument(const RWDocumentPtr &document)
{
    // Several windows can show one document; all go in one pass with a single notice.
    const auto removed =
        m_windows.removeIf([&](const auto &window) { return window->document() == document; });
    if (removed > 0)
        didChangeValueForKey(QStringLiteral("_windowList"));
}

QList<RWDocumentPtr> RWApplication::documents() const
{
    // Windows on A, B, A give A, B; windows without a document are skipped.
    QList<RWDocumentPtr> documents;
    for (const auto &window : m_windows) {
        if (window->document() && !documents.contains(window->document()))
            documents << window->document();
    }
    return documents;
}
