// vantory-host as a user runs it: help, the headless commands, the demo document and the
// window (offscreen).

#include "TestSupport.h"

#include "Host/RWApplication.h"
#include "Host/RWDocumentFile.h"
#include "Platform/Array.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using HostRun = TestSupport::ProgramRun;

// Runs the built program as a process of its own, so a test sees just its exit code, output and
// error text. What the program registers or changes in memory does not reach the test.
HostRun runHost(const QStringList &arguments)
{
    return TestSupport::runProgram(QStringLiteral(VANTORY_HOST_EXE), arguments);
}

const QString kDemo = QStringLiteral(VANTORY_SOURCE_DIR "/examples/demo.vsite");

TEST(VantoryHostTest, HelpListsTheCommandsAndOptions)
{
    const HostRun run = runHost({"--help"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Looks for single words, so the layout of the help can change without breaking the test.
    for (const char *word : {"list FILE", "make-demo OUT", "publish FILE FOLDER", "--mode", "--screenshot",
                             "--help", "--version"})
        EXPECT_TRUE(run.out.contains(word)) << word;
}

TEST(VantoryHostTest, WrongUseShowsTheUsageAndFails)
{
    // An unknown option, then two commands without the file name they need.
    for (const QStringList &args :
         {QStringList{"--no-such-option"}, QStringList{"list"}, QStringList{"make-demo"}}) {
        const HostRun run = runHost(args);
        // Exit code 2 stands for a wrong command line, 1 for a command that was understood and
        // failed, such as listing a foreign file, and 0 for success. Scripts can tell these cases
        // apart only while the numbers stay as they are.
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Usage: vantory-host")) << args.join(' ').toStdString();
    }
}

TEST(VantoryHostTest, ListsThePagesOfTheDemoDocument)
{
    const HostRun run = runHost({"list", kDemo});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Site: Corner Bakery")) << run.out.toStdString();
    // The line break belongs to the match: a plain page ends after its path, while the shop page's
    // line goes on with its kind and number of products.
    EXPECT_TRUE(run.out.contains("  Home (index)\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  Shop (shop/index): shop page, 6 products")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Resources: 4")) << run.out.toStdString();
}

TEST(VantoryHostTest, ForeignFileIsRefusedWithAClearErrorAndLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.vsite");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    file.close();
    const HostRun run = runHost({"list", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("notes.vsite: The file is not a site document.")) << run.err.toStdString();
    // Opened afresh after the run, so the comparison is with what is on the disk now.
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("just some notes\n"));
}

// The demo built by the command holds every kind of record the shop has.
TEST(VantoryHostTest, MadeDemoHoldsARealCatalogueAndSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.vsite");
    const HostRun run = runHost({"make-demo", path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Made the same every time, so the committed demo changes only where its making does.
    const QString again = dir.filePath("again.vsite");
    ASSERT_EQ(runHost({"make-demo", again}).exitCode, 0);
    QFile first(path);
    QFile second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // EXPECT_TRUE keeps a failure to this one message, where EXPECT_EQ would print both documents
    // in full.
    EXPECT_TRUE(first.readAll() == second.readAll()) << "make-demo gave two different documents";

    // From here the document is read in the test's own process. What the program registered in its
    // process does not count here, so the class is registered before the read that has to produce
    // its plug-in.
    ZNTVantory::registerPluginClass();
    QString error;
    const RWDocumentPtr document = RWDocumentFile::read(path, &error);
    ASSERT_TRUE(document) << error.toStdString();
    ASSERT_EQ(document->pages().size(), 3);
    const auto shop = std::dynamic_pointer_cast<ZNTVantory>(document->pages().at(1)->plugin());
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->isValidInstance());
    EXPECT_FALSE(document->isDocumentEdited()) << "the demo's export version is current";

    // Totals over the whole catalogue. The lower bounds further down ask that each kind of record
    // occurs somewhere, not that each product has it.
    int versions = 0, optionValues = 0, siteImages = 0, typedImages = 0, digital = 0, chosenFiles = 0;
    QSet<QString> editorTypes;
    QSet<qint64> exportStates;
    QSet<QString> categories, tags;
    for (const Value &item : *shop->products()) {
        const auto product = item.toObject<ZNTVantoryProduct>();
        ASSERT_TRUE(product);
        exportStates.insert(product->exportState());
        versions += product->versions()->count();
        editorTypes.insert(product->value("longDescriptionEditorType").toString());
        for (const Value &v : *product->versions()) {
            const DictionaryPtr delivery = v.toDictionary()->dictionary("delivery");
            digital += delivery->integer("digital") ? 1 : 0;
            const Value buckets = delivery->valueForKeyPath("sources.AWS.buckets");
            // Adds one for a version with at least one bucket, however many it has. isArray() is
            // asked first, so a version without this path stops there and its missing array is not
            // dereferenced.
            chosenFiles += buckets.isArray() && !buckets.toArray()->isEmpty() ? 1 : 0;
        }
        for (const Value &o : *product->options())
            optionValues += o.toDictionary()->array("values")->count();
        for (const Value &r : *product->resources()) {
            const DictionaryPtr entry = r.toDictionary();
            // The identifier "URL" marks an image given by address. Another identifier has to name
            // a resource of this document; one that leads to no resource is counted in neither
            // total.
            if (entry->string("identifier") == "URL")
                ++typedImages;
            else if (document->resourceForIdentifier(entry->string("identifier")))
                ++siteImages;
        }
        // Sets keep one copy of each name, so a category shared by three products counts once
        // towards the four expected below.
        for (const QString &c : Value(product->categories()).toStringList())
            categories.insert(c);
        for (const QString &t : Value(product->tags()).toStringList())
            tags.insert(t);
    }
    EXPECT_GE(versions, 7);
    EXPECT_GE(optionValues, 2);
    EXPECT_GE(siteImages, 3);
    EXPECT_GE(typedImages, 1);
    EXPECT_GE(digital, 1);
    EXPECT_GE(chosenFiles, 1);
    // Editor types and export states are compared as exact sets: each listed value has to occur in
    // some product, and a value outside the list fails the test just as a missing one does.
    EXPECT_EQ(editorTypes, (QSet<QString>{"Markdown", "HTML", "StyledText"}));
    EXPECT_EQ(exportStates, (QSet<qint64>{1, 0, -1}));
    EXPECT_GE(categories.size(), 4);
    EXPECT_GE(tags.size(), 3);

    const DictionaryPtr cart = shop->panels()->valueForKeyPath("JSON.cart").toDictionary();
    ASSERT_TRUE(cart);
    EXPECT_GE(cart->array("optionSets")->count(), 1);
    EXPECT_GE(cart->array("shipping")->count(), 2);
    bool coupon = false;
    // One cost with a coupon code is enough; the others may have none.
    for (const Value &cost : *cart->array("costs"))
        coupon = coupon || !cost.toDictionary()->string("couponCode").isEmpty();
    EXPECT_TRUE(coupon);
    EXPECT_EQ(shop->panels()->valueForKeyPath("RW.blacklist").toArray()->count(), 1);

    // What the editor completes when it opens: the generated groups with their defaults, the
    // country lists, the editor flags.
    for (const char *path :
         {"JSON.localization.dateTime.months", "JSON.settings.email.confirmationSubject",
          "JSON.payment.order.enable", "JSON.settings.cart.allowedCountries", "RW.allowedCountries",
          "RW.enableHeaderMarkdownEditing", "PHP.config.VT_EMAIL_SMTP_PORT"})
        EXPECT_FALSE(shop->panels()->valueForKeyPath(path).isNull()) << path;
    // The loop above asks only that a value is present; this flag also has to be true.
    EXPECT_EQ(shop->panels()->valueForKeyPath("RW.enableFooterHTMLEditing"), Value(true));
    bool taxed = false;
    // Code and rate are tested on the same entry, so a rate of 7 on another country does not
    // count. A small whole number such as 7 is exact as a double, so comparing with == is sound.
    for (const Value &country : *shop->panels()->valueForKeyPath("RW.allowedCountries").toArray())
        taxed = taxed || (country.toDictionary()->string("code") == "DE" &&
                          country.toDictionary()->value("taxes").toDouble() == 7);
    EXPECT_TRUE(taxed);
    // No window looks after this document, so the test itself tells the plug-in that the document
    // closes.
    shop->unloadPluginOnDocumentClose();
}

// A save onto a disk that is full: on a small file system of its own (a mount in a user
// namespace), so nothing else on the machine runs out of room.
TEST(VantoryHostTest, SaveOntoAFullDiskSaysSoAndKeepsThePreviousFile)
{
    QTemporaryDir dir;
    // $1 is the folder to mount on and $2 the program. If the mount fails, the script ends with 77
    // before it prints anything, so "exit " in the output shows that the program really ran on the
    // small file system.
    const QString script = QStringLiteral("mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 77\n"
                                          "printf previous > \"$1/demo.vsite\"\n"
                                          "\"$2\" make-demo \"$1/demo.vsite\"; echo \"exit $?\"\n"
                                          "cat \"$1/demo.vsite\"; echo; ls -A \"$1\"\n");
    // The mapped root may mount inside the new namespace without real root rights. The "sh" after
    // the script becomes $0, which makes the folder $1 and the program $2. The mount disappears
    // with the namespace, so the temporary folder can be removed as usual afterwards.
    const HostRun run =
        TestSupport::runProgram("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c", script, "sh",
                                            dir.path(), VANTORY_HOST_EXE});
    // Without "exit " in the output either unshare or the mount was refused, which says nothing
    // about the program, so the test is skipped, not failed.
    if (!run.out.contains("exit ")) {
        GTEST_SKIP() << "no file system of its own here: " << run.err.toStdString();
    }
    EXPECT_TRUE(run.out.contains("exit 1\n")) << run.out.toStdString();
    EXPECT_TRUE(
        run.err.contains("cannot be written: the disk is full. The file as it was saved before is kept."))
        << run.err.toStdString();
    // Compares the end of the output as a whole: the exit line, the old content from cat, and the
    // listing. ls -A shows hidden names too, so a half-written file left beside demo.vsite would
    // break the match.
    EXPECT_TRUE(run.out.endsWith("exit 1\nprevious\ndemo.vsite\n")) << run.out.toStdString();
}

TEST(VantoryHostTest, WindowOpensHeadlessAndShowsTheShopPage)
{
    const QString png = QDir(TestSupport::outputDirectory()).filePath("vantory-host-demo.png");
    // A picture left by an earlier run would otherwise satisfy the checks below even if this run
    // wrote none.
    QFile::remove(png);
    const HostRun run = runHost({"--screenshot", png, kDemo});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
}

// The window's web views start as whichever user runs the program, the web engine's sandbox
// kept wherever the engine can keep it (it refuses to start as root).
TEST(VantoryHostTest, WebViewsStartAsWhicheverUserRunsIt)
{
    // The part of the message that is the same for each reason. The reason follows it directly, so
    // the checks below can tell why the sandbox is off.
    const QString sandboxOff = QStringLiteral("Vantory: web pages run without the web engine's sandbox: ");
    QTemporaryDir dir;
    // A temporary folder is open to its owner alone. Further down it serves the user nobody as
    // home, runtime folder and place for the picture, so others have to be able to enter it and
    // write there.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString png = dir.filePath("as-this-user.png");
    const HostRun run = runHost({"--screenshot", png, kDemo});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    const bool root = ::geteuid() == 0;
    // Checks both directions: root has to be told that the sandbox is off and why, and another
    // user must not get that reason.
    EXPECT_EQ(run.err.contains(sandboxOff + "the program runs as root"), root) << run.err.toStdString();
    // Changing to another user with runuser takes root, so an ordinary user's run ends here.
    if (!root)
        return;

    if (QStandardPaths::findExecutable("runuser").isEmpty())
        GTEST_SKIP() << "runuser is not installed";
    const QString other = dir.filePath("as-nobody.png");
    // runuser -u passes the environment on, so HOME and XDG_RUNTIME_DIR could still name root's
    // folders, where nobody cannot write. env points both at the opened folder instead.
    const HostRun asNobody = TestSupport::runProgram(
        "runuser", {"-u", "nobody", "--", "env", "HOME=" + dir.path(), "XDG_RUNTIME_DIR=" + dir.path(),
                    QStringLiteral(VANTORY_HOST_EXE), "--screenshot", other, kDemo});
    // Only a refusal of access skips the test; a run that failed in another way goes on to the
    // ASSERT and fails there.
    if (asNobody.exitCode != 0 && asNobody.err.contains("Permission denied"))
        GTEST_SKIP() << "the build is not readable by nobody: " << asNobody.err.toStdString();
    ASSERT_EQ(asNobody.exitCode, 0) << asNobody.err.toStdString();
    EXPECT_FALSE(QImage(other).isNull());
    // On, unless this system lets an unprivileged user make no user namespace.
    const qsizetype off = asNobody.err.indexOf(sandboxOff);
    // indexOf() gives -1 when the message is absent, which means the sandbox is on and there is
    // nothing more to check. If it is present, the text right after the common part has to give
    // the missing user namespace as the reason, not root.
    if (off >= 0) {
        EXPECT_TRUE(
            asNobody.err.mid(off + sandboxOff.size()).startsWith("the system lets this user make no user"))
            << asNobody.err.toStdString();
    }
}

// Nobody is there to answer a dialog: the error goes to the log and the run fails.
TEST(VantoryHostTest, PictureOfADocumentThatCannotBeOpenedFailsWithTheError)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("none.png");
    // The folder exists and only the document is missing, so the failure comes from opening it and
    // not from writing the picture.
    const HostRun run = runHost({"--screenshot", png, dir.filePath("missing.vsite")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("missing.vsite")) << run.err.toStdString();
    // A failed run must not leave a picture that a caller could take for a result.
    EXPECT_FALSE(QFile::exists(png));
}

TEST(VantoryHostTest, PublishesTheDemoSiteIntoAFolder)
{
    QTemporaryDir dir;
    // The folder is given with --out here and as a second operand in the last run of this test.
    const HostRun run = runHost({"publish", kDemo, "--out", dir.path(), "--base", "https://shop.example/"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("shop/index.php"))) << run.out.toStdString();
    // The demo is an edited page: its settings group publishes the three addresses.
    QFile settings(dir.filePath("rw_common/plugins/vantorypro/data/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Qt's JSON calls give empty values for broken text or a missing key, so a bad file shows up
    // as failed comparisons below and not as a crash.
    const QJsonObject general =
        QJsonDocument::fromJson(settings.readAll()).object().value("general").toObject();
    EXPECT_EQ(general.value("siteURL").toString(), "https://shop.example/");
    // The base ends in a slash and the page's path shop/index.php is appended to it; the checklist
    // address is this one with ?checklist added.
    EXPECT_EQ(general.value("pageURL").toString(), "https://shop.example/shop/index.php");
    EXPECT_EQ(general.value("checklistURL").toString(), "https://shop.example/shop/index.php?checklist");
    // The small rye loaf shows the product's first image.
    QFile products(dir.filePath("rw_common/plugins/vantorypro/data/products.json"));
    ASSERT_TRUE(products.open(QIODevice::ReadOnly));
    const QJsonObject rye = QJsonDocument::fromJson(products.readAll()).array().at(0).toObject();
    // The image is stored as a number, its position counted from 0. A missing key gives an
    // undefined value, which does not equal 0, so the check cannot pass by accident.
    EXPECT_EQ(rye.value("versions").toArray().at(0).toObject().value("image"), 0);
    // File and folder are given in the form the help shows, so the unknown mode is what makes this
    // a wrong command line, with exit code 2.
    const HostRun badMode = runHost({"publish", kDemo, dir.path(), "--mode", "print"});
    EXPECT_EQ(badMode.exitCode, 2);
}

} // namespace
