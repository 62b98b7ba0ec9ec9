#include "PublishFixture.h"

#include <QJsonDocument>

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

// The product page's control for an option record: the limits that hold, in the forms the two
// data files publish them (products.json keeps a date next to its flag, cart.json only the date).
TEST(FrontendHelpers, OptionControlsTakeOnlyTheLimitsThatHold)
{
    const struct {
        const char *record;  // JSON of the option record
        const char *control; // JSON of what the control keeps, or null
    } cases[] = {
        {R"({"ID":1,"type":"checkbox","required":1})", R"({"type":"checkbox","required":true})"},
        {R"({"ID":2,"type":"select","values":[]})", "null"},
        {R"({"ID":3,"type":"radio","values":[{"ID":4,"value":"A","price":1.5}]})",
         R"({"type":"radio","values":[{"id":4,"value":"A","price":1.5}]})"},
        {R"({"ID":5,"type":"number","min":2,"max":"9","multiplier":3})",
         R"({"type":"number","min":2,"max":9,"multiplier":3})"},
        {R"({"ID":6,"type":"number","min":"x"})", R"({"min":null,"max":null})"},
        {R"({"ID":7,"type":"date","minDate":"2030-01-02","minDateEnabled":false,"maxDate":"2030-03-04",)"
         R"("maxDateEnabled":true})",
         R"({"minDate":null,"maxDate":"2030-03-04"})"},
        {R"({"ID":8,"type":"date","minDate":"2031-02-03"})", R"({"minDate":"2031-02-03"})"},
        {R"({"ID":9,"type":"date","minDate":"2030-02-30","maxDate":"03.04.2030"})",
         R"({"minDate":null,"maxDate":null})"},
        {R"({"ID":10,"type":"colour","required":"0"})",
         R"({"type":"text","required":false,"field":"option-10"})"},
    };
    const QString helper = ZNTVantoryExportFolder::frontendFolder() + QStringLiteral("/system/options.php");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        QString errors;
        const QByteArray answer = PublishFixture::runPhp(
            {QStringLiteral("-r"),
             QStringLiteral("require $argv[1]; $c = vt_option_control(json_decode($argv[2], true));"
                            "$want = json_decode($argv[3], true);"
                            "echo json_encode($c === null || $want === null ? $c"
                            " : array_intersect_key($c, $want));"),
             helper, QLatin1String(c.record), QLatin1String(c.control)},
            &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(answer == "null" ? "[null]" : answer),
                  QJsonDocument::fromJson(QByteArray(c.control) == "null" ? "[null]" : QByteArray(c.control)))
            << answer.constData();
    }
}
