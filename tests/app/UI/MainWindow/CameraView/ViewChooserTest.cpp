// The status-item chooser of a view and the two column choosers of the
// multi-camera panels: what a stored mask checks, what a click stores, and
// the masks kept in LocalConfig.ini across a restart of the settings.

#include "QStatusItemSelectWidget.h"
#include "VeskCollectionSelectedWidget.h"
#include "VeskEmbeddedSelectedWidget.h"

#include "TempDataRoot.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Bit i for box i.
int checkedBoxes(QStatusItemSelectWidget& w)
{
    // Hidden boxes are counted too, because the tests rely on an item that does not apply being
    // checked while out of sight.
    int bits = 0;
    for (int i = 0; i < QStatusItemSelectWidget::BoxCount; ++i)
        bits |= w.itemBox(i)->isChecked() ? 1 << i : 0;
    return bits;
}

// Bit i is set when box i is itself hidden. isHidden() looks at the box's own state, so this works
// on a chooser that was never shown, where isVisible() would be false for all boxes.
int hiddenBoxes(QStatusItemSelectWidget& w)
{
    int bits = 0;
    for (int i = 0; i < QStatusItemSelectWidget::BoxCount; ++i)
        bits |= w.itemBox(i)->isHidden() ? 1 << i : 0;
    return bits;
}

// Same layout as the other overload: the nine columns give bits 0 to 8 and the All box gives bit
// 9, so a fully checked chooser reads 0x3FF.
int checkedBoxes(VeskColumnSelectWidget& w)
{
    int bits = 0;
    for (int i = 0; i < VeskColumnSelectWidget::kBoxCount; ++i)
        bits |= w.columnBox(i)->isChecked() ? 1 << i : 0;
    return bits;
}

// Builds the expected value from box numbers, not mask bits; for example boxes({ 0, 15 }) is
// 0x8001. The two differ for Bandwidth (box 3, bit 4) and Resolution (box 4, bit 3), so a stored
// mask cannot be compared with this result directly.
int boxes(std::initializer_list<int> indices)
{
    int bits = 0;
    for (int i : indices)
        bits |= 1 << i;
    return bits;
}

class Choosers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // Runs before m_root is destroyed, so the settings go while the data root still exists, and
    // the next test starts with an instance of its own.
    void TearDown() override { QLocalCfg::ReleaseInstance(); }

    // Puts raw values into LocalConfig.ini before the settings load it.
    void writeIni(const QString& key, const QString& raw)
    {
        // A live instance would keep the values it has already loaded. Releasing it first makes
        // the next cfg() read the file written here.
        QLocalCfg::ReleaseInstance();
        const QString path = QLocalCfg::iniFilePath();
        // The folder may not exist yet in a fresh data root.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(key, raw);
        // Pushes the value to disk before anything else opens the file.
        ini.sync();
    }
    // Fetched anew on each call, because a pointer kept across ReleaseInstance() would dangle.
    static QLocalCfg* cfg() { return QLocalCfg::Instance(); }

    TempDataRoot m_root;
};

// ---- status-item chooser of a camera view ---------------------------------

struct CameraCase {
    const char* name;
    QString stored; // raw text of "View/StatusShowFlage"; empty: the default
    bool line;
    bool gige;
    // Includes boxes that are checked only because their item does not apply to the camera.
    int checked; // boxes checked after loading
    int hidden;
};

// Box 0 applies to line cameras and boxes 6 to 8 to GigE cameras; where they do not apply they are
// hidden yet checked. Box 15 is hidden for all cameras here and stays unchecked, even for a mask
// of -1.
TEST_F(Choosers, CameraMaskChecksTheBoxesOfItsBitsAndKeepsItemsThatDoNotApplyChecked)
{
    // The default 638 is 0x27E, bits 1 to 6 and 9. Bits 3 and 4 swap places on the way to boxes 4
    // and 3, which leaves the set the same. Bit 6 is left out here because box 6 depends on the
    // camera kind: a GigE camera checks it from the bit, a USB camera because the item does not
    // apply.
    const int defaultChecked = boxes({ 1, 2, 3, 4, 5, 9 });
    const CameraCase cases[] = {
        { "USB area camera, 638", "638", false, false, boxes({ 0, 6, 7, 8 }) | defaultChecked,
            boxes({ 0, 6, 7, 8, 15 }) },
        { "GigE area camera, 638", "638", false, true, boxes({ 0, 6 }) | defaultChecked, boxes({ 0, 15 }) },
        { "GigE line camera, 639", "639", true, true, boxes({ 0, 6 }) | defaultChecked, boxes({ 15 }) },
        { "GigE line camera, every item", "32767", true, true,
            boxes({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16 }), boxes({ 15 }) },
        { "negative mask counts as every bit", "-1", true, true,
            boxes({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16 }), boxes({ 15 }) },
        { "bits above 15 count for nothing", "65538", false, true, boxes({ 0, 1 }), boxes({ 0, 15 }) },
        { "Resolution has bit 3", "8", false, false, boxes({ 0, 4, 6, 7, 8 }), boxes({ 0, 6, 7, 8, 15 }) },
        { "Bandwidth has bit 4", "16", false, false, boxes({ 0, 3, 6, 7, 8 }), boxes({ 0, 6, 7, 8, 15 }) },
        { "garbage reads as the default", "six", false, true, boxes({ 0, 6 }) | defaultChecked,
            boxes({ 0, 15 }) },
        { "no stored mask", "", false, true, boxes({ 0, 6 }) | defaultChecked, boxes({ 0, 15 }) },
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text writes no key. Dropping the current settings is then enough to make the
        // next cfg() load afresh and fall back to the default mask.
        if (!c.stored.isEmpty())
            writeIni(QStringLiteral("View/StatusShowFlage"), c.stored);
        else
            QLocalCfg::ReleaseInstance();
        ASSERT_TRUE(cfg());
        QStatusItemSelectWidget chooser(nullptr);
        // The camera kind decides which boxes are shown and how the mask is read, so both setters
        // come before the boxes are compared.
        chooser.SetLineCamera(c.line);
        chooser.SetIsGigeCamera(c.gige);
        EXPECT_EQ(checkedBoxes(chooser), c.checked);
        EXPECT_EQ(hiddenBoxes(chooser), c.hidden);
        // Mode 0 means the chooser serves a camera; SetLocalFile() moves it to 1 or 2.
        EXPECT_EQ(chooser.localFileMode(), 0);
        QFile::remove(QLocalCfg::iniFilePath());
    }
}

// A checked box is not enough for a yes: the item must also apply. Box 0 is checked for the USB
// area camera, yet both queries answer false for it.
TEST_F(Choosers, ItemCheckedOnlyForItemsThatApplyToTheCamera)
{
    ASSERT_TRUE(cfg());
    // 0x7FFF sets bits 0 to 14, so a false answer for an index in range can only come from the
    // camera kind. It is stored before the chooser is built.
    cfg()->SetStatusShowFlage(0x7FFF);
    QStatusItemSelectWidget chooser(nullptr);
    chooser.SetLineCamera(false);
    chooser.SetIsGigeCamera(false);
    ASSERT_TRUE(chooser.itemBox(0)->isChecked());
    const struct {
        int index;
        bool checked;
    } cases[] = { { 0, false }, { 1, true }, { 6, false }, { 7, false }, { 8, false }, { 9, true },
        { 14, true }, { 16, true }, { 17, false }, { -1, false }, { 1000, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(chooser.IsItemChecked(c.index), c.checked);
        EXPECT_EQ(chooser.IsStatusItemChecked(c.index), c.checked);
    }
    // The same chooser now answers true for items it refused before, so the answers follow the
    // current camera kind and are not fixed at the first call.
    chooser.SetLineCamera(true);
    chooser.SetIsGigeCamera(true);
    EXPECT_TRUE(chooser.IsItemChecked(0));
    EXPECT_TRUE(chooser.IsItemChecked(7));
}

// The hidden boxes 6 to 8 are checked for a USB camera, so a mask built from checks alone would
// carry their bits. The store has to leave out what is not shown.
TEST_F(Choosers, AClickOfAUsbCameraStoresTheShownBoxesOnly)
{
    ASSERT_TRUE(cfg());
    QStatusItemSelectWidget chooser(nullptr);
    chooser.SetLineCamera(false);
    chooser.SetIsGigeCamera(false);
    chooser.show();
    QSignalSpy toggled(&chooser, &QStatusItemSelectWidget::SigItemToggled);
    QSignalSpy changed(&chooser, &QStatusItemSelectWidget::SigStatusChanged);

    // From the default 638 the click takes away bit 1 (2), and the hidden box 6 drops its bit
    // (64), which leaves 572, or 0x23C.
    chooser.itemBox(QStatusItemSelectWidget::AcquisitionRate)->click();
    // Image Number, Bandwidth, Resolution, Errors, Display Rate; nothing of
    // the packet items a GigE camera shown later would start with.
    const int expected = 0x4 | 0x10 | 0x8 | 0x20 | 0x200;
    EXPECT_EQ(cfg()->GetStatusShowFlage(), expected);
    // 0x1C0 is bits 6, 7 and 8, the items that only a GigE camera shows.
    EXPECT_EQ(cfg()->GetStatusShowFlage() & 0x1C0, 0);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(toggled.at(0).at(1).toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), expected);
    EXPECT_EQ(chooser.GetStatusFlage(), expected);

    // A second chooser reads the mask just stored. Its boxes 6 to 8 now apply, so they show the
    // cleared bits instead of being checked by default.
    QStatusItemSelectWidget gige(nullptr);
    gige.SetLineCamera(false);
    gige.SetIsGigeCamera(true);
    for (int i : { 6, 7, 8 })
        EXPECT_FALSE(gige.itemBox(i)->isChecked()) << i;
}

// All acts on the 17 boxes alike, but the stored mask takes only shown items and has no bit for
// All itself.
TEST_F(Choosers, AllChecksEveryItemAndAnUncheckedShownItemClearsAll)
{
    ASSERT_TRUE(cfg());
    cfg()->SetStatusShowFlage(0);
    QStatusItemSelectWidget chooser(nullptr);
    chooser.SetLineCamera(false);
    chooser.SetIsGigeCamera(true);
    chooser.show();
    ASSERT_FALSE(chooser.itemBox(QStatusItemSelectWidget::All)->isChecked());

    chooser.itemBox(QStatusItemSelectWidget::All)->click();
    // (1 << 17) - 1 is 0x1FFFF, boxes 0 to 16 including All.
    EXPECT_EQ(checkedBoxes(chooser), (1 << 17) - 1) << "hidden boxes too";
    // 0x7FFE is bits 1 to 14. Bit 0 is missing because this is no line camera, and bit 15 because
    // its box is hidden for cameras.
    EXPECT_EQ(cfg()->GetStatusShowFlage(), 0x7FFE) << "only shown items reach the mask";

    chooser.itemBox(QStatusItemSelectWidget::Zoom)->click();
    EXPECT_FALSE(chooser.itemBox(QStatusItemSelectWidget::All)->isChecked());
    EXPECT_EQ(cfg()->GetStatusShowFlage(), 0x7FFE & ~0x2000);
    // Checking the last missing item brings All back without a click on it.
    chooser.itemBox(QStatusItemSelectWidget::Zoom)->click();
    EXPECT_TRUE(chooser.itemBox(QStatusItemSelectWidget::All)->isChecked());

    chooser.itemBox(QStatusItemSelectWidget::All)->click();
    EXPECT_EQ(checkedBoxes(chooser), 0);
    EXPECT_EQ(cfg()->GetStatusShowFlage(), 0);
}

// Covers the values just outside the range on both sides, -1 and 17. The default mask 638 must
// still be stored and no signal sent, so an ignored index has no side effect.
TEST_F(Choosers, IndicesOutsideTheItemsChangeNothing)
{
    ASSERT_TRUE(cfg());
    QStatusItemSelectWidget chooser(nullptr);
    chooser.SetLineCamera(false);
    chooser.SetIsGigeCamera(true);
    chooser.show();
    QSignalSpy toggled(&chooser, &QStatusItemSelectWidget::SigItemToggled);
    const int before = checkedBoxes(chooser);
    for (int index : { -1, 17, 99 }) {
        chooser.OnBtnClicked(index);
        chooser.SetItemVisible(index, false);
    }
    EXPECT_EQ(checkedBoxes(chooser), before);
    EXPECT_EQ(cfg()->GetStatusShowFlage(), 638);
    EXPECT_EQ(toggled.count(), 0);
}

struct LocalCase {
    const char* name;
    // Raw local-file mask, in the same bit order as the camera mask, with bit 15 for the frames
    // box.
    int stored;
    bool singleImage;
    int checked;
    int hidden;
};

// A single image hides the frames box 15 and, as with camera items that do not apply, keeps it
// checked. That is why 0x1C08 checks All for a single image but not for a sequence, where box 15
// is shown and its bit is clear.
TEST_F(Choosers, LocalFileMaskChecksResolutionLocationPixelsAndFrames)
{
    // Hidden in both local-file modes. Their check state is masked out of the comparison below, so
    // only boxes 4, 10, 11, 12, 15 and 16 are compared.
    const int cameraItems = boxes({ 0, 1, 2, 3, 5, 6, 7, 8, 9, 13, 14 });
    const LocalCase cases[] = {
        { "single image, 0x8008", 0x8008, true, boxes({ 4, 15 }), cameraItems | boxes({ 15 }) },
        { "frame sequence, 0x8008", 0x8008, false, boxes({ 4, 15 }), cameraItems },
        { "frame sequence, 0x9C08", 0x9C08, false, boxes({ 4, 10, 11, 12, 15, 16 }), cameraItems },
        { "single image, 0x1C08", 0x1C08, true, boxes({ 4, 10, 11, 12, 15, 16 }),
            cameraItems | boxes({ 15 }) },
        { "frame sequence without frames bit", 0x1C08, false, boxes({ 4, 10, 11, 12 }), cameraItems },
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cfg());
        cfg()->SetLocalFileStatusShowFlage(c.stored);
        QStatusItemSelectWidget chooser(nullptr);
        chooser.SetLocalFile(c.singleImage);
        // Mode 1 is a single image, mode 2 a frame sequence.
        EXPECT_EQ(chooser.localFileMode(), c.singleImage ? 1 : 2);
        EXPECT_EQ(checkedBoxes(chooser) & ~cameraItems, c.checked);
        EXPECT_EQ(hiddenBoxes(chooser), c.hidden);
        EXPECT_EQ(chooser.height(), c.singleImage ? 150 : 210);
    }
}

// The two masks live apart: the click adds bit 11 to the local-file default 0x8008, giving 0x8808,
// while the camera mask stays at its default 638.
TEST_F(Choosers, ALocalFileClickStoresTheLocalFileMaskOnly)
{
    ASSERT_TRUE(cfg());
    QStatusItemSelectWidget chooser(nullptr);
    chooser.SetLocalFile(false);
    chooser.show();
    chooser.itemBox(QStatusItemSelectWidget::Rgb)->click();
    EXPECT_EQ(cfg()->GetLocalFileStatusShowFlage(), 0x8008 | 0x800);
    EXPECT_EQ(cfg()->GetStatusShowFlage(), 638);
}

// ---- column choosers -------------------------------------------------------

struct ColumnChooser {
    const char* name;
    const char* key;
    // Returns a new chooser owned by the caller. It has to be called after the mask is in place,
    // since the tests expect the boxes to be right straight after construction.
    std::function<std::unique_ptr<VeskColumnSelectWidget>()> make;
    // Reads back the mask that belongs to this chooser, so one test body serves both kinds.
    std::function<int(QLocalCfg*)> stored;
};

std::vector<ColumnChooser> columnChoosers()
{
    return {
        { "status columns", "View/MultiStatusShowFlage",
            [] { return std::unique_ptr<VeskColumnSelectWidget>(new VeskCollectionSelectedWidget(nullptr)); },
            [](QLocalCfg* c) { return c->GetMultiStatusShowFlage(); } },
        { "embedded columns", "View/MultiEmbeddedShowFlage",
            [] { return std::unique_ptr<VeskColumnSelectWidget>(new VeskEmbeddedSelectedWidget(nullptr)); },
            [](QLocalCfg* c) { return c->GetMultiEmbeddedShowFlage(); } },
    };
}

// All is derived from the nine columns and has no bit: 511 checks ten boxes (0x3FF), while 512,
// which is bit 9 alone, checks none. Bits above 8 are ignored, -1 counts as all bits, and text
// that is no number reads as the default 511.
TEST_F(Choosers, ColumnMaskChecksItsBoxesAndAllOnlyWithEveryColumn)
{
    const struct {
        const char* stored;
        int checked;
    } cases[] = {
        { "511", 0x3FF },
        { "510", 0x1FE },
        { "1", 0x1 },
        { "0", 0 },
        { "-1", 0x3FF },
        { "1023", 0x3FF },
        { "512", 0 },
        { "many", 0x3FF },
    };
    for (const ColumnChooser& kind : columnChoosers()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.stored);
            writeIni(QLatin1String(kind.key), QLatin1String(c.stored));
            ASSERT_TRUE(cfg());
            auto chooser = kind.make();
            EXPECT_EQ(checkedBoxes(*chooser), c.checked);
        }
    }
}

// One click gives one signal, even when other boxes change with it.
TEST_F(Choosers, ColumnClicksStoreTheMaskAndKeepAllInStep)
{
    for (const ColumnChooser& kind : columnChoosers()) {
        SCOPED_TRACE(kind.name);
        // 510 is all columns but the first, so a single click on box 0 completes the set.
        writeIni(QLatin1String(kind.key), QStringLiteral("510"));
        ASSERT_TRUE(cfg());
        auto chooser = kind.make();
        QSignalSpy toggled(chooser.get(), &VeskColumnSelectWidget::SigItemToggled);
        ASSERT_FALSE(chooser->columnBox(VeskColumnSelectWidget::kAllBox)->isChecked());

        chooser->columnBox(0)->click();
        EXPECT_EQ(kind.stored(cfg()), 511);
        EXPECT_TRUE(chooser->columnBox(VeskColumnSelectWidget::kAllBox)->isChecked());
        // All became checked as a consequence and sends no signal of its own.
        ASSERT_EQ(toggled.count(), 1);
        EXPECT_EQ(toggled.at(0).at(0).toInt(), 0);
        EXPECT_TRUE(toggled.at(0).at(1).toBool());

        chooser->columnBox(VeskColumnSelectWidget::kAllBox)->click();
        EXPECT_EQ(checkedBoxes(*chooser), 0);
        EXPECT_EQ(kind.stored(cfg()), 0);
        ASSERT_EQ(toggled.count(), 2);
        // Index 9 is the All box; the nine columns it cleared are not reported one by one.
        EXPECT_EQ(toggled.at(1).at(0).toInt(), 9);
        EXPECT_FALSE(toggled.at(1).at(1).toBool());

        // 10 is the first index past the boxes. Neither call may send a signal or touch the mask.
        chooser->OnBtnClicked(10);
        chooser->OnBtnClicked(-1);
        EXPECT_EQ(toggled.count(), 2);
        EXPECT_EQ(kind.stored(cfg()), 0);
    }
}

TEST_F(Choosers, StatusColumnChooserHasItsNamesAndHeight)
{
    ASSERT_TRUE(cfg());
    VeskCollectionSelectedWidget chooser(nullptr);
    EXPECT_EQ(chooser.columnBox(0)->objectName(), QStringLiteral("FrameRateSelectBtn"));
    EXPECT_EQ(chooser.columnBox(6)->objectName(), QStringLiteral("RequestResendCountSelectBtn"));
    EXPECT_EQ(chooser.columnBox(9)->objectName(), QStringLiteral("AllSelectBtn"));
    EXPECT_EQ(chooser.height(), 290);
    // The width is taken from the size hint of box 6 plus 40, so it changes with the font and is
    // compared by formula, unlike the fixed height.
    EXPECT_EQ(chooser.width(), chooser.columnBox(6)->sizeHint().width() + 40);
    VeskEmbeddedSelectedWidget embedded(nullptr);
    EXPECT_EQ(embedded.columnBox(4)->text(), QStringLiteral("White Balance"));
    EXPECT_EQ(embedded.columnBox(7)->text(), QStringLiteral("Line Input/Output"));
    EXPECT_EQ(embedded.columnBox(8)->text(), QStringLiteral("ROI"));
}

// ---- the masks across a restart ---------------------------------------------

TEST_F(Choosers, ChosenMasksSurviveARestartOfTheSettings)
{
    ASSERT_TRUE(cfg());
    {
        // The inner scope destroys the four choosers before the settings are released. Starting
        // from the defaults, each click flips one bit: two are added to the camera mask, one to
        // the local-file mask, and one is taken from each column mask.
        QStatusItemSelectWidget camera(nullptr);
        camera.SetLineCamera(true);
        camera.SetIsGigeCamera(true);
        camera.show();
        camera.itemBox(QStatusItemSelectWidget::LineRate)->click();
        camera.itemBox(QStatusItemSelectWidget::Temperature)->click();
        QStatusItemSelectWidget local(nullptr);
        local.SetLocalFile(false);
        local.show();
        local.itemBox(QStatusItemSelectWidget::Yuv)->click();
        VeskCollectionSelectedWidget status(nullptr);
        status.columnBox(3)->click();
        VeskEmbeddedSelectedWidget embedded(nullptr);
        embedded.columnBox(8)->click();
    }
    // Stands for the program's end: the file must hold the masks once this returns. The block
    // below reads it without going through the settings.
    QLocalCfg::ReleaseInstance();
    {
        QSettings ini(QLocalCfg::iniFilePath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value("View/StatusShowFlage").toInt(), 638 | 0x1 | 0x4000);
        EXPECT_EQ(ini.value("View/LocalFileStatusShowFlage").toInt(), 0x8008 | 0x1000);
        EXPECT_EQ(ini.value("View/MultiStatusShowFlage").toInt(), 511 & ~0x8);
        EXPECT_EQ(ini.value("View/MultiEmbeddedShowFlage").toInt(), 511 & ~0x100);
    }
    ASSERT_TRUE(cfg());
    QStatusItemSelectWidget camera(nullptr);
    camera.SetLineCamera(true);
    camera.SetIsGigeCamera(true);
    EXPECT_TRUE(camera.itemBox(QStatusItemSelectWidget::LineRate)->isChecked());
    EXPECT_TRUE(camera.itemBox(QStatusItemSelectWidget::Temperature)->isChecked());
    EXPECT_FALSE(camera.itemBox(QStatusItemSelectWidget::Zoom)->isChecked());
    QStatusItemSelectWidget local(nullptr);
    local.SetLocalFile(false);
    EXPECT_TRUE(local.itemBox(QStatusItemSelectWidget::Yuv)->isChecked());
    VeskCollectionSelectedWidget status(nullptr);
    // 0x1F7: column 3 is missing, so All is unchecked as well.
    EXPECT_EQ(checkedBoxes(status), 0x1FF & ~0x8);
    VeskEmbeddedSelectedWidget embedded(nullptr);
    EXPECT_EQ(checkedBoxes(embedded), 0xFF);
}

} // namespace
