// The cross line's settings: one group per camera serial in
// "CrossHelperConfig.ini", what a missing or hand-edited file gives, and the
// editor pop-up that changes them.
#include "TempDataRoot.h"

#include <CrossHelperConfig.h>
#include <VeskCrossHelperWidget.h>
#include <VeskCrossHelperWidgetEditor.h>
#include <VeskRectRoundWidget.h>

#include <basekit/VeskFunction.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Registers the skin resources and applies the style sheet on the first call. The static local
// keeps the result, so the later calls that SetUp makes for other tests in the same process do
// nothing.
void loadSkin()
{
    static const bool s_loaded = [] {
        // "%1" becomes "Skinkit" and then "Client", for example "Skinkit_Default.rcc". The files
        // are registered first because paths beginning with ":/", such as the style sheet below,
        // resolve only inside registered resources.
        for (const char* name : { "Skinkit", "Client" })
            QResource::registerResource(
                QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_Default.rcc").arg(QLatin1String(name)));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        return true;
    }();
    (void)s_loaded;
}

// Hashes the whole file so that two states of it can be compared. A file that cannot be opened
// gives an empty array, while an existing file gives 20 bytes even when it holds nothing, so an
// empty result means there was no readable file.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// GoogleTest builds a new fixture object for each test, so m_root is constructed anew and is there
// before SetUp runs. It goes with the fixture, after the test body and its configs are done.
class CrossSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp and makes GoogleTest skip the test body, so no test
        // goes on to read or write settings under an invalid root.
        ASSERT_TRUE(m_root.isValid());
        loadSkin();
    }
    TempDataRoot m_root;
};

TEST_F(CrossSettings, StoredPerSerialAndReadBack)
{
    {
        // The numbers and flags set below differ from the start values (-1, -1, 3, centred, the
        // other flags false). A setting that was not written or not read back would therefore show
        // up as its default.
        CrossHelperConfig config(QStringLiteral("VKGC0002"));
        config.SetCrossIsImageCoor(true);
        config.SetCrossX(321);
        config.SetCrossY(123);
        config.SetCrossThickness(7);
        config.SetCrossCentral(false);
        config.SetCrossColor(QStringLiteral("#123456"));
        config.SetCrossEnableZoom(true);
        config.SetCrossLocked(true);
    } // written on destruction
    CrossHelperConfig other(QStringLiteral("OTHER"));
    EXPECT_EQ(other.GetCrossX(), -1) << "another camera keeps its own values";
    // Made after the first object's scope has closed, so these values can come only through the
    // file. Moving it into that scope would read before the write had happened.
    CrossHelperConfig again(QStringLiteral("VKGC0002"));
    EXPECT_TRUE(again.GetCrossIsImageCoor());
    EXPECT_EQ(again.GetCrossX(), 321);
    EXPECT_EQ(again.GetCrossY(), 123);
    EXPECT_EQ(again.GetCrossThickness(), 7);
    EXPECT_FALSE(again.GetCrossCentral());
    EXPECT_EQ(again.GetCrossColor(), QStringLiteral("#123456"));
    EXPECT_TRUE(again.GetCrossEnableZoom());
    EXPECT_TRUE(again.GetCrossIsLocked());
}

TEST_F(CrossSettings, GroupOfADeviceSerial)
{
    // Maps the serial a camera reports to the group name its settings are stored under.
    struct Case {
        const char* serial;
        const char* group;
    };
    // QSettings takes a slash in a key as a group separator, so "AB/12" used as it stands would
    // become sub-group "12" of group "AB". In "../up" the three characters before "up" come out as
    // two underscores, while the single dot in "SN-12.3_A" stays.
    const Case cases[] = {
        { "VKGC0002", "VKGC0002" }, // a safe serial keeps its group
        { "SN-12.3_A", "SN-12.3_A" },
        { "AB/12", "AB_12" }, // one group, never a sub-group
        { "AB\\12", "AB_12" },
        { "../up", "__up" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        // Starts each case without a file. Groups left by an earlier case would otherwise turn up
        // in childGroups() and break the comparison with a one-entry list.
        QFile::remove(CrossHelperConfig::filePath());
        {
            // The inner scope ends before the file is opened with QSettings, because the config
            // writes on destruction.
            CrossHelperConfig config(QString::fromLatin1(c.serial));
            EXPECT_EQ(config.GetGroupName(), QLatin1String(c.group));
            config.SetCrossX(42);
        }
        QSettings ini(CrossHelperConfig::filePath(), QSettings::IniFormat);
        EXPECT_EQ(ini.childGroups(), QStringList { QLatin1String(c.group) });
        ini.beginGroup(QLatin1String(c.group));
        EXPECT_EQ(ini.childGroups(), QStringList()) << "no sub-groups";
        EXPECT_EQ(ini.value(QStringLiteral("CrossX")).toInt(), 42);
        // One key for each of the eight settings, although only X was set: the whole set is
        // written, not just what changed.
        EXPECT_EQ(ini.childKeys().size(), 8);
    }
}

// An empty serial gives a config that lives in memory alone. Other tests here rely on that to work
// with a config without touching the settings file.
TEST_F(CrossSettings, EmptyGroupNeverTouchesTheFile)
{
    const QString path = CrossHelperConfig::filePath();
    {
        // The braces matter: with round brackets, "config(QString())" would be read as the
        // declaration of a function, not as an object.
        CrossHelperConfig config { QString() };
        config.SetCrossX(5);
        // Both ways of writing are tried: the explicit save here and the destructor at the end of
        // the scope.
        config.SaveCrossHelperConfig();
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "not created";

    {
        CrossHelperConfig first(QStringLiteral("CAM1"));
        first.SetCrossX(9);
    }
    const QByteArray before = digestOf(path);
    // digestOf gives an empty array when the file cannot be opened. Without this check two such
    // empty results would compare equal at the end and the test would pass on a missing file.
    ASSERT_FALSE(before.isEmpty());
    {
        CrossHelperConfig config { QString() };
        EXPECT_EQ(config.GetCrossX(), -1) << "the defaults, whatever the file holds";
        config.SetCrossX(5);
        config.SaveCrossHelperConfig();
    }
    EXPECT_EQ(digestOf(path), before) << "not changed";
}

TEST_F(CrossSettings, MissingFileKeepsStartValuesAndMakesDataFolder)
{
    const QString data = VeskInterface::userDataPath() + QStringLiteral("/Data");
    // Takes the folder away so that its presence at the end proves the config made it. The
    // assertion after it confirms that the settings file is gone as well.
    QDir(data).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(CrossHelperConfig::filePath()));
    CrossHelperConfig config(QStringLiteral("NEW"));
    EXPECT_FALSE(config.GetCrossIsImageCoor());
    EXPECT_EQ(config.GetCrossX(), -1);
    EXPECT_EQ(config.GetCrossY(), -1);
    EXPECT_EQ(config.GetCrossThickness(), 3);
    EXPECT_TRUE(config.GetCrossCentral());
    EXPECT_EQ(config.GetCrossColor(), CrossHelperConfig::defaultColor());
    EXPECT_FALSE(config.GetCrossEnableZoom());
    EXPECT_FALSE(config.GetCrossIsLocked());
    // The config is still alive here, so the folder was made before the write that comes with its
    // destruction.
    EXPECT_TRUE(QFileInfo(data).isDir());
}

TEST_F(CrossSettings, HandEditedValuesThatDoNotReadTakeTheirDefaults)
{
    // One hand-edited line of the file and the test its result must pass. The check gets a const
    // config, so it can only read.
    struct Case {
        const char* key;
        const char* text;
        std::function<bool(const CrossHelperConfig&)> check;
    };
    // Texts that do not convert stand beside ones that do. Readable values are kept even outside
    // the editor's ranges: -40 stays -40 and 25 stays 25. "yes please" must give false, the
    // default of that flag, although a plain QVariant conversion turns such a text into true.
    const Case cases[] = {
        { "CrossX", "abc", [](const CrossHelperConfig& c) { return c.GetCrossX() == -1; } },
        { "CrossX", "-40", [](const CrossHelperConfig& c) { return c.GetCrossX() == -40; } },
        { "CrossThickness", "wide", [](const CrossHelperConfig& c) { return c.GetCrossThickness() == 3; } },
        { "CrossThickness", "25", [](const CrossHelperConfig& c) { return c.GetCrossThickness() == 25; } },
        { "CrossCentral", "maybe", [](const CrossHelperConfig& c) { return c.GetCrossCentral(); } },
        { "CrossCentral", "false", [](const CrossHelperConfig& c) { return !c.GetCrossCentral(); } },
        { "CrossIsLocked", "yes please", [](const CrossHelperConfig& c) { return !c.GetCrossIsLocked(); } },
        { "CrossColor", "notacolour",
            [](const CrossHelperConfig& c) {
                return c.GetCrossColor() == CrossHelperConfig::defaultColor();
            } },
        { "CrossColor", "#00ff00",
            [](const CrossHelperConfig& c) { return c.GetCrossColor() == "#00ff00"; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.text);
        QFile::remove(CrossHelperConfig::filePath());
        {
            // "CAM/%1" puts the key into group "CAM", and the value is stored as text, as a hand
            // edit would leave it. The scope makes QSettings write the file before the config
            // reads it.
            QSettings ini(CrossHelperConfig::filePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("CAM/%1").arg(QLatin1String(c.key)), QString::fromLatin1(c.text));
        }
        CrossHelperConfig config(QStringLiteral("CAM"));
        EXPECT_TRUE(c.check(config));
    }
}

TEST_F(CrossSettings, EditorLoadsRangesAndTips)
{
    CrossHelperConfig config { QString() };
    // X lies above its range, Y below it and the thickness above 10, so that clamping is seen at
    // both ends.
    config.SetCrossX(2000);
    config.SetCrossY(-5);
    config.SetCrossThickness(25);
    config.SetCrossEnableZoom(true);
    config.SetCrossIsImageCoor(true);
    VeskCrossHelperWidgetEditor editor(&config);
    // Connected before the load, so that a signal sent while the boxes are being filled would be
    // counted.
    QSignalSpy changes(&editor, &VeskCrossHelperWidgetEditor::SigCrossParameterChange);
    // QRect built from two corner points includes both, so this is a 1280 x 960 area whose largest
    // coordinates are 1279 and 959. Those become the upper limits of the boxes: 2000 shows as 1279
    // and -5 as 0.
    editor.updateData(QRect(QPoint(0, 0), QPoint(1279, 959)));
    EXPECT_EQ(editor.xSpinBox()->maximum(), 1279);
    EXPECT_EQ(editor.xSpinBox()->value(), 1279);
    EXPECT_EQ(editor.xSpinBox()->toolTip(), QStringLiteral("0~1279"));
    EXPECT_EQ(editor.ySpinBox()->value(), 0);
    EXPECT_EQ(editor.ySpinBox()->toolTip(), QStringLiteral("0~959"));
    EXPECT_EQ(editor.thicknessSpinBox()->value(), 10) << "shown clamped";
    EXPECT_EQ(editor.thicknessSpinBox()->toolTip(), QStringLiteral("1~10"));
    EXPECT_TRUE(editor.imageCoorBox()->isChecked());
    EXPECT_EQ(changes.count(), 0) << "loading changes nothing";
    // The clamping belongs to the boxes alone. If filling them ran the same handling as typing
    // does, 10 and 1279 would be written over the stored 25 and 2000.
    EXPECT_EQ(config.GetCrossThickness(), 25) << "the stored value is painted as it is";
    EXPECT_EQ(config.GetCrossX(), 2000);
}

TEST_F(CrossSettings, TypingIntoTheSpinBoxes)
{
    struct Case {
        const char* what;
        int box; // 0 X, 1 Y, 2 thickness
        int value;
        bool centralAfter;
    };
    const Case cases[] = {
        { "thickness stores the position too and keeps the centring", 2, 6, true },
        { "X clears the centring", 0, 100, false },
        { "Y clears the centring", 1, 50, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrossHelperConfig config { QString() };
        config.SetCrossX(320);
        config.SetCrossY(240);
        config.SetCrossCentral(true);
        VeskCrossHelperWidgetEditor editor(&config);
        // The boxes now hold 320, 240 and the start thickness 3, and they keep these numbers while
        // the config is changed behind the editor's back.
        editor.updateData(QRect(QPoint(0, 0), QPoint(639, 479)));
        // The overlay moved the cross since the editor loaded it.
        config.SetCrossX(1);
        config.SetCrossY(2);
        // Placed after the load and the direct changes to the config, so the count covers the one
        // edit below.
        QSignalSpy changes(&editor, &VeskCrossHelperWidgetEditor::SigCrossParameterChange);
        CustomSpinBox* boxes[] = { editor.xSpinBox(), editor.ySpinBox(), editor.thicknessSpinBox() };
        boxes[c.box]->setValue(c.value);
        EXPECT_EQ(changes.count(), 1);
        // An edit stores what all three boxes show, not just the edited one. With thickness 6
        // typed, the config goes from (1, 2) back to (320, 240); with X set to 100 it becomes
        // (100, 240). It still sends one signal.
        EXPECT_EQ(config.GetCrossX(), c.box == 0 ? c.value : 320);
        EXPECT_EQ(config.GetCrossY(), c.box == 1 ? c.value : 240);
        EXPECT_EQ(config.GetCrossThickness(), c.box == 2 ? c.value : 3);
        EXPECT_EQ(config.GetCrossCentral(), c.centralAfter);
    }
}

TEST_F(CrossSettings, SwitchingCoordinatesKeepsTheNumbers)
{
    QWidget parent;
    // Declared before the editor because the editor works on this widget's config: locals are
    // destroyed in reverse order, so the config outlives its user.
    VeskCrossHelperWidget cross(QString(), &parent);
    cross.setGeometry(0, 0, 640, 480);
    cross.config()->SetCrossIsImageCoor(true);
    cross.config()->SetCrossCentral(false);
    cross.config()->SetCrossX(1000);
    cross.config()->SetCrossY(800);
    // The image is twice the overlay in both directions. Converting the position (1000, 800) at
    // that ratio would give (500, 400), so the clamped result expected at the end shows that the
    // numbers were taken over unconverted.
    cross.setImageWidthHeight(1280, 960);
    VeskCrossHelperWidgetEditor editor(cross.config());
    QObject::connect(&editor, &VeskCrossHelperWidgetEditor::SigCrossCoorChanged, &cross,
        &VeskCrossHelperWidget::updateCrossHelper);
    QSignalSpy switched(&editor, &VeskCrossHelperWidgetEditor::SigCrossCoorChanged);
    editor.updateData(QRect(QPoint(0, 0), QPoint(1279, 959)));

    // The config was already in image coordinates when the editor loaded it, so this box is
    // checked and the click must not count as a switch.
    editor.imageCoorBox()->click();
    EXPECT_EQ(switched.count(), 0) << "no change, no signal";
    editor.windowCoorBox()->click();
    EXPECT_EQ(switched.count(), 1);
    EXPECT_FALSE(cross.config()->GetCrossIsImageCoor());
    // The same numbers in overlay pixels, clamped to the overlay.
    EXPECT_EQ(QPoint(cross.GetCrossX(), cross.GetCrossY()), QPoint(639, 479));
}

TEST_F(CrossSettings, LabelColumnNeverNarrowerThan44)
{
    CrossHelperConfig config { QString() };
    VeskCrossHelperWidgetEditor editor(&config);
    const QList<CustomLabel*> labels = editor.valueLabels();
    ASSERT_EQ(labels.size(), 6);
    // The column is as wide as its widest text but at least 44 pixels: if the widest hint is 30,
    // the labels are 44 wide, and if it is 60, they are 60.
    int widest = 0;
    for (CustomLabel* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (CustomLabel* label : labels) {
        EXPECT_EQ(label->width(), std::max(44, widest)) << label->text().toStdString();
        EXPECT_EQ(label->minimumWidth(), label->maximumWidth());
    }
    // A language change measures the column again.
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the widths can be checked at once without
    // running the event loop.
    QApplication::sendEvent(&editor, &change);
    for (CustomLabel* label : labels)
        EXPECT_EQ(label->width(), std::max(44, widest));
}

TEST_F(CrossSettings, LanguageChangeRetextsAndRemeasuresTheLabels)
{
    CrossHelperConfig config { QString() };
    VeskCrossHelperWidgetEditor editor(&config);
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    QApplication::processEvents(); // the language change reaches every widget
    // The same label pointers are used again after the translator is removed, so the editor has to
    // change the texts in place and not build new labels.
    const QList<CustomLabel*> labels = editor.valueLabels();
    EXPECT_EQ(labels.at(0)->text(), QStringLiteral("X 轴"));
    int widest = 0;
    for (CustomLabel* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (CustomLabel* label : labels)
        EXPECT_EQ(label->width(), std::max(44, widest)) << label->text().toStdString();
    // Removing the translator sends another language change, which the last check depends on. It
    // also leaves English in force for the tests that follow.
    QCoreApplication::removeTranslator(&chinese);
    QApplication::processEvents();
    EXPECT_EQ(labels.at(0)->text(), QStringLiteral("Axis X"));
}

TEST_F(CrossSettings, SwatchShowsItsColourInsideTheFrame)
{
    VeskRectRoundWidget swatch;
    // The picture comes from the resources registered by the fixture. The swatch takes its size
    // from it, which is how a missing picture is noticed.
    swatch.setBackgroundPixmap(QPixmap(QStringLiteral(":/Vesk/cross helper/colorFrame.png")));
    ASSERT_FALSE(swatch.size().isEmpty()) << "the frame picture is in the skin";
    // A fixed size makes the pixel positions below independent of the size of the frame picture.
    swatch.setFixedSize(100, 100);
    swatch.setColor(QColor(QStringLiteral("#3366cc")));
    const QImage image = swatch.grab().toImage();
    // The centre and a point towards the lower left are filled. At mid-height x = 5, and at
    // mid-width y = 8, are still outside the filled shape.
    EXPECT_EQ(QColor(image.pixel(50, 50)).name(), QStringLiteral("#3366cc"));
    EXPECT_EQ(QColor(image.pixel(20, 80)).name(), QStringLiteral("#3366cc"));
    EXPECT_NE(QColor(image.pixel(5, 50)).name(), QStringLiteral("#3366cc")) << "outside the outline";
    EXPECT_NE(QColor(image.pixel(50, 8)).name(), QStringLiteral("#3366cc"));
}

} // namespace
