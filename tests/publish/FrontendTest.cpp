#include "PublishFixture.h"

// The S3 helper signs download addresses as Amazon documents it (signature version 4,
// presigned GET example of the S3 API reference).
TEST(FrontendHelpers, S3SignsDownloadAddressesLikeAmazonsExample)
{
    const QString helper = ZNTVantoryExportFolder::frontendFolder() + QStringLiteral("/helpers/S3/S3.php");
    ASSERT_TRUE(QFileInfo::exists(helper));
    QString errors;
    const QByteArray url = PublishFixture::runPhp(
        {QStringLiteral("-r"),
         QStringLiteral(
             "require $argv[1]; echo VantoryS3::presignedUrl('examplebucket', 'test.txt', "
             "'AKIAIOSFODNN7EXAMPLE', 'wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY', 'us-east-1', 86400, "
             "gmmktime(0, 0, 0, 5, 24, 2013));"),
         helper},
        &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_TRUE(url.startsWith("https://examplebucket.s3.amazonaws.com/test.txt?")) << url.constData();
    EXPECT_TRUE(
        url.endsWith("&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404"))
        << url.constData();
}

TEST(FrontendHelpers, EveryShippedPhpFileParses)
{
    QDirIterator it(ZNTVantoryExportFolder::frontendFolder(), {QStringLiteral("*.php")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String("/PHPMailer/"))) {
            continue;
        }
        QString errors;
        PublishFixture::runPhp({QStringLiteral("-l"), file}, &errors);
        EXPECT_TRUE(errors.isEmpty()) << file.toStdString() << errors.toStdString();
        ++files;
    }
    EXPECT_GT(files, 0);
}
