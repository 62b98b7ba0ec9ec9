#pragma once
// The host's HTML exporter: styled text to clean HTML with its images written into a folder,
// and links from a page to site resources, pages and web addresses.

#include "Platform/Value.h"

#include <QString>

#include <memory>
#include <optional>

class RWDocument;
class RWLink;
class RWPage;

class RMHTML final {
public:
    // An exporter for one export's parameters ("filesfoldername" names the page's files
    // folder); none gives an exporter for links and previews.
    static std::shared_ptr<RMHTML> HTMLExporterWithParameterDictionary(const DictionaryPtr &params);
    explicit RMHTML(const DictionaryPtr &params);

    // The text as HTML put into the template in place of "%<contentTag>%". Pictures are written
    // into imagesFolder (as PNG, JPEG or GIF) and referred to as imagePrefix + file name (the
    // files folder when the prefix is empty and the exporter has parameters); other images
    // stay only as web addresses. Links to the site's pages and resources get their address
    // from the page. None when the folder cannot be made.
    std::optional<QString> exportAttributedString(const StyledText &text, const QString &path,
                                                  const QString &imagesFolder, const QString &imagePrefix,
                                                  const QString &htmlTemplate, const QString &contentTag,
                                                  const std::shared_ptr<RWPage> &page) const;

    // Appends an anchor for the link; its first quoted text is the address relative to the
    // page (depthCorrection more or fewer folders up). A site resource or page that cannot
    // be found gives an anchor without an address.
    void processLink(const RWLink &link, const std::shared_ptr<RWPage> &page, int depthCorrection,
                     QString &html, const QString &filesFolderName, const QString &linkStyle) const;

    // The address a page links to: a site resource or page (relative to the page,
    // depthCorrection more or fewer folders up) or the link's own address; none when the
    // resource or page cannot be found, or when the address is no web, mail or relative one
    // (a "javascript:" or "data:" address would run in the published page).
    static std::optional<QString> addressOfLink(const RWLink &link, const std::shared_ptr<RWPage> &page,
                                                int depthCorrection = 0);

    // Puts every picture that the text takes from a file of this machine into the text
    // itself; answers the number of images the text holds (the host's image attachments).
    static quint64 normaliseImageAttachments(StyledText &text);

    // Where a site resource is published below the site's root ("resources/images/a.png"),
    // each path element percent-encoded; none when the document has no such resource.
    static std::optional<QString> publishedPathOfResource(const RWDocument &document,
                                                          const QString &identifier);
    // The page file's path below the site's root ("shop/index.php").
    static QString publishedPathOfPage(const RWPage &page);
    // "../" once per folder of the page, plus the correction.
    static QString pathToRoot(const RWPage *page, int depthCorrection = 0);

private:
    DictionaryPtr m_params;
};
