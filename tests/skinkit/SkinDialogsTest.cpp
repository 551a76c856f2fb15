// The loading dialog registry, the save-done hint, the adaptive hint, the
// frame animation, the switch button, the dot selector and the text edit.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "SkinControlSkin.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomAdaptiveStringWidget.h"
#include "skinkit/CustomDotSelector.h"
#include "skinkit/CustomDynamicWidget.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLoadingDialog.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomSaveDoneHintDlg.h"
#include "skinkit/CustomSwitchButton.h"
#include "skinkit/CustomTextEdit.h"

namespace {

// Runs before main(), as the initialiser of a constant, so the skin is loaded before the first
// test starts. GoogleTest owns the environment and deletes it; the pointer must not be deleted
// here.
const auto* const g_skin = ::testing::AddGlobalTestEnvironment(new DefaultSkinEnvironment);

// ---- loading dialog -------------------------------------------------------

TEST(LoadingDialog, OneDialogPerIdentifierShowsTheLastText)
{
    // Dialogs stay registered for the whole program run, so the loading tests use a different
    // number each. Reusing one would bring in the text, width and state left by another test.
    CustomLoadingDialog::showLoading("Connecting", 100);
    CustomLoadingDialog* dialog = CustomLoadingDialog::loadingDialog(100);
    const int shortWidth = dialog->width();
    CustomLoadingDialog::showLoading("Connecting the second camera of the line", 100);
    EXPECT_EQ(CustomLoadingDialog::loadingDialog(100), dialog);
    EXPECT_EQ(dialog->cTextLabel()->text(), "Connecting the second camera of the line");
    EXPECT_EQ(dialog->windowTitle(), dialog->cTextLabel()->text());
    EXPECT_GT(dialog->width(), shortWidth);
    EXPECT_EQ(dialog->height(), 70);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(CustomLoadingDialog::isLoading(100));
    // Hiding once hides it, however often it was shown.
    CustomLoadingDialog::hideLoading(100);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(100));
    // Hiding does not unregister: the same object is there for the next showLoading() with this
    // number.
    EXPECT_EQ(CustomLoadingDialog::loadingDialog(100), dialog);
}

TEST(LoadingDialog, IdentifiersAreIndependent)
{
    // Number 0 is an ordinary identifier with a dialog of its own, and hiding it must not touch
    // number 2.
    CustomLoadingDialog::showLoading("general", 0);
    CustomLoadingDialog::showLoading("camera worker", 2);
    EXPECT_NE(CustomLoadingDialog::loadingDialog(0), CustomLoadingDialog::loadingDialog(2));
    CustomLoadingDialog::hideLoading(0);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(0));
    EXPECT_TRUE(CustomLoadingDialog::isLoading(2));
    CustomLoadingDialog::hideLoading(2);
}

TEST(LoadingDialog, AskingAboutAnUnknownIdentifierRegistersAHiddenDialog)
{
    // hasLoadingDialog() merely looks, while isLoading() makes the dialog if there is none. The
    // order of these lines matters, and no other test may use 4097, or the first check fails.
    EXPECT_FALSE(CustomLoadingDialog::hasLoadingDialog(4097));
    EXPECT_FALSE(CustomLoadingDialog::isLoading(4097));
    EXPECT_TRUE(CustomLoadingDialog::hasLoadingDialog(4097));
    CustomLoadingDialog::hideLoading(4097);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(4097));
}

TEST(LoadingDialog, ExecBlocksUntilHiddenFromTheNestedLoop)
{
    bool shownInside = false;
    // Must be set before execLoading(), which blocks in its own event loop. The timer fires inside
    // that loop and ends it; the captured local is still alive, as the call has not returned yet.
    QTimer::singleShot(20, [&] {
        shownInside = CustomLoadingDialog::isLoading(7);
        CustomLoadingDialog::hideLoading(7);
    });
    QElapsedTimer clock;
    clock.start();
    CustomLoadingDialog::execLoading("Reading", 7);
    EXPECT_TRUE(shownInside);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(7));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(LoadingDialog, EscapeDoesNotCloseAndHotKeysAreSuspendedWhileShown)
{
    CustomLoadingDialog::showLoading("Busy", 8);
    CustomLoadingDialog* dialog = CustomLoadingDialog::loadingDialog(8);
    // At least one and not exactly one, since another modal widget may be up. After hiding, the
    // test therefore looks for this dialog in the list and not for a count.
    EXPECT_GE(CustomPrivate::modalWidgetCount(), 1);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    CustomLoadingDialog::hideLoading(8);
    EXPECT_FALSE(CustomPrivate::m_AllModalWidget.contains(dialog));
}

TEST(LoadingDialog, SpinnerIsAnimatedAndSkinChangeRebuildsTheBackground)
{
    CustomLoadingDialog::initLoading(9);
    CustomLoadingDialog* dialog = CustomLoadingDialog::loadingDialog(9);
    ASSERT_TRUE(dialog->cMovie());
    EXPECT_TRUE(dialog->cMovie()->isValid());
    EXPECT_EQ(dialog->cMovie()->frameCount(), 8);
    // QMovie counts speed in percent, so 300 plays the spinner at three times its own pace.
    EXPECT_EQ(dialog->cMovie()->speed(), 300);
    // The sheet is emptied first, so that what is found after the event can only have been built
    // by its handler.
    dialog->setStyleSheet(QString());
    ChangeSkinEvent event;
    QApplication::sendEvent(dialog, &event);
    EXPECT_TRUE(dialog->styleSheet().startsWith("background-color: #")) << dialog->styleSheet().toStdString();
}

TEST(LoadingDialog, SpinnerTurnsOnlyWhileTheDialogIsUp)
{
    // Asking for the dialog makes it without showing it. The spinner must already be Paused and
    // not NotRunning, so showing has merely to resume it.
    CustomLoadingDialog* dialog = CustomLoadingDialog::loadingDialog(10);
    ASSERT_TRUE(dialog->cMovie());
    // The steps build on one another and must run in this order. Lambdas without captures turn
    // into the plain function pointers of the table, which is why the number 10 is written out in
    // them.
    const struct {
        const char* step;
        void (*act)();
        QMovie::MovieState state;
    } steps[] = {
        { "made", [] {}, QMovie::Paused },
        { "shown", [] { CustomLoadingDialog::showLoading("Saving", 10); }, QMovie::Running },
        { "hidden", [] { CustomLoadingDialog::hideLoading(10); }, QMovie::Paused },
        { "shown again", [] { CustomLoadingDialog::showLoading("Saving", 10); }, QMovie::Running },
        { "hidden again", [] { CustomLoadingDialog::hideLoading(10); }, QMovie::Paused },
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(dialog->cMovie()->state(), step.state) << step.step;
    }
}

TEST(LoadingDialog, ShowingTheSameTextAgainKeepsItsWidthAndANewTextIsMeasured)
{
    CustomLoadingDialog::showLoading("Waiting", 11);
    CustomLoadingDialog* dialog = CustomLoadingDialog::loadingDialog(11);
    // The width measured for this text is the yardstick: the same text must give it again after a
    // hide, and a longer one must exceed it.
    const int width = dialog->width();
    CustomLoadingDialog::hideLoading(11);
    CustomLoadingDialog::showLoading("Waiting", 11);
    EXPECT_EQ(dialog->width(), width);
    EXPECT_EQ(dialog->cTextLabel()->text(), "Waiting");
    // Text set on the label behind the dialog's back is shown right again.
    dialog->cTextLabel()->setText("something else");
    CustomLoadingDialog::showLoading("Waiting", 11);
    EXPECT_EQ(dialog->cTextLabel()->text(), "Waiting");
    CustomLoadingDialog::showLoading("Waiting for the camera to answer", 11);
    EXPECT_GT(dialog->width(), width);
    EXPECT_EQ(dialog->windowTitle(), "Waiting for the camera to answer");
    CustomLoadingDialog::hideLoading(11);
}

TEST(LoadingDialog, ClosingTheOnlyWindowUpDoesNotEndTheProgram)
{
    // With another window still open, hiding the dialog would not be the closing of the last one
    // and the test would show nothing. Tests that run earlier must therefore hide their windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        ASSERT_FALSE(w->isVisible()) << w->metaObject()->className();
    ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    CustomLoadingDialog::showLoading("Reading", 12);
    ASSERT_TRUE(CustomLoadingDialog::isLoading(12));
    CustomLoadingDialog::hideLoading(12);
    // Gives events posted by the hiding a chance to run before the signals are counted.
    QCoreApplication::processEvents();
    EXPECT_FALSE(CustomLoadingDialog::isLoading(12));
    EXPECT_EQ(lastClosed.count(), 0);
}

// ---- save-done hint -------------------------------------------------------

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Sends each openUrl() for a file to the slot below, so a test sees the folder and no file
    // manager starts. Qt calls the slot by its name, so a renamed slot would no longer be found.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // The handler is global. Left in place, it would have Qt keep working with an object that is
    // gone.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList folders;
public slots:
    void open(const QUrl& url) { folders << url.toLocalFile(); }
};

// The interval is static and shared by all hints, so it is cut to 150 ms to keep the tests quick
// and put back to 2000 afterwards for whatever runs next.
class SaveDoneHint : public ::testing::Test {
protected:
    void SetUp() override { CustomSaveDoneHintDlg::cSetCloseInterval(150); }
    void TearDown() override { CustomSaveDoneHintDlg::cSetCloseInterval(2000); }
};

TEST_F(SaveDoneHint, ClosesByItselfAfterTheIntervalAndARestartPostponesIt)
{
    // The inner block looks at the timer without waiting two seconds for it. It is running before
    // the hint is shown, so the countdown does not depend on show().
    CustomSaveDoneHintDlg::cSetCloseInterval(2000);
    {
        CustomSaveDoneHintDlg hint(nullptr, "Saved", QString());
        // The production interval is two seconds.
        EXPECT_EQ(CustomSaveDoneHintDlg::cCloseInterval(), 2000);
        auto* timer = hint.findChild<QTimer*>();
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 2000);
    }
    // Set before the second hint is made, so that its timer takes the short time.
    CustomSaveDoneHintDlg::cSetCloseInterval(150);
    CustomSaveDoneHintDlg hint(nullptr, QString(), QString());
    QTimer::singleShot(100, [&] { hint.SetMsgText("Saved again", QString(), false); });
    // A countdown that was not restarted would end at about 150 ms. The lower bound is 240 and not
    // 250 because Qt's timers may fire slightly early; the upper one catches a hint that kept the
    // long interval.
    QElapsedTimer clock;
    clock.start();
    const int result = hint.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    // 100 ms + a fresh 150 ms: the second text restarted the countdown.
    EXPECT_GE(clock.elapsed(), 240);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(hint.windowTitle(), "Saved again");
}

TEST_F(SaveDoneHint, LinkOpensTheFolderAndLeavesTheDialogOpen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("image_0001.bmp");
    // Creates an empty file. The temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("second");
    const QString folder = dir.filePath("second");

    // A file opens the folder it lies in, with or without the /select, prefix; a folder opens
    // itself; an empty path opens nothing. A comma separates two paths, and each is opened in
    // turn.
    struct Case {
        QString path;
        QStringList opened;
    } cases[] = {
        { file, { dir.path() } },
        { "/select," + file, { dir.path() } },
        { folder, { folder } },
        { QString(), {} },
        // Two parts: a file name with an extension, then a folder without a dot.
        { dir.path() + "/a.bmp," + folder, { dir.path(), folder } },
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so that folders opened by an earlier one are not counted
        // again.
        OpenedUrls urls;
        CustomSaveDoneHintDlg hint(nullptr, "Saved", c.path);
        hint.show();
        QTest::mouseClick(hint.cLinkButton(), Qt::LeftButton);
        EXPECT_EQ(urls.folders, c.opened) << c.path.toStdString();
        EXPECT_TRUE(hint.isVisible());
        hint.hide();
    }
}

TEST_F(SaveDoneHint, SuspendsHotKeysWhileShown)
{
    CustomSaveDoneHintDlg hint(nullptr, "Saved", QString());
    hint.show();
    EXPECT_TRUE(CustomPrivate::m_AllModalWidget.contains(&hint));
    hint.hide();
    EXPECT_FALSE(CustomPrivate::m_AllModalWidget.contains(&hint));
}

TEST_F(SaveDoneHint, DeletedWhileShownGivesTheHotKeysBack)
{
    // Counts are compared with this one, so a modal widget left by another test does no harm.
    const int before = CustomPrivate::modalWidgetCount();
    auto* hint = new CustomSaveDoneHintDlg(nullptr, "Saved", QString());
    hint->show();
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), before + 1);
    // Deleted while still visible, with no hide() before it. The dialog must still leave the modal
    // list, or the list would keep a dangling pointer and the hot keys would stay suspended.
    delete hint;
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), before);
    // Made directly and not through showLoading(), so the registry does not know it and the test
    // may delete it.
    auto* loading = new CustomLoadingDialog;
    loading->show();
    delete loading;
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), before);
}

// ---- adaptive hint --------------------------------------------------------

TEST(AdaptiveHint, SmallContentKeepsThePreferredSizeLargeTextWraps)
{
    CustomAdaptiveStringWidget small(
        nullptr, "Short", CustomAdaptiveStringWidget::Information, "Note", QSize(400, 200));
    EXPECT_EQ(small.size(), QSize(400, 200));

    // 60 words make 299 characters, which cannot fit on one line of 200 pixels. The width is kept
    // and the height grows from 20 instead.
    const QString longText = QString("word ").repeated(60).trimmed();
    CustomAdaptiveStringWidget wide(
        nullptr, longText, CustomAdaptiveStringWidget::NoIcon, QString(), QSize(200, 20));
    EXPECT_EQ(wide.width(), 200);
    EXPECT_GT(wide.height(), 20);
    // With NoIcon the text label is the one label there is, and it fills the whole width.
    auto labels = wide.findChildren<CustomLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.first()->wordWrap());
    EXPECT_EQ(labels.first()->width(), 200);
}

TEST(AdaptiveHint, IconStylesAndNoIcon)
{
    // 5 is the last style with a picture; 0 stands for no icon, and 9 lies outside the table. Both
    // give an empty path.
    EXPECT_EQ(CustomAdaptiveStringWidget::iconPath(5), ":/Skinkit/Hint/figure.png");
    EXPECT_EQ(CustomAdaptiveStringWidget::iconPath(0), QString());
    EXPECT_EQ(CustomAdaptiveStringWidget::iconPath(9), QString());
    CustomAdaptiveStringWidget none(
        nullptr, "x", CustomAdaptiveStringWidget::NoIcon, QString(), QSize(100, 50));
    // A picture file set on a hint without an icon must not add a second label.
    none.setPixmapFile(":/Skinkit/Hint/figure.png");
    EXPECT_TRUE(none.findChildren<CustomLabel*>().size() == 1);
    // The reverse case: with an empty text the one label is the picture's.
    CustomAdaptiveStringWidget figure(
        nullptr, QString(), CustomAdaptiveStringWidget::Figure, QString(), QSize(100, 50));
    EXPECT_EQ(figure.findChildren<CustomLabel*>().size(), 1);
    EXPECT_EQ(figure.size(), QSize(100, 50));
}

// ---- frame animation ------------------------------------------------------

TEST(DynamicWidget, PlaysEveryFrameOnceThenReportsTheEnd)
{
    // Eight frames of 10 by 10 side by side, each with its own red, from 0 up to 7 x 30 = 210. The
    // colour of a pixel therefore tells which frame is shown.
    QPixmap strip(80, 10);
    QPainter painter(&strip);
    for (int i = 0; i < 8; ++i)
        painter.fillRect(i * 10, 0, 10, 10, QColor(i * 30, 0, 0));
    painter.end();
    QWidget parent;
    CustomDynamicWidget widget(&parent);
    widget.setAnimation(strip, 8, 5);
    EXPECT_EQ(widget.cFrameCount(), 8);
    EXPECT_EQ(widget.size(), QSize(10, 10));
    QSignalSpy finished(&widget, &CustomDynamicWidget::clockwiseFinished);
    widget.startClockwise();
    ASSERT_TRUE(finished.wait(2000));
    // Leaves time for several more steps, so that an animation starting over or reporting its end
    // twice would be caught.
    QTest::qWait(40);
    EXPECT_EQ(finished.count(), 1);
    // The last frame stays visible after the end.
    EXPECT_EQ(widget.cCurrentPixmap().toImage().pixelColor(5, 5), QColor(7 * 30, 0, 0));
}

TEST(DynamicWidget, NoFramesIsHarmless)
{
    CustomDynamicWidget widget;
    // A number outside the enum must be taken without harm, just like the picture below, which
    // yields no frames.
    widget.setPixmapType(static_cast<CustomDynamicWidget::PixmapType>(7));
    widget.setAnimation(QPixmap(10, 10), 3, 5);
    EXPECT_EQ(widget.cFrameCount(), 0);
    QSignalSpy finished(&widget, &CustomDynamicWidget::clockwiseFinished);
    // Without frames the very first step is already the end, so a caller waiting for the signal is
    // not left hanging.
    widget.updateClockwise();
    EXPECT_EQ(finished.count(), 1);
}

// ---- switch button --------------------------------------------------------

QList<CustomPushButton*> segments(CustomSwitchButton& sw)
{
    // Sorted by the index kept as user data, so the result does not rest on the order of the child
    // list. Setting new names may replace the buttons, so the tests ask for the list again after
    // that.
    QList<CustomPushButton*> list = sw.findChildren<CustomPushButton*>();
    std::sort(list.begin(), list.end(), [](CustomPushButton* a, CustomPushButton* b) {
        return a->cUserData().toInt() < b->cUserData().toInt();
    });
    return list;
}

TEST(SwitchButton, FirstSegmentChosenAndOnlyOuterCornersRounded)
{
    CustomSwitchButton sw;
    sw.cSetButtonNames({ "A", "B", "C" });
    auto list = segments(sw);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->cStyleSelector(), "Default:Checked");
    EXPECT_EQ(list[1]->cStyleSelector(), "Default:UnChecked");
    EXPECT_EQ(list[0]->cParentClassName(), "CustomSwitchButton");
    // The skin rounds all corners; a corner set to 0 by the row overrides it.
    EXPECT_EQ(list[0]->cBorderRadius(Custom::AllCorner), 4);
    // With these, !L is false and !R is true: the first segment keeps its left corners from the
    // skin and gets its right ones set to 0. The last segment is the mirror image, and the middle
    // one has 0 throughout.
    const bool L = true, R = false;
    struct Corner {
        int segment;
        Custom::BorderCorner corner;
        bool zeroed;
    } table[] = {
        { 0, Custom::LeftTop, !L },
        { 0, Custom::LeftBottom, !L },
        { 0, Custom::RightTop, !R },
        { 0, Custom::RightBottom, !R },
        { 1, Custom::LeftTop, true },
        { 1, Custom::RightBottom, true },
        { 2, Custom::LeftTop, true },
        { 2, Custom::LeftBottom, true },
        { 2, Custom::RightTop, false },
        { 2, Custom::RightBottom, false },
    };
    for (const Corner& c : table) {
        bool found = false;
        // found tells whether the button has a corner value of its own. For a corner that was not
        // zeroed the radius is the skin's business and is not compared.
        const int radius = list[c.segment]->cBorderRadius(c.corner, Custom::Normal, QStringList(), &found);
        EXPECT_EQ(found, c.zeroed) << c.segment << " " << c.corner;
        if (c.zeroed) {
            EXPECT_EQ(radius, 0);
        }
    }
}

TEST(SwitchButton, ClicksReportEveryTimeAndOutOfRangeShowsNoneChosen)
{
    CustomSwitchButton sw;
    sw.cSetButtonNames({ "A", "B", "C" });
    sw.show();
    QSignalSpy changed(&sw, &CustomSwitchButton::checkedChanged);
    auto list = segments(sw);
    QTest::mouseClick(list[1], Qt::LeftButton);
    QTest::qWait(120); // past the click guard of the push button, if on
    // A click on the segment already chosen is reported again, so a slot must bear being called
    // twice with the same index.
    QTest::mouseClick(list[1], Qt::LeftButton);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_EQ(changed[1][0].toInt(), 1);
    EXPECT_EQ(list[1]->cStyleSelector(), "Default:Checked");

    // An index past the end is kept as it is and not clamped: 5 can be read back, and no segment
    // looks chosen.
    sw.cSetCheckIndex(5);
    EXPECT_EQ(sw.cCheckedIndex(), 5);
    for (auto* b : segments(sw))
        EXPECT_EQ(b->cStyleSelector(), "Default:UnChecked");

    // New names do not reset the index. 2 was the third segment and lies outside the new row of
    // two, so neither is chosen.
    sw.cSetCheckIndex(2);
    sw.cSetButtonNames({ "X", "Y" });
    for (auto* b : segments(sw))
        EXPECT_EQ(b->cStyleSelector(), "Default:UnChecked");
    sw.cRenameButtons({ "P", "Q", "R" });
    EXPECT_EQ(segments(sw)[1]->text(), "Q");
}

TEST(SwitchButton, SingleSegmentKeepsTheSkinCorners)
{
    CustomSwitchButton sw;
    // Without segments the widget asks for no room at all.
    EXPECT_EQ(sw.sizeHint(), QSize(0, 0));
    sw.cSetButtonNames({ "Only" });
    for (Custom::BorderCorner c :
        { Custom::LeftTop, Custom::RightTop, Custom::LeftBottom, Custom::RightBottom }) {
        // Starts as true so that the call itself has to write false. A single segment has nothing
        // but outer corners, so none of them is overridden.
        bool found = true;
        segments(sw)[0]->cBorderRadius(c, Custom::Normal, QStringList(), &found);
        EXPECT_FALSE(found);
    }
}

// ---- dot selector ---------------------------------------------------------

TEST(DotSelector, GeometryAndClicks)
{
    CustomDotSelector dots;
    dots.cSetDotRadius(4, 7);
    dots.cSetLineThickness(2);
    dots.cSetDotColor("#808080", "#0000ff");
    dots.cSetLintColor("#808080");
    EXPECT_EQ(dots.sizeHint(), QSize(0, 0));
    dots.cSetDotNumber(3);
    // d = 14: (14 + 16) x 2 + 14 + 4 by 14 + 2.
    EXPECT_EQ(dots.sizeHint(), QSize(78, 16));

    // A click before the first paint changes nothing.
    dots.resize(200, 30);
    // The places of the dots are worked out while painting, so before that there is nothing to
    // hit.
    QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_EQ(dots.cCurrentDot(), 0);

    QImage image(dots.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Paints once and so sets the places that the clicks further down are tested against; it must
    // stay before them.
    dots.render(&image);
    // The current dot is a ring starting 2 pixels from the left edge.
    const QColor background = image.pixelColor(0, 0);
    EXPECT_EQ(image.pixelColor(9, 15), background);
    // The edge pixel is blended with the light background, so the test asks for a clear surplus of
    // blue and not for the exact colour.
    EXPECT_GT(image.pixelColor(2, 15).blue() - image.pixelColor(2, 15).red(), 100);
    EXPECT_EQ(image.pixelColor(9, 15), background);
    // Gap = (200 - 2 x (7 + 2 + 2 x 4)) / 2 = 83: the second dot starts at 16 + 83.
    EXPECT_EQ(image.pixelColor(99 + 4, 15), QColor("#808080"));
    // 103 is the middle of the second dot, which reaches from 99 to 107. The later click at (60,
    // 2) falls between two dots and leaves the choice alone.
    QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(103, 15));
    EXPECT_EQ(dots.cCurrentDot(), 1);
    QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(60, 2));
    EXPECT_EQ(dots.cCurrentDot(), 1);
}

TEST(DotSelector, NarrowWidgetKeepsGapsOfTwo)
{
    CustomDotSelector dots;
    // The formula of the test above gives (20 - 2 x (4 + 2 + 8)) / 2 = -4 here, so the smallest
    // gap of 2 takes over. Both radii are 4, so the dots have one size whichever is current.
    dots.cSetDotRadius(4, 4);
    dots.cSetLineThickness(2);
    dots.cSetDotColor("#808080", "#0000ff");
    dots.cSetLintColor("#ff0000");
    dots.cSetDotNumber(3);
    dots.cSetCurrentDot(9);
    dots.resize(20, 20);
    // Wider than the widget, since the three dots need more than its 20 pixels.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    dots.render(&image);
    // Dot 0 at 2..10, a 2-pixel bar, dot 1 from 12.
    EXPECT_EQ(image.pixelColor(10, 10), QColor("#ff0000"));
    EXPECT_EQ(image.pixelColor(11, 10), QColor("#ff0000"));
}

// ---- text edit ------------------------------------------------------------

TEST(TextEdit, SheetFollowsEveryAttributeAndEndsWithTheScrollBarSheet)
{
    CustomTextEdit edit;
    EXPECT_TRUE(edit.styleSheet().startsWith("CustomTextEdit{color:rgba("));
    EXPECT_TRUE(edit.styleSheet().endsWith(Custom::styleSheet(Custom::CustomScrollBar)));
    edit.cSetFontColor("#ff0000");
    EXPECT_TRUE(edit.styleSheet().startsWith("CustomTextEdit{color:rgba(255,0,0,255);"))
        << edit.styleSheet().toStdString();
    const QString before = edit.styleSheet();
    // The sheet describes the Normal look, so a hover colour must leave it letter for letter the
    // same.
    edit.cSetFontColor("#00ff00", Custom::Hover);
    EXPECT_EQ(edit.styleSheet().toStdString(), before.toStdString());
    // With the sheet emptied, the next call must build the whole text again. That it equals the
    // earlier one shows that any setter rebuilds it, and that the hover colours left no trace.
    edit.setStyleSheet(QString());
    edit.cSetFontColor("#0000ff", Custom::Hover);
    EXPECT_EQ(edit.styleSheet().toStdString(), before.toStdString());
    EXPECT_TRUE(before.contains("border: 1px solid rgba("));
}

TEST(TextEdit, LanguageChangeWithTheSameFamilyLeavesTheSheet)
{
    CustomTextEdit edit;
    CustomPrivate::setIsFontFamilyChange(false);
    // The text styles nothing; it merely shows whether the sheet was written again.
    edit.setStyleSheet("marker");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&edit, &change);
    EXPECT_EQ(edit.styleSheet(), "marker");
    // The same event with the flag set must replace the marker, so it is the flag and not the
    // event that decides.
    CustomPrivate::setIsFontFamilyChange(true);
    QApplication::sendEvent(&edit, &change);
    EXPECT_NE(edit.styleSheet(), "marker");
    // The flag is shared by the whole program, so it is put back for the tests that follow.
    CustomPrivate::setIsFontFamilyChange(false);
}

} // namespace

#include "SkinDialogsTest.moc"
