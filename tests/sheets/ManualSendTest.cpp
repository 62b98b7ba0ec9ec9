/*
 * Checks the manual send sheet from the input checks that stop it early, through the form it
 * posts, to the styled lines it logs for the answer or the failure. ManualSendFixture supplies
 * settings, a selected version and a network client, and its send() presses the button and returns
 * the log as styled runs. Expected runs go through merged() so that they compare with what the
 * text view holds. The other end is a local server, a network that fails at once, or the published
 * PHP handler running in a real PHP process.
 */
#include "LocalHttpServer.h"
#include "SheetTestSupport.h"
#include "TestSupport.h"

#include "Platform/HttpClient.h"
#include "Source/Services/ZNTVantoryManualSendWindowController.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace SheetTestSupport;

namespace {

// Contains characters that percent-encoding changes, so its raw and encoded forms differ and a
// search for a leak has to try both.
const QString Secret = QStringLiteral("s3-secret/KEY+=");

// The sheet on a plug-in whose settings the test sets, with its own proxy-free network.
struct ManualSendFixture {
    // Comes first, so the scripted presenter is in place before the sheet is built and is still
    // there when the sheet is destroyed.
    ScriptedPresenterScope presenterScope;
    ZNTVantoryPtr plugin = ZNTVantory::init();
    DictionaryPtr version = Dictionary::create({{QStringLiteral("SKU"), QStringLiteral("SKU-1")}});
    QNetworkAccessManager network;
    // Holds a pointer to `network`, which therefore has to be declared before it.
    HttpClient client{&network};
    // Declared last and so destroyed first, while the client and version it uses still exist.
    std::unique_ptr<ZNTVantoryManualSendWindowController> sheet;

    explicit ManualSendFixture(const QString &pageURL = QStringLiteral("http://127.0.0.1:1/shop/"),
                               bool published = true, const Value &secret = Secret)
    {
        network.setProxy(QNetworkProxy::NoProxy);
        setSettings(pageURL, published, secret);
        sheet = std::make_unique<ZNTVantoryManualSendWindowController>(
            plugin, ZNTVantoryManualSendWindowController::WindowNibName);
        sheet->setHttpClient(&client);
        // Reads the member at each call, so a test may change or clear `version` after
        // construction. The captured `this` also means the fixture must stay where it was built.
        sheet->setSelectedVersionProvider([this] { return version; });
        sheet->window();
    }

    // Builds the nested panels the sheet reads: the published flag under RW, the key under
    // PHP/config, and the page address under JSON/settings/general.
    void setSettings(const QString &pageURL, bool published, const Value &secret)
    {
        auto config = Dictionary::create();
        // A null secret leaves the key out of the dictionary altogether, which is how the "key
        // missing" case is made.
        if (!secret.isNull())
            config->setValue(secret, QStringLiteral("VT_AMAZON_S3_SECRET_KEY"));
        auto general = Dictionary::create({{QStringLiteral("pageURL"), pageURL}});
        plugin->setPanels(Dictionary::create({
            {QStringLiteral("RW"), Dictionary::create({{QStringLiteral("pagePublished"), published}})},
            {QStringLiteral("PHP"), Dictionary::create({{QStringLiteral("config"), config}})},
            {QStringLiteral("JSON"),
             Dictionary::create(
                 {{QStringLiteral("settings"), Dictionary::create({{QStringLiteral("general"), general}})}})},
        }));
    }

    // Sends with the address typed and waits for the sheet to be idle with its lines shown.
    QList<StyledRun> send(const QString &email)
    {
        sheet->customerEmailTextField()->setText(email);
        sheet->sendButton()->click();
        // When a check stops the send, the sheet is not sending at all and this returns at once.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return !sheet->isSending(); }, 10000));
        // Being idle is not enough: events still queued at that moment run before the log is read.
        TestSupport::processEvents();
        return runs(sheet->outputTextView());
    }
};

// Both flags are set here, while the message that follows has just the red one, so the two stay
// separate runs.
StyledRun prefix()
{
    return {localized(QStringLiteral("ManualSendErrorPrefix")), true, true};
}
StyledRun plain(const QString &key)
{
    return {localized(key), false, false};
}
// Takes finished text and not a key, because many of these messages contain what the server or the
// network reported.
StyledRun red(const QString &text)
{
    return {text, false, true};
}

// The form fields of a body, decoded the way a form decoder does.
QList<QPair<QString, QString>> formFields(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        auto decode = [](QByteArray part) {
            // The plus signs must be replaced before percent-decoding. "a%2Bb+c" becomes "a%2Bb c"
            // and then "a+b c"; in the other order the encoded plus would turn into a space as
            // well.
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        // Splits at the first equals sign, so a later one would stay in the value.
        fields.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return fields;
}

} // namespace

TEST(ManualSend, ChecksStopBeforeAnyRequestInTheirOrder)
{
    struct Case {
        const char *name;
        bool published;
        QString email;
        Value secret;
        bool versionSelected;
        QString errorKey;
        // The page's published address, when not the server's.
        std::optional<QString> pageURL = std::nullopt;
    };
    // The order is published page, address, key, version. Rows with several mistakes prove it:
    // "nobody" without a key on an unpublished page reports the page. The address ".@" passes,
    // since an @ and a dot are enough in any order, and so the missing key is reported.
    const Case cases[] = {
        {"published, but the last export was a preview (no address)", true, "buyer@example.com", Secret, true,
         "ManualSendErrorPageNotPublished", QString()},
        {"published under no site address", true, "buyer@example.com", Secret, true,
         "ManualSendErrorPageNotPublished", QStringLiteral("shop/index.php")},
        {"unpublished, empty address", false, QString(), Secret, true, "ManualSendErrorPageNotPublished"},
        {"unpublished beats a bad address and no key", false, "nobody", Value(), true,
         "ManualSendErrorPageNotPublished"},
        {"@ without a dot", true, "buyer@example", Secret, true, "ManualSendErrorInvalidEmailAddress"},
        {"dot without @", true, "buyer.example.com", Secret, true, "ManualSendErrorInvalidEmailAddress"},
        {"key missing", true, ".@", Value(), true, "ManualSendErrorMissingAWSCredentials"},
        {"key empty", true, "buyer@example.com", QString(), true, "ManualSendErrorMissingAWSCredentials"},
        {"no version selected", true, "buyer@example.com", Secret, false, "ManualSendErrorNoVersionSelected"},
    };
    // A server that would answer, so a request sent in spite of a failed check would be recorded.
    // It is shared by the cases, and the final check covers them all.
    LocalHttpServer server;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only nullopt falls back to the server's address. An optional that holds an empty string
        // is used as it is, which gives the case of a page without an address.
        ManualSendFixture f(c.pageURL.value_or(server.address()), c.published, c.secret);
        if (!c.versionSelected)
            f.version = nullptr;
        // There is no connecting line in front, because the checks come before the sheet announces
        // a connection.
        const QList<StyledRun> expected = merged({prefix(), red(localized(c.errorKey))});
        EXPECT_EQ(f.send(c.email), expected);
        EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
    }
    TestSupport::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(ManualSend, RequestCarriesFormFieldsAndDigestToThePageAddress)
{
    LocalHttpServer server;
    ManualSendFixture f(server.address());
    // Characters that have a meaning of their own in a form body, typed untrimmed.
    const QString email = QStringLiteral(" buyer+tag&x=1@exämple.com");
    // setValue takes the value first and the key second.
    f.version->setValue(QStringLiteral("SKU&1=2/ 3+%"), QStringLiteral("SKU"));

    // Done by hand and not through send(), so the busy state can be seen before any events run.
    f.sheet->customerEmailTextField()->setText(email);
    f.sheet->sendButton()->click();
    EXPECT_FALSE(f.sheet->sendButton()->isEnabled());
    EXPECT_FALSE(f.sheet->sendProgressIndicator()->isHidden());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !f.sheet->isSending(); }, 10000));
    TestSupport::processEvents();

    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/shop/index.php?send-download");
    // Comparing with a one-element list also proves that the header was sent just once.
    EXPECT_EQ(request.header("content-type"), QList<QByteArray>{"application/x-www-form-urlencoded"});
    // The length counts the bytes of the encoded body, not the characters typed.
    EXPECT_EQ(request.header("content-length"), QList<QByteArray>{QByteArray::number(request.body.size())});

    // MD5 over key, address and SKU joined without separators, as UTF-8 and before any form
    // encoding. The leading space of the address is part of it, so trimming on one side alone
    // would break the match.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((Secret + email + QStringLiteral("SKU&1=2/ 3+%")).toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex());
    const QList<QPair<QString, QString>> expected = {
        {"auth", digest}, {"email", email}, {"sku", QStringLiteral("SKU&1=2/ 3+%")}};
    // The comparison includes the order of the fields: auth, email, sku.
    EXPECT_EQ(formFields(request.body), expected);
    // The key may enter the digest but must not travel itself, neither raw nor, as the next check
    // covers, in the form "s3-secret%2FKEY%2B%3D".
    EXPECT_FALSE(request.body.contains(Secret.toUtf8()));
    EXPECT_FALSE(request.body.contains(QUrl::toPercentEncoding(Secret)));

    EXPECT_EQ(runs(f.sheet->outputTextView()),
              merged({plain("ManualSendConnectingMessage"),
                      {localized(QStringLiteral("ManualSendRequestSentMessage")), true, false}}));
    EXPECT_FALSE(f.sheet->outputTextView()->toPlainText().contains(Secret));
    EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
    EXPECT_TRUE(f.sheet->sendProgressIndicator()->isHidden());
}

TEST(ManualSend, AnswersOtherThanOKAreShownAsPlainTextWhateverTheStatus)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QList<StyledRun> shown; // after the connecting line
    };
    // Success is the exact body "OK" and the status plays no part. Other bodies are read as HTML
    // and shown as text: "OK\n" turns its line break into a space and gives "OK \n", while in the
    // error page h1 and p become lines of their own, &amp; becomes & and the image leaves nothing
    // behind.
    const QList<Case> cases = {
        {"OK", 200, "OK", {{localized("ManualSendRequestSentMessage"), true, false}}},
        // The line break is white space of the HTML text.
        {"OK with a line break", 200, "OK\n", {prefix(), red("OK \n")}},
        {"refused digest", 403, "ERROR: not authorised", {prefix(), red("ERROR: not authorised\n")}},
        {"HTML error page",
         500,
         "<html><body><h1>Fatal</h1><p>x &amp; y<img src=\"file:///etc/hostname\"></p></body></html>",
         {prefix(), red("Fatal\nx & y\n")}},
        {"empty answer", 200, "", {prefix(), red(localized("ManualSendErrorEmptyResult"))}},
        {"empty error answer", 404, "", {prefix(), red(localized("ManualSendErrorEmptyResult"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        server.answerWith(c.status, c.body);
        ManualSendFixture f(server.address());
        // Every case gets as far as the request, so the connecting line comes first each time.
        QList<StyledRun> expected{plain("ManualSendConnectingMessage")};
        expected += c.shown;
        EXPECT_EQ(f.send(QStringLiteral("buyer@example.com")), merged(expected));
        EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
        EXPECT_TRUE(f.sheet->sendProgressIndicator()->isHidden());
    }
}

namespace {

// Fails every request at once as a name that does not resolve.
class UnresolvableReply final : public QNetworkReply {
public:
    // Puts the reply into its final failed state at once and leaves just the signals for later.
    UnresolvableReply(const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::PostOperation);
        open(QIODevice::ReadOnly);
        // Error and finished state are set before the signals go out, so a slot that inspects the
        // reply finds them. setError() itself emits nothing.
        setError(HostNotFoundError, QStringLiteral("Host %1 not found").arg(request.url().host()));
        setFinished(true);
        // The constructor runs inside the call that creates the request, before the caller holds
        // the reply and can connect to it. A zero timer emits once control is back in the event
        // loop, and having `this` as context drops it if the reply is deleted first.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(error());
            emit finished();
        });
    }
    void abort() override {}

protected:
    // There is no body; -1 tells QIODevice that nothing can be read.
    qint64 readData(char *, qint64) override { return -1; }
};

// Answers at the point where Qt creates a request, so the test depends on neither a name resolver
// nor a network connection.
class UnresolvableNetwork final : public QNetworkAccessManager {
protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        // The manager becomes the parent, so a reply nobody deletes goes away with it.
        return new UnresolvableReply(request, this);
    }
};

} // namespace

TEST(ManualSend, FailedRequestsReportTheErrorAndOnlyAnUnknownHostItsAddress)
{
    const QString notConnected = localized(QStringLiteral("ManualSendErrorNotConnected"));
    {
        SCOPED_TRACE("unknown host");
        // Network and client are declared before the fixture and so outlive the sheet that uses
        // them.
        UnresolvableNetwork network;
        HttpClient client(&network);
        ManualSendFixture f(QStringLiteral("http://shop.invalid/"));
        f.sheet->setHttpClient(&client);
        // The extra line with the address is plain, not red, and shows the URL as requested, with
        // the query already added.
        EXPECT_EQ(
            f.send(QStringLiteral("buyer@example.com")),
            merged({plain("ManualSendConnectingMessage"),
                    prefix(),
                    red(notConnected + QStringLiteral("Host shop.invalid not found\n")),
                    {QStringLiteral("Request URL: http://shop.invalid/?send-download\n"), false, false}}));
    }
    {
        SCOPED_TRACE("connection refused");
        // A port that was free a moment ago and is closed again, so connecting to it is refused.
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        ManualSendFixture f(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
        const QList<StyledRun> shown = f.send(QStringLiteral("buyer@example.com"));
        // Connecting line, prefix and error. This must be an ASSERT, because the checks below
        // index into the list.
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[1], prefix());
        EXPECT_TRUE(shown[2].red);
        // The rest of the text is the network layer's own wording, so just its beginning is
        // compared.
        EXPECT_TRUE(shown[2].text.startsWith(notConnected)) << shown[2].text.toStdString();
        EXPECT_FALSE(shown[2].text.contains(QLatin1String("Request URL")));
        EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
    }
    {
        SCOPED_TRACE("no answer within the time-out");
        LocalHttpServer server;
        server.stayQuiet();
        ManualSendFixture f(server.address());
        // Far below the 10 seconds that send() waits, so it is the sheet's deadline that ends the
        // request.
        f.sheet->setRequestTimeout(300);
        const QList<StyledRun> shown = f.send(QStringLiteral("buyer@example.com"));
        ASSERT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown[2].text.startsWith(notConnected));
        EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
        EXPECT_TRUE(f.sheet->sendProgressIndicator()->isHidden());
    }
    {
        // The deadline is for the whole request: a byte every 50 ms does not extend it.
        SCOPED_TRACE("an answer trickled one byte at a time");
        LocalHttpServer server;
        // 2000 bytes at 50 ms each would take 100 seconds. A limit on silence would not trigger,
        // since the gaps are shorter than 400 ms; a limit on the whole request stops it after
        // about 8 bytes.
        server.answerWith(200, QByteArray(2000, 'x'));
        server.drip(50);
        ManualSendFixture f(server.address());
        f.sheet->setRequestTimeout(400);
        const QList<StyledRun> shown = f.send(QStringLiteral("buyer@example.com"));
        ASSERT_EQ(shown.size(), 3);
        // The bytes that did arrive are not shown, just the time-out.
        EXPECT_EQ(shown[2], red(notConnected + QStringLiteral("The request timed out.\n")));
        EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
    }
}

TEST(ManualSend, OnlyOneRequestRunsAtATime)
{
    LocalHttpServer server;
    // Keeps the first request open until its 500 ms deadline, which leaves time to close the sheet
    // and try again.
    server.stayQuiet();
    ManualSendFixture f(server.address());
    f.sheet->setRequestTimeout(500);
    f.sheet->customerEmailTextField()->setText(QStringLiteral("buyer@example.com"));
    f.sheet->sendDigitalDelivery();
    // Closing the sheet meanwhile does not let a second request start.
    f.sheet->clearLogAndHideWindow();
    EXPECT_FALSE(f.sheet->sendButton()->isEnabled());
    // Calls the method itself, because a click on the disabled button would do nothing and would
    // not reach the method's own guard.
    f.sheet->sendDigitalDelivery();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !f.sheet->isSending(); }, 10000));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(f.sheet->sendButton()->isEnabled());
}

TEST(ManualSend, OpenerCreatesTheSheetOnceAndClosingClearsTheLog)
{
    ScriptedPresenterScope scope;
    ZNTVantoryPtr plugin = ZNTVantory::init();
    QPointer<ZNTVantoryManualSendWindowController> field;
    // The provider may return null here, since the unpublished page stops the send before a
    // version matters.
    auto *first = ZNTVantoryManualSendWindowController::showManualSend(field, plugin, [] { return nullptr; });
    ASSERT_EQ(field.data(), first);
    EXPECT_EQ(first->parentPlugin(), plugin);
    EXPECT_EQ(first->windowNibName(), QStringLiteral("ZNTVantoryManualSendWindow"));
    EXPECT_TRUE(scope.presenter.isOpen(first));

    first->customerEmailTextField()->setText(QStringLiteral("kept@example.com"));
    first->sendDigitalDelivery(); // the page is not published: two error lines
    TestSupport::processEvents();
    EXPECT_FALSE(first->outputTextView()->toPlainText().isEmpty());
    first->clearLogAndHideWindow();
    EXPECT_TRUE(first->outputTextView()->toPlainText().isEmpty());
    // Closing the sheet this way ends the showing with code 0.
    EXPECT_EQ(scope.presenter.endedCodes(), QList<int>{0});

    auto *second =
        ZNTVantoryManualSendWindowController::showManualSend(field, plugin, [] { return nullptr; });
    // With the field still set, the opener shows the existing sheet again. That is why the typed
    // address survives while the log is empty.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->customerEmailTextField()->text(), QStringLiteral("kept@example.com"));
    // One sheet, but two showings begun at the presenter.
    EXPECT_EQ(scope.presenter.begun().size(), 2);
    delete field.data();
}

// The shop page's own PHP handler decodes the request and checks the digest.
TEST(ManualSend, PublishedBackEndAcceptsTheDigestOfWhatItDecodes)
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty())
        GTEST_SKIP() << "php is not installed";
    const QString requestsPHP = ZNTVantory::bundle().resourcePath() +
                                QStringLiteral("/Frontend/rw_common/plugins/vantorypro/system/requests.php");
    ASSERT_TRUE(QFile::exists(requestsPHP)) << requestsPHP.toStdString();
    // The handler's side leaves the decoded SKU and address here as files, which the test reads
    // back.
    QTemporaryDir record;
    ASSERT_TRUE(record.isValid());

    // PHP's built-in server has to be told its port, so a free one is found first and released for
    // it.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QProcess server;
    // Starts from the system environment so that PHP keeps what it needs to run; the three values
    // are added for the router script.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VT_TEST_SECRET"), Secret);
    env.insert(QStringLiteral("VT_TEST_RECORD"), record.path());
    env.insert(QStringLiteral("VT_REQUESTS_PHP"), requestsPHP);
    server.setProcessEnvironment(env);
    server.start(php, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(port),
                       QStringLiteral(SHEETS_FIXTURES "/send-download-router.php")});
    ASSERT_TRUE(server.waitForStarted());
    // waitForStarted() just says that the process exists. Connecting repeatedly shows when it
    // really listens.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(100);
    }));

    const QString email = QStringLiteral("buyer+tag&x=1@example.com");
    // The ü takes two bytes in UTF-8, so the digests agree only if both sides hash the same
    // encoding of the text.
    const QString sku = QStringLiteral("SKU&1=2/ 3+ü");
    const QString pageURL = QStringLiteral("http://127.0.0.1:%1/shop/index.php").arg(port);
    {
        SCOPED_TRACE("right key");
        ManualSendFixture f(pageURL);
        f.version->setValue(sku, QStringLiteral("SKU"));
        // Index 2 below is the message after the connecting line and the prefix. value() returns a
        // default run when the log is shorter, so the check fails instead of crashing.
        const QList<StyledRun> shown = f.send(email);
        // Past the digest check: the handler looked the SKU up and found no version.
        EXPECT_EQ(shown.value(2), red(QStringLiteral("ERROR: no digital version with this SKU\n")));
        QFile skuFile(record.filePath(QStringLiteral("sku")));
        QFile emailFile(record.filePath(QStringLiteral("email")));
        ASSERT_TRUE(skuFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(emailFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(skuFile.readAll()), sku);
        EXPECT_EQ(QString::fromUtf8(emailFile.readAll()), email);
    }
    {
        SCOPED_TRACE("another key");
        // Just the key differs from the server's, so the digest no longer matches and the handler
        // refuses before any SKU is looked up.
        ManualSendFixture f(pageURL, true, QStringLiteral("not-the-key"));
        EXPECT_EQ(f.send(email).value(2), red(QStringLiteral("ERROR: not authorised\n")));
    }
    // The process is stopped and waited for, so that it is no longer running when the QProcess is
    // destroyed.
    server.terminate();
    server.waitForFinished();
}

TEST(ManualSend, TextsUTF8CannotCarryAreDroppedFromDigestAndBodyAlike)
{
    // Half of a surrogate pair on its own, which UTF-8 has no encoding for. The SKU below gets the
    // other half, so both kinds are covered.
    const QString broken = QStringLiteral("bu") + QChar(0xD800) + QStringLiteral("yer@example.com");
    const QString sku = QStringLiteral("SKU") + QChar(0xDC00);
    // Equal bodies mean equal auth fields too, so the stray halves are removed before the digest
    // is made and not just from the form. Otherwise the server would hash a different text from
    // the one it receives.
    EXPECT_EQ(ZNTVantoryManualSendWindowController::requestBody(Secret, broken, sku),
              ZNTVantoryManualSendWindowController::requestBody(Secret, QStringLiteral("buyer@example.com"),
                                                                QStringLiteral("SKU")));
    // A pair that makes one character stays.
    const QString emoji = QStringLiteral("a\U0001F600@example.com");
    // Field 1 is the address, after auth and before sku.
    EXPECT_EQ(
        formFields(ZNTVantoryManualSendWindowController::requestBody(Secret, emoji, sku)).value(1).second,
        emoji);
}
