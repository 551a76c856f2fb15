// The built-in skins as the program loads them: every colour key resolves,
// text stays readable on its backgrounds, images and style sheets load, and
// swapping the resource file followed by a skin switch restyles live widgets.
#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <cmath>

#include <gtest/gtest.h>

#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomWidget.h"

namespace {

// SKINKIT_RCC_DIR has to be a string literal, because it is joined to the file name at compile
// time; "Blue" gives the path ending in /Skinkit_Blue.rcc. Registering and unregistering both use
// this path, as Qt finds a registered file again by its name.
QString rccPath(const QString& skin)
{
    return QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_%1.rcc").arg(skin);
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Alpha plays no part, so
// a translucent colour counts as if it were opaque.
double luminance(const QColor& c)
{
    // Undoes the sRGB curve before weighting: near black it is a straight line, above that a
    // power. A channel of 0.5 becomes about 0.214, so mid grey is much darker than half of white.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Takes the colours in either order and gives 1 for equal ones up to 21 for black on white, (1 +
// 0.05) / (0 + 0.05). The added 0.05 also keeps black from dividing by zero.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Needs a registered skin, since the path lies inside the resource file. The checks are EXPECT
// because ASSERT can't be used in a function that returns a value; if the file can't be read or
// parsed, the loops find nothing and the list comes back empty.
QStringList colourIds()
{
    QFile file(":/Skinkit/QSS/ColorTable.xml");
    QDomDocument doc;
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(doc.setContent(&file, false));
    QStringList ids;
    // Only Table elements directly under the root and Color elements directly under a Table are
    // visited. Repeated ids stay in the list, and a Color without an Id adds an empty string.
    for (QDomElement t = doc.documentElement().firstChildElement("Table"); !t.isNull();
         t = t.nextSiblingElement("Table"))
        for (QDomElement c = t.firstChildElement("Color"); !c.isNull(); c = c.nextSiblingElement("Color"))
            ids << c.attribute("Id");
    return ids;
}

// The parameter is the skin's name as it stands in the resource file's name. Each test starts with
// just that skin registered and selected.
class Skins : public ::testing::TestWithParam<const char*> {
protected:
    // If one of the ASSERTs fails, googletest skips the test body but still runs TearDown.
    void SetUp() override
    {
        // Checked apart from registering, so that a missing file is told from one that Qt refuses.
        ASSERT_TRUE(QFile::exists(rccPath(GetParam()))) << rccPath(GetParam()).toStdString();
        ASSERT_TRUE(QResource::registerResource(rccPath(GetParam())));
        // Has to follow the registration: the new resource file only takes effect on colours and
        // controls through a skin change.
        Custom::changeSkin();
    }
    // The skins use the same resource paths, so one left registered could answer for the next
    // test's skin.
    void TearDown() override { QResource::unregisterResource(rccPath(GetParam())); }
};

TEST_P(Skins, EveryColourKeyResolves)
{
    const QStringList ids = colourIds();
    // Keeps the loop below from passing on an empty or badly cut list.
    EXPECT_GT(ids.size(), 200);
    for (const QString& id : ids) {
        const QBrush brush = Custom::getDataBaseColor(id, QRect(0, 0, 10, 10));
        // Solid colours and gradients pass. An empty brush means the key gave no colour, and a
        // texture would mean it gave a picture.
        EXPECT_NE(brush.style(), Qt::NoBrush) << id.toStdString();
        EXPECT_NE(brush.style(), Qt::TexturePattern) << id.toStdString();
    }
}

// 4.5 is the WCAG AA minimum for text of normal size. It is asked of disabled and secondary text
// too.
TEST_P(Skins, TextContrastIsAtLeast4_5)
{
    struct Pair {
        const char* text;
        QStringList backgrounds;
    };
    // Shared by the five general text colours below, so a surface added here is tested against
    // each of them.
    const QStringList surfaces = { "Skinkit_Window", "Skinkit_Panel", "Skinkit_PanelAlt", "Skinkit_Input",
        "Custom_TitleBar_Background", "Custom_ToolBar_Background", "Custom_Message_Background",
        "CommonColor_Widget_Background" };
    const Pair pairs[] = {
        { "Skinkit_Font",
            surfaces
                + QStringList { "Skinkit_Button2", "Skinkit_Button2_Hover", "Skinkit_Button2_Pressed" } },
        { "Skinkit_Font_Secondary", surfaces },
        { "Skinkit_Font_Disabled", surfaces + QStringList { "Skinkit_Button2" } },
        { "Skinkit_Font_Accent", surfaces },
        { "Skinkit_Font_Warning", surfaces },
        { "Skinkit_Button_Font", { "Skinkit_Button", "Skinkit_Button_Hover", "Skinkit_Button_Pressed" } },
        { "Skinkit_Button_Font_Disabled", { "Skinkit_Button_Disabled" } },
        { "Skinkit_Button2_Font", { "Skinkit_Button2", "Skinkit_Button2_Hover", "Skinkit_Button2_Pressed" } },
        { "Skinkit_Selection_Font", { "Skinkit_Selection", "Custom_SelectDate_Background" } },
        { "Skinkit_ToolTip_Font", { "Skinkit_ToolTip", "CommonColor_ToolTip_Background" } },
        { "CommonColor_Font_Little_Black", { "CommonColor_Widget_Background", "Custom_Message_Background" } },
        { "Custom_Button_Font",
            { "Custom_Button_Background", "CommonColor_PushButton_Background_Hover",
                "CommonColor_PushButton_Background_Clicked" } },
        { "Custom_DockTitleBarLabel_Font", { "Custom_DockTitleBar_Background" } },
        { "Custom_Font_LittleBlack",
            { "Custom_Calendar_Background_Include", "Custom_PickDate_Background_White" } },
        { "Custom_Calendar_Font_White", { "Custom_Calendar_Background" } },
        { "Custom_DateBtn_Font", { "Custom_DateBtn_Background" } },
        { "Custom_PickDate_Font_Dis", { "Custom_DateBtn_Background" } },
        { "Custom_CurrDate_Font", { "Custom_CurrDate_Background" } },
        { "Custom_PickDate_Font_Dis", { "Custom_PickDate_Background_White" } },
        // The feature panel's "User Level:" and its combo box on the
        // toolbar's gradient.
        { "VeskFeatureToolBarColor_Label_Font", { "VeskFeatureToolBarColor_Background_Gradient" } },
        { "VeskFeatureToolBarColor_ComboBox_Font", { "VeskFeatureToolBarColor_Background_Gradient" } },
        // A selected row's icons and texts on the selection.
        { "Skinkit_Selection_Icon", { "Skinkit_Selection" } },
    };
    for (const Pair& p : pairs) {
        // The text colour is read as one plain colour, so a text key must not name a gradient:
        // color() would not give its stops.
        const QColor text = Custom::getDataBaseColor(p.text).color();
        for (const QString& bg : p.backgrounds) {
            // A gradient is read at each of its stops.
            const QBrush brush = Custom::getDataBaseColor(bg, QRect(0, 0, 10, 10));
            QList<QColor> backs { brush.color() };
            if (const QGradient* gradient = brush.gradient()) {
                // For a gradient, brush.color() is none of the colours that get painted, so it
                // must not be measured.
                backs.clear();
                for (const QGradientStop& stop : gradient->stops())
                    backs << stop.second;
            }
            // qAsConst keeps the loop from detaching the non-const list.
            for (const QColor& back : qAsConst(backs))
                EXPECT_GE(contrast(text, back), 4.5)
                    << p.text << " on " << bg.toStdString() << " " << back.name().toStdString();
        }
    }
}

TEST_P(Skins, ImagesAndStyleSheetsLoad)
{
    const char* classes[] = { "customcheckbox", "customradiobutton" };
    int images = 0;
    for (const char* cls : classes) {
        const QMap<QString, QString> attrs = Custom::getAttrMap(cls, "default");
        for (auto it = attrs.constBegin(); it != attrs.constEnd(); ++it) {
            // The comparison is case sensitive, so it counts on the map's keys being lower case.
            // If they were not, the count after the loops would be 0 and the test would fail.
            if (!it.key().startsWith("backgroundimage"))
                continue;
            ++images;
            // A null image means either that the path leads nowhere or that the file can't be
            // decoded.
            EXPECT_FALSE(QImage(it.value()).isNull()) << it.value().toStdString();
        }
    }
    // The total over both classes. It has to be changed along with the skins when a class gains or
    // loses a background picture.
    EXPECT_EQ(images, 20);
    // Walks the enum by number, so the sheet types must stay consecutive between these two. A type
    // added between them is tested without further change, one added outside is not.
    for (int type = Custom::CustomGroupBox; type <= Custom::CustomTreeWidget; ++type) {
        const QString sheet = Custom::styleSheet(Custom::StyleSheetType(type));
        EXPECT_FALSE(sheet.isEmpty()) << type;
        // Either marker left in the text means that a placeholder was not replaced when the sheet
        // was loaded.
        EXPECT_FALSE(sheet.contains("@SKIN_")) << type;
        EXPECT_FALSE(sheet.contains("##EnusFontFamily##")) << type;
    }
    // Unlike the markers above, this one has to survive styleSheet() and still be in the text the
    // caller gets.
    EXPECT_TRUE(Custom::styleSheet(Custom::CustomLineEdit).contains("*PaddingLeft*"));
    EXPECT_FALSE(QImage(":/Skinkit/Images/Dialog/dialog-warning.png").isNull());
    EXPECT_EQ(Custom::globalFontFamily(Custom::En_us), "DejaVu Sans");
}

TEST_P(Skins, ControlsPickUpTheSkin)
{
    CustomPushButton button("OK");
    EXPECT_TRUE(button.cHasParameter(Custom::DrawBackgroundColor | Custom::DrawBorderRadius));
    // Compared with the skin's own key and not with a fixed colour, so the same check holds for
    // all three skins.
    EXPECT_EQ(button.cBackgroundColor(Custom::Hover).color(),
        Custom::getDataBaseColor("Skinkit_Button_Hover").color());
    CustomCheckBox box("c");
    EXPECT_FALSE(box.cBackgroundImage(Custom::Normal, { "checked" }).isEmpty());
}

// Runs every TEST_P of this fixture once per name, including the one further down, since
// googletest expands them only when the tests start. Each name must match a resource file.
INSTANTIATE_TEST_SUITE_P(BuiltIn, Skins, ::testing::Values("Default", "GrayWhite", "Blue"));

// Handles the registration itself instead of using the fixture, because it needs two skins in one
// test. The panel is not touched between the two readings, so only changeSkin() can account for
// the new colour.
TEST(SkinSwitch, SwappingTheResourceFileRestylesLiveWidgets)
{
    ASSERT_TRUE(QResource::registerResource(rccPath("Default")));
    Custom::changeSkin();
    CustomWidget panel;
    panel.cSetStyleSelector("Panel");
    const QColor dark = panel.cBackgroundColor().color();
    // A luminance of 0.05 is a grey of about 63 out of 255, and the 0.8 asked of the light skin is
    // about 231, so the two readings can't be confused.
    EXPECT_LT(luminance(dark), 0.05);

    // The old file goes before the new one comes, so that only one of them answers for the shared
    // paths.
    QResource::unregisterResource(rccPath("Default"));
    ASSERT_TRUE(QResource::registerResource(rccPath("GrayWhite")));
    Custom::changeSkin();
    const QColor light = panel.cBackgroundColor().color();
    EXPECT_GT(luminance(light), 0.8);
    QResource::unregisterResource(rccPath("GrayWhite"));
}

// A control painted after a skin switch draws the new skin's picture, which
// comes under the same path as the old one's: the pictures decoded for the
// old skin are not drawn again.
TEST(SkinSwitch, ControlsDrawTheNewSkinsPictures)
{
    ASSERT_TRUE(QResource::registerResource(rccPath("Default")));
    Custom::changeSkin();
    // No text, so that only the picture is drawn. The braces also matter: with QString() in their
    // place the line would declare a function.
    CustomCheckBox box(QString {});
    // The suffix is asked of the control, so the path is the one it uses for its unchecked state.
    const QString path = box.cBackgroundImage(Custom::Normal, { box.cSuffixString(Qt::Unchecked) });
    ASSERT_FALSE(path.isEmpty());
    // Decoded now, because after the switch the same path leads to the other skin's picture.
    const QImage darkPicture(path);
    ASSERT_FALSE(darkPicture.isNull());
    // With the box as large as its picture, the two can be compared pixel by pixel without an
    // offset.
    box.resize(darkPicture.size());
    auto drawn = [&] { return box.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    // As a picture is drawn over the window's background.
    auto over = [&](const QImage& picture) {
        QImage out(picture.size(), QImage::Format_ARGB32);
        // Transparent parts of the picture show the window colour in a grab. The palette is read
        // at the call, and all calls come after the switch, so both pictures of a comparison lie
        // on the same background.
        out.fill(box.palette().color(QPalette::Window));
        QPainter painter(&out);
        painter.drawImage(0, 0, picture);
        return out;
    };
    // Nearer the one picture than the other: the style blends the edges.
    auto difference = [](const QImage& a, const QImage& b) {
        // Adds up the channel differences, at most 3 * 255 = 765 for a pixel, over the area the
        // images share, so images of unequal size are never read out of bounds. Alpha is left out.
        qint64 sum = 0;
        for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
            for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            }
        }
        return sum;
    };
    // This does more than record the old look: it makes the control draw, and so decode, the old
    // picture. Without it nothing stale could turn up after the switch.
    const QImage before = drawn();

    QResource::unregisterResource(rccPath("Default"));
    ASSERT_TRUE(QResource::registerResource(rccPath("GrayWhite")));
    Custom::changeSkin();
    // The test only means something if the path stays the same while the picture behind it
    // changes, so both are checked before the drawings are compared.
    ASSERT_EQ(box.cBackgroundImage(Custom::Normal, { box.cSuffixString(Qt::Unchecked) }), path)
        << "the same path in both skins";
    const QImage lightPicture(path);
    ASSERT_NE(lightPicture, darkPicture) << "the skins' pictures differ";
    // Shows that the measure can tell the two skins apart, on a drawing known to be the old one.
    EXPECT_LT(difference(before, over(darkPicture)), difference(before, over(lightPicture)));
    const QImage after = drawn();
    EXPECT_LT(difference(after, over(lightPicture)), difference(after, over(darkPicture)));
    QResource::unregisterResource(rccPath("GrayWhite"));
}

} // namespace

namespace {

// The rows of an image that hold a visible pixel, as [first, last].
QPair<int, int> inkRows(const QImage& image)
{
    // Stays -1 for both when no pixel is visible enough, which the caller has to check before
    // using the rows.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels up to about a quarter opaque don't count, so a faint soft edge does not widen
            // the range.
            if (qAlpha(image.pixel(x, y)) > 64) {
                // The first row is set once, the last moves on with each row that has ink: ink in
                // rows 12 to 17 gives {12, 17}.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return { first, last };
}

} // namespace

// The combo box paints its arrow picture at its bottom right corner: the
// picture's own canvas has to put the arrow half way down a box of the usual
// heights, beside the text and not under it.
TEST_P(Skins, AComboBoxArrowSitsHalfWayDownItsBox)
{
    for (const char* path :
        { ":/Skinkit/Control/ComboBox_Arrow.png", ":/Skinkit/Control/ComboBox_Arrow_hover.png",
            ":/Skinkit/Control/ComboBox_Arrow_disabled.png" }) {
        const QImage arrow = QImage(QLatin1String(path)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(arrow.isNull()) << path;
        const QPair<int, int> ink = inkRows(arrow);
        // A fully transparent picture would give -1 and a meaningless middle.
        ASSERT_GE(ink.first, 0) << path;
        for (int height : { 30, 32, 36 }) {
            const QRect box(0, 0, 95, height);
            // The box's width only shifts the picture sideways, which is not measured; what counts
            // is its top, the box height minus the picture height.
            const QRect placed
                = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignBottom, arrow.size(), box);
            // Each extra pixel of height moves the arrow by one but the box's middle by half. For
            // a canvas 30 high with ink centred on row 13, the arrow is at 13 against 14.5 in a
            // box of 30, and at 19 against 17.5 in one of 36.
            const double middle = placed.top() + (ink.first + ink.second) / 2.0;
            EXPECT_NEAR(middle, (height - 1) / 2.0, 3.0) << path << " in a box " << height << " high";
        }
    }
}
