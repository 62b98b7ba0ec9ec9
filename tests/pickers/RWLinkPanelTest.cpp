#include "Host/Views/RWLinkPanel.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RecordingDelegate final : public RWLinkPanelDelegate {
public:
    QList<RWLink> links;
    void panelCompletedWithLink(const RWLink &link) override { links.append(link); }
};

struct PanelRun {
    ScriptedSheetPresenter sheets;
    QPointer<RWLinkPanel> panel;

    PanelRun(const std::shared_ptr<RecordingDelegate> &delegate, const RWLink &link)
    {
        SheetPresenter::setDefaultPresenter(&sheets);
        panel = RWLinkPanel::panelWithDelegate(delegate, nullptr);
        panel->presentPanelWithLink(link, nullptr);
    }
    ~PanelRun()
    {
        delete panel.data();
        SheetPresenter::setDefaultPresenter(nullptr);
    }
    void press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(panel->findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST(RWLinkPanel, OKHandsTheTypedAddressToTheDelegateOnce)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    PanelRun run(delegate, RWLink(QStringLiteral("https://old.example/"), true));
    EXPECT_EQ(run.panel->addressField()->text(), "https://old.example/");
    run.panel->addressField()->setText(QStringLiteral("  https://new.example/p  "));
    run.press(QDialogButtonBox::Ok);

    ASSERT_EQ(delegate->links.size(), 1);
    EXPECT_EQ(delegate->links.first().href(), "https://new.example/p");
    EXPECT_FALSE(delegate->links.first().isInternal());
    EXPECT_EQ(run.sheets.endedCodes(), QList<int>{1});
    EXPECT_FALSE(run.panel) << "an ended panel deletes itself";
}

TEST(RWLinkPanel, CancelOrAGoneDelegateHandsNothingBack)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    {
        PanelRun run(delegate, RWLink(QStringLiteral("https://old.example/"), false));
        run.press(QDialogButtonBox::Cancel);
        EXPECT_EQ(run.sheets.endedCodes(), QList<int>{0});
    }
    EXPECT_TRUE(delegate->links.isEmpty());

    auto gone = std::make_shared<RecordingDelegate>();
    PanelRun run(gone, RWLink());
    std::weak_ptr<RecordingDelegate> watch = gone;
    gone.reset();
    ASSERT_TRUE(watch.expired());
    run.press(QDialogButtonBox::Ok);
    EXPECT_EQ(run.sheets.endedCodes(), QList<int>{1});
}
