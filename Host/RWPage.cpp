/*
 * Holds a page's data and answers it by key as well as by method. Writes by key go through the
 * setters, so observers are told either way, and each setter stores first and notifies afterwards,
 * so an observer reads the new value.
 */
#include "RWPage.h"

#include <QUuid>

RWPage::RWPage(const QString &title)
    : RWPage(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title)
{}

RWPage::RWPage(const QString &uniqueID, const QString &title)
    : m_uniqueID(uniqueID)
    , m_title(title)
{}

Value RWPage::value(const QString &key) const
{
    if (key == QLatin1String("_plugin") || key == QLatin1String("plugin"))
        return m_plugin ? Value(m_plugin) : Value();
    if (key == QLatin1String("uniqueID"))
        return m_uniqueID;
    if (key == QLatin1String("title"))
        return m_title;
    if (key == QLatin1String("folder"))
        return m_folder;
    if (key == QLatin1String("fileName"))
        return m_fileName;
    return {};
}

// The id and the plug-in cannot be set by key; such keys are ignored without an error.
void RWPage::setValue(const Value &value, const QString &key)
{
    if (key == QLatin1String("title"))
        setTitle(value.toString());
    else if (key == QLatin1String("folder"))
        setFolder(value.toString());
    else if (key == QLatin1String("fileName"))
        setFileName(value.toString());
}

void RWPage::setTitle(const QString &title)
{
    m_title = title;
    didChangeValueForKey(QStringLiteral("title"));
}

void RWPage::setFolder(const QString &folder)
{
    m_folder = folder;
    didChangeValueForKey(QStringLiteral("folder"));
}

void RWPage::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    didChangeValueForKey(QStringLiteral("fileName"));
}

void RWPage::setPlugin(const RWAbstractPluginPtr &plugin)
{
    // The old plug-in is detached first, so setting the same one again still leaves it attached.
    // The page must be held by a std::shared_ptr.
    if (m_plugin)
        m_plugin->setPage({});
    m_plugin = plugin;
    if (m_plugin)
        m_plugin->setPage(std::static_pointer_cast<RWPage>(shared_from_this()));
    didChangeValueForKey(QStringLiteral("_plugin"));
}
