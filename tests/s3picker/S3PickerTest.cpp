/*
 * Runs the S3 file picker sheet in a real web view, with Amazon's answers replaced by a script put
 * into the page before its first load. A Shop supplies the plug-in, the page and the version. Its
 * show() opens the sheet and waits for the picker, the tests then act inside the page through
 * evaluate() or inPage(), and press() ends the sheet and catches its code. The outcome is read
 * from the bucket list in the version, the page's changed mark and the captured log. Tests that
 * show a sheet install the presenter first.
 */
#include "HostileSite.h"
#include "RecordingWorkspace.h"
#include "TestSupport.h"

#include "Host/RWPage.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/Widgets/Sheet.h"
#include "Platform/Workspace.h"
#include "Source/JSONWriter.h"
#include "Source/Services/ZNTVantoryDigitalDeliveryWindowController.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

#include <optional>

using Controller = ZNTVantoryDigitalDeliveryWindowController;

namespace {

// Both keys are searched for as plain text in the log and in what the hostile site received, and
// the secret in the page source and the request address too. Neither may be a string that would
// turn up there by itself.
const QString AccessKey = QStringLiteral("AKIDEXAMPLE7Q");
const QString SecretKey = QStringLiteral("wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY");

// Amazon S3 answered by fixtures in the page: fetch() records each address and answers the
// bucket list or a bucket's file list, so nothing leaves the machine.
const char *const FetchStub = R"JS(
window.__requests = [];
window.fetch = function (url) {
    window.__requests.push(String(url));
    var body = String(url).indexOf('https://s3.amazonaws.com/') === 0
        ? '<ListAllMyBucketsResult><Buckets><Bucket><Name>alpha</Name></Bucket>' +
          '<Bucket><Name>beta</Name></Bucket></Buckets></ListAllMyBucketsResult>'
        : '<ListBucketResult><Contents><Key>songs/one.mp3</Key><Size>2048</Size></Contents>' +
          '<Contents><Key>songs/</Key><Size>0</Size></Contents></ListBucketResult>';
    return Promise.resolve({ ok: true, status: 200, text: function () { return Promise.resolve(body); } });
};
)JS";

// These scopes do not nest: the destructor clears the default presenter instead of restoring a
// former one. The registered pointer leads to a member, so it must be cleared before that member
// goes, and a destructor's body runs before its members are destroyed. A copy would clear the
// registration when it died, hence no copying.
struct PresenterScope {
    ScriptedSheetPresenter presenter;
    PresenterScope() { SheetPresenter::setDefaultPresenter(&presenter); }
    ~PresenterScope() { SheetPresenter::setDefaultPresenter(nullptr); }
    PresenterScope(const PresenterScope &) = delete;
    PresenterScope &operator=(const PresenterScope &) = delete;
};

// Ends the capture even when an ASSERT leaves the test early, so that later tests do not start
// with it running.
struct LogScope {
    LogScope() { Log::startCapture(); }
    ~LogScope() { Log::stopCapture(); }
    LogScope(const LogScope &) = delete;
    LogScope &operator=(const LogScope &) = delete;
};

// Sets a value under a dotted path, making the dictionaries on the way.
void setPath(const DictionaryPtr &root, const QString &path, const Value &value)
{
    DictionaryPtr at = root;
    const QStringList keys = path.split('.');
    // Stops before the last key, which names the value and not a container. For "a.b.c" it finds
    // or makes a and b, and c is then set in b. A path without a dot skips the loop and is set in
    // the root.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        DictionaryPtr next = at->dictionary(keys[i]);
        if (!next) {
            next = Dictionary::create();
            // The walk goes on in the dictionary just stored, so this relies on Value sharing it
            // rather than copying it.
            at->setValue(Value(next), keys[i]);
        }
        at = next;
    }
    at->setValue(value, keys.last());
}

// Uses the controller's own parser. Text that does not parse gives an empty Value and no failure
// here, so a slip in a test's JSON shows up later, where the value is used.
Value parsed(const char *json)
{
    return Controller::parseJSON(QByteArray(json)).value_or(Value());
}

// The fallback text is not JSON itself, so it cannot be taken for the written form of a value.
// Expected texts have their object keys in alphabetical order, "files" before "name", whatever the
// order in the input.
QByteArray jsonOf(const Value &value)
{
    return JSONWriter::write(value).value_or("<not JSON>");
}

// A shop page whose plug-in is loaded (so edits mark the page changed) and one version.
struct Shop {
    ZNTVantoryPtr plugin = ZNTVantory::init();
    std::shared_ptr<RWPage> page = std::make_shared<RWPage>(QStringLiteral("Shop"));
    DictionaryPtr version = ZNTVantoryProduct::defaultVersion();
    // Deleted by the destructor. The pointer turns null if the controller is destroyed elsewhere,
    // and deleting null does nothing. It may also start null and be filled by
    // showDigitalDelivery(), as the test of the missing page does.
    QPointer<Controller> field;
    int started = 0;
    // Empty while a sheet is open, and afterwards the code it ended with: 1 for the use button, 0
    // for cancel and for the console button.
    std::optional<int> ended;

    explicit Shop(bool withKeys = true)
    {
        page->setPlugin(plugin);
        plugin->pluginWasSelected();
        if (withKeys) {
            setPath(plugin->panels(), "PHP.config.VT_AMAZON_S3_ACCESS_KEY", Value(AccessKey));
            setPath(plugin->panels(), "PHP.config.VT_AMAZON_S3_SECRET_KEY", Value(SecretKey));
        }
        // Comes last because setting the keys is an edit too. From here on a changed page is the
        // work of the sheet or of the test itself.
        page->setChanged(false);
    }
    ~Shop() { delete field.data(); }
    Shop(const Shop &) = delete;
    Shop &operator=(const Shop &) = delete;

    Value buckets() const { return version->valueForKeyPath("delivery.sources.AWS.buckets"); }

    // Opens the sheet as the content view does and waits until the page is started and has
    // enabled the button.
    void show()
    {
        // Done for the first showing alone. The controller is kept for later ones, and connecting
        // again would count each start twice.
        if (!field) {
            // Made here first, so the stub is in place before the page's first load.
            field = new Controller(plugin, Controller::WindowNibName);
            field->window();
            QWebEngineScript stub;
            stub.setName("fetch-stub");
            stub.setSourceCode(QString::fromUtf8(FetchStub));
            // The stub has to run before the page's scripts and in their own world; from an
            // isolated world the page would still see the browser's fetch(). It runs anew in each
            // document, so the list of requests starts empty with each load.
            stub.setInjectionPoint(QWebEngineScript::DocumentCreation);
            stub.setWorldId(QWebEngineScript::MainWorld);
            field->webView()->page()->scripts().insert(stub);
            QObject::connect(field, &Controller::pickerStarted, [this] { ++started; });
            QObject::connect(field, &Sheet::sheetEnded, [this](int code) { ended = code; });
        }
        // A code left over from an earlier showing would let press() return before the sheet has
        // ended.
        ended.reset();
        // Taken before the call, so that the wait below needs a new start and is not satisfied by
        // that of an earlier showing.
        const int before = started;
        const DictionaryPtr chosen = version;
        Controller::showDigitalDelivery(field, plugin, [chosen] { return chosen; });
        // A failed ASSERT leaves show() but not the test that called it, and it needs a function
        // returning void.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return started > before; }, 20000));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return field->useSelectedFilesButton()->isEnabled(); }, 10000));
    }

    // Turns an answer by callback into a return value by running events until it arrives. A
    // timeout is reported with EXPECT, as ASSERT cannot be used in a function with a result, and
    // yields an invalid QVariant.
    QVariant evaluate(const QString &script)
    {
        // The optional tells "no answer yet" from an answer that is itself an invalid QVariant,
        // such as that of a script giving undefined.
        std::optional<QVariant> result;
        field->webView()->evaluateJavaScript(script, [&result](const QVariant &value) { result = value; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 10000))
            << script.toStdString();
        return result.value_or(QVariant());
    }

    // The leading colons are needed: without them the name would find this member and not the free
    // function.
    QVariant inPage(const QString &script) { return ::inPage(*field->webView(), script); }

    // Needs a show() before it, which empties the end code; otherwise the wait would be over at
    // once.
    void press(QPushButton *button)
    {
        button->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return ended.has_value(); }, 10000));
    }
};

// The signature version 4 of a signed request address, worked out here from its parts.
QString expectedSignature(const QUrl &url, const QString &secretKey)
{
    const QString full = url.toString(QUrl::FullyEncoded);
    // A signature cannot cover itself, so the query is cut where it begins:
    // "a=1&b=2&X-Amz-Signature=ff" becomes "a=1&b=2". Nothing is sorted here, so the address must
    // already have its parameters in the order that was signed.
    const QString canonicalQuery =
        full.mid(full.indexOf('?') + 1).section(QStringLiteral("&X-Amz-Signature="), 0, 0);
    const QUrlQuery query(url);
    const QString stamp = query.queryItemValue("X-Amz-Date");
    // The credential reads key/day/region/service/aws4_request. Dropping the first section leaves
    // the scope, which goes into the text to sign and also drives the key derivation.
    const QString scope = query.queryItemValue("X-Amz-Credential", QUrl::FullyDecoded).section('/', 1);
    // Both values go into one arg() call on purpose. The query holds escapes such as %2F, and a
    // second arg() would take the %2 in them for a place to fill. The path is fixed as "/", which
    // fits since the bucket is named in the host.
    const QString canonical =
        QStringLiteral("GET\n/\n%1\nhost:%2\n\nhost\nUNSIGNED-PAYLOAD").arg(canonicalQuery, url.host());
    const QByteArray toSign =
        QStringLiteral("AWS4-HMAC-SHA256\n%1\n%2\n%3")
            .arg(stamp, scope,
                 QString::fromLatin1(
                     QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex()))
            .toUtf8();
    // Swaps the arguments: Qt takes the message first and the key second.
    auto hmac = [](const QByteArray &key, const QByteArray &message) {
        return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
    };
    QByteArray key = ("AWS4" + secretKey).toUtf8();
    // Each scope part is hashed with the key got from the part before it: day, region, service,
    // then aws4_request. A key made for one region therefore gives another signature than the same
    // secret used for a different region.
    for (const QString &part : scope.split('/'))
        key = hmac(key, part.toUtf8());
    return QString::fromLatin1(hmac(key, toSign).toHex());
}

} // namespace

TEST(S3Picker, ParametersHoldTheKeysPresentAndTheSelection)
{
    struct Case {
        const char *name;
        std::optional<QString> accessKey;
        std::optional<QString> secretKey;
        const char *selection;
        const char *expected;
    };
    // The optional separates a missing key from an empty one. std::nullopt leaves the entry out of
    // the panels and so out of the parameters, while QString() stores an empty text that has to
    // come out as "secretKey":"".
    const Case cases[] = {
        {"no keys", std::nullopt, std::nullopt, "[]", R"({"selectedFiles":[]})"},
        {"access key only", QStringLiteral("AK"), std::nullopt, "[]",
         R"({"accessKey":"AK","selectedFiles":[]})"},
        {"both, empty secret kept", QStringLiteral("AK"), QString(),
         R"([{"name":"b","files":[{"key":"k"}]}])",
         R"({"accessKey":"AK","secretKey":"","selectedFiles":[{"files":[{"key":"k"}],"name":"b"}]})"},
    };
    for (const Case &c : cases) {
        const DictionaryPtr panels = Dictionary::create();
        if (c.accessKey)
            setPath(panels, "PHP.config.VT_AMAZON_S3_ACCESS_KEY", Value(*c.accessKey));
        if (c.secretKey)
            setPath(panels, "PHP.config.VT_AMAZON_S3_SECRET_KEY", Value(*c.secretKey));
        EXPECT_EQ(Controller::pickerParameters(panels, parsed(c.selection)).value_or("<none>"),
                  QByteArray(c.expected))
            << c.name;
    }
}

TEST(S3Picker, OnlyTheButtonOperationIsOpenToThePage)
{
    EXPECT_FALSE(Controller::isSelectorExcludedFromWebScript("enableUseSelectedFilesButton"));
    // True means hidden from the page. The list mixes operations of the sheet with an empty name,
    // which must be refused as well.
    for (const char *name :
         {"useSelectedFiles", "openAWSManagementConsole", "loadS3FilePicker", "hideWindow", ""})
        EXPECT_TRUE(Controller::isSelectorExcludedFromWebScript(name)) << name;
    for (const char *name : {"useSelectedFilesButton", "parentPlugin", "webView"})
        EXPECT_TRUE(Controller::isKeyExcludedFromWebScript(name)) << name;
}

TEST(S3Picker, PageListsBucketsSignedWithTheKeysAndItsChoiceIsStoredInTheVersion)
{
    PresenterScope presenter;
    LogScope log;
    Shop shop;
    const Value former = parsed(R"([{"name":"old","files":[{"key":"manual.pdf","size":10240}]}])");
    setPath(shop.version, "delivery.sources.AWS.buckets", former);
    shop.show();
    ASSERT_FALSE(shop.page->isChanged()) << "showing the picker is no edit";

    // The stored selection reached the page; the keys did not become page globals.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return shop.evaluate("document.querySelectorAll('#buckets li.bucket').length").toInt() == 2; },
        10000));
    // Name and size stand in neighbouring elements, so their texts run together. The size is the
    // stored 10240 bytes divided by 1024.
    EXPECT_EQ(shop.evaluate("document.getElementById('selection').textContent").toString(),
              "old/manual.pdf10 KB");
    EXPECT_FALSE(shop.evaluate("document.documentElement.outerHTML").toString().contains(SecretKey));
    EXPECT_EQ(shop.evaluate("Object.keys(windowController).join(',')").toString(),
              "enableUseSelectedFilesButton");
    EXPECT_EQ(shop.evaluate("typeof windowController.useSelectedFiles").toString(), "undefined");
    // The page has no channel of its own, and its way round the object reaches nothing else.
    EXPECT_EQ(shop.evaluate("typeof qt").toString(), "undefined");
    QStringList refused;
    QObject::connect(shop.field->webView(), &WebView::refusedScriptCall,
                     [&refused](const QString &operation) { refused << operation; });
    // Sends by hand the event that carries calls out of the page, naming an operation the page's
    // object does not offer. This goes past the object, so the refusal has to come from the
    // receiving side.
    shop.evaluate("document.dispatchEvent(new CustomEvent('vantory-bridge-call',"
                  " { detail: JSON.stringify({ id: 1, name: 'useSelectedFiles', args: [] }) })); 1");
    // Waiting for the refusal gives the check of the end code its meaning: the call did arrive and
    // was turned down, and is not merely still on its way.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !refused.isEmpty(); }, 10000));
    EXPECT_EQ(refused, QStringList{"useSelectedFiles"});
    EXPECT_FALSE(shop.ended.has_value());

    // The bucket list request is signed with the shop's keys (checked against our own signer).
    const QUrl listBuckets(shop.evaluate("window.__requests[0]").toString());
    EXPECT_EQ(listBuckets.host(), "s3.amazonaws.com");
    const QUrlQuery query(listBuckets);
    EXPECT_TRUE(query.queryItemValue("X-Amz-Credential", QUrl::FullyDecoded).startsWith(AccessKey + "/"));
    EXPECT_FALSE(listBuckets.toString().contains(SecretKey));
    // Signing the same query again with the known secret proves which secret the page used,
    // although the address does not contain it.
    EXPECT_EQ(query.queryItemValue("X-Amz-Signature"), expectedSignature(listBuckets, SecretKey));

    // The author opens a bucket of another region and checks its file; folders are not offered.
    shop.evaluate("document.getElementById('region').value = 'eu-west-1';"
                  " document.querySelectorAll('#buckets li.bucket')[0].click()");
    // The stub lists two entries, songs/one.mp3 and songs/. The second ends in a slash and is left
    // out, so one box is expected.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return shop.evaluate("document.querySelectorAll('#files input').length").toInt() == 1; },
        10000));
    const QUrl listFiles(shop.evaluate("window.__requests[1]").toString());
    EXPECT_EQ(listFiles.host(), "alpha.s3.eu-west-1.amazonaws.com");
    // The region belongs in the host and in the credential scope alike. Were the two to differ,
    // the signature would be made for another region than the one asked.
    EXPECT_TRUE(QUrlQuery(listFiles)
                    .queryItemValue("X-Amz-Credential", QUrl::FullyDecoded)
                    .endsWith("/eu-west-1/s3/aws4_request"));
    EXPECT_EQ(QUrlQuery(listFiles).queryItemValue("X-Amz-Signature"),
              expectedSignature(listFiles, SecretKey));
    // Setting checked from a script fires no event, so the change event is sent by hand for the
    // page to notice the choice.
    shop.evaluate("var box = document.querySelector('#files input'); box.checked = true;"
                  "box.dispatchEvent(new Event('change')); 1");
    // For a person to look at: the sheet with a bucket listed and a file chosen.
    shop.field->resize(720, 560);
    shop.field->show();
    TestSupport::runEventsFor(500);
    shop.field->grab().save(TestSupport::outputDirectory() + "/s3-picker.png");

    shop.press(shop.field->useSelectedFilesButton());
    EXPECT_EQ(*shop.ended, 1);
    // The former entry stays first and untouched, without a region, and the new bucket follows
    // with the region typed in. The size is the stub's 2048, stored as a number.
    EXPECT_EQ(jsonOf(shop.buckets()),
              R"([{"files":[{"key":"manual.pdf","size":10240}],"name":"old"},)"
              R"({"files":[{"key":"songs/one.mp3","size":2048}],"name":"alpha","region":"eu-west-1"}])");
    EXPECT_TRUE(shop.buckets().toArray()->at(1).isDictionary()) << "stored as mutable records, not as text";
    EXPECT_TRUE(shop.page->isChanged());
    for (const QString &line : Log::capturedLines())
        EXPECT_FALSE(line.contains(SecretKey)) << line.toStdString();
}

TEST(S3Picker, PageAnswerIsStoredAsItIsOrNotAtAll)
{
    struct Case {
        const char *name;
        const char *answer; // a script expression
        const char *stored;
        bool logged;
    };
    // Written in the form jsonOf() gives, without spaces and with sorted keys, because it serves
    // both as the input and as the expected text.
    const char *const former = R"([{"files":[{"key":"a.zip"}],"name":"b"}])";
    // The answers are script expressions: those in inner quotes are texts, while [1, 2] is a real
    // array and so tests an answer of the wrong type. "1,2" holds two values and has to fail as a
    // whole, not pass as its first.
    const Case cases[] = {
        {"list of objects", R"('[{"name":"x","files":[{"key":"k","etag":"e1"}],"extra":true}]')",
         R"([{"extra":true,"files":[{"etag":"e1","key":"k"}],"name":"x"}])", false},
        {"empty list", "'[]'", "[]", false},
        {"object", R"('{"bucket":"x"}')", R"({"bucket":"x"})", false},
        {"not JSON", "'not json'", former, true},
        {"two values", "'1,2'", former, true},
        {"not text", "[1, 2]", former, true},
    };
    PresenterScope presenter;
    Shop shop(false);
    for (const Case &c : cases) {
        setPath(shop.version, "delivery.sources.AWS.buckets", parsed(former));
        shop.page->setChanged(false);
        // Made anew for each case, so that the count of one line below is the count of this case.
        LogScope log;
        shop.show();
        // Has to follow show(), since each showing loads the page again and a replacement made
        // earlier would be lost with the old document.
        shop.evaluate(
            QStringLiteral("window.getSelectedFiles = function () { return %1; }; 1").arg(c.answer));
        shop.press(shop.field->useSelectedFilesButton());
        EXPECT_EQ(*shop.ended, 1) << c.name;
        EXPECT_EQ(jsonOf(shop.buckets()), QByteArray(c.stored)) << c.name;
        // Expected for the refused answers too: pressing the button marks the page changed even
        // where the former selection stays.
        EXPECT_TRUE(shop.page->isChanged()) << c.name;
        const QStringList lines =
            Log::capturedLines().filter("Vantory: Error getting selected files from S3 file picker: ");
        EXPECT_EQ(lines.size(), c.logged ? 1 : 0) << c.name;
    }
}

TEST(S3Picker, CancelKeepsTheSelectionAndTheEmptyPageIsNotStarted)
{
    PresenterScope presenter;
    Shop shop;
    // A version that never had a selection gets the empty one at load.
    shop.version->setValue(Value(ZNTVantoryProduct::defaultDelivery()), "delivery");
    // Copied before the sheet is shown and given the one expected addition. Comparing the whole
    // delivery later also catches additions elsewhere in it.
    const DictionaryPtr expected = shop.version->dictionary("delivery")->deepCopy();
    setPath(expected, "sources.AWS.buckets", Value(Array::create()));
    shop.show();
    EXPECT_EQ(jsonOf(shop.buckets()), "[]");

    // An answer differing from the stored list, so that a cancel which asked the page after all
    // would be noticed.
    shop.evaluate(R"(window.getSelectedFiles = function () { return '[{"name":"x","files":[]}]'; }; 1)");
    shop.press(shop.field->findChild<QPushButton *>("cancelButton"));
    EXPECT_EQ(*shop.ended, 0);
    EXPECT_EQ(jsonOf(shop.buckets()), "[]");
    EXPECT_FALSE(shop.page->isChanged());
    EXPECT_EQ(jsonOf(shop.version->value("delivery")), jsonOf(Value(expected)))
        << "nothing but the empty selection was added";

    // The opener loaded the empty page: it finishes loading without a start.
    bool emptyLoaded = false;
    shop.field->webView()->addLoadFinishedCallback(shop.field, [&](bool) { emptyLoaded = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return emptyLoaded; }, 10000));
    // Lets a start that was already queued arrive before the count is read.
    TestSupport::processEvents();
    EXPECT_EQ(shop.started, 1);

    // The next showing starts from a fresh page.
    shop.show();
    EXPECT_EQ(shop.started, 2);
}

TEST(S3Picker, MissingPageIsLoggedAndLeavesTheButtonDisabled)
{
    PresenterScope presenter;
    LogScope log;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Resources");
    // The real path is asked for while the real bundle is still in use, so the copy comes before
    // the switch. The temporary bundle gets Info.json and no picker page.
    QFile::copy(ZNTVantory::bundle().resourcePath() + "/Info.json", dir.path() + "/Resources/Info.json");
    Bundle::setPluginBundlePath(dir.path());
    Shop shop;
    // Called directly because Shop::show() would wait for a start that must not come.
    Controller::showDigitalDelivery(shop.field, shop.plugin, [&] { return shop.version; });
    ASSERT_TRUE(shop.field);
    bool loaded = false;
    shop.field->webView()->addLoadFinishedCallback(shop.field, [&](bool) { loaded = true; });
    QObject::connect(shop.field, &Controller::pickerStarted, [&] { ++shop.started; });
    // The result is kept and asserted later. An ASSERT here would leave the test before the bundle
    // path is put back and disturb the tests after it.
    const bool finished = TestSupport::waitUntil([&] { return loaded; }, 10000);
    Bundle::setPluginBundlePath(QString());
    ASSERT_TRUE(finished);
    TestSupport::processEvents();
    EXPECT_EQ(shop.started, 0);
    EXPECT_FALSE(shop.field->useSelectedFilesButton()->isEnabled());
    EXPECT_EQ(Log::capturedLines().filter("Vantory: Error loading S3 file picker: ").size(), 1);
}

TEST(S3Picker, ConsoleButtonOpensTheConsoleAndEndsWithZero)
{
    auto workspace = std::make_shared<RecordingWorkspace>();
    Workspace::setShared(workspace);
    PresenterScope presenter;
    Shop shop(false);
    shop.show();
    shop.press(shop.field->findChild<QPushButton *>("openAWSManagementConsoleButton"));
    // Put back before the assertions, which could leave the test early.
    Workspace::setShared(nullptr);
    EXPECT_EQ(*shop.ended, 0);
    // An empty address would let the comparison below pass with an empty QUrl on both sides.
    ASSERT_FALSE(Controller::consoleURL().isEmpty());
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl(Controller::consoleURL())});
    EXPECT_FALSE(shop.page->isChanged());
}

TEST(S3Picker, AHostilePageReachedFromThePickerNeverGetsTheKeysNorTheBridge)
{
    struct Case {
        const char *name;
        std::function<void(Shop &, const QUrl &)> attempt;
    };
    // Two attempts come from a script inside the page, the third from outside as a drop on the
    // view.
    const Case cases[] = {
        {"navigation",
         [](Shop &shop, const QUrl &hostile) {
             shop.inPage(QStringLiteral("location.href = '%1'; 1").arg(hostile.toString()));
         }},
        {"window.open",
         [](Shop &shop, const QUrl &hostile) {
             // window.open() gives a window object or null; String() turns either into text that
             // can be handed to the test.
             shop.inPage(QStringLiteral("String(window.open('%1'))").arg(hostile.toString()));
         }},
        {"a dropped link",
         [](Shop &shop, const QUrl &hostile) { dropLink(*shop.field->webView(), hostile); }},
    };
    PresenterScope presenter;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogScope log;
        HostileSite hostile;
        Shop shop;
        const Value former = parsed(R"([{"name":"kept","region":"eu-west-1","files":[{"key":"a.zip"}]}])");
        setPath(shop.version, "delivery.sources.AWS.buckets", former);
        shop.show();
        // The button as the page left it, off here so that a page that reached the bridge shows.
        shop.field->useSelectedFilesButton()->setEnabled(false);

        c.attempt(shop, hostile.page());
        // The test is for something that must not happen, so there is no event to wait for and a
        // fixed time is given instead.
        TestSupport::runEventsFor(700);
        TestSupport::processEvents();
        EXPECT_FALSE(hostile.visited()) << hostile.reports().join('\n').toStdString();
        EXPECT_FALSE(hostile.received(SecretKey));
        EXPECT_FALSE(hostile.received(AccessKey));
        EXPECT_FALSE(shop.field->useSelectedFilesButton()->isEnabled());
        EXPECT_EQ(shop.field->webView()->url(), Controller::PickerPageURL);
        EXPECT_EQ(shop.started, 1) << "started once, for its own load";

        // The next showing starts the picker's own page only, and its selection is the one taken.
        shop.field->hideWindow();
        shop.show();
        EXPECT_EQ(shop.started, 2);
        shop.press(shop.field->useSelectedFilesButton());
        // The stored list went into the page and came back with its region, so the comparison
        // covers the way in both directions.
        EXPECT_EQ(jsonOf(shop.buckets()), jsonOf(former));
        EXPECT_FALSE(hostile.visited());
        for (const QString &line : Log::capturedLines()) {
            EXPECT_FALSE(line.contains(SecretKey)) << line.toStdString();
            EXPECT_FALSE(line.contains(AccessKey)) << line.toStdString();
        }
    }
}
