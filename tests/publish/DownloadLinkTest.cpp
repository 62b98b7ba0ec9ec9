/*
 * Checks the download links that the published PHP back end mails out, by exporting a site,
 * serving it and reading the mail it sends. The fixture sets up a digital product version with
 * files in two buckets, and a sendmail script that writes to a file. send() exports with the given
 * region and lifetime, starts the server on first use and posts the request; mailedLinks() then
 * picks the addresses out of that file. Good links are compared whole with those of a separate
 * Python signer, and bad settings must give an error, a log line and no mail.
 */
#include "PhpServer.h"
#include "PublishFixture.h"

#include "Source/NSStringAdditions.h"

#include "Host/SiteExporter.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

#include <optional>

namespace {

const QString AccessKey = QStringLiteral("AKIDDOWNLOADTEST");
// Used in three places that must agree: the exported settings, the hash in the request form and
// the independent signer.
const QString SecretKey = QStringLiteral("download/Secret+Key");
const QString Email = QStringLiteral("buyer@example.com");
const QString SKU = QStringLiteral("SONGS-1");

// The independent signer's address for one file, at the moment the back end signed.
QString presigned(const QString &bucket, const QString &region, const QString &key, const QString &amzDate,
                  int expires)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(SIGV4_PRESIGN_SCRIPT)});
    const QJsonObject request{{"bucket", bucket},       {"region", region},       {"key", key},
                              {"accessKey", AccessKey}, {"secretKey", SecretKey}, {"amzDate", amzDate},
                              {"expires", expires}};
    python.write(QJsonDocument(request).toJson());
    // Ends the script's standard input, so a read up to the end of the input can return.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    // A signer that fails to run prints nothing, which gives an empty string here and fails the
    // caller's comparison.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

// The published back end e-mails download links for the files chosen for a digital version.
class DownloadLinks : public PublishFixture {
protected:
    void SetUp() override
    {
        // Has to come first, because document, config() and m_temp used below belong to the base
        // fixture.
        PublishFixture::SetUp();
        if (QStandardPaths::findExecutable("php").isEmpty() ||
            QStandardPaths::findExecutable("python3").isEmpty())
            GTEST_SKIP() << "php and python3 are needed";
        ZNTVantory::registerPluginClass();
        document->setSiteURL("http://demo.example/");
        // setValue takes the value first and the key second, here and throughout these tests.
        config()->setValue(AccessKey, "VT_AMAZON_S3_ACCESS_KEY");
        config()->setValue(SecretKey, "VT_AMAZON_S3_SECRET_KEY");
        const DictionaryPtr version = addProduct("Songs")->versions()->first().toDictionary();
        version->setValue(SKU, "SKU");
        const DictionaryPtr delivery = version->dictionary("delivery");
        delivery->setValue(1, "digital");
        // As the picker page stores it: one bucket with its region, one chosen before regions
        // were kept.
        auto file = [](const char *key) { return Dictionary::create({{"key", key}}); };
        // The first key holds a slash, a space, a plus and a non-ASCII letter, so its link is
        // right only if the path is encoded the way the signer encodes it. The second bucket has
        // no region and so takes the one from VT_AMAZON_S3_REGION.
        const ArrayPtr buckets = Array::create(
            {Dictionary::create({{"name", "eu-files"},
                                 {"region", "eu-west-1"},
                                 {"files", Array::create({file("songs/one two+\u00e9.mp3")})}}),
             Dictionary::create({{"name", "old-files"}, {"files", Array::create({file("manual.pdf")})}})});
        delivery->setValue(Dictionary::create({{"AWS", Dictionary::create({{"buckets", buckets}})}}),
                           "sources");

        m_mail = m_temp.filePath("mail.txt");
        const QString sendmail = m_temp.filePath("sendmail.sh");
        QFile script(sendmail);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // PHP passes outgoing mail to the program named in sendmail_path. This one appends its
        // standard input to m_mail, so messages pile up until send() removes the file.
        script.write("#!/bin/sh\ncat >> '" + m_mail.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_sendmail = sendmail;
    }

    // Publishes with these settings and asks the back end to send the links.
    PhpServer::Answer send(const Value &region, const Value &lifetime)
    {
        config()->setValue(region, "VT_AMAZON_S3_REGION");
        config()->setValue(lifetime, "VT_DOWNLOAD_LINK_LIFETIME");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return an answer.
        EXPECT_TRUE(SiteExporter(document).exportSite(m_temp.filePath("site"), "publish").ok);
        // Started once the site exists; it reads each file at each request.
        if (!m_server)
            m_server.emplace(m_temp.filePath("site"), QStringList{"sendmail_path=" + m_sendmail});
        // The script appends, so without this the links of the case before would be counted again.
        QFile::remove(m_mail);
        // The hash is taken over the plain address, while the form carries it percent-encoded,
        // with %40 for the @. Passing the three values in one arg() call keeps that %40 from being
        // read as a placeholder.
        const QByteArray form = QStringLiteral("auth=%1&email=%2&sku=%3")
                                    .arg(md5Hex(SecretKey + Email + SKU), QUrl::toPercentEncoding(Email), SKU)
                                    .toUtf8();
        return m_server->post("/shop/index.php?send-download", form);
    }

    // Gives an empty list when there is no mail file, which is how a refused request shows.
    QStringList mailedLinks() const
    {
        QFile file(m_mail);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One link a line in the body (the headers name the mailer's own address mid-line).
        static const QRegularExpression link(QStringLiteral("^https://\\S+"),
                                             QRegularExpression::MultilineOption);
        QStringList links;
        for (auto it = link.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
            links << it.next().captured();
        return links;
    }

    QString m_mail;
    QString m_sendmail;
    std::optional<PhpServer> m_server;
};

TEST_F(DownloadLinks, EachLinkIsSignedForItsBucketsRegionWithTheLifetimeAsAnIndependentSignerSignsIt)
{
    struct Case {
        const char *name;
        Value region;
        Value lifetime;
        // The region of the bucket chosen without one, and the lifetime of every link.
        QString defaultRegion;
        int expires;
    };
    // An empty and a missing setting must act alike: us-east-1 and 86400 seconds, which is one
    // day.
    const Case cases[] = {
        {"empty settings give the defaults", Value(QString()), Value(QString()), "us-east-1", 86400},
        {"missing settings give the defaults", Value(), Value(), "us-east-1", 86400},
        {"settings", Value("ap-southeast-2"), Value(3600), "ap-southeast-2", 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PhpServer::Answer answer = send(c.region, c.lifetime);
        EXPECT_EQ(answer.body, "OK");
        const QStringList links = mailedLinks();
        ASSERT_EQ(links.size(), 2) << m_server->log().toStdString();
        for (const QString &link : links) {
            const QUrl url(link);
            // The bucket is read from the host, so the test doesn't depend on the order of the
            // links in the mail.
            const bool eu = url.host().startsWith("eu-files.");
            const QString region = eu ? QStringLiteral("eu-west-1") : c.defaultRegion;
            const QString bucket = eu ? QStringLiteral("eu-files") : QStringLiteral("old-files");
            const QString key =
                eu ? QStringLiteral("songs/one two+\u00e9.mp3") : QStringLiteral("manual.pdf");
            const QUrlQuery query(url);
            // us-east-1 has no region in its host, as in old-files.s3.amazonaws.com, against
            // eu-files.s3.eu-west-1.amazonaws.com.
            EXPECT_EQ(url.host(), region == "us-east-1" ? bucket + ".s3.amazonaws.com"
                                                        : bucket + ".s3." + region + ".amazonaws.com");
            EXPECT_TRUE(query.queryItemValue("X-Amz-Credential", QUrl::FullyDecoded)
                            .endsWith("/" + region + "/s3/aws4_request"))
                << link.toStdString();
            EXPECT_EQ(query.queryItemValue("X-Amz-Expires").toInt(), c.expires);
            const QString amzDate = query.queryItemValue("X-Amz-Date");
            QDateTime signedAt = QDateTime::fromString(amzDate, "yyyyMMdd'T'HHmmss'Z'");
            // The quoted Z is matched as plain text, so the parsed time counts as local. This
            // relabels it as UTC without shifting it; at two hours from UTC the check below would
            // otherwise be off by 7200 seconds.
            signedAt.setTimeSpec(Qt::UTC);
            EXPECT_LT(std::abs(QDateTime::currentDateTimeUtc().secsTo(signedAt)), 300)
                << amzDate.toStdString();
            // The signer gets the link's own date, since the signature covers it. The check above
            // is what ties that date to the present.
            EXPECT_EQ(link, presigned(bucket, region, key, amzDate, c.expires));
        }
    }
    EXPECT_FALSE(hasPhpComplaint(m_server->log())) << m_server->log().toStdString();
}

// One bad setting holds back the whole mail: eu-files has a valid region of its own, yet its link
// isn't sent either when the region for old-files is wrong.
TEST_F(DownloadLinks, ASettingThatCannotBeValidIsLoggedAndSendsNoLink)
{
    struct Case {
        Value region;
        Value lifetime;
        const char *reason;
    };
    // The lifetime cases leave the region empty, so the default applies and the lifetime alone is
    // at fault. 700000 is above the 604800 seconds, seven days, that AWS allows for a signed link.
    const Case cases[] = {
        {Value("moon-base"), Value(3600),
         "the region \"moon-base\" of bucket \"old-files\" is not an AWS region"},
        {Value("us east 1"), Value(3600),
         "the region \"us east 1\" of bucket \"old-files\" is not an AWS region"},
        {Value(QString()), Value("a day"),
         "the download link lifetime \"a day\" is not a whole number of seconds"},
        {Value(QString()), Value(0), "the download link lifetime \"0\""},
        {Value(QString()), Value(2.5), "the download link lifetime \"2.5\""},
        {Value(QString()), Value(700000), "the download link lifetime \"700000\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        const PhpServer::Answer answer = send(c.region, c.lifetime);
        // Compares the beginning only, as some of the reasons above stop before the end of the
        // message.
        EXPECT_TRUE(answer.body.startsWith("ERROR: " + QByteArray(c.reason))) << answer.body.constData();
        EXPECT_TRUE(mailedLinks().isEmpty());
        EXPECT_TRUE(
            m_server->log().contains("Vantory: no download link for SONGS-1: " + QString::fromUtf8(c.reason)))
            << m_server->log().toStdString();
    }
}
