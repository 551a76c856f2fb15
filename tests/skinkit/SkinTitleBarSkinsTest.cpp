// A framed window's caption under a skin switched while the window is open:
// it must take the new skin's title colour, as a window opened afresh does.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "SkinFiles.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomTitleBar.h"

namespace {

CustomLabel* caption(CustomTitleBar* bar, const QString& text)
{
    for (CustomLabel* label : bar->findChildren<CustomLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

TEST(TitleBarSkins, CaptionFollowsASkinSwitchedWhileTheWindowIsOpen)
{
    // Each pair: the skin the window opens in, the skin switched to.
    const struct {
        const char* from;
        const char* to;
    } cases[] = { { "GrayWhite", "Default" }, { "GrayWhite", "Blue" }, { "Default", "GrayWhite" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        ASSERT_TRUE(SkinFiles::load(c.from));
        CustomMainWindow window;
        CustomTitleBar* bar = window.cTitleBar();
        bar->cSetTitleText(QStringLiteral("Dead Pixel Correct"));
        window.resize(420, 110);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        CustomLabel* label = caption(bar, QStringLiteral("Dead Pixel Correct"));
        ASSERT_NE(label, nullptr);
        const QColor before = bar->cFontColor(Custom::Normal);
        EXPECT_EQ(label->cFontColor(Custom::Normal).name(), before.name());

        SkinFiles::unload(c.from);
        ASSERT_TRUE(SkinFiles::load(c.to));
        QApplication::processEvents();
        const QColor after = bar->cFontColor(Custom::Normal);
        // Only a pair whose title colours differ shows the fault.
        EXPECT_NE(after.name(), before.name());
        EXPECT_EQ(label->cFontColor(Custom::Normal).name(), after.name());
        SkinFiles::unload(c.to);
    }
}
