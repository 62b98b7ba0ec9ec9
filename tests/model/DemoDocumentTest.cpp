// The demo document of examples/ through the host's document file: saved and reopened, it
// keeps every page, plug-in archive and resource.

#include "Host/RWDocumentFile.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryIdCounter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ZNTVantoryPtr shopOf(const RWDocument &document)
{
    for (const RWPagePtr &page : document.pages())
        if (auto shop = std::dynamic_pointer_cast<ZNTVantory>(page->plugin()))
            return shop;
    return nullptr;
}

TEST(DemoDocument, SavesAndReopensWithoutLoss)
{
    ZNTVantory::registerPluginClass();
    ZNTVantoryIdCounter::resetForTesting(); // as in a new process
    QString error;
    const RWDocumentPtr demo = RWDocumentFile::read(QStringLiteral(VANTORY_DEMO_DOCUMENT), &error);
    ASSERT_TRUE(demo) << error.toStdString();
    const ZNTVantoryPtr shop = shopOf(*demo);
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->products()->isEmpty());
    EXPECT_TRUE(shop->panels()->valueForKeyPath("JSON.cart").isDictionary());

    QFile file(QStringLiteral(VANTORY_DEMO_DOCUMENT));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read and written again, the file comes out byte for byte (a stale demo, written before a
    // change of the archive, shows here too: rebuild it with `vantory-host make-demo`).
    EXPECT_EQ(RWDocumentFile::archive(*demo), file.readAll());

    QTemporaryDir dir;
    const QString path = dir.filePath("demo.vsite");
    ASSERT_TRUE(RWDocumentFile::write(*demo, path, &error)) << error.toStdString();
    const RWDocumentPtr reopened = RWDocumentFile::read(path, &error);
    ASSERT_TRUE(reopened) << error.toStdString();

    EXPECT_EQ(RWDocumentFile::archive(*reopened), RWDocumentFile::archive(*demo));
    const ZNTVantoryPtr reopenedShop = shopOf(*reopened);
    ASSERT_TRUE(reopenedShop);
    EXPECT_EQ(Value(reopenedShop->panels()), Value(shop->panels()));
}

} // namespace
