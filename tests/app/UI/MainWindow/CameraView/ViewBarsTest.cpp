// The status bar and the title bar of a view: which items show for a camera
// or a local file, the texts the bar formats itself, and the title bar's
// buttons in the full-screen modes.

#include "IVeskStatusItemChecked.h"
#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QStatusItemSelectWidget.h"
#include "VeskStatusItemLabel.h"

#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <VeskListenTools.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bit i for each shown (not hidden) item.
int shownItems(QPrevStatusBar& bar)
{
    // isHidden is used because most tests never show the bar: isVisible would be false for every
    // label then, while isHidden tells what the bar itself decided. Items 4 and 15 shown give
    // 0x8010.
    int bits = 0;
    for (int i = 0; i < QPrevStatusBar::ItemCount; ++i)
        bits |= bar.itemLabel(i)->isHidden() ? 0 : 1 << i;
    return bits;
}

// Builds the expected value in the same bit layout as shownItems, so the two compare directly:
// items({ 4, 15 }) is 0x8010 and an empty list is 0.
int items(std::initializer_list<int> indices)
{
    int bits = 0;
    for (int i : indices)
        bits |= 1 << i;
    return bits;
}

// Records the ids sent with full-screen events during its own lifetime. It joins the listeners
// when built and leaves when destroyed, so the list never keeps a pointer to a recorder that is
// gone.
struct BusRecorder : IVeskListen {
    BusRecorder() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2); }
    ~BusRecorder() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        // An event without data is recorded as -100, which no view in these tests has as its id,
        // so it cannot pass for a real one.
        if (event == VESK_EVENT_FULLSCREEN_CHANGED)
            ids.push_back(data ? *static_cast<long*>(data) : -100);
    }
    std::vector<long> ids;
};

// Fixture for both bars. The full-screen mode, the drawing mode, the language and the
// configuration are process-wide, so each test starts from known values and TearDown restores them
// even after a failed assertion.
class Bars : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        // The expected texts and the frame counter's widths are those of this language code.
        VeskInterface::setLanguage(QStringLiteral("ENG"));
    }
    void TearDown() override
    {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        // Released before the member m_root, and with it the temporary directory, is destroyed.
        QLocalCfg::ReleaseInstance();
    }
    // A chooser of a GigE camera over the given camera mask.
    static void prepare(QStatusItemSelectWidget& chooser, int mask, bool line)
    {
        // The mask goes into the configuration before the chooser is told its kind of camera, so
        // the chooser works from this mask and not from a previous case's.
        QLocalCfg::Instance()->SetStatusShowFlage(mask);
        chooser.SetLineCamera(line);
        chooser.SetIsGigeCamera(true);
    }

    TempDataRoot m_root;
};

// ---- status bar: which items show ----------------------------------------

TEST_F(Bars, LineRateFollowsTheChooserOnlyForALineCamera)
{
    // The line rate is item 0, so 0x7FFF chooses it and 0x7FFE is the same mask without it. The
    // four rows are every pairing of camera kind and choice, and only one of them shows the item
    // after an update.
    const struct {
        const char* name;
        bool line;
        int mask;
        bool shownAfterUpdate; // after UpdateStatsBar(false), then (true)
    } cases[] = {
        { "area camera, line rate chosen", false, 0x7FFF, false },
        { "area camera, line rate not chosen", false, 0x7FFE, false },
        { "line camera, line rate chosen", true, 0x7FFF, true },
        { "line camera, line rate not chosen", true, 0x7FFE, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStatusItemSelectWidget chooser(nullptr);
        prepare(chooser, c.mask, c.line);
        QPrevStatusBar bar(nullptr);
        bar.SetStatusItemChecker(&chooser);
        bar.SetLineCamera(c.line);
        CustomLabel* lineRate = bar.itemLabel(QPrevStatusBar::LineRate);
        // Starting from hidden makes the next result the work of the second call; a fresh bar
        // already shows this label.
        bar.UpdateStatsBar(false);
        EXPECT_TRUE(lineRate->isHidden());
        bar.UpdateStatsBar(true);
        EXPECT_EQ(!lineRate->isHidden(), c.shownAfterUpdate);
        // Showing all items overrides the chooser but not the camera kind: in the last row the
        // line rate is not chosen, yet it appears here because the camera is a line camera.
        bar.SetAllStatusItemVisible(true);
        EXPECT_EQ(!lineRate->isHidden(), c.line) << "shown with all items only for a line camera";
        // The same question is asked again from the hidden state, so a label that was merely left
        // visible cannot satisfy the check.
        bar.UpdateStatsBar(false);
        bar.SetAllStatusItemVisible(true);
        EXPECT_EQ(!lineRate->isHidden(), c.line);
    }
}

TEST_F(Bars, CameraItemsFollowTheChooserAndTheFrameCounterNeverShows)
{
    QStatusItemSelectWidget chooser(nullptr);
    prepare(chooser, 638, false);
    QPrevStatusBar bar(nullptr);
    bar.SetStatusItemChecker(&chooser);
    bar.UpdateStatsBar(true);
    // Bits 1 to 6 and 9 come from the mask 638. Bit 0 is not in it: without a line camera the
    // update leaves the line rate as the fresh bar had it, which is shown.
    EXPECT_EQ(shownItems(bar), items({ 0, 1, 2, 3, 4, 5, 6, 9 })) << "line rate of a fresh bar untouched";
    EXPECT_FALSE(bar.itemSelectButton()->isHidden());
    // The image number is shown like the other chosen items but is disabled, unlike the
    // acquisition rate beside it.
    EXPECT_FALSE(bar.itemLabel(QPrevStatusBar::ImageNumber)->isEnabled());
    EXPECT_TRUE(bar.itemLabel(QPrevStatusBar::AcquisitionRate)->isEnabled());

    bar.UpdateStatsBar(false);
    // Hiding takes in the line rate as well, although showing leaves it alone for an area camera.
    EXPECT_EQ(shownItems(bar), 0);
    EXPECT_TRUE(bar.itemSelectButton()->isHidden());

    // Index 16 addresses all items at once and ignores the chooser. Items 0 and 15 stay out: this
    // is no line camera, and the frame counter belongs to local files.
    bar.SetStatusBarVisible(16, true);
    EXPECT_EQ(shownItems(bar), items({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }));
    // These are neither an item nor the value for all items, and both entry points have to ignore
    // them. Each call asks for hiding, so a wrongly accepted index could show up as a missing bit.
    for (int index : { 17, -1, 1000 }) {
        bar.SetStatusBarVisible(index, false);
        bar.OnItemSelectWidgetToggled(index, false);
    }
    EXPECT_EQ(shownItems(bar), items({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }));
    bar.SetStatusBarVisible(QPrevStatusBar::FrameProcess, true);
    EXPECT_FALSE(bar.itemLabel(QPrevStatusBar::FrameProcess)->isHidden()) << "one item as asked";
    // The direct request does not last: the next camera update hides the frame counter again.
    bar.UpdateStatsBar(true);
    EXPECT_TRUE(bar.itemLabel(QPrevStatusBar::FrameProcess)->isHidden());
}

TEST_F(Bars, ChooserClicksShowAndHideTheirItem)
{
    QStatusItemSelectWidget chooser(nullptr);
    prepare(chooser, 638, false);
    chooser.show();
    QPrevStatusBar bar(nullptr);
    bar.SetStatusItemChecker(&chooser);
    QObject::connect(
        &chooser, &QStatusItemSelectWidget::SigItemToggled, &bar, &QPrevStatusBar::OnItemSelectWidgetToggled);
    bar.UpdateStatsBar(true);
    // Under the mask 638 Errors starts ticked and Zoom, item 13, does not. One click therefore
    // takes the first item away and brings the second one in.
    chooser.itemBox(QStatusItemSelectWidget::Errors)->click();
    EXPECT_TRUE(bar.itemLabel(QPrevStatusBar::Errors)->isHidden());
    chooser.itemBox(QStatusItemSelectWidget::Zoom)->click();
    EXPECT_FALSE(bar.itemLabel(QPrevStatusBar::Zoom)->isHidden());
}

TEST_F(Bars, LocalFileItems)
{
    // In these masks bits 10, 11, 12 and 15 go with the item of the same number, while bit 3 goes
    // with item 4. So 0x9C08 gives items 4, 10, 11, 12 and 15. In the first row bit 15 is set too,
    // but a single picture has no frames to count. The last column is 1 for a picture, 2 for a
    // sequence and 0 when hidden.
    const struct {
        const char* name;
        int mask;
        bool show;
        bool single;
        int shown;
        int mode;
    } cases[] = {
        { "picture, defaults", 0x8008, true, true, items({ 4 }), 1 },
        { "frame sequence, defaults", 0x8008, true, false, items({ 4, 15 }), 2 },
        { "frame sequence, everything", 0x9C08, true, false, items({ 4, 10, 11, 12, 15 }), 2 },
        { "frame sequence without frames", 0x1C08, true, false, items({ 4, 10, 11, 12 }), 2 },
        { "hidden", 0x9C08, false, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the chooser is built and told about the file, so each row is judged by its
        // own mask.
        QLocalCfg::Instance()->SetLocalFileStatusShowFlage(c.mask);
        QStatusItemSelectWidget chooser(nullptr);
        chooser.SetLocalFile(c.single);
        QPrevStatusBar bar(nullptr);
        bar.SetStatusItemChecker(&chooser);
        bar.UpdateLocalFileStatsBar(c.show, c.single);
        EXPECT_EQ(shownItems(bar), c.shown);
        EXPECT_EQ(bar.localFileMode(), c.mode);
        EXPECT_EQ(!bar.itemSelectButton()->isHidden(), c.show);
        // For a sequence, index 16 means the five file items and not the camera's fourteen. The
        // mask does not matter: the row with 0x8008 ends up with the same five.
        if (c.mode == 2) {
            bar.SetStatusBarVisible(16, true);
            EXPECT_EQ(shownItems(bar), items({ 4, 10, 11, 12, 15 }));
        }
    }
}

// A parent that is a widget and also answers which items are chosen, as a view would. It says yes
// to Zoom only, so any other item that shows was not decided by it.
class ViewStandIn : public QWidget, public IVeskStatusItemChecked {
public:
    bool IsStatusItemChecked(int index) override { return index == QPrevStatusBar::Zoom; }
};

TEST_F(Bars, TheParentViewAnswersWhenNoChooserIsGiven)
{
    ViewStandIn view;
    // No chooser is set, so the bar has to find its parent's answer. The parent widget owns the
    // bar and deletes it.
    auto* bar = new QPrevStatusBar(&view);
    bar->UpdateStatsBar(true);
    // Bit 0 is masked out because the update does not touch the line rate of a fresh bar; what
    // remains is the parent's answer alone.
    EXPECT_EQ(shownItems(*bar) & ~items({ 0 }), items({ 13 }));

    QWidget plain;
    auto* orphan = new QPrevStatusBar(&plain);
    const int before = shownItems(*orphan);
    // With somebody to ask, this call would hide everything. A fresh bar shows at least the line
    // rate, so a wrong hide would change the bits.
    orphan->UpdateStatsBar(false);
    EXPECT_EQ(shownItems(*orphan), before) << "nobody to ask: nothing changes";
}

// ---- status bar: texts -----------------------------------------------------

TEST_F(Bars, TextsTheBarFormatsAndTheResetTexts)
{
    QPrevStatusBar bar(nullptr);
    // The text is read anew at each call, so the same helper serves before and after the reset.
    auto text = [&](int i) { return bar.itemLabel(i)->text(); };
    bar.SetRGBInfo(255, 0, 12);
    // The negative value has to come through as it is: the bar formats the numbers without
    // limiting them to 0 to 255.
    bar.SetYUVInfo(-3, 128, 7);
    // Zero is a real count and reads "0"; the dashes are kept for the state after a reset.
    bar.SetRecvFrameNum(0);
    bar.SetFramesProcess(3, 120);
    // Unlike the calls above, this one takes a finished text and shows it unchanged.
    bar.SetBandWidth(QStringLiteral("BW: 12.5 Mbps"));
    EXPECT_EQ(text(QPrevStatusBar::Rgb), QStringLiteral("RGB: 255 0 12"));
    EXPECT_EQ(text(QPrevStatusBar::Yuv), QStringLiteral("YUV: -3 128 7"));
    EXPECT_EQ(text(QPrevStatusBar::ImageNumber), QStringLiteral("Image Number: 0"));
    EXPECT_EQ(text(QPrevStatusBar::FrameProcess), QStringLiteral("Current Frames / Total Frames: 3 / 120"));
    EXPECT_EQ(text(QPrevStatusBar::Bandwidth), QStringLiteral("BW: 12.5 Mbps"));

    // The reset replaces formatted and ready-made texts alike with placeholders. The labels and
    // units stay, as in "Line Rate: --Hz", and the frame counter gets one placeholder for each of
    // its two numbers.
    bar.ResetStatusBarInfo();
    EXPECT_EQ(text(QPrevStatusBar::Bandwidth), QStringLiteral("BW: --"));
    EXPECT_EQ(text(QPrevStatusBar::ImageNumber), QStringLiteral("Image Number: --"));
    EXPECT_EQ(text(QPrevStatusBar::LineRate), QStringLiteral("Line Rate: --Hz"));
    EXPECT_EQ(text(QPrevStatusBar::Rgb), QStringLiteral("RGB: --"));
    EXPECT_EQ(text(QPrevStatusBar::FrameProcess), QStringLiteral("Current Frames / Total Frames: -- / --"));
    EXPECT_EQ(bar.itemLabel(QPrevStatusBar::PacketsRequested)->maximumWidth(), 250);
}

// An item keeps its maximum width while its text fits, and grows beyond it
// rather than cut a wider text at both ends.
TEST_F(Bars, AnItemIsNeverNarrowerThanItsText)
{
    QPrevStatusBar bar(nullptr);
    // The bar is far wider than its items, so a narrow label would come from its own limit and not
    // from lack of room.
    bar.resize(1900, 30);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const struct {
        int item, maximum;
        const char* text;
        bool fits;
    } cases[] = {
        { QPrevStatusBar::Zoom, 100, "Zoom: 5%", true },
        { QPrevStatusBar::AcquisitionRate, 160, "Acquisition Rate: 123456.78fps", false },
        { QPrevStatusBar::AcquisitionRate, 160, "Rate", true },
    };
    // The rows share one bar and their order matters: "Rate" follows the long acquisition rate in
    // the same label, which has to fall back to its maximum of 160 after having grown beyond it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.item == QPrevStatusBar::Zoom)
            bar.SetZoomInfo(QLatin1String(c.text));
        else
            bar.SetFrameRate(QLatin1String(c.text));
        // The new text only posts a layout request; until it is handled the label still has its
        // old width.
        QCoreApplication::processEvents();
        CustomLabel* label = bar.itemLabel(c.item);
        const int advance = label->fontMetrics().horizontalAdvance(label->text());
        // Checks that the font in use puts the text on the side the row expects. Twelve pixels are
        // kept for the space around it, so with a maximum of 100 a text up to 88 wide counts as
        // fitting. Otherwise the row would test the wrong case.
        ASSERT_EQ(advance > c.maximum - 12, !c.fits) << advance;
        EXPECT_GE(label->width(), advance);
        if (c.fits)
            EXPECT_EQ(label->maximumWidth(), c.maximum);
    }
}

// The widths of an item's text are kept between its changes; a new font (a
// skin switch) measures it again, and the item grows with it.
TEST_F(Bars, AnItemMeasuresItsTextAgainInANewFont)
{
    QPrevStatusBar bar(nullptr);
    bar.resize(1900, 30);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.SetZoomInfo(QStringLiteral("Zoom: 5%"));
    QCoreApplication::processEvents();
    // The natural width and the shown text belong to the derived label, so the cast has to succeed
    // before either is used.
    auto* label = qobject_cast<VeskStatusItemLabel*>(bar.itemLabel(QPrevStatusBar::Zoom));
    ASSERT_NE(label, nullptr);
    // The air and the separator around the text.
    const int air = label->naturalWidth() - label->fontMetrics().horizontalAdvance(label->text());
    QFont large = label->font();
    // QFontInfo gives the pixel size really in use. The font's own pixelSize is -1 when its size
    // was set in points, and three times that would be no valid size.
    large.setPixelSize(3 * QFontInfo(large).pixelSize());
    label->setFont(large);
    QCoreApplication::processEvents();
    // Measured again through the label, so this is the width in the enlarged font.
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    // The space around the text does not grow with the font, so only the text's part may change. A
    // width kept from the old font would come out too small.
    EXPECT_EQ(label->naturalWidth(), advance + air);
    EXPECT_GE(label->width(), advance);
    // Even at three times the size the text has room in a bar of 1900 pixels, so it must not be
    // elided.
    EXPECT_EQ(label->shownText(), label->text());
}

// A view narrower than its items: they stay side by side without running
// into each other; the items keep their whole texts in index order, the
// first one that no longer fits shows the start of its text elided with the
// whole text as its tool tip, and the ones after it get no room at all.
TEST_F(Bars, ANarrowBarKeepsItsItemsApartAndWhole)
{
    QStatusItemSelectWidget chooser(nullptr);
    QPrevStatusBar bar(nullptr);
    bar.SetStatusItemChecker(&chooser);
    bar.SetFrameRate(QStringLiteral("Acquisition Rate: 30.00fps"));
    bar.SetRecvFrameNum(123456);
    bar.SetBandWidth(QStringLiteral("BW: 221.18Mbps"));
    bar.SetImageSize(QStringLiteral("1920 * 1080"));
    bar.SetLostFrameNum(QStringLiteral("Errors: 0"));
    bar.SetLostPacketNum(QStringLiteral("Lost Packet: 3"));
    bar.SetDisplayRate(QStringLiteral("Display Rate: 30.00fps"));
    bar.SetStatusBarVisible(QPrevStatusBar::All, true);
    // The first three widths are too small for all items and the last has room for every one.
    // Going from narrow to wide also checks that labels elided in one row are whole again in a
    // later one.
    const struct {
        int width;
        bool allWhole;
    } cases[] = { { 120, false }, { 466, false }, { 900, false }, { 3000, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        bar.resize(c.width, 25);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // From the second row on the window is already exposed and the wait above returns at once,
        // so the new width needs this time to reach the labels.
        QTest::qWait(20);
        // The items start to the right of the select button, so its right edge is the first one
        // they must not run into.
        int right = bar.itemSelectButton()->geometry().right();
        bool cut = false;
        int whole = 0;
        for (int i = 0; i < QPrevStatusBar::ItemCount; ++i) {
            auto* label = qobject_cast<VeskStatusItemLabel*>(bar.itemLabel(i));
            ASSERT_NE(label, nullptr);
            if (label->isHidden())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            const QRect r = label->geometry();
            EXPECT_GT(r.left(), right) << "runs into the item before it";
            EXPECT_LE(r.right(), bar.width() - 1) << "runs off the bar";
            // A label without width has a right edge one pixel left of its left edge. Taking that
            // as the new mark would loosen the check for the next item.
            if (r.width() > 0)
                right = r.right();
            // Two pixels are kept beside the text and the comparison is strict: a text 98 wide
            // counts as whole in a label of 101 but not in one of 100.
            const bool fits = label->fontMetrics().horizontalAdvance(label->text()) + 2 < r.width();
            if (fits) {
                // Once an item has been cut, no later one may be whole, even a short one that
                // would fit into the space left over.
                EXPECT_FALSE(cut) << "a whole item after a cut one";
                EXPECT_EQ(label->shownText(), label->text());
                EXPECT_TRUE(label->toolTip().isEmpty());
                ++whole;
            } else {
                cut = true;
                EXPECT_TRUE(label->isElided());
                EXPECT_EQ(label->toolTip(), label->text()) << "the whole text in the tool tip";
                // The ellipsis is expected only where there is some width to draw it in; items
                // squeezed to nothing are still held to the tool tip above.
                if (r.width() > 0) {
                    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)));
                }
            }
        }
        EXPECT_EQ(!cut, c.allWhole);
        // At 120 pixels not even the first item has to fit, so the minimum of two applies from 466
        // on.
        if (c.width >= 466)
            EXPECT_GE(whole, 2) << "the first items stay whole";
    }
    // Widened again, every item shows its whole text without a tool tip.
    bar.resize(3000, 25);
    QTest::qWait(20);
    for (int i = QPrevStatusBar::AcquisitionRate; i <= QPrevStatusBar::Temperature; ++i)
        EXPECT_TRUE(bar.itemLabel(i)->toolTip().isEmpty()) << i;
}

TEST_F(Bars, FrameCounterWidthByLanguage)
{
    // The code is compared exactly: "eng" is not "ENG" and falls to the unfixed case, just like a
    // language without a width of its own.
    const struct {
        const char* language;
        int width; // 0: not fixed
    } cases[] = { { "ENG", 270 }, { "CH", 200 }, { "DE", 0 }, { "eng", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        VeskInterface::setLanguage(QLatin1String(c.language));
        QPrevStatusBar bar(nullptr);
        CustomLabel* frames = bar.itemLabel(QPrevStatusBar::FrameProcess);
        // The width is checked after an update, as setting the counter is what applies the
        // language's width.
        bar.SetFramesProcess(3, 120);
        if (c.width > 0) {
            EXPECT_EQ(frames->minimumWidth(), c.width);
            EXPECT_EQ(frames->maximumWidth(), c.width);
        } else {
            // 0 and QWIDGETSIZE_MAX are Qt's defaults for a widget with no size limits, so the
            // label is free to follow its text.
            EXPECT_EQ(frames->minimumWidth(), 0);
            EXPECT_EQ(frames->maximumWidth(), QWIDGETSIZE_MAX);
        }
    }
    // Every update applies the language in force.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // Built under "ENG" and updated under "CH": the result must be 200, the width of the language
    // at the update, and not 270, that of the language at construction.
    QPrevStatusBar bar(nullptr);
    VeskInterface::setLanguage(QStringLiteral("CH"));
    bar.SetFramesProcess(1, 2);
    EXPECT_EQ(bar.itemLabel(QPrevStatusBar::FrameProcess)->minimumWidth(), 200);
    EXPECT_EQ(bar.itemLabel(QPrevStatusBar::FrameProcess)->maximumWidth(), 200);
}

TEST_F(Bars, NavigatorButtonIsIgnoredWhileARegionIsDrawn)
{
    QPrevStatusBar bar(nullptr);
    QSignalSpy pressed(&bar, &QPrevStatusBar::SigSubViewBtnPressed);
    // The closed picture's name is taken before any click, as the successful click below replaces
    // it.
    const QString closed = bar.subViewButton()->cBackgroundImage(Custom::Normal);
    // The drawing mode is process-wide, and the bar looks at it when the button is clicked. The
    // ignored click must neither send the signal nor change the open state.
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_ROI);
    bar.subViewButton()->click();
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_FALSE(bar.isSubViewOpen());
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
    // The same button works once the mode is cleared, and the signal, the open state and the
    // picture change together.
    bar.subViewButton()->click();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(bar.isSubViewOpen());
    EXPECT_EQ(bar.subViewButton()->cBackgroundImage(Custom::Normal),
        QStringLiteral(":/Vesk/SkyglassBgp/retract.png"));
    EXPECT_EQ(closed, QStringLiteral(":/Vesk/SkyglassBgp/expand.png"));
    EXPECT_TRUE(bar.subViewButton()->isHidden()) << "the view decides when it shows";

    QSignalSpy select(&bar, &QPrevStatusBar::SigItemSelectBtnPressed);
    // click() also works on a button in a bar that is not shown, so this test needs no window.
    bar.itemSelectButton()->click();
    EXPECT_EQ(select.count(), 1);
    // The place offered for the chooser is the bar's top left corner in screen coordinates.
    EXPECT_EQ(bar.GetStatusSelectWidgetPosition(), bar.mapToGlobal(QPoint(0, 0)));
}

// ---- title bar ---------------------------------------------------------------

TEST_F(Bars, TitleLosesItsLineBreaks)
{
    // CR LF pairs and single LFs are dropped with nothing put in their place, so "Cam\r\nera"
    // joins up to "Camera". A CR alone is no line break here and stays. A title made only of
    // breaks becomes empty.
    const struct {
        const char* in;
        const char* shown;
    } cases[] = {
        { "VKGM0001", "VKGM0001" },
        { "Cam\r\nera", "Camera" },
        { "Line\nfeed\n", "Linefeed" },
        { "\r\n\n", "" },
        { "a\r\n\r\nb", "ab" },
        { "lone\rreturn", "lone\rreturn" },
    };
    // One bar takes all titles in turn, so a title or tool tip left over from the previous row
    // would be noticed.
    QPrevTitleBar title(7, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        title.SetPrevTitle(QLatin1String(c.in));
        EXPECT_EQ(title.title(), QLatin1String(c.shown));
        EXPECT_EQ(title.titleLabel()->text(), QLatin1String(c.shown));
        EXPECT_EQ(title.titleLabel()->toolTip(), QLatin1String(c.shown));
    }
    // Nothing in this test resizes the bar, so this is the height it gives itself.
    EXPECT_EQ(title.height(), 26);
}

TEST_F(Bars, TitleButtonsFollowTheModeOfTheViews)
{
    // The bar under test has the id 7; 8 stands for a different view being maximised.
    const long me = 7;
    const long other = 8;
    // Modes 0 and 1 have neither button, 2 and 4 have both. In 3 and 5 the id decides: the bar it
    // names offers restoring and loses its close button, while a bar with another id, or an event
    // without one, looks as in modes 2 and 4.
    const struct {
        int mode;
        const long* data;
        bool maximise;
        bool close;
        bool restorePictures;
    } cases[] = {
        { 0, &me, false, false, false },
        { 1, nullptr, false, false, false },
        { 2, &me, true, true, false },
        { 3, &me, true, false, true },
        { 3, &other, true, true, false },
        { 3, nullptr, true, true, false },
        { 4, &me, true, true, false },
        { 5, &me, true, false, true },
        { 5, &other, true, true, false },
    };
    QPrevTitleBar title(me, nullptr);
    // The rows run on a single bar, so buttons hidden by one row have to come back in a later one:
    // the close button goes with { 3, &me } and returns with { 3, &other }.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(c.mode));
        // The listeners take a pointer to non-const data, so the id is copied out of the constant
        // first.
        long id = c.data ? *c.data : 0;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FULLSCREEN_CHANGED, c.data ? &id : nullptr);
        EXPECT_EQ(!title.maximumButton()->isHidden(), c.maximise);
        EXPECT_EQ(!title.closeButton()->isHidden(), c.close);
        // The picture is compared only while the button shows; in modes 0 and 1 it is of no
        // interest.
        if (c.maximise) {
            EXPECT_EQ(title.maximumButton()->cBackgroundImage(Custom::Normal),
                c.restorePictures ? QStringLiteral(":/VeskToolBarBtn/small_recovery.png")
                                  : QStringLiteral(":/VeskToolBarBtn/small_maximize.png"));
        }
    }
    // Another event leaves the buttons alone.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    // In the normal mode a full-screen event would hide the maximise button. It is still visible
    // from the last row, so it stays that way only if the bar ignores this event.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    EXPECT_FALSE(title.maximumButton()->isHidden());
}

TEST_F(Bars, TitleBarTakesTheModeWhenBuilt)
{
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    // No event is sent in this test, so whatever the buttons show was decided in the constructor.
    QPrevTitleBar single(3, nullptr);
    EXPECT_TRUE(single.maximumButton()->isHidden());
    EXPECT_TRUE(single.closeButton()->isHidden());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    // The second bar has the same id and differs only in the mode in force when it is built.
    QPrevTitleBar split(3, nullptr);
    EXPECT_FALSE(split.maximumButton()->isHidden());
    EXPECT_FALSE(split.closeButton()->isHidden());
    EXPECT_EQ(split.closeButton()->cBackgroundImage(Custom::Normal),
        QStringLiteral(":/VeskToolBarBtn/small_shutdown.png"));
    EXPECT_EQ(split.closeButton()->cBackgroundImage(Custom::Disabled),
        QStringLiteral(":/VeskToolBarBtn/small_shutdown_dis.png"));
}

TEST_F(Bars, MaximiseClickSetsTheNextModeAndTellsTheViews)
{
    // The modes form two pairs that a click switches between, 2 with 3 and 4 with 5. Modes 0 and 1
    // lead into the first pair at 3 and are not returned to.
    const struct {
        int from;
        int to;
    } cases[] = { { 3, 2 }, { 2, 3 }, { 0, 3 }, { 1, 3 }, { 4, 5 }, { 5, 4 } };
    QPrevTitleBar title(42, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The mode is set without an event, so the button may still be hidden; click() works all
        // the same, and the next mode depends on the mode alone.
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(c.from));
        // A new recorder for each row holds only what this click sends.
        BusRecorder bus;
        title.maximumButton()->click();
        EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), c.to);
        // The size is asserted first because front() on an empty vector is undefined. Exactly one
        // event is wanted, carrying the bar's own id so that each view can tell whether it is the
        // one concerned.
        ASSERT_EQ(bus.ids.size(), 1u);
        EXPECT_EQ(bus.ids.front(), 42);
    }
    // Maximised view in mode 3: only the restore button, which brings mode 2.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    // The bar listens to the event its own click sends, so its close button follows without the
    // test notifying it.
    title.maximumButton()->click();
    ASSERT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_3);
    EXPECT_TRUE(title.closeButton()->isHidden());
    title.maximumButton()->click();
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_2);
    EXPECT_FALSE(title.closeButton()->isHidden());

    QSignalSpy closed(&title, &QPrevTitleBar::SigClose);
    // The close button only reports the click through the signal, which is what is counted here.
    title.closeButton()->click();
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
