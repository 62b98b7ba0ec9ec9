// Page HTML and export hooks of the plug-in.

#include "ZNTVantory.h"

#include "NSStringAdditions.h"
#include "ZNTVantoryExportFolder.h"

#include "Host/RMHTML.h"
#include "Host/RWDocument.h"
#include "Host/RWPage.h"

#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Workspace.h"

#include <QDir>
#include <QFile>

namespace {

// The one word behind the plug-in's folder path, short name, default folder name and temporary
// folder, so these stay in step.
const QString FolderWord = ZNTVantoryExportFolder::FolderWord;

// Missing parameters read as a null text, which lets the callers below do without a test of their
// own.
QString parameter(const ZNTVantory::ExportParameters &params, const QString &key)
{
    return params ? params->string(key) : QString();
}

// Both modes count as preview; another mode, or no parameters at all, counts as a real export.
bool isPreview(const ZNTVantory::ExportParameters &params)
{
    const QString mode = parameter(params, QStringLiteral("mode"));
    return mode == QLatin1String("preview") || mode == QLatin1String("masterStyle");
}

// Whether this call writes the page: a valid shop page, and the preview application present
// when previewing.
bool pageIsWritten(const ZNTVantory &plugin, const ZNTVantory::ExportParameters &params)
{
    if (!plugin.isValidInstance()) {
        return false;
    }
    // The preview application is looked up only when previewing; a real export does not depend on
    // it.
    return !isPreview(params) || ZNTVantory::glimraAvailable();
}

// Null when there are no panels or no "RW" entry. Callers write their changes into the returned
// dictionary, so it has to be the one the panels hold, not a copy.
DictionaryPtr rwBranch(const ZNTVantory &plugin)
{
    const DictionaryPtr panels = plugin.panels();
    return panels ? panels->dictionary(QStringLiteral("RW")) : nullptr;
}

// The plug-in folder as seen from the page: the page's files folder in a preview, the given common
// path when the site uses relative common paths, and otherwise a path built from the page's depth.
QString pluginFolderPath(const ZNTVantory::ExportParameters &params)
{
    if (isPreview(params)) {
        return parameter(params, QStringLiteral("filesfoldername"));
    }
    if (params && params->value(QStringLiteral("commonpathsrelative")).toBool()) {
        return parameter(params, QStringLiteral("plugincommonpath"));
    }
    QString path = QStringLiteral("rw_common/plugins/%1").arg(FolderWord);
    const QString location = parameter(params, QStringLiteral("location"));
    if (!location.isEmpty()) {
        // One step up for each part of the location: "shop/de" has two parts and gives
        // "../../rw_common/plugins/" and the folder word. A page without a location gets no step.
        path.prepend(QStringLiteral("../").repeated(location.split(u'/').size()));
    }
    return path;
}

} // namespace

// Gives the template's text read as UTF-8, or none after logging the cause. An empty file gives an
// empty text, which is not the same as none, and callers pass that difference on.
std::optional<QString> ZNTVantory::loadTemplateWithName(const QString &name) const
{
    const QString path = bundle().pathForResource(name, QStringLiteral("php"), QStringLiteral("Templates"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QString error = path.isEmpty() ? QStringLiteral("no template named '%1'").arg(name)
                                             : QStringLiteral("%1: %2").arg(path, file.errorString());
        Log::write(QStringLiteral("Vantory: error opening template: %1").arg(error));
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

std::optional<QString> ZNTVantory::contentHTML(const ExportParameters &params)
{
    // Tested apart from pageIsWritten, which also refuses an invalid page, so that this case gets
    // its own notice. After this test a refusal below can only mean that the preview application
    // is missing.
    if (!isValidInstance()) {
        return bundle().localizedString(QStringLiteral("InvalidInstanceContentHTML"));
    }
    if (!pageIsWritten(*this, params)) {
        return bundle().localizedString(QStringLiteral("GlimraNotInstalledContentHTML"));
    }
    std::optional<QString> html = loadTemplateWithName(QStringLiteral("content"));
    if (!html) {
        return std::nullopt;
    }
    const DictionaryPtr rw = rwBranch(*this);
    // The key names are built from the part: "header" reads headerEditorType, headerStyledText and
    // headerHTML and fills %VT_CONTENT_HEADER%.
    for (const QString &part : {QStringLiteral("header"), QStringLiteral("footer")}) {
        const QString htmlKey = part + QStringLiteral("HTML");
        if (rw && rw->string(part + QStringLiteral("EditorType")) == QLatin1String("StyledText")) {
            const StyledText styled = rw->value(part + QStringLiteral("StyledText")).toStyledText();
            // The new HTML is stored in the page's settings and read back just below, so styled
            // text and the other editor types share one path. A failed conversion stores an empty
            // text in place of the earlier HTML.
            rw->setValue(htmlForAttributedString(styled, params).value_or(QString()), htmlKey);
        }
        // Without settings the text is empty, and the marker is still replaced, so it does not
        // show up in the page.
        const QString text = rw ? rw->string(htmlKey) : QString();
        html->replace(QStringLiteral("%VT_CONTENT_%1%").arg(part.toUpper()), text);
    }
    return html;
}

std::optional<QString> ZNTVantory::sidebarHTML(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> ZNTVantory::pageContentHeaders(const ExportParameters &params)
{
    // An empty text means that there is nothing to add; none is kept for a template that could not
    // be read. pageContentPrefix keeps to the same rule.
    if (!pageIsWritten(*this, params)) {
        return QString();
    }
    const std::optional<QString> header = loadTemplateWithName(QStringLiteral("contentHeader"));
    // Also taken when the header could not be read, so `header` is known to hold a text where it
    // is used below.
    if (!isPreview(params) || !header) {
        return header;
    }
    std::optional<QString> preview = loadTemplateWithName(QStringLiteral("contentPreview"));
    if (!preview) {
        return std::nullopt;
    }
    // The two image names must match those that classExtraFilesNeededInExportFolder looks up for a
    // preview.
    const QString files = parameter(params, QStringLiteral("filesfoldername"));
    preview->replace(QStringLiteral("%GLIMRA_ICON_URL%"), QStringLiteral("%1/Glimra.png").arg(files));
    preview->replace(QStringLiteral("%GLIMRA_MENU_URL%"), QStringLiteral("%1/Glimra-menu.png").arg(files));
    // Both texts go into a single arg() call, which replaces the markers in one pass. With chained
    // calls, a "%2" inside the header template would be taken for a marker.
    return QStringLiteral("%1\n%2").arg(*header, *preview);
}

std::optional<QString> ZNTVantory::pageContentPrefix(const ExportParameters &params)
{
    if (!pageIsWritten(*this, params)) {
        return QString();
    }
    std::optional<QString> prefix = loadTemplateWithName(QStringLiteral("contentPrefix"));
    if (!prefix) {
        return std::nullopt;
    }
    const DictionaryPtr panels = this->panels();
    const Value debugMode =
        panels ? panels->valueForKeyPath(QStringLiteral("PHP.config.VT_DEBUG_MODE")) : Value();
    // The values stand inside single-quoted PHP texts: a quote in a folder name must not
    // end the text.
    prefix->replace(QStringLiteral("%VT_VERSION%"), phpSafe(versionString(false)));
    prefix->replace(QStringLiteral("%VT_PLUGIN_FOLDER%"), phpSafe(pluginFolderPath(params)));
    // Only a number is let into the text; a missing setting or one of another type leaves the
    // place empty.
    prefix->replace(QStringLiteral("%VT_DEBUG_MODE%"),
                    debugMode.isNumber() ? ZNTVantoryExportFolder::configText(debugMode) : QString());
    return prefix;
}

// The returned list is empty in both cases. The files are reported through the folder list of
// ZNTVantoryExportFolder, which classExtraFilesNeededInExportFolder returns.
QStringList ZNTVantory::extraFilesNeededInExportFolder(const ExportParameters &params)
{
    if (pageIsWritten(*this, params)) {
        ZNTVantoryExportFolder::write(*this, params);
    } else {
        // The notice this page shows needs no files, and another page's are not its own.
        ZNTVantoryExportFolder::resetFolderList();
    }
    return {};
}

// Answers from the shared folder list as it stands, so the order of the calls matters: images
// added here are lost when extraFilesNeededInExportFolder later resets the list.
std::optional<QStringList> ZNTVantory::classExtraFilesNeededInExportFolder(const ExportParameters &params)
{
    if (isPreview(params) && glimraAvailable()) {
        QStringList images;
        for (const QString &name : {QStringLiteral("Glimra"), QStringLiteral("Glimra-menu")}) {
            const QString path = bundle().pathForResource(name, QStringLiteral("png"));
            if (!path.isEmpty()) {
                images.append(path);
            }
        }
        ZNTVantoryExportFolder::appendToFolderList(images);
    }
    return ZNTVantoryExportFolder::folderList();
}

void ZNTVantory::cancelExport() {}

// Returns the sum of what normaliseImageAttachments reports for the header and the footer; without
// settings, or where no styled text is stored, it adds nothing.
quint64 ZNTVantory::normaliseImages()
{
    const DictionaryPtr rw = rwBranch(*this);
    if (!rw) {
        return 0;
    }
    quint64 count = 0;
    for (const QString &key : {QStringLiteral("headerStyledText"), QStringLiteral("footerStyledText")}) {
        const Value stored = rw->value(key);
        if (!stored.isStyledText()) {
            continue;
        }
        StyledText text = stored.toStyledText();
        count += RMHTML::normaliseImageAttachments(text);
        // The edited text is compared with the stored one and written back only when the HTML
        // differs, so an unchanged page sees no setValue. The count above is added either way.
        if (text.html() != stored.toStyledText().html()) {
            rw->setValue(text, key);
        }
    }
    return count;
}

// The page's prefix template carries PHP text, so the page has to be published as a PHP file for
// it to run.
QString ZNTVantory::overrideFileExtension() const
{
    return QStringLiteral("php");
}

QString ZNTVantory::shortName() const
{
    return FolderWord;
}

QString ZNTVantory::defaultFolderName() const
{
    return FolderWord;
}

void ZNTVantory::siteExportDidStart(const Notification &notification)
{
    Q_UNUSED(notification);
}

// Posts the checklist notice at the end of the first export of a valid page and marks the page so
// that later exports stay silent.
void ZNTVantory::siteExportDidEnd(const Notification &notification)
{
    Q_UNUSED(notification);
    if (!isValidInstance() || !panels()) {
        return;
    }
    DictionaryPtr rw = rwBranch(*this);
    // The presence of the key decides, not its value; a stored false would silence the notice as
    // well.
    if (rw && rw->contains(QStringLiteral("pagePublished"))) {
        return;
    }
    if (!rw) {
        rw = Dictionary::create();
        panels()->setValue(rw, QStringLiteral("RW"));
    }
    // Set before the client is looked up, so the page counts as published even when there is no
    // notification manager and nothing is posted.
    rw->setValue(true, QStringLiteral("pagePublished"));
    const Value checklist = panels()->valueForKeyPath(QStringLiteral("JSON.settings.general.checklistURL"));
    if (const auto client = sharedNotificationManager()) {
        client->postChecklistAvailableNotification(checklist.toString());
    }
}

void ZNTVantory::pageExportDidStart(const Notification &notification)
{
    Q_UNUSED(notification);
}

void ZNTVantory::pageExportDidEnd(const Notification &notification)
{
    Q_UNUSED(notification);
}

// Asks which application is registered for the URL's scheme, without opening it. No answer means
// not installed. The question is put anew on each call, so an installation is noticed without a
// restart.
bool ZNTVantory::glimraAvailable()
{
    return !Workspace::shared()
                .applicationForURL(QUrl(QStringLiteral("corvanepreview://installtest")))
                .isEmpty();
}

// Converts styled text to HTML, with an export folder as the place for its files. Callers turn a
// result of none into an empty text.
std::optional<QString> ZNTVantory::htmlForAttributedString(const StyledText &text,
                                                           const ExportParameters &params)
{
    const auto exporter = RMHTML::HTMLExporterWithParameterDictionary(params);
    QString tempFolder = tempFilesDirectory(FolderWord);
    if (!ZNTVantoryExportFolder::isInsideTempFilesRoot(tempFolder)) {
        Log::write(QStringLiteral("Vantory - Error creating temp html generator dir: %1 is outside %2")
                       .arg(tempFolder, tempFilesRoot()));
        // A folder outside the temporary root is not used; one directly below the root takes its
        // place, and this must happen before the folder is created.
        tempFolder = tempFilesRoot() + QStringLiteral("/html-") + FolderWord;
    }
    // mkpath also succeeds when the folder is already there. A failure is only logged and the
    // conversion still goes on.
    if (!QDir().mkpath(tempFolder)) {
        Log::write(QStringLiteral("Vantory - Error creating temp html generator dir: could not create %1")
                       .arg(tempFolder));
    }
    // With parameters the files go to the page's own folder: path "/out" and files folder
    // "page_files" give "/out/page_files". The temporary folder serves only calls without
    // parameters.
    const QString target =
        params ? QStringLiteral("%1/%2").arg(parameter(params, QStringLiteral("path")),
                                             parameter(params, QStringLiteral("filesfoldername")))
               : tempFolder;
    const std::shared_ptr<RWDocument> document = this->document();
    // Null when the plug-in has no document, so the exporter may be handed no page.
    const std::shared_ptr<RWPage> page = document ? document->pageFromUniqueID(uniqueID()) : nullptr;
    return exporter->exportAttributedString(text, target, target, QString(), QStringLiteral("%content%"),
                                            QStringLiteral("content"), page);
}
