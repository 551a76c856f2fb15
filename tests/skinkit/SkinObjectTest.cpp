// The style mixins: attribute fallback order, values set by code, cache
// rebuilds and the skin switch reaching every widget.
#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include "SkinTestFiles.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomFrame.h"
#include "skinkit/CustomGroupBox.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomWidget.h"

namespace {

// Fixture whose skin is written and registered once for all its tests. The skin is state of the
// whole program, so a test that rewrites the file has to put kObjectSkin back and call
// Custom::changeSkin() before it ends.
class SkinObject : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_files = new SkinFiles;
        s_path = s_files->writeSkin("object.xml", kObjectSkin);
        Custom::addXmlPath(s_path);
    }
    // A key holds the name, then extra selectors, then the status, as in
    // BackgroundColor:Menu:Hover. "Alias" has no values of its own and takes those of GrayWhite
    // through EqualSelector. The FallbackProbe nested in ParentProbe is a separate class from the
    // one at the top, though the names match.
    static constexpr const char* kObjectSkin = R"(
  <Class Name="FallbackProbe">
    <Selector Name="Default">
      <FontColor>#111111</FontColor>
      <FontColor:Disabled>#Empty#</FontColor:Disabled>
      <BackgroundColor>#010101</BackgroundColor>
      <BackgroundColor:Hover>#020202</BackgroundColor:Hover>
      <BackgroundColor:Menu:Hover>#030303</BackgroundColor:Menu:Hover>
      <Only>default</Only>
      <ObjectParameter>6</ObjectParameter>
    </Selector>
    <Selector Name="GrayWhite">
      <FontColor>#222222</FontColor>
    </Selector>
    <Selector Name="Alias" EqualSelector="GrayWhite"/>
  </Class>
  <Class Name="ParentProbe">
    <Class Name="FallbackProbe"><Selector Name="Default"><FontColor>#333333</FontColor></Selector></Class>
  </Class>
  <Class Name="SizeProbe"><Selector Name="Default">
    <FontSize>17</FontSize><WidgetWidth>40</WidgetWidth><WidgetHeight>30</WidgetHeight>
  </Selector></Class>)";
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }

    // Static because gtest makes a new fixture object for each test, while the files have to last
    // for the whole suite.
    static SkinFiles* s_files;
    static QString s_path;
};
SkinFiles* SkinObject::s_files = nullptr;
QString SkinObject::s_path;

// A widget that reads its look from the FallbackProbe class and counts the skin events it gets, so
// tests can tell a missed or repeated event from a stale value.
class Probe : public CustomWidget {
public:
    explicit Probe(const QString& selector = "Default", QWidget* parent = nullptr)
        : CustomWidget(parent)
    {
        cSetClassName("FallbackProbe");
        cSetStyleSelector(selector);
    }
    int customEvents = 0;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == ChangeSkinEvent::EventType)
            ++customEvents;
        // The event goes on to the base class so that the widget still takes part in the skin
        // switch.
        CustomWidget::customEvent(event);
    }
};

// One lookup and its result. An empty `expected` also means that the lookup has to report that
// nothing was found.
struct LookupCase {
    const char* selector;
    const char* name;
    Custom::ItemStatus status;
    QStringList selectors;
    const char* expected;
};

TEST_F(SkinObject, FallbackOrderTable)
{
    const LookupCase cases[] = {
        { "Default", "FontColor", Custom::Normal, {}, "#111111" },
        // Absent hover value falls back to Normal.
        { "Default", "FontColor", Custom::Hover, {}, "#111111" },
        // "#Empty#" stops the fall-back.
        { "Default", "FontColor", Custom::Disabled, {}, "" },
        { "Default", "BackgroundColor", Custom::Hover, {}, "#020202" },
        { "Default", "BackgroundColor", Custom::Pressed, {}, "#010101" },
        { "Default", "BackgroundColor", Custom::Hover, { "Menu" }, "#030303" },
        // Extra selectors fall back through Normal of the same selectors only.
        { "Default", "BackgroundColor", Custom::Pressed, { "Menu" }, "" },
        // An empty selector adds nothing to the key.
        { "Default", "BackgroundColor", Custom::Hover, { "", "Menu", "" }, "#030303" },
        // The widget's own look wins over Default, Default fills the rest.
        { "GrayWhite", "FontColor", Custom::Normal, {}, "#222222" },
        { "GrayWhite", "Only", Custom::Normal, {}, "default" },
        { "Alias", "FontColor", Custom::Hover, {}, "#222222" },
        { "Missing", "Only", Custom::Normal, {}, "default" },
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.name + " " + std::to_string(c.status));
        // A new probe for each row, so no value cached by one lookup can answer the next.
        Probe probe(c.selector);
        // Starts as true so that a failed lookup has to write false itself.
        bool found = true;
        EXPECT_EQ(probe.cAttributeValue(c.name, c.status, c.selectors, &found), c.expected);
        EXPECT_EQ(found, QString(c.expected).size() > 0);
    }
}

TEST_F(SkinObject, ParentClassNameSelectsOnlyTheNestedClass)
{
    Probe nested;
    // With a parent class set, the lookup stays inside that parent: FontColor comes from the
    // nested class, and "Only", which just the top-level FallbackProbe has, is not found.
    nested.cSetParentClassName("ParentProbe");
    EXPECT_EQ(nested.cAttributeValue("FontColor"), "#333333");
    EXPECT_EQ(nested.cAttributeValue("Only"), "");
    Probe orphan;
    // An unknown parent yields no values at all; there is no fall-back to the top-level class of
    // the same name.
    orphan.cSetParentClassName("NoSuchParent");
    EXPECT_EQ(orphan.cAttributeValue("FontColor"), "");
    orphan.cSetParentClassName("");
    EXPECT_EQ(orphan.cAttributeValue("FontColor"), "#111111");
}

TEST_F(SkinObject, ValueSetByCodeEmptiesTheSkinValuesOfThatNameUntilTheSkinChanges)
{
    Probe probe;
    probe.cSetBackgroundColor("#abcdef");
    EXPECT_EQ(probe.cAttributeValue("BackgroundColor", Custom::Normal), "#abcdef");
    // The skin's hover value was emptied: hover falls back to the value set.
    EXPECT_EQ(probe.cAttributeValue("BackgroundColor", Custom::Hover), "#abcdef");
    // The value of the Menu selector was emptied as well. Its fall-back is the Normal value of
    // Menu, which does not exist, and not the plain colour just set.
    EXPECT_EQ(probe.cAttributeValue("BackgroundColor", Custom::Hover, { "Menu" }), "");
    EXPECT_TRUE(probe.cHasParameter(Custom::DrawBackgroundColor));

    ChangeSkinEvent event;
    // sendEvent() delivers directly, so the widget has read the skin again when it returns. The
    // value set by code stays for Normal, while Hover has the skin's #020202 back.
    QCoreApplication::sendEvent(&probe, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(probe.cAttributeValue("BackgroundColor", Custom::Normal), "#abcdef");
    EXPECT_EQ(probe.cAttributeValue("BackgroundColor", Custom::Hover), "#020202");
    EXPECT_TRUE(probe.cHasParameter(Custom::DrawBackgroundColor));
}

TEST_F(SkinObject, ParametersAccumulateFromSkinAndSetters)
{
    Probe probe;
    EXPECT_TRUE(probe.cHasParameter(Custom::DrawBackgroundColor | Custom::DrawBorderWidth));
    EXPECT_FALSE(probe.cHasParameter(Custom::DrawBorderRadius));
    // Asking for 0 means "has no parameter at all": false for the probe, which has some, and true
    // for the bare widget.
    EXPECT_FALSE(probe.cHasParameter(0));
    CustomWidget bare;
    EXPECT_TRUE(bare.cHasParameter(0));

    // A radius of 0 for one corner still turns the flag on; 0 for all corners turns it off.
    probe.cSetBorderRadius(0, Custom::LeftTop);
    EXPECT_TRUE(probe.cHasParameter(Custom::DrawBorderRadius));
    probe.cSetBorderRadius(0, Custom::AllCorner);
    EXPECT_FALSE(probe.cHasParameter(Custom::DrawBorderRadius));
    // A value set for all corners answers for a single corner that has none of its own.
    probe.cSetBorderRadius(5, Custom::AllCorner);
    EXPECT_EQ(probe.cBorderRadius(Custom::RightBottom), 5);

    probe.cSetBorderWidth(3, Custom::AllEdge);
    // The edge's own 0 wins over the 3 set for all edges. `found` tells this 0 from the 0 of a
    // missing value.
    probe.cSetBorderWidth(0, Custom::Top);
    EXPECT_EQ(probe.cBorderWidth(Custom::Left), 3);
    bool found = false;
    EXPECT_EQ(probe.cBorderWidth(Custom::Top, Custom::Normal, {}, &found), 0);
    EXPECT_TRUE(found);

    probe.cSetParameter(Custom::DrawBorderWidth, false);
    EXPECT_FALSE(probe.cHasParameter(Custom::DrawBorderWidth));
}

TEST_F(SkinObject, ItemStatusFromStyleState)
{
    CustomWidget w;
    // Carries no State_Enabled, which outranks the other two bits: the order is disabled, pressed,
    // hover, normal.
    const QStyle::State pressedDisabled = QStyle::State_Sunken | QStyle::State_MouseOver;
    EXPECT_EQ(w.cGetItemStatus(pressedDisabled), Custom::Disabled);
    EXPECT_EQ(w.cGetItemStatus(QStyle::State_Enabled | pressedDisabled), Custom::Pressed);
    EXPECT_EQ(w.cGetItemStatus(QStyle::State_Enabled | QStyle::State_MouseOver), Custom::Hover);
    EXPECT_EQ(w.cGetItemStatus(QStyle::State_Enabled), Custom::Normal);
}

TEST_F(SkinObject, FontSetters)
{
    Probe probe;
    // Setting the size for one status also changes the widget's own font. That is why Normal,
    // which has no value, reports 12 as well.
    probe.cSetFontSize(12, Custom::Hover);
    EXPECT_EQ(probe.font().pixelSize(), 12);
    EXPECT_EQ(probe.cFontSize(Custom::Hover), 12);
    // Normal has no value set: the widget's font answers.
    EXPECT_EQ(probe.cFontSize(Custom::Normal), 12);
    probe.cSetFontFamily("DejaVu Serif");
    EXPECT_EQ(probe.font().family(), "DejaVu Serif");
    EXPECT_EQ(probe.cFontFamily(), "DejaVu Serif");
    EXPECT_EQ(probe.cFontColor(), QColor("#111111"));

    CustomWidget sized;
    sized.cSetClassName("SizeProbe");
    // The class name alone is set after construction here; this call then applies the font and the
    // size of that class.
    sized.cResetAllValue();
    EXPECT_EQ(sized.font().pixelSize(), 17);
    EXPECT_EQ(sized.size(), QSize(40, 30));
    // The skin's size becomes the minimum size too, so a layout cannot make the widget smaller
    // than 40x30.
    EXPECT_EQ(sized.minimumSize(), QSize(40, 30));
}

TEST_F(SkinObject, ShadowIsNeverCreated)
{
    CustomWidget w;
    // The shadow setters may be called but have no effect: every getter below still returns its
    // empty default.
    w.cSetShadowEnable(true);
    w.cSetShadowBulrRadius(8);
    w.cSetShadowOffset(QPointF(2, 2));
    w.cSetShadowColor(Qt::red);
    EXPECT_FALSE(w.cShadowEnable());
    EXPECT_EQ(w.cShadowBulrRadius(), 0.0f);
    EXPECT_EQ(w.cShadowOffset(), QPointF(0, 0));
    EXPECT_FALSE(w.cShadowColor().isValid());
    EXPECT_FALSE(w.cUserData().isValid());
    w.cSetUserData(7);
    EXPECT_EQ(w.cUserData().toInt(), 7);
}

TEST_F(SkinObject, CopyAttributeTakesLookAndValuesButNotTheClassName)
{
    Probe source("GrayWhite");
    source.cSetFontColor("#444444", Custom::Hover);
    CustomWidget copy;
    copy.cCopyAttribute(&source);
    EXPECT_EQ(copy.cStyleSelector(), "GrayWhite");
    // The copy keeps its own class name and still answers "Only" with the source's value, so the
    // values come with the copy and are not looked up under its own class.
    EXPECT_EQ(copy.cClassName(), "CustomWidget");
    EXPECT_EQ(copy.cAttributeValue("FontColor", Custom::Hover), "#444444");
    EXPECT_EQ(copy.cAttributeValue("Only"), "default");
    EXPECT_TRUE(copy.cHasParameter(Custom::DrawBorderWidth));
}

TEST_F(SkinObject, SkinSwitchReachesEveryWidgetAndRebuildsCaches)
{
    // The widgets cover the ways a switch has to travel: child, grandchild, a window without a
    // parent, a label that puts the colour into its palette, and a widget with a colour set by
    // code.
    QWidget top;
    auto* first = new Probe("Default", &top);
    auto* second = new Probe("GrayWhite", first);
    Probe loose;
    auto* label = new CustomLabel("x", &top);
    label->cSetClassName("FallbackProbe");
    label->cResetAllValue();
    auto* keeps = new Probe("Default", &top);
    keeps->cSetFontColor("#999999");
    EXPECT_EQ(first->cAttributeValue("FontColor"), "#111111");
    EXPECT_EQ(second->cAttributeValue("FontColor"), "#222222");

    // Same file name as before, so the registered path stays valid; the new contents count once
    // changeSkin() reads them.
    s_files->writeSkin("object.xml", R"(
  <Class Name="FallbackProbe">
    <Selector Name="Default"><FontColor>#aaaaaa</FontColor></Selector>
    <Selector Name="GrayWhite"><FontColor>#bbbbbb</FontColor></Selector>
  </Class>)");
    Custom::changeSkin();

    // Exactly one event each: `second` sits below another skinned widget and must not be reached a
    // second time through it.
    for (Probe* p : { first, second, &loose, keeps })
        EXPECT_EQ(p->customEvents, 1);
    EXPECT_EQ(first->cAttributeValue("FontColor"), "#aaaaaa");
    EXPECT_EQ(second->cAttributeValue("FontColor"), "#bbbbbb");
    // The new skin has no "Only", so an answer here would come from a cache that was not rebuilt.
    EXPECT_EQ(loose.cAttributeValue("Only"), "");
    EXPECT_EQ(keeps->cAttributeValue("FontColor"), "#999999");
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor("#aaaaaa"));
    // A widget created after the switch reads the new skin directly.
    Probe later;
    EXPECT_EQ(later.cAttributeValue("FontColor"), "#aaaaaa");

    // Put the suite's skin back for the tests that follow.
    s_files->writeSkin("object.xml", kObjectSkin);
    Custom::changeSkin();
    EXPECT_EQ(later.cAttributeValue("FontColor"), "#111111");
}

TEST_F(SkinObject, SkinSwitchSurvivesWidgetsDeletedByOthers)
{
    // A widget that deletes another one while it handles the skin event.
    class Killer : public CustomWidget {
    public:
        // A QPointer, so that it is null once the victim is gone; deleting null does nothing.
        QPointer<QWidget> victim;

    protected:
        void customEvent(QEvent* event) override
        {
            if (event->type() == ChangeSkinEvent::EventType)
                delete victim.data();
            CustomWidget::customEvent(event);
        }
    };
    auto* a = new Killer;
    auto* b = new Killer;
    // Each is set to delete the other, so the test does not depend on which gets the event first.
    // If it is `a`, `b` is gone before its turn, and the switch must not touch it.
    a->victim = b;
    b->victim = a;
    QPointer<QWidget> pa(a), pb(b);
    Custom::changeSkin();
    // Exactly one survives: the one served first.
    EXPECT_TRUE(pa.isNull() != pb.isNull());
    // One of the two pointers is null, so these lines free just the survivor.
    delete pa.data();
    delete pb.data();
}

TEST_F(SkinObject, GroupBoxRefetchesItsSheetOnSkinSwitch)
{
    const QString qss = s_files->write("group.qss", "QGroupBox { color: #123456; }");
    const QString skin = s_files->writeSkin("groupskin.xml",
        QStringLiteral("<Class Name=\"GroupQss\"><QSS><CustomGroupBox>%1"
                       "</CustomGroupBox></QSS></Class>")
            .arg(qss));
    Custom::addXmlPath(skin);
    Custom::changeSkin();
    CustomGroupBox box("t");
    EXPECT_EQ(box.styleSheet(), "QGroupBox { color: #123456; }");
    // Only the style sheet file changes and the skin's XML stays the same, so the box has to read
    // the sheet again even though its path did not change.
    s_files->write("group.qss", "QGroupBox { color: #654321; }");
    Custom::changeSkin();
    EXPECT_EQ(box.styleSheet(), "QGroupBox { color: #654321; }");
}

} // namespace

namespace {

TEST(PrivateFontFamily, EmptyGlobalFamilyIsNeverReplaced)
{
    // No skin of this program names a Chinese family: its name is empty.
    ASSERT_TRUE(Custom::globalFontFamily(Custom::Zh_cn).isEmpty());
    // The family that cSetPrivateFontFamily() looks for in the sheet. Just that name is exchanged;
    // the colour beside it has to stay.
    Custom::setGlobalFontFamily(Custom::En_us, "Old Sans");
    CustomGroupBox box;
    box.setStyleSheet("QGroupBox { font-family: \"Old Sans\"; color: red; }");
    box.cSetPrivateFontFamily("Probe");
    EXPECT_EQ(box.styleSheet(), "QGroupBox { font-family: \"Probe\"; color: red; }");

    CustomLabel label("x");
    label.cSetPrivateFontFamily("DejaVu Serif");
    EXPECT_EQ(label.font().family(), "DejaVu Serif");
    EXPECT_EQ(label.cAttributeValue("FontFamily"), "DejaVu Serif");
    // A private family survives the language switch.
    Custom::setGlobalFontFamily(Custom::En_us, "DejaVu Sans");
    Custom::setLanguage(Custom::En_us);
    // Sent by hand so that the label handles the language change here and now, with the global
    // family already changed to another name.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&label, &change);
    EXPECT_EQ(label.font().family(), "DejaVu Serif");
    // The global family outlives this test, so it is cleared for those that follow.
    Custom::setGlobalFontFamily(Custom::En_us, "");
}

} // namespace
