// The skin store: reading and merging skin files, aliases, case rules,
// colour tables and the conversions of attribute texts.
#include <QApplication>
#include <QImage>
#include <QLinearGradient>

#include "SkinTestFiles.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomPrivate.h"

namespace {

// The one hover value is stored in mixed case and read back in other casings, so a match proves
// that class, look, attribute and state names are all folded. The state is part of the attribute's
// key: BackgroundColor:Hover ends up under the single key backgroundcolor:hover, which the map
// check reads.
TEST(SkinStore, ClassLookAndAttributeNamesIgnoreCase)
{
    // QTemporaryDir deletes its folder when this object goes out of scope, so it has to outlive
    // each read of the files written through it.
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("case.xml", R"(
  <Class Name="CaseProbe">
    <Selector Name="Dark"><BackgroundColor:Hover>#102030</BackgroundColor:Hover></Selector>
  </Class>)"));
    EXPECT_EQ(Custom::attributeValue("CASEPROBE", "backgroundcolor", "dark", { "HOVER" }), "#102030");
    // No plain BackgroundColor exists, so the empty state finds nothing and the value comes from
    // Hover. The state list holds alternatives, not a combination that must match as a whole.
    EXPECT_EQ(Custom::attributeValue("caseprobe", "BackgroundColor", "DARK", { "", "Hover" }), "#102030");
    const QMap<QString, QString> map = Custom::getAttrMap("caseprobe", "dark");
    EXPECT_EQ(map.value("backgroundcolor:hover"), "#102030");
    // getAttrMap compares exactly: callers pass lower case.
    EXPECT_TRUE(Custom::getAttrMap("CaseProbe", "dark").isEmpty());
}

TEST(SkinStore, ValuesAreKeptUntrimmed)
{
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("trim.xml", R"(
  <Class Name="TrimProbe"><Selector Name="Default"><Text>  padded  </Text></Selector></Class>)"));
    // Both blanks on each side survive the XML read and the lookup, so code that converts an
    // attribute text has to cope with surrounding blanks itself.
    EXPECT_EQ(Custom::attributeValue("TrimProbe", "Text"), "  padded  ");
}

TEST(SkinStore, SecondFileAddsAndReplacesButNeverRemoves)
{
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("merge1.xml", R"(
  <Class Name="MergeProbe">
    <Selector Name="Default"><A>1</A><B>1</B></Selector>
  </Class>)"));
    // The second file spells the class in lower case and still lands in MergeProbe. Merging goes
    // attribute by attribute in the order of adding: A is only in the first file and stays 1, B is
    // overwritten with 2, and C is new.
    Custom::addXmlPath(files.writeSkin("merge2.xml", R"(
  <Class Name="mergeprobe">
    <Selector Name="Default"><B>2</B><C>2</C></Selector>
  </Class>)"));
    EXPECT_EQ(Custom::attributeValue("MergeProbe", "A"), "1");
    EXPECT_EQ(Custom::attributeValue("MergeProbe", "B"), "2");
    EXPECT_EQ(Custom::attributeValue("MergeProbe", "C"), "2");
}

TEST(SkinStore, AliasLookReturnsAliasedAttributesOnlyAndIsFollowedOnce)
{
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("alias.xml", R"(
  <Class Name="AliasProbe">
    <Selector Name="Default"><Color>base</Color></Selector>
    <Selector Name="Mid" EqualSelector="Default"><Color>ignored</Color><Own>x</Own></Selector>
    <Selector Name="Top" EqualSelector="Mid"/>
    <Selector Name=""><Color>nameless</Color></Selector>
  </Class>)"));
    // Mid takes Color from Default although it has a Color of its own. The value "base" also shows
    // that the look with the empty name is not merged into Default, which would have turned it
    // into "nameless".
    EXPECT_EQ(Custom::attributeValue("AliasProbe", "Color", "Mid"), "base");
    // An attribute that only the alias look defines is lost as well: Own is looked up in Default,
    // which has none, and a failed lookup gives an empty text.
    EXPECT_EQ(Custom::attributeValue("AliasProbe", "Own", "Mid"), "");
    const QMap<QString, QString> mid = Custom::getAttrMap("aliasprobe", "mid");
    EXPECT_EQ(mid.value("color"), "base");
    EXPECT_FALSE(mid.contains("own"));
    // Top -> Mid is followed, Mid -> Default is not: Mid has no attributes.
    EXPECT_TRUE(Custom::getAttrMap("aliasprobe", "top").isEmpty());
}

TEST(SkinStore, NestedClassesAreReachedOnlyThroughTheirParent)
{
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("nested.xml", R"(
  <Class Name="NestOuter">
    <Class Name="NestInner"><Selector Name="Default"><Where>inside</Where></Selector></Class>
  </Class>
  <Class Name="NestInner"><Selector Name="Default"><Where>top</Where></Selector></Class>)"));
    // The third argument names the enclosing class. Two classes share the name NestInner, and the
    // parent alone decides which is read: "inside" with nestouter, "top" without a parent.
    EXPECT_EQ(Custom::getAttrMap("nestinner", "default", "nestouter").value("where"), "inside");
    EXPECT_EQ(Custom::getAttrMap("nestinner", "default").value("where"), "top");
    // An unknown parent gives an empty map. There is no fall back to the top-level NestInner,
    // although it exists and would match by name.
    EXPECT_TRUE(Custom::getAttrMap("nestinner", "default", "noparent").isEmpty());
    // The direct read never searches nested classes.
    EXPECT_EQ(Custom::attributeValue("NestInner", "Where"), "top");
}

TEST(SkinStore, ColourTableIdsIgnoreCaseAndPrefixedIdsAreNeverFound)
{
    SkinFiles files;
    const QString table = files.write("colors.xml", R"(<?xml version="1.0"?>
<Tables>
  <Table>
    <Color Id="Probe_Font_Gray" Value="#808080"/>
    <Color Id="DB_COLOR_Probe_Doubled" Value="#010203"/>
    <Color Id="Probe_Ref" Value="DB_COLOR_PROBE_FONT_GRAY"/>
    <Color Id="Probe_Self" Value="DB_COLOR_Probe_Self"/>
    <Color Id="Probe_CycleA" Value="DB_COLOR_Probe_CycleB"/>
    <Color Id="Probe_CycleB" Value="DB_COLOR_Probe_CycleA"/>
  </Table>
  <Other><Color Id="Probe_Elsewhere" Value="#ffffff"/></Other>
</Tables>)");
    // The skin file does not hold colours itself. It names the path of the table file in
    // DataBase:Color, and adding the skin makes the store read that table too, so the table must
    // be on disk before this call.
    Custom::addXmlPath(files.writeSkin("colorskin.xml",
        QStringLiteral(R"(
  <Class Name="ColorProbe"><DataBase:Color><Any>%1</Any></DataBase:Color></Class>)")
            .arg(table)));
    // The DB_COLOR_ prefix is optional in a lookup key and may be in either case, so these four
    // spellings must lead to the one entry Probe_Font_Gray.
    for (const char* key :
        { "Probe_Font_Gray", "DB_COLOR_Probe_Font_Gray", "probe_font_gray", "db_color_probe_font_gray" }) {
        SCOPED_TRACE(key);
        const QBrush brush = Custom::getDataBaseColor(key);
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_EQ(brush.color(), QColor("#808080"));
    }
    // The table has exactly this id, yet the lookup fails: a prefix in the key is taken as a
    // marker and not as part of the id. Ids in a table therefore have to be written without it.
    EXPECT_EQ(Custom::getDataBaseColor("DB_COLOR_Probe_Doubled").style(), Qt::NoBrush);
    // Only Color elements inside a Table element count. This one sits under Other, so its id stays
    // unknown, and an unknown id gives a brush without a pattern instead of an error.
    EXPECT_EQ(Custom::getDataBaseColor("Probe_Elsewhere").style(), Qt::NoBrush);
    // A table value may itself be a key. Probe_Ref leads to PROBE_FONT_GRAY, which matches
    // Probe_Font_Gray without regard to case and ends at #808080.
    EXPECT_EQ(Custom::getDataBaseColor("Probe_Ref").color(), QColor("#808080"));
}

// Covers a key that refers to itself and a ring of three (A to B to C to A). Following such values
// without a guard would recurse until the stack runs out. The ring is entered at a different
// member each time, through the key lookup, the brush conversion and the colour conversion.
TEST(SkinStore, ColourKeyCyclesEndInAnEmptyBrush)
{
    SkinFiles files;
    const QString table = files.write("cycle.xml", R"(<?xml version="1.0"?>
<T><Table>
  <Color Id="Cycle_Self" Value="DB_COLOR_Cycle_Self"/>
  <Color Id="Cycle_A" Value="DB_COLOR_Cycle_B"/>
  <Color Id="Cycle_B" Value="DB_COLOR_Cycle_C"/>
  <Color Id="Cycle_C" Value="DB_COLOR_Cycle_A"/>
  <Color Id="Cycle_Ok" Value="DB_COLOR_Cycle_Leaf"/>
  <Color Id="Cycle_Leaf" Value="#00ff00"/>
</Table></T>)");
    // Reads the table directly, without a skin file that refers to it. The root element is called
    // T here and Tables in the test above, so its name does not matter.
    Custom::readSkinColorFile(table);
    EXPECT_EQ(Custom::getDataBaseColor("Cycle_Self").style(), Qt::NoBrush);
    EXPECT_EQ(Custom::getDataBaseColor("Cycle_A").style(), Qt::NoBrush);
    EXPECT_EQ(Custom::string2Brush("DB_COLOR_Cycle_B").style(), Qt::NoBrush);
    EXPECT_FALSE(Custom::string2Color("DB_COLOR_Cycle_C").isValid());
    // The guard is released after each lookup: chains still resolve afterwards.
    EXPECT_EQ(Custom::getDataBaseColor("Cycle_Ok").color(), QColor("#00ff00"));
    // Repeating the lookup matters: a key left marked as being resolved by the first, successful
    // pass would now look like a cycle and give an empty brush.
    EXPECT_EQ(Custom::getDataBaseColor("Cycle_Ok").color(), QColor("#00ff00"));
}

// One row of the table below. The colour is compared only for solid brushes, so in rows with
// NoBrush it merely fills the field.
struct BrushCase {
    const char* text;
    Qt::BrushStyle style;
    QColor color;
};

TEST(SkinStore, TextToBrushTable)
{
    // Eight hex digits put alpha first, so #80ff0000 is red with alpha 0x80 = 128, while rgba()
    // puts alpha last. With three numbers alpha defaults to 255; with two the text is rejected.
    // Unlike hash colours, rgba() may have blanks around it and any letter case.
    const BrushCase cases[] = {
        { "", Qt::NoBrush, QColor(Qt::black) },
        { "#ff8000", Qt::SolidPattern, QColor(255, 128, 0) },
        { "#80ff0000", Qt::SolidPattern, QColor(255, 0, 0, 128) },
        { "rgba(1,2,3,4)", Qt::SolidPattern, QColor(1, 2, 3, 4) },
        { "rgba(10, 20, 30)", Qt::SolidPattern, QColor(10, 20, 30, 255) },
        { "RGBA(5,6,7,8)", Qt::SolidPattern, QColor(5, 6, 7, 8) },
        { "  rgba(9,9,9,9)  ", Qt::SolidPattern, QColor(9, 9, 9, 9) },
        { "rgba(1,2)", Qt::NoBrush, QColor(Qt::black) },
    };
    for (const BrushCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QBrush brush = Custom::string2Brush(c.text);
        EXPECT_EQ(brush.style(), c.style);
        if (c.style == Qt::SolidPattern) {
            EXPECT_EQ(brush.color(), c.color);
        }
    }
    // A hash colour is read untrimmed: blanks around it make it invalid.
    EXPECT_FALSE(Custom::string2Color(" #ff0000 ").isValid());
    EXPECT_TRUE(Custom::string2Color("#ff0000").isValid());
    EXPECT_FALSE(Custom::string2Color("").isValid());
    // Anything else is an image path; a missing image paints nothing.
    SkinFiles files;
    // The sides differ, 3 by 2, so the size check below would also notice swapped dimensions.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(files.path("tex.png")));
    const QBrush texture = Custom::string2Brush(files.path("tex.png"));
    EXPECT_EQ(texture.style(), Qt::TexturePattern);
    EXPECT_EQ(texture.textureImage().size(), QSize(3, 2));
    // Only the missing texture is checked here; the test makes no promise about the style of such
    // a brush.
    EXPECT_TRUE(Custom::string2Brush("/no/such/image.png").textureImage().isNull());
}

TEST(SkinStore, ColourTextRoundTrip)
{
    // Fully transparent black is included because its alpha of 0 must survive as a number and not
    // be taken for "no colour". The third colour has four different components, so any swap
    // between them would show.
    const QColor colours[] = { QColor(0, 0, 0, 0), QColor(255, 255, 255), QColor(12, 34, 56, 78) };
    for (const QColor& c : colours) {
        const QString text = Custom::color2String(c);
        EXPECT_EQ(Custom::string2Color(text), c) << text.toStdString();
    }
    EXPECT_EQ(Custom::color2String(QColor(1, 2, 3, 4)), "rgba(1,2,3,4)");
    EXPECT_EQ(Custom::brush2String(QBrush(QColor(1, 2, 3))), "rgba(1,2,3,255)");
}

TEST(SkinStore, GradientTextRoundTripAndPixelCoordinates)
{
    // The text form holds fractions, not pixels: the 200 pixel span is written as x2:1, so the
    // original length is lost. Reading it back without an area gives 0 to 1, not 0 to 200.
    QLinearGradient gradient(QPointF(0, 0), QPointF(200, 0));
    gradient.setColorAt(0, QColor(255, 0, 0));
    gradient.setColorAt(0.25, QColor(0, 0, 255, 128));
    gradient.setColorAt(1, QColor(0, 255, 0));
    const QString text = Custom::gradient2String(gradient);
    EXPECT_EQ(text,
        "qlineargradient(x1:0; y1:0; x2:1; y2:0**stop:0 rgba(255,0,0,255);stop:0.25 rgba(0,0,255,128);"
        "stop:1 rgba(0,255,0,255);)");
    EXPECT_EQ(Custom::brush2String(QBrush(gradient)), text);

    bool ok = false;
    // A null rectangle means "no area", which leaves the coordinates as the fractions written in
    // the text.
    const QLinearGradient back = Custom::string2Gradient(text, QRect(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.start(), QPointF(0, 0));
    EXPECT_EQ(back.finalStop(), QPointF(1, 0));
    ASSERT_EQ(back.stops().size(), 3);
    EXPECT_EQ(back.stops().at(1).first, 0.25);
    EXPECT_EQ(back.stops().at(1).second, QColor(0, 0, 255, 128));

    // With an area the fractions become pixels; the area's position is not added.
    const QLinearGradient spread = Custom::string2Gradient(text, QRect(50, 60, 100, 40), &ok);
    // The end is 1 * 100, the area's width. Had the left edge of 50 been added, it would be 150.
    EXPECT_EQ(spread.finalStop(), QPointF(100, 0));
    // The leading blank must not stop the text from being recognised as a gradient; otherwise it
    // would be taken for an image path.
    const QBrush brush = Custom::string2Brush(" " + text, QRect(0, 0, 10, 10));
    ASSERT_NE(brush.gradient(), nullptr);
    EXPECT_EQ(static_cast<const QLinearGradient*>(brush.gradient())->finalStop(), QPointF(10, 0));
}

TEST(SkinStore, MalformedGradientsGiveTheDefaultGradient)
{
    // In turn: y2 is missing, the ** between coordinates and stops is missing, y2 has no value,
    // and there are three parts where two are expected.
    const char* bad[] = {
        "qlineargradient(x1:0; y1:0; x2:1**stop:0 #ff0000;)",
        "qlineargradient(x1:0; y1:0; x2:1; y2:0 stop:0 #ff0000;)",
        "qlineargradient(x1:0; y1:0; x2:1; y2**stop:0 #ff0000;)",
        "a**b**c",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starts as true so that a false afterwards proves the function wrote it.
        bool ok = true;
        const QLinearGradient g = Custom::string2Gradient(text, QRect(), &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(g.stops(), QLinearGradient().stops());
    }
    // Stops that do not parse are skipped, the rest stays.
    bool ok = false;
    // The first stop has no colon after "stop" and is dropped. The stop at 1 remains, and one
    // usable stop is enough for the text to count as valid.
    const QLinearGradient g = Custom::string2Gradient(
        "qlineargradient(x1:0; y1:0; x2:1; y2:1**stop 0 #fff;stop:1 #00ff00;)", QRect(), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(g.stops().size(), 1);
    EXPECT_EQ(g.stops().at(0).second, QColor("#00ff00"));
}

TEST(SkinStore, GradientsAlsoReadAsQtStyleSheetsWriteThem)
{
    // In this form commas separate coordinates, stops and the numbers inside rgba(), so a plain
    // split at each comma would tear the colours apart. The failing rows miss y2, have no stops,
    // have no stop with a readable colour, or have a coordinate that is not a number.
    const struct {
        const char* text;
        bool ok;
        QPointF finalStop;
        QColor first, last;
    } cases[] = {
        { "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #383838, stop:1 #262626)", true, QPointF(1, 0),
            QColor(0x38, 0x38, 0x38), QColor(0x26, 0x26, 0x26) },
        // Colours with commas of their own, spaces anywhere.
        { " qlineargradient( x1:0 , y1:0, x2:0, y2:1, stop:0 rgba(255,0,0,255), stop: 1 rgba(0, 0, 255, "
          "128))",
            true, QPointF(0, 1), QColor(255, 0, 0), QColor(0, 0, 255, 128) },
        { "qlineargradient(x1:0, y1:0, x2:1, stop:0 #383838)", false, {}, {}, {} },
        { "qlineargradient(x1:0, y1:0, x2:1, y2:0)", false, {}, {}, {} },
        { "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 nocolour)", false, {}, {}, {} },
        { "qlineargradient(x1:0, y1:0, x2:a, y2:0, stop:0 #383838)", false, {}, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset to the opposite of the expected result, so a call that never writes the flag
        // fails in either direction.
        bool ok = !c.ok;
        const QLinearGradient g = Custom::string2Gradient(QString::fromLatin1(c.text), QRect(), &ok);
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(g.stops(), QLinearGradient().stops());
            // Rows that fail have only empty values in the remaining fields, so there is nothing
            // further to compare.
            continue;
        }
        EXPECT_EQ(g.finalStop(), c.finalStop);
        ASSERT_EQ(g.stops().size(), 2);
        EXPECT_EQ(g.stops().first().second, c.first);
        EXPECT_EQ(g.stops().last().second, c.last);
    }
    // As a brush over an area, as the skin engine paints backgrounds.
    const QBrush brush = Custom::string2Brush(
        QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #383838, stop:1 #262626)"),
        QRect(0, 0, 200, 38));
    ASSERT_NE(brush.gradient(), nullptr);
    // The cast fits because the text describes a linear gradient. The end is x2 = 1 times the
    // width of 200.
    EXPECT_EQ(static_cast<const QLinearGradient*>(brush.gradient())->finalStop(), QPointF(200, 0));
}

TEST(SkinStore, StyleSheetsComeFromTheQssMapWithFontsFilledIn)
{
    SkinFiles files;
    QFile qssFile(files.path("box.qss"));
    ASSERT_TRUE(qssFile.open(QIODevice::WriteOnly));
    // Everything after a NUL byte is not part of the text.
    qssFile.write(QByteArray("QGroupBox { font-family: \"##EnusFontFamily##\"; }\0ignored", 56));
    // Closing flushes the buffered bytes; the store opens the file by its path and might otherwise
    // read an empty or partial text.
    qssFile.close();
    // Both entries point to the same file, so the only difference between them is the case of the
    // element name. That makes the empty CustomLineEdit sheet a matter of the key and not of the
    // file.
    Custom::addXmlPath(files.writeSkin("qss.xml",
        QStringLiteral(R"(
  <Class Name="QssProbe"><QSS><CustomGroupBox>%1</CustomGroupBox><customlineedit>%1</customlineedit></QSS></Class>)")
            .arg(qssFile.fileName())));
    Custom::setGlobalFontFamily(Custom::En_us, "Probe Sans");
    Custom::changeSkin();
    EXPECT_EQ(Custom::styleSheet(Custom::CustomGroupBox), "QGroupBox { font-family: \"Probe Sans\"; }");
    // QSS keys match case-sensitively, and a kind without an entry is empty.
    EXPECT_EQ(Custom::styleSheet(Custom::CustomLineEdit), "");
    EXPECT_EQ(Custom::styleSheet(Custom::CustomTreeWidget), "");
}

TEST(SkinStore, AddingAKnownPathDoesNothingUntilTheSkinSwitch)
{
    SkinFiles files;
    const QString path = files.writeSkin("reread.xml", R"(
  <Class Name="RereadProbe"><Selector Name="Default"><V>old</V></Selector></Class>)");
    Custom::addXmlPath(path);
    // Overwrites the same path on disk. The next add finds the path already known and does not
    // open the file, so "old" stays until changeSkin reads the known files again.
    files.writeSkin("reread.xml", R"(
  <Class Name="RereadProbe"><Selector Name="Default"><V>new</V></Selector></Class>)");
    Custom::addXmlPath(path);
    EXPECT_EQ(Custom::attributeValue("RereadProbe", "V"), "old");
    Custom::changeSkin();
    EXPECT_EQ(Custom::attributeValue("RereadProbe", "V"), "new");

    // A file that was missing when first added is read by the next switch.
    const QString late = files.path("late.xml");
    // Adding a path that cannot be opened is not an error: the path is remembered and its classes
    // simply have no attributes yet.
    Custom::addXmlPath(late);
    EXPECT_EQ(Custom::attributeValue("LateProbe", "V"), "");
    files.writeSkin(
        "late.xml", R"(<Class Name="LateProbe"><Selector Name="Default"><V>here</V></Selector></Class>)");
    Custom::changeSkin();
    EXPECT_EQ(Custom::attributeValue("LateProbe", "V"), "here");
}

TEST(SkinStore, FontFamiliesFollowTheSkinAndTheLanguage)
{
    SkinFiles files;
    Custom::addXmlPath(files.writeSkin("fonts.xml", R"(
  <Class Name="Global"><Selector Name="Default">
    <FontFamily:Zh_cn>Probe Zh</FontFamily:Zh_cn><FontFamily:En_us>Probe En</FontFamily:En_us>
  </Selector></Class>)"));
    Custom::changeSkin();
    // After a skin read the Chinese family is current, whatever the language.
    EXPECT_EQ(Custom::globalFontFamily(), "Probe Zh");
    Custom::setLanguage(Custom::En_us);
    EXPECT_EQ(Custom::globalFontFamily(), "Probe En");
    // The flag tells whether the last language change altered the current family. Probe Zh to
    // Probe En sets it, and choosing En_us a second time clears it.
    EXPECT_TRUE(CustomPrivate::isFontFamilyChange());
    Custom::setLanguage(Custom::En_us);
    EXPECT_FALSE(CustomPrivate::isFontFamilyChange());
    // Changes the family kept for a language that is not current. The current one stays Probe En,
    // and the new name shows up only once Zh_cn is chosen.
    Custom::setGlobalFontFamily(Custom::Zh_cn, "Other Zh");
    EXPECT_EQ(Custom::globalFontFamily(), "Probe En");
    Custom::setLanguage(Custom::Zh_cn);
    EXPECT_EQ(Custom::globalFontFamily(), "Other Zh");
    EXPECT_EQ(Custom::language(), Custom::Zh_cn);
    // The language outlives the test, so En_us is what tests running later in the same process
    // will find.
    Custom::setLanguage(Custom::En_us);
}

} // namespace
