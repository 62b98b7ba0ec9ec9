/*
 * Tests what the plugin contributes to a page, namely head, prefix, body and extra files, in the
 * modes preview, masterStyle, export and publish. The fixture supplies the plugin, its settings
 * through config() and rw(), and a workspace whose previewInstalled flag decides whether previews
 * are possible. The tests count on that flag being off at the start and switch it on where they
 * need a preview. Notices and head templates are read from the plugin's bundle, so rewording them
 * does not break the comparisons.
 */
#include "PublishFixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Gives an empty string when the template cannot be opened, so a caller has to check for that
// before using the text as an expected value.
QString templateText(const QString &name)
{
    QFile file(
        ZNTVantory::bundle().pathForResource(name, QStringLiteral("php"), QStringLiteral("Templates")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text the prefix gives a single-quoted PHP constant, as PHP reads it.
QString prefixFolder(const QString &prefix)
{
    // Captures the literal up to the first quote that is not escaped: each step takes either one
    // ordinary character or a backslash together with the character after it. The rtrim() around
    // the literal is not carried out here.
    const QRegularExpression folder(QStringLiteral("VT_PLUGIN_FOLDER', rtrim\\('((?:[^'\\\\]|\\\\.)*)'"));
    QString value = folder.match(prefix).captured(1);
    // Undoes the escapes of a single-quoted PHP string, so that an escaped quote in it's compares
    // as plain text.
    value.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    return value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

} // namespace

using PageHooks = PublishFixture;

TEST_F(PageHooks, InvalidPageGetsTheNoticeAndNoHeadOrPrefixInEveryMode)
{
    plugin->setIsValidInstance(false);
    const QString notice = ZNTVantory::bundle().localizedString(QStringLiteral("InvalidInstanceContentHTML"));
    // If the lookup merely echoed its key, the comparisons below would not show that a real notice
    // is delivered.
    ASSERT_NE(notice, QStringLiteral("InvalidInstanceContentHTML"));
    // An invalid page has to win over the preview check, so the notice must be the same with and
    // without the preview application.
    for (bool installed : {false, true}) {
        m_workspace->previewInstalled = installed;
        for (const char *mode : {"preview", "masterStyle", "export", "publish"}) {
            EXPECT_EQ(plugin->contentHTML(params(mode)), notice) << mode;
            EXPECT_EQ(plugin->pageContentHeaders(params(mode)), QString()) << mode;
            EXPECT_EQ(plugin->pageContentPrefix(params(mode)), QString()) << mode;
            EXPECT_TRUE(plugin->extraFilesNeededInExportFolder(params(mode)).isEmpty());
            // Asking for the extra files must not create the export folder as a side effect.
            EXPECT_FALSE(QFileInfo::exists(exportFolder())) << mode;
            EXPECT_EQ(ZNTVantory::classExtraFilesNeededInExportFolder(params(mode)), std::nullopt) << mode;
        }
    }
}

TEST_F(PageHooks, PreviewWithoutThePreviewApplicationIsNotWritten)
{
    const QString notice =
        ZNTVantory::bundle().localizedString(QStringLiteral("GlimraNotInstalledContentHTML"));
    for (const char *mode : {"preview", "masterStyle"}) {
        EXPECT_EQ(plugin->contentHTML(params(mode)), notice) << mode;
        EXPECT_EQ(plugin->pageContentHeaders(params(mode)), QString()) << mode;
        EXPECT_EQ(plugin->pageContentPrefix(params(mode)), QString()) << mode;
        // Called only for what it might leave behind; the next check makes sure that no folder was
        // made.
        plugin->extraFilesNeededInExportFolder(params(mode));
        EXPECT_FALSE(QFileInfo::exists(exportFolder())) << mode;
    }
    // The answer is asked afresh at every call.
    m_workspace->previewInstalled = true;
    EXPECT_TRUE(plugin->contentHTML(params("preview"))->contains(QStringLiteral("Demo header")));
}

TEST_F(PageHooks, HeadIsTheHeaderTemplateAndInPreviewsTheFilledPreviewTemplate)
{
    const QString header = templateText(QStringLiteral("contentHeader"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(plugin->pageContentHeaders(params("publish")), header);
    EXPECT_EQ(plugin->pageContentHeaders(params("export")), header);

    m_workspace->previewInstalled = true;
    // The expected text is built by filling both icon placeholders by hand. In previews it follows
    // the header template after one line break.
    QString preview = templateText(QStringLiteral("contentPreview"));
    preview.replace(QStringLiteral("%GLIMRA_ICON_URL%"), QStringLiteral("index_files/Glimra.png"));
    preview.replace(QStringLiteral("%GLIMRA_MENU_URL%"), QStringLiteral("index_files/Glimra-menu.png"));
    for (const char *mode : {"preview", "masterStyle"}) {
        EXPECT_EQ(plugin->pageContentHeaders(params(mode)), header + u'\n' + preview) << mode;
    }
}

TEST_F(PageHooks, PrefixPointsAtThePluginFolderFromThePage)
{
    // Each part of the location costs one step up: shop needs one and a/b two. A closing slash
    // counts as a further part, so shop/ needs two as well. With relative common paths the given
    // plugincommonpath is used unchanged, except in a preview, which points at index_files.
    const struct {
        const char *mode;
        const char *location;
        bool relative;
        const char *folder;
    } cases[] = {
        {"publish", "", false, "rw_common/plugins/vantorypro"},
        {"publish", "shop", false, "../rw_common/plugins/vantorypro"},
        {"export", "a/b", false, "../../rw_common/plugins/vantorypro"},
        {"publish", "shop/", false, "../../rw_common/plugins/vantorypro"},
        {"publish", "a/b", true, "../common/vantorypro"},
        {"preview", "a/b", true, "index_files"},
        {"publish", "it's", false, "../rw_common/plugins/vantorypro"},
    };
    // The preview row needs this, as it would otherwise get an empty prefix.
    m_workspace->previewInstalled = true;
    for (const auto &c : cases) {
        DictionaryPtr p = params(c.mode, c.location);
        if (c.relative) {
            p->setValue(true, QStringLiteral("commonpathsrelative"));
            p->setValue(QStringLiteral("../common/vantorypro"), QStringLiteral("plugincommonpath"));
        }
        const auto prefix = plugin->pageContentPrefix(p);
        ASSERT_TRUE(prefix);
        EXPECT_EQ(prefixFolder(*prefix), c.folder) << c.mode << " " << c.location;
        // Version and build number are spelled out here, so this line has to change together with
        // them.
        EXPECT_TRUE(prefix->contains(QStringLiteral("define('VT_VERSION', '2.1 (315)')")))
            << prefix->toStdString();
    }
}

TEST_F(PageHooks, PrefixCarriesTheDebugModeOnlyWhenItIsANumber)
{
    // Only a numeric value gets through. The text "1" and a missing value both leave the quotes
    // empty, which PHP casts to 0.
    const struct {
        Value value;
        const char *text;
    } cases[] = {
        {Value(1), "(int) '1'"}, {Value(0), "(int) '0'"}, {Value("1"), "(int) ''"}, {Value(), "(int) ''"}};
    for (const auto &c : cases) {
        config()->setValue(c.value, QStringLiteral("VT_DEBUG_MODE"));
        EXPECT_TRUE(plugin->pageContentPrefix(params("publish"))->contains(QString::fromLatin1(c.text)))
            << c.value.debugString().toStdString();
    }
}

TEST_F(PageHooks, PrefixIsValidPhpForAnyLocation)
{
    const QString script = m_temp.filePath(QStringLiteral("prefix.php"));
    // These locations hold characters with a meaning in PHP source: a quote, backslashes including
    // one at the very end, and the closing PHP tag.
    for (const char *location : {"it's", "back\\slash\\", "?>x", ""}) {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(plugin->pageContentPrefix(params("publish", location))->toUtf8());
        file.close();
        QString errors;
        // With -l PHP only checks the syntax and does not run the file, so this test says nothing
        // about the resulting folder.
        const QByteArray out = runPhp({QStringLiteral("-l"), script}, &errors);
        EXPECT_TRUE(errors.isEmpty()) << location << errors.toStdString() << out.constData();
    }
}

TEST_F(PageHooks, BodyFillsHeaderAndFooterByEditorType)
{
    const auto body = plugin->contentHTML(params("publish"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->contains(QStringLiteral("<h1>Demo header</h1>")));
    EXPECT_TRUE(body->contains(QStringLiteral("<p>Demo footer</p>")));
    // The content placeholders share this beginning, so one check covers header and footer.
    EXPECT_FALSE(body->contains(QStringLiteral("%VT_CONTENT_")));

    // With this editor type the styled text is converted while the body is built, and the result
    // is also stored in headerHTML. The conversion turns b into strong, which tells its output
    // from the input.
    rw()->setValue(QStringLiteral("StyledText"), QStringLiteral("headerEditorType"));
    rw()->setValue(StyledText::fromHtml(QStringLiteral("<b>Bold</b> news")),
                   QStringLiteral("headerStyledText"));
    const auto styled = plugin->contentHTML(params("publish"));
    EXPECT_TRUE(
        rw()->string(QStringLiteral("headerHTML")).contains(QStringLiteral("<strong>Bold</strong> news")))
        << rw()->string(QStringLiteral("headerHTML")).toStdString();
    EXPECT_TRUE(styled->contains(QStringLiteral("<strong>Bold</strong> news")));
    EXPECT_FALSE(styled->contains(QStringLiteral("Demo header")));

    // Back to Markdown: the stored HTML of the last conversion is used as it is.
    rw()->setValue(QStringLiteral("Markdown"), QStringLiteral("headerEditorType"));
    // The styled text is changed so that a fresh conversion would be noticed: the word Bold would
    // then be missing from the body.
    rw()->setValue(StyledText::fromHtml(QStringLiteral("changed")), QStringLiteral("headerStyledText"));
    EXPECT_TRUE(
        plugin->contentHTML(params("publish"))->contains(QStringLiteral("<strong>Bold</strong> news")));

    // Even without a stored footer the placeholder must not stay visible in the page.
    rw()->removeValue(QStringLiteral("footerHTML"));
    EXPECT_FALSE(plugin->contentHTML(params("publish"))->contains(QStringLiteral("%VT_CONTENT_FOOTER%")));
}

TEST_F(PageHooks, NormaliseImagesCountsTheHeaderAndFooterPicturesAndKeepsThemInTheText)
{
    QTemporaryDir files;
    // A real picture on disk is needed, because its contents are to be embedded in the text.
    const QString photo = files.filePath("photo.png");
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(photo));
    const QString header = QString("<p>Hi <img src=\"%1\"></p>").arg(QUrl::fromLocalFile(photo).toString());
    rw()->setValue(StyledText::fromHtml(header), QStringLiteral("headerStyledText"));
    rw()->setValue(StyledText::fromHtml(QStringLiteral("<p><img src=\"https://example.com/a.png\"> "
                                                       "<img src=\"https://example.com/b.png\"></p>")),
                   QStringLiteral("footerStyledText"));

    // One picture in the header and two in the footer make 3. The local one becomes a data URI, so
    // its path disappears from the stored text, while the remote ones are counted but keep their
    // addresses.
    EXPECT_EQ(plugin->normaliseImages(), 3u);
    const QString stored = rw()->value(QStringLiteral("headerStyledText")).toStyledText().html();
    EXPECT_FALSE(stored.contains(photo));
    EXPECT_TRUE(stored.contains(QStringLiteral("data:image/png;base64,")));
    EXPECT_TRUE(rw()->value(QStringLiteral("footerStyledText")).toStyledText().html().contains("b.png"));
}

TEST_F(PageHooks, FixedAnswers)
{
    for (const char *mode : {"preview", "publish"}) {
        EXPECT_EQ(plugin->sidebarHTML(params(mode)), std::nullopt);
    }
    EXPECT_EQ(plugin->overrideFileExtension(), "php");
    // The same name ends the plugin folder expected in the prefix test.
    EXPECT_EQ(plugin->shortName(), "vantorypro");
    EXPECT_EQ(plugin->defaultFolderName(), "vantorypro");
}

TEST_F(PageHooks, MissingTemplateIsLoggedAndGivesNoText)
{
    EXPECT_EQ(plugin->loadTemplateWithName(QStringLiteral("noSuchTemplate")), std::nullopt);
    // The count of exactly one relies on the captured log being empty when the test starts.
    ASSERT_EQ(Log::capturedLines().size(), 1);
    EXPECT_TRUE(Log::capturedLines().first().startsWith(QStringLiteral("Vantory: error opening template: ")));
}

TEST_F(PageHooks, GlimraIsFoundThroughTheWorkspace)
{
    // Asked on the class without a plugin object; changing the flag in the workspace is enough to
    // change the answer.
    EXPECT_FALSE(ZNTVantory::glimraAvailable());
    m_workspace->previewInstalled = true;
    EXPECT_TRUE(ZNTVantory::glimraAvailable());
}

TEST_F(PageHooks, StyledTextIsConvertedEvenWhenTheTemporaryFolderCannotBeMade)
{
    // A regular file stands where the parent folder should be, so creating tmp below it fails even
    // for root, whom missing permissions would not stop.
    QFile blocker(m_temp.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RWAbstractPlugin::setTempFilesRoot(blocker.fileName() + "/tmp");
    const auto html =
        plugin->htmlForAttributedString(StyledText::fromHtml("<b>Still</b> here"), params("publish"));
    // The failure may cost one log line but not the conversion itself.
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->contains("<strong>Still</strong> here")) << html->toStdString();
    ASSERT_EQ(Log::capturedLines().size(), 1);
    EXPECT_TRUE(
        Log::capturedLines().first().startsWith("Vantory - Error creating temp html generator dir: "));
}
