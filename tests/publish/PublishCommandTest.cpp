#include "PublishFixture.h"
#include "TestSupport.h"

#include "Host/RWDocumentFile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using HostRun = TestSupport::ProgramRun;

HostRun runHost(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VANTORY_HOST_BINARY),
                                   QStringList{QStringLiteral("publish")} + arguments, 60000);
}

} // namespace

class PublishCommand : public PublishFixture {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(VANTORY_HOST_BINARY))) {
            GTEST_SKIP() << "vantory-host is not built";
        }
        PublishFixture::SetUp();
        addProduct("Tea pot");
        document->setSiteTitle("Demo site");
        m_documentPath = m_temp.filePath("demo.vsite");
        QString error;
        ASSERT_TRUE(RWDocumentFile::write(*document, m_documentPath, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (plugin) {
            PublishFixture::TearDown();
        }
    }
    QString m_documentPath;
};

TEST_F(PublishCommand, PublishesTheDocumentIntoTheFolder)
{
    const QString site = m_temp.filePath("out");
    const HostRun run = runHost({m_documentPath, "--out", site, "--base", "http://cli.example"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("shop/index.php")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("1 page(s)")) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(site + "/shop/index.php"));
    QFile settings(site + "/rw_common/plugins/vantorypro/data/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(settings.readAll())["general"]["siteURL"].toString(),
              "http://cli.example/");
    QFile products(site + "/rw_common/plugins/vantorypro/data/products.json");
    ASSERT_TRUE(products.open(QIODevice::ReadOnly));
    EXPECT_TRUE(products.readAll().contains("Tea pot"));
}

TEST_F(PublishCommand, FailuresExitNonZeroWithAMessage)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {{m_temp.filePath("missing.vsite"), "--out", m_temp.filePath("x")}, 1, "cannot open"},
        {{m_documentPath}, 2, "--out FOLDER is required"},
        {{m_documentPath, "--out", m_temp.filePath("x"), "--mode", "bogus"}, 2, "unknown mode"},
        {{}, 2, "usage:"},
        // The folder cannot be made below a file.
        {{m_documentPath, "--out", m_documentPath + "/site"}, 1, "could not create the output folder"},
    };
    for (const auto &c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}
