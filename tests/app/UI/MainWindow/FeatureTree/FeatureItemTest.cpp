// Feature items and their typed values: defaults, tags, visibility, search
// and highlight, integer display kinds, statuses, notices and mapping items.

#include "FeatureTestSupport.h"

#include <CTreeBooleanItemValue.h>
#include <CTreeCommandItemValue.h>
#include <CTreeCustomCCMItemValue.h>
#include <CTreeCustomDrawItemValue.h>
#include <CTreeCustomWaterMarkItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeStringItemValue.h>

#include <COMMONINTERFACE.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <typeinfo>

using namespace FeatureTest;
using Item = VeskPropertyTreeItem;

namespace {

// Description texts given as they are.
class FixedTexts final : public CTreeItemValue::DescriptionSource {
public:
    FixedTexts(QString en, QString cn)
        : m_en(std::move(en))
        , m_cn(std::move(cn))
    {
    }
    // The flag chooses the language: true gives the second constructor argument, false the first.
    // A swapped pair would show up wherever descriptionText() or toolTip() is compared.
    QString text(bool chinese) const override { return chinese ? m_cn : m_en; }

private:
    QString m_en, m_cn;
};

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Camera id handed to the setters that send notices. VisibilityOfLeavesAndParents checks that the
// notice brings the same id back.
constexpr long kCamera = 7;

// An item with a tag and a node name.
std::unique_ptr<Item> makeItem(const QString& tag, const QString& node = QStringLiteral("Node"))
{
    // The node name goes in before the tag. setTagName() can put a new value object in place, so
    // an item made here keeps its name only because the common fields are carried over, which
    // ChangingTheTagKeepsTheCommonFields checks.
    auto item = std::make_unique<Item>();
    item->value()->setNodeName(node);
    item->setTagName(tag);
    return item;
}

// Null when the item's tag has given it another value class. The pointer belongs to the current
// value object, so fetch it again after a tag change instead of keeping it.
CTreeIntergerItemValue* intValue(Item* item)
{
    return dynamic_cast<CTreeIntergerItemValue*>(item->value());
}

// Both expected colours are looked up at run time, so the tests hold no fixed colour codes. name()
// turns them into the "#rrggbb" form that the spans carry.
QString normalColour()
{
    return Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureTree_Font")).color().name();
}
QString keywordColour()
{
    return Custom::getDataBaseColor(QStringLiteral("CommonColor_PushButton_Bottom_Border")).color().name();
}
// The result is compared as a whole string, so each blank and semicolon of the style counts. The
// text is inserted unchanged and callers must pass it already escaped. Giving both arguments to
// one arg() call fills them in a single pass, so a "%1" inside the text would not be replaced.
QString span(const QString& colour, const QString& text)
{
    return QStringLiteral(
        "<span style=\" color:%1; font-size:14px;font-family:Microsoft yahei ;font-weight:400\">%2</span>")
        .arg(colour, text);
}

// Scope guard for the drawing mode, which is shared state outside the items. The destructor sets
// None instead of the mode found at the start, so two guards must not be nested. It also resets
// the mode when a failing ASSERT leaves the test early.
class DrawingMode {
public:
    explicit DrawingMode(COMMONINTERFACE::DrawingMode mode) { COMMONINTERFACE::setDrawingMode(mode); }
    ~DrawingMode() { COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None); }
};

} // namespace

TEST(FeatureItem, NewItemDefaults)
{
    Item item;
    EXPECT_EQ(item.itemType(), Item::ItemType_Category);
    EXPECT_TRUE(item.visible());
    EXPECT_TRUE(item.groupVisible());
    EXPECT_TRUE(item.searchMatched());
    EXPECT_TRUE(item.readOnly());
    EXPECT_TRUE(item.isExpanded());
    EXPECT_TRUE(item.isDefaultExpanded());
    EXPECT_TRUE(item.isFeatureTreeItem());
    EXPECT_TRUE(item.tagName().isEmpty());
    EXPECT_EQ(item.visibilityString(), QStringLiteral("Beginner"));
    ASSERT_NE(item.value(), nullptr);
    // typeid compares the exact dynamic type, so a derived value class would fail here where a
    // dynamic_cast would let it pass.
    EXPECT_EQ(typeid(*item.value()), typeid(CTreeItemValue));
    EXPECT_TRUE(item.value()->displayValue().isEmpty());
    EXPECT_FALSE(item.value()->value().isValid());
    EXPECT_TRUE(item.value()->m_bGlobalFont);
    EXPECT_EQ(item.mappingItem(), nullptr);
    EXPECT_EQ(item.parent(Item::ParentType_Any), nullptr);
    EXPECT_EQ(item.indexInParent(Item::ParentType_FeatureTree), -1);
    EXPECT_EQ(item.child(0), nullptr);
    // The status text takes the read-only state from its argument: the item itself is read-only by
    // default, yet false is passed and false is printed. Callers therefore have to hand in
    // item.readOnly() themselves.
    EXPECT_EQ(item.value()->createCurrentStauts(false), QStringLiteral("ReadOnly:false;"));
}

// Fills the common fields of an untagged item, gives it a tag and reads them back from the new
// value object. The fields that describe the node must survive, while the editor status must not.
TEST(FeatureItem, ChangingTheTagKeepsTheCommonFields)
{
    Item item;
    CTreeItemValue* v = item.value();
    v->setNodeName(QStringLiteral("Gain"));
    v->m_bGlobalFont = false;
    v->m_strDisplayName = QStringLiteral("Gain");
    v->m_strTranslateName = QStringLiteral("增益");
    v->m_strDescriptionEn = QStringLiteral("en");
    v->m_strDescriptionCn = QStringLiteral("cn");
    v->m_descriptionSource
        = std::make_shared<const FixedTexts>(QStringLiteral("<b>en</b>"), QStringLiteral("<b>cn</b>"));
    v->m_strEditorStatus = QStringLiteral("old status");

    // From here on v no longer stands for the item's value, because the Integer tag needs an
    // object of another class. The checks below go through a fresh value() call.
    item.setTagName(QStringLiteral("Integer"));
    CTreeItemValue* now = item.value();
    ASSERT_NE(intValue(&item), nullptr);
    EXPECT_EQ(now->m_strNodeName, QStringLiteral("Gain"));
    EXPECT_FALSE(now->m_bGlobalFont);
    EXPECT_EQ(now->m_strDisplayName, QStringLiteral("Gain"));
    EXPECT_EQ(now->m_strTranslateName, QStringLiteral("增益"));
    EXPECT_EQ(now->m_strDescriptionEn, QStringLiteral("en"));
    EXPECT_EQ(now->m_strDescriptionCn, QStringLiteral("cn"));
    EXPECT_EQ(now->descriptionText(false), QStringLiteral("<b>en</b>"));
    EXPECT_EQ(now->descriptionText(true), QStringLiteral("<b>cn</b>"));
    // A kept status would describe an editor for the former class, and endUpdateItem() compares
    // against this text. It therefore starts empty after a change of class.
    EXPECT_TRUE(now->m_strEditorStatus.isEmpty());
    // The typed part starts from its own defaults, which an integer value shows as "-1".
    EXPECT_EQ(now->displayValue(), QStringLiteral("-1"));

    // The same tag and an empty one change nothing, not even the object.
    intValue(&item)->m_nValue = 5;
    // The 5 stored just before is the probe: if the object were rebuilt for an unchanged tag,
    // m_nValue would be back at its default.
    item.setTagName(QStringLiteral("Integer"));
    EXPECT_EQ(item.value(), now);
    item.setTagName(QString());
    EXPECT_EQ(item.value(), now);
    EXPECT_EQ(item.tagName(), QStringLiteral("Integer"));
    EXPECT_EQ(intValue(&item)->m_nValue, 5);
}

TEST(FeatureItem, TheTagChoosesTheValueClass)
{
    // Several tags share one class, for example "Integer" and "IntReg", and the event tag uses the
    // watermark class. The last three rows have no class of their own and keep the plain
    // CTreeItemValue.
    const struct {
        const char* tag;
        const std::type_info& type;
    } cases[] = {
        { "Boolean", typeid(CTreeBooleanItemValue) },
        { "Command", typeid(CTreeCommandItemValue) },
        { "Integer", typeid(CTreeIntergerItemValue) },
        { "IntReg", typeid(CTreeIntergerItemValue) },
        { "Enumeration", typeid(CTreeEnumationItemValue) },
        { "CustomTagNamePalettesMode", typeid(CTreeEnumationItemValue) },
        { "Float", typeid(CTreeFloatItemValue) },
        { "Converter", typeid(CTreeFloatItemValue) },
        { "String", typeid(CTreeStringItemValue) },
        { "StringReg", typeid(CTreeStringItemValue) },
        { "CustomTagNameDraw", typeid(CTreeCustomDrawItemValue) },
        { "CustomTagNameWatermark", typeid(CTreeCustomWaterMarkItemValue) },
        { "CustomTagNameEvent", typeid(CTreeCustomWaterMarkItemValue) },
        { "CustomTagNameCCM", typeid(CTreeCustomCCMItemValue) },
        { "Category", typeid(CTreeItemValue) },
        { "CustomTagNameFlatFieldCorrection", typeid(CTreeItemValue) },
        { "IntSwissKnife", typeid(CTreeItemValue) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Item item;
        item.setTagName(QString::fromLatin1(c.tag));
        EXPECT_EQ(typeid(*item.value()), c.type);
        // The tag is stored even when it selects no special class, as with "IntSwissKnife".
        EXPECT_EQ(item.tagName(), QString::fromLatin1(c.tag));
    }
}

// The second argument of copy() decides whether the common fields, such as node and display name,
// come along. What is taken of the typed fields depends on the class, so each block below sets
// fields on the source and checks which of them arrive.
TEST(FeatureItem, ValueCopiesTakeWhatEachClassOwns)
{
    // Command text, watermark and colour-matrix fields are never copied;
    // the draw value copies its kind only.
    CTreeCommandItemValue cmdA, cmdB;
    cmdB.m_strCommand = QStringLiteral("Execute");
    cmdB.m_strNodeName = QStringLiteral("TriggerSoftware");
    cmdA.copy(&cmdB, true);
    EXPECT_EQ(cmdA.m_strNodeName, QStringLiteral("TriggerSoftware"));
    EXPECT_TRUE(cmdA.m_strCommand.isEmpty());

    CTreeCustomDrawItemValue drawA, drawB;
    drawB.m_nDrawKind = 2;
    drawB.m_bDrawing = true;
    drawB.m_bEditEnabled = false;
    // With false only the typed part is copied. The kind arrives as 2, while the two flags stay at
    // the target's defaults of false and true although the source holds the opposite.
    drawA.copy(&drawB, false);
    EXPECT_EQ(drawA.m_nDrawKind, 2);
    EXPECT_FALSE(drawA.m_bDrawing);
    EXPECT_TRUE(drawA.m_bEditEnabled);

    CTreeCustomWaterMarkItemValue markA, markB;
    markB.m_strColumn0NodeName = QStringLiteral("ChunkModeActive");
    markB.m_nColumn1CheckState = Qt::Checked;
    markA.copy(&markB, true);
    // Even a copy with the common fields leaves both column fields alone, so the target still has
    // its empty name and unchecked state.
    EXPECT_TRUE(markA.m_strColumn0NodeName.isEmpty());
    EXPECT_EQ(markA.m_nColumn1CheckState, int(Qt::Unchecked));
    markA.m_strColumn0NodeName = QStringLiteral("Left");
    markA.m_strColumn1NodeName = QStringLiteral("Right");
    markA.m_strColumn0Text = QStringLiteral("left tip");
    markA.m_strColumn1Text = QStringLiteral("right tip");
    EXPECT_EQ(markA.nodeName(0), QStringLiteral("Left"));
    EXPECT_EQ(markA.nodeName(1), QStringLiteral("Right"));
    // Column 0 gives the first name and the other columns tried here give the second, so index 5
    // answers like index 1 instead of returning an empty text.
    EXPECT_EQ(markA.nodeName(5), QStringLiteral("Right"));
    EXPECT_EQ(markA.toolTip(0), QStringLiteral("left tip"));
    EXPECT_EQ(markA.toolTip(1), QStringLiteral("right tip"));

    // Another class or null: only the common fields, or nothing.
    CTreeIntergerItemValue number;
    number.m_nValue = 9;
    CTreeFloatItemValue real;
    real.m_strDisplayName = QStringLiteral("Exposure");
    // The source is a float value, so there is no integer to take: m_nValue stays 9 while the
    // display name still arrives. This lets a value pass its common fields to a different class.
    number.copy(&real, true);
    EXPECT_EQ(number.m_nValue, 9);
    EXPECT_EQ(number.m_strDisplayName, QStringLiteral("Exposure"));
    // A null source leaves the target as it was, so the name copied just before is still there.
    number.copy(nullptr, true);
    EXPECT_EQ(number.m_strDisplayName, QStringLiteral("Exposure"));

    // Without the common fields, the typed fields only.
    CTreeStringItemValue textA, textB;
    textB.m_strValue = QStringLiteral("camera-1");
    textB.m_nMaxLength = 16;
    textB.m_strDisplayName = QStringLiteral("User ID");
    textA.copy(&textB, false);
    EXPECT_EQ(textA.m_strValue, QStringLiteral("camera-1"));
    EXPECT_EQ(textA.m_nMaxLength, 16);
    EXPECT_TRUE(textA.m_strDisplayName.isEmpty());
}

// Walks through three states: only the English name set, both set, and only the Chinese one set.
// Each getter prefers its own language and uses the other one when its own is empty.
TEST(FeatureItem, NamesFallBackToTheOtherLanguage)
{
    CTreeItemValue value;
    value.m_strDisplayName = QStringLiteral("Gain");
    EXPECT_EQ(value.displayName(), QStringLiteral("Gain"));
    EXPECT_EQ(value.translateName(), QStringLiteral("Gain"));
    value.m_strTranslateName = QStringLiteral("增益");
    EXPECT_EQ(value.translateName(), QStringLiteral("增益"));
    value.m_strDisplayName.clear();
    EXPECT_EQ(value.displayName(), QStringLiteral("增益"));
    value.m_descriptionSource
        = std::make_shared<const FixedTexts>(QStringLiteral("tip"), QStringLiteral("提示"));
    // The base class ignores the column and gives the English description for both, unlike the
    // watermark value, which keeps one text per column.
    EXPECT_EQ(value.toolTip(0), QStringLiteral("tip"));
    EXPECT_EQ(value.toolTip(1), QStringLiteral("tip"));
}

// Follows one tree, a category with the leaves Width and Gain, through its own flags, the drawing
// modes and the group flag. The steps build on each other: width leaves one block hidden and the
// next block counts on it.
TEST(FeatureItem, VisibilityOfLeavesAndParents)
{
    NoticeLog log;
    Item root;
    auto* category = new Item(&root, Item::ParentType_FeatureTree);
    auto* width = new Item(category, Item::ParentType_FeatureTree);
    auto* gain = new Item(category, Item::ParentType_FeatureTree);
    width->value()->setNodeName(QStringLiteral("Width"));
    gain->value()->setNodeName(QStringLiteral("Gain"));
    for (Item* i : { category, width, gain })
        i->registerView(&log);

    // A parent ignores its own flag and follows its children.
    category->setVisible(false, kCamera);
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_TRUE(category->visible());
    // One visible child is enough to keep the category visible. It disappears only when gain, the
    // second leaf, is hidden as well.
    width->setVisible(false, kCamera);
    EXPECT_TRUE(category->visible());
    gain->setVisible(false, kCamera);
    EXPECT_FALSE(category->visible());
    // take() hands out the collected notices and empties the log. Without this call the notices of
    // the two hidden leaves would spoil the next check for an empty log.
    log.take();

    // While a region is drawn, the image-area nodes cannot be shown.
    {
        // The inner braces end the guard's life, so the mode is back to None before the next block
        // sets its own.
        DrawingMode drawing(COMMONINTERFACE::DrawingMode_ROI);
        width->setVisible(true, kCamera);
        EXPECT_FALSE(width->visible());
        EXPECT_TRUE(log.take().isEmpty());
        // Gain is not one of the image-area nodes, so the same mode lets it be shown. This proves
        // that the refusal goes by the node name and does not cover the whole tree.
        gain->setVisible(true, kCamera);
        EXPECT_TRUE(gain->visible());
        gain->setVisible(false, kCamera);
        EXPECT_FALSE(gain->visible());
        log.take();
    }
    {
        DrawingMode drawing(COMMONINTERFACE::DrawingMode_AOI);
        width->setVisible(true, kCamera);
        EXPECT_FALSE(width->visible());
        // In this mode the offset node of the automatic function region is held back too. Hiding
        // it first is necessary, because a new item starts visible and a refused request would not
        // show.
        Item aoi;
        aoi.value()->setNodeName(QStringLiteral("AutoFunctionAOIOffsetY"));
        aoi.setVisible(false, kCamera);
        EXPECT_FALSE(aoi.visible());
        aoi.setVisible(true, kCamera);
        EXPECT_FALSE(aoi.visible());
    }
    // The refused requests were not stored for later: width is still hidden after the guards are
    // gone and needs this new call, which now sends exactly one notice.
    width->setVisible(true, kCamera);
    EXPECT_TRUE(width->visible());
    auto notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].kind, NoticeLog::Visible);
    EXPECT_EQ(notices[0].item, width);
    EXPECT_EQ(notices[0].cameraId, kCamera);
    EXPECT_EQ(notices[0].arg, 1);
    // The same value again tells nobody.
    width->setVisible(true, kCamera);
    EXPECT_TRUE(log.take().isEmpty());

    // The effective value also needs the group flag.
    width->setGroupVisible(false, kCamera);
    notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    // The notice carries the effective value, which is the item's own flag and the group flag
    // together. Width itself is still set to visible, but with the group flag off the views are
    // told 0.
    EXPECT_EQ(notices[0].arg, 0);
    width->setVisible(false, kCamera);
    width->setVisible(true, kCamera);
    notices = log.take();
    // Changing the own flag sends a notice even when the effective value stays the same. With the
    // group flag off, both the hiding and the showing report 0, so two notices arrive and the
    // second one must not claim 1.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].arg, 0);
    width->setGroupVisible(true, kCamera);
    notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].arg, 1);
    // A parent's group flag is stored, but it tells nobody.
    category->setGroupVisible(false, kCamera);
    EXPECT_FALSE(category->groupVisible());
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(FeatureItem, SearchMatchesAndHighlights)
{
    // The language decides which name is searched and highlighted, so it is fixed before the items
    // are used.
    FeatureLanguage english(QStringLiteral("ENG"));
    NoticeLog log;
    Item root;
    // The root type matters for the counting below, where the category is treated as a direct
    // child of a root.
    root.setItemType(Item::ItemType_Root);
    auto* category = new Item(&root, Item::ParentType_FeatureTree);
    auto* gain = new Item(category, Item::ParentType_FeatureTree);
    gain->value()->setNodeName(QStringLiteral("Gain"));
    gain->value()->m_strDisplayName = QStringLiteral("Gain");
    gain->registerView(&log);

    // The search text is trimmed and compared without regard to case: "  gain " is stored as
    // "gain" and matches "Gain". The highlighted text keeps the spelling of the name, not that of
    // the search.
    gain->setSearchText(QStringLiteral("  gain "), kCamera);
    EXPECT_EQ(gain->searchText(), QStringLiteral("gain"));
    EXPECT_TRUE(gain->searchMatched());
    EXPECT_EQ(gain->getHighlightSerachText(), span(keywordColour(), QStringLiteral("Gain")));
    auto notices = log.take();
    // The row was already matched before the search, yet a notice is sent. The views need it
    // because the highlighting changes even when the row stays visible.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].arg, 1);
    // A matching leaf counts itself as 1, and the category gets its 1 from that leaf.
    EXPECT_EQ(gain->searchChildCount(), 1);
    EXPECT_EQ(category->searchChildCount(), 1); // directly under the root: not itself

    // The node name matches too; no match hides the row.
    gain->value()->m_strDisplayName = QStringLiteral("Analog amplification");
    gain->setSearchText(QStringLiteral("GAI"), kCamera);
    EXPECT_TRUE(gain->searchMatched());
    gain->setSearchText(QStringLiteral("exposure"), kCamera);
    EXPECT_FALSE(gain->searchMatched());
    EXPECT_TRUE(gain->getHighlightSerachText().isEmpty());
    notices = log.take();
    // One notice for each of the two searches since the log was last emptied. The second one
    // reports 0 for "exposure", which occurs in neither name.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].arg, 0);
    EXPECT_EQ(gain->searchChildCount(), 0);

    // An empty search shows the row again and counts nothing.
    gain->setSearchText(QString(), kCamera);
    EXPECT_TRUE(gain->searchMatched());
    EXPECT_EQ(gain->searchChildCount(), 0);
    EXPECT_EQ(log.take().value(0).arg, 1);
}

TEST(FeatureItem, HighlightEscapesFirstAndMarksEachOccurrence)
{
    FeatureLanguage english(QStringLiteral("ENG"));
    // The highlight works on the escaped text. "A<B" becomes "A&lt;B" first, then "a" is marked,
    // which gives the keyword span "A" and the normal span "&lt;B". Marking before escaping would
    // turn the span tags themselves into visible text.
    const struct {
        const char* name;
        const char* search;
        QStringList spans; // alternating: 'k' keyword / 'n' normal, then the text
    } cases[] = {
        { "A<B", "a", { "kA", "n&lt;B" } },
        { "Gain", "gain", { "kGain" } },
        { "BalanceRatio", "a", { "nB", "ka", "nl", "ka", "nnceR", "ka", "ntio" } },
        { "x\ny", "x", { "kx", "n<br>y" } },
        // The name matches, but the escaped text no longer holds the character.
        { "a<b", "<", { "na&lt;b" } },
        { "It's", "s", { "nIt&#39;", "ks" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item item;
        // None of the search texts occurs in "Node", so a match has to come from the display name.
        item.value()->setNodeName(QStringLiteral("Node"));
        item.value()->m_strDisplayName = QString::fromUtf8(c.name);
        item.setSearchText(QString::fromUtf8(c.search), kCamera);
        QString expected;
        // The first letter of an entry selects the colour and mid(1) drops it again. For
        // "BalanceRatio" and "a" this joins seven spans, three of them in the keyword colour.
        for (const QString& s : c.spans)
            expected += span(s.startsWith('k') ? keywordColour() : normalColour(), s.mid(1));
        EXPECT_TRUE(item.searchMatched());
        EXPECT_EQ(item.getHighlightSerachText(), expected);
    }
    // With no search text set there is nothing to mark, so the whole text comes back escaped in a
    // single normal span.
    Item plain;
    EXPECT_EQ(plain.toKeywordHtml(QStringLiteral("a<b")), span(normalColour(), QStringLiteral("a&lt;b")));
    // If both look-ups gave the same colour, the cases above could not tell a keyword span from a
    // normal one.
    EXPECT_NE(normalColour(), keywordColour());
}

TEST(FeatureItem, SearchUsesTheChineseNameInChinese)
{
    FeatureLanguage chinese(QStringLiteral("CH"));
    Item item;
    item.value()->setNodeName(QStringLiteral("ExposureTime"));
    item.value()->m_strDisplayName = QStringLiteral("Exposure Time");
    item.value()->m_strTranslateName = QStringLiteral("曝光时间");
    item.setSearchText(QStringLiteral("曝光"), kCamera);
    EXPECT_TRUE(item.searchMatched());
    EXPECT_EQ(item.getHighlightSerachText(),
        span(keywordColour(), QStringLiteral("曝光")) + span(normalColour(), QStringLiteral("时间")));
    // "e T" occurs in "Exposure Time" but not in the node name "ExposureTime", which has no blank.
    // A match would therefore mean that the English display name was searched.
    item.setSearchText(QStringLiteral("e T"), kCamera); // the English name is not searched
    EXPECT_FALSE(item.searchMatched());
}

// The kind depends on the representation together with the node name. In this table 2 is decimal,
// 3 hexadecimal, 4 an address, 5 a subnet mask and 6 a MAC address.
TEST(FeatureItem, IntegerDisplayKindsAndLimits)
{
    const struct {
        qint64 value, min, max;
        const char* representation;
        const char* node;
        const char* text;
        int kind;
    } cases[] = {
        { -1, -1, -1, "", "Width", "-1", 2 },
        { 300, 0, 255, "", "Width", "255", 2 },
        { -5, 0, 255, "", "Width", "0", 2 },
        { 64, 0, 255, "Linear", "Width", "64", 2 },
        { 0xC0A80A0B, 0, 0xFFFFFFFF, "HexNumber", "GevCurrentIPAddress", "192.168.10.11", 4 },
        { 0xC0A80A01, 0, 0xFFFFFFFF, "HexNumber", "GevPersistentDefaultGateway", "192.168.10.1", 4 },
        { 0xC0A80A0C, 0, 0xFFFFFFFF, "HexNumber", "GevSCDA", "192.168.10.12", 4 },
        { 0xFFFFFF00, 0, 0xFFFFFFFF, "HexNumber", "GevPersistentSubnetMask", "255.255.255.0", 5 },
        { 0xFFFF0000, 0, 0xFFFFFFFF, "IPV4Address", "GevCurrentSubnetMask", "255.255.0.0", 5 },
        { 0x0A000001, 0, 0xFFFFFFFF, "IPV4Address", "MulticastAddress", "10.0.0.1", 4 },
        { 0x001C2D100001, 0, 0xFFFFFFFFFFFF, "HexNumber", "GevMACAddress", "00:1C:2D:10:00:01", 6 },
        { 0x001C2D100002, 0, 0xFFFFFFFFFFFF, "MACAddress", "PeerMAC", "00:1C:2D:10:00:02", 6 },
        { 0x1F, 0, 0xFFFF, "HexNumber", "ActionDeviceKey", "0x1f", 3 },
        // An address node shows as decimal without an address representation.
        { 0xC0A80A0B, 0, 0xFFFFFFFF, "", "GevCurrentIPAddress", "3232238091", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto item = makeItem(QStringLiteral("Integer"), QString::fromLatin1(c.node));
        CTreeIntergerItemValue* v = intValue(item.get());
        // Value and limits are set before the representation, because setRepresentation() looks at
        // the maximum when it decides what to store.
        v->m_nValue = c.value;
        v->m_nMinValue = c.min;
        v->m_nMaxValue = c.max;
        v->setRepresentation(QString::fromLatin1(c.representation));
        EXPECT_EQ(v->type(), c.kind);
        // The limits apply to the shown text only. For 300 in the range 0 to 255 the text is
        // "255", while value() in the next check still returns 300.
        EXPECT_EQ(v->displayValue(), QString::fromLatin1(c.text));
        EXPECT_EQ(v->value(), QVariant(c.value));
    }
}

TEST(FeatureItem, HugeRangesAreShownAsPlainNumbers)
{
    // The border is 2 to the power of 50, or 1125899906842624. A maximum equal to it counts as
    // huge, and one less keeps "Linear".
    const qint64 limit = qint64(1) << 50;
    // A huge maximum replaces the linear, logarithmic and empty representations by "PureNumber".
    // The hexadecimal and the two address forms are kept, since their text does not depend on a
    // range.
    const struct {
        const char* representation;
        qint64 max;
        const char* stored;
    } cases[] = {
        { "Linear", limit, "PureNumber" },
        { "Linear", limit - 1, "Linear" },
        { "Logarithmic", limit * 8, "PureNumber" },
        { "HexNumber", limit * 8, "HexNumber" },
        { "IPV4Address", limit, "IPV4Address" },
        { "MACAddress", limit, "MACAddress" },
        { "", limit, "PureNumber" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.representation);
        CTreeIntergerItemValue v;
        v.m_nMaxValue = c.max;
        // The maximum must already be in place here. Set afterwards, it would meet a
        // representation that was chosen for the default maximum.
        v.setRepresentation(QString::fromLatin1(c.representation));
        EXPECT_EQ(v.representation(), QString::fromLatin1(c.stored));
    }
}

// The status text is what endUpdateItem() compares with the stored editor status, so its exact
// form matters. A field that is missing from the text cannot make an editor count as out of date.
TEST(FeatureItem, StatusTextsOfEachValueClass)
{
    CTreeFloatItemValue real;
    real.setValue(1.5);
    // The display uses four decimals and the status three. The default maximum is -1, yet 1.5 is
    // shown unchanged, so these unset limits do not cut the float value.
    EXPECT_EQ(real.displayValue(), QStringLiteral("1.5000"));
    EXPECT_EQ(real.value().toFloat(), 1.5f);
    EXPECT_EQ(real.createCurrentStauts(false),
        QStringLiteral("ReadOnly:false;m_fValue:1.500; m_fMinValue:-1.000; m_fMaxValue:-1.000"));

    CTreeIntergerItemValue number;
    number.setValue(QVariant(qint64(12)));
    number.m_nMinValue = 0;
    number.m_nMaxValue = 100;
    number.m_nIncrement = 2;
    number.setRepresentation(QStringLiteral("Linear"));
    // The representation stands behind the "NeedRecreateEditor:" marker. A difference there asks
    // for a new editor, whereas a difference in the numbers before it only asks for a refill.
    EXPECT_EQ(number.createCurrentStauts(true),
        QStringLiteral("ReadOnly:true;m_nValue:12; m_nMinValue:0; m_nMaxValue:100; m_nIncrement:2; "
                       "NeedRecreateEditor:Linear"));

    CTreeBooleanItemValue flag;
    EXPECT_EQ(flag.displayValue(), QStringLiteral("False"));
    flag.setValue(true);
    EXPECT_EQ(flag.value(), QVariant(true));
    EXPECT_EQ(flag.createCurrentStauts(false), QStringLiteral("ReadOnly:false;True"));

    CTreeStringItemValue text;
    text.setValue(QStringLiteral("LineA"));
    EXPECT_EQ(text.createCurrentStauts(false), QStringLiteral("ReadOnly:false;LineA"));

    CTreeCommandItemValue command;
    command.setValue(QStringLiteral("Execute"));
    EXPECT_EQ(command.displayValue(), QStringLiteral("Execute"));
    // The command text is left out of the status, so a new text alone does not make its editor out
    // of date.
    EXPECT_EQ(command.createCurrentStauts(false), QStringLiteral("ReadOnly:false;"));
}

TEST(FeatureItem, EnumerationValuesTablesAndStatus)
{
    CTreeEnumationItemValue e;
    // The arguments are the English list, the Chinese list, the names by value and the map by
    // name. The second Chinese entry is left empty on purpose, and displayListCN() below must
    // return it as it is.
    e.replaceEnumList({ QStringLiteral("Mono8"), QStringLiteral("JPEG") },
        { QStringLiteral("黑白8位"), QString() },
        { { 0x01080001, QStringLiteral("Mono8") }, { 0x80180001, QStringLiteral("JPEG") } },
        { { QStringLiteral("Mono8"), QStringLiteral("Mono8") },
            { QStringLiteral("JPEG"), QStringLiteral("JPEG") } });
    // 7 is not among the entries, so there is no text to show. The number is stored all the same
    // and appears in the status.
    e.setValue(7);
    EXPECT_TRUE(e.displayValue().isEmpty());
    EXPECT_EQ(e.createCurrentStauts(false), QStringLiteral("ReadOnly:false;m_nValue:7;Mono8;JPEG;"));

    // Entry values are unsigned 32-bit: a sign-widened int and the unsigned
    // form reach the same entry, positive.
    const QVariant forms[] = { QVariant(int(0x80180001)), QVariant(qint64(0x80180001)),
        QVariant(uint(0x80180001)), QVariant(qint64(int(0x80180001))) };
    for (const QVariant& form : forms) {
        e.setValue(form);
        EXPECT_EQ(e.m_nValue, qint64(0x80180001)) << form.typeName();
        EXPECT_EQ(e.displayValue(), QStringLiteral("JPEG"));
    }
    EXPECT_EQ(e.value(), QVariant(qint64(0x80180001)));

    // The same English list keeps the tables as they are.
    e.replaceEnumList({ QStringLiteral("Mono8"), QStringLiteral("JPEG") },
        { QStringLiteral("x"), QStringLiteral("y") }, {}, {});
    EXPECT_EQ(e.displayListCN(), QStringList({ QStringLiteral("黑白8位"), QString() }));
    EXPECT_EQ(e.valueMap().size(), 2);
    EXPECT_EQ(e.nameMap().size(), 2);
    // Another list replaces all four.
    e.replaceEnumList({ QStringLiteral("Off") }, { QStringLiteral("关闭") }, { { 0, QStringLiteral("Off") } },
        { { QStringLiteral("Off"), QStringLiteral("Off") } });
    EXPECT_EQ(e.displayList(), QStringList({ QStringLiteral("Off") }));
    EXPECT_EQ(e.displayListCN(), QStringList({ QStringLiteral("关闭") }));
    EXPECT_EQ(e.valueMap().value(0), QStringLiteral("Off"));
    EXPECT_EQ(e.nameMap().value(QStringLiteral("Off")), QStringLiteral("Off"));

    // A copy takes value, value map and both lists, not the name map.
    CTreeEnumationItemValue copy;
    // The value is still 0x80180001 although the new table only knows 0. Replacing the entries
    // does not touch the value, and the copy takes it over as it stands.
    copy.copy(&e, false);
    EXPECT_EQ(copy.m_nValue, e.m_nValue);
    EXPECT_EQ(copy.valueMap(), e.valueMap());
    EXPECT_EQ(copy.displayList(), e.displayList());
    EXPECT_EQ(copy.displayListCN(), e.displayListCN());
    EXPECT_TRUE(copy.nameMap().isEmpty());
}

// endUpdateItem() builds the current status text and compares it with m_strEditorStatus. The test
// changes one thing at a time against that stored text and checks whether the views are told and
// whether they must build a new editor.
TEST(FeatureItem, EndUpdateTellsTheViewsOnlyWhenTheEditorIsOutOfDate)
{
    NoticeLog log;
    auto item = makeItem(QStringLiteral("Integer"), QStringLiteral("Width"));
    item->registerView(&log);
    CTreeIntergerItemValue* v = intValue(item.get());
    v->m_nValue = 64;
    v->m_nMinValue = 8;
    v->m_nMaxValue = 2448;
    v->m_nIncrement = 8;
    v->setRepresentation(QStringLiteral("Linear"));
    // Stands in for an editor that has just been filled: from here on the stored text and the
    // current one agree until a field changes.
    v->m_strEditorStatus = v->createCurrentStauts(item->readOnly());

    EXPECT_FALSE(item->endUpdateItem(kCamera));
    EXPECT_TRUE(log.take().isEmpty());

    // Only the value: the editor is refilled.
    v->m_nValue = 72;
    EXPECT_TRUE(item->endUpdateItem(kCamera));
    auto notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].kind, NoticeLog::Value);
    EXPECT_EQ(notices[0].arg, -1);
    EXPECT_FALSE(notices[0].recreate);
    // The editor status is not updated here: the next pass tells again.
    EXPECT_TRUE(item->endUpdateItem(kCamera));
    log.take();

    // Only the representation: the editor is made anew.
    v->m_nValue = 64;
    v->setRepresentation(QStringLiteral("HexNumber"));
    EXPECT_TRUE(item->endUpdateItem(kCamera));
    notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].arg, -1);
    EXPECT_TRUE(notices[0].recreate);

    // A read-only change of a value without the marker refills only.
    auto flag = makeItem(QStringLiteral("Boolean"));
    flag->registerView(&log);
    flag->value()->m_strEditorStatus = flag->value()->createCurrentStauts(flag->readOnly());
    // The stored text begins with "ReadOnly:true;" and the current one now with "ReadOnly:false;".
    // A boolean status has no recreate marker, so the difference leads to a refill.
    flag->setReadOnly(false);
    EXPECT_TRUE(flag->endUpdateItem(kCamera));
    notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_FALSE(notices[0].recreate);
}

TEST(FeatureItem, MappingItemsStayPairedAndFollowTheirSource)
{
    NoticeLog sourceViews, copyViews;
    auto source = makeItem(QStringLiteral("Integer"), QStringLiteral("Gain"));
    auto copy = std::make_unique<Item>();
    // copy() takes over the tag and the value but does not pair the items. Having the same value
    // class on both sides is what lets the later value notice carry the integer across.
    copy->copy(source.get());
    source->registerView(&sourceViews);
    copy->registerView(&copyViews);
    // One call sets both directions, so the partner needs no call of its own.
    source->setMappingItem(copy.get());
    EXPECT_EQ(source->mappingItem(), copy.get());
    EXPECT_EQ(copy->mappingItem(), source.get());

    // Read-only goes both ways from either.
    source->setReadOnly(false);
    EXPECT_FALSE(copy->readOnly());
    copy->setReadOnly(true);
    EXPECT_TRUE(source->readOnly());

    // A value notice reaches both; the copy's value is updated first.
    intValue(source.get())->m_nValue = 42;
    qint64 seenByCopyView = 0;
    // The callback runs while the copy's view is being told and records the value at that moment.
    // A check after the notice could not tell whether the copy was updated before or after its
    // views heard of it.
    copyViews.m_onValue = [&](Item* item) { seenByCopyView = intValue(item)->m_nValue; };
    // 42 was written to the source alone. This notice is what brings it to the copy, along with
    // the argument 2.
    source->notifyViewUpdate(kCamera, 2, false);
    auto s = sourceViews.take();
    auto c = copyViews.take();
    ASSERT_EQ(s.size(), 1);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(s[0].item, source.get());
    EXPECT_EQ(c[0].item, copy.get());
    EXPECT_EQ(c[0].arg, 2);
    EXPECT_EQ(seenByCopyView, 42);

    // Visibility and expansion reach the copy's views.
    source->setVisible(false, kCamera);
    EXPECT_FALSE(copy->visible());
    c = copyViews.take();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].kind, NoticeLog::Visible);
    EXPECT_EQ(c[0].arg, 0);
    new Item(source.get(), Item::ParentType_FeatureTree); // expansion needs children
    // The copy has no children, so it would not send an expansion notice by itself. Its views hear
    // of the source's change with the copy as the item.
    source->setExpanded(false, kCamera);
    c = copyViews.take();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].kind, NoticeLog::Expanded);
    EXPECT_EQ(c[0].item, copy.get());
    EXPECT_TRUE(copy->isExpanded()); // the copy's own flag stays
    // Drops the source's own notices up to here, so that the two of the special notice can be
    // counted.
    sourceViews.take();

    // A special notice: the source's views hear of both, the copy's of the copy.
    source->notifiViewSpecialUpdate(Item::NotifyViewSpecial_Watermark, kCamera);
    s = sourceViews.take();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].item, source.get());
    EXPECT_EQ(s[1].item, copy.get());
    c = copyViews.take();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].item, copy.get());

    // The tag follows; deleting either item unpairs the other.
    source->setTagName(QStringLiteral("Float"));
    EXPECT_EQ(copy->tagName(), QStringLiteral("Float"));
    copy.reset();
    EXPECT_EQ(source->mappingItem(), nullptr);

    // Re-pairing leaves no half pairs.
    Item a, b, other;
    a.setMappingItem(&b);
    // b already belongs to a. The new pair has to clear a's side as well, or a would go on
    // pointing to an item that no longer points back.
    other.setMappingItem(&b);
    EXPECT_EQ(a.mappingItem(), nullptr);
    EXPECT_EQ(b.mappingItem(), &other);
    other.setMappingItem(nullptr);
    EXPECT_EQ(b.mappingItem(), nullptr);
}

TEST(FeatureItem, CopyTakesTagValueAndFlags)
{
    auto source = makeItem(QStringLiteral("Enumeration"), QStringLiteral("PixelFormat"));
    source->setItemType(Item::ItemType_Feature);
    source->setReadOnly(false);
    source->setVisibilityString(QStringLiteral("Expert"));
    // Set on an item without children, where the own flag decides the visibility. That makes it
    // possible to see the flag arrive in the copy.
    source->setVisible(false, -1);
    source->value()->m_strDisplayName = QStringLiteral("Pixel Format");
    dynamic_cast<CTreeEnumationItemValue*>(source->value())->m_nValue = 0x01080001;

    Item copy;
    copy.copy(source.get());
    EXPECT_EQ(copy.tagName(), QStringLiteral("Enumeration"));
    EXPECT_EQ(copy.itemType(), Item::ItemType_Feature);
    EXPECT_FALSE(copy.readOnly());
    EXPECT_EQ(copy.visibilityString(), QStringLiteral("Expert"));
    EXPECT_FALSE(copy.visible());
    EXPECT_EQ(copy.value()->m_strNodeName, QStringLiteral("PixelFormat"));
    EXPECT_EQ(copy.value()->m_strDisplayName, QStringLiteral("Pixel Format"));
    EXPECT_EQ(dynamic_cast<CTreeEnumationItemValue*>(copy.value())->m_nValue, 0x01080001);
    // A null source must not reset the target: the tag taken before is still there.
    copy.copy(nullptr);
    EXPECT_EQ(copy.tagName(), QStringLiteral("Enumeration"));
}

// An item can hang under several parents at once, one for each page kind, and appears in the child
// list of each. Links must therefore be set and removed on both sides together, which the child
// counts below check.
TEST(FeatureItem, OneParentPerPageKind)
{
    Item treeRoot, pageRoot;
    auto* gain = new Item(&treeRoot, Item::ParentType_FeatureTree);
    gain->setParent(&pageRoot, Item::ParentType_CommonFeature);
    EXPECT_EQ(gain->parent(Item::ParentType_FeatureTree), &treeRoot);
    EXPECT_EQ(gain->parent(Item::ParentType_CommonFeature), &pageRoot);
    // Both links exist, and the question for the any kind is answered by the feature tree.
    EXPECT_EQ(gain->parent(Item::ParentType_Any), &treeRoot);
    EXPECT_EQ(gain->parent(Item::ParentType_Trigger), nullptr);
    EXPECT_EQ(pageRoot.childCount(), 1);
    EXPECT_EQ(gain->indexInParent(Item::ParentType_CommonFeature), 0);

    // Kind 5 is never stored; the lowest kind answers without kind 0.
    Item loose, trigger, image;
    loose.setParent(&image, Item::ParentType_ImageProcessing);
    // The image link was set first, yet the any kind answers with the trigger. The order of the
    // kinds decides, not the order of the calls.
    loose.setParent(&trigger, Item::ParentType_Trigger);
    // Passing the any kind changes nothing: the answer stays the trigger, and image still has one
    // child.
    loose.setParent(&image, Item::ParentType_Any);
    EXPECT_EQ(loose.parent(Item::ParentType_Any), &trigger);
    loose.setParent(&image, Item::ParentType_ImageProcessing); // already: nothing
    EXPECT_EQ(image.childCount(), 1);
    // A null parent removes the link of that kind only, and the item also leaves the former
    // parent's child list.
    loose.setParent(nullptr, Item::ParentType_Trigger);
    loose.setParent(nullptr, Item::ParentType_ImageProcessing);
    EXPECT_EQ(trigger.childCount(), 0);
    EXPECT_EQ(image.childCount(), 0);

    // Moving to another parent of the same kind leaves the first one.
    Item otherPage;
    gain->setParent(&otherPage, Item::ParentType_CommonFeature);
    EXPECT_EQ(pageRoot.childCount(), 0);
    EXPECT_EQ(otherPage.child(0), gain);

    // Children: no duplicates, rows, insertion, look-up, removal.
    auto* width = new Item(&treeRoot, Item::ParentType_FeatureTree);
    width->value()->setNodeName(QStringLiteral("Width"));
    // width is already a child through its constructor, so adding it again must leave the count at
    // 2.
    treeRoot.addChild(width);
    EXPECT_EQ(treeRoot.childCount(), 2);
    EXPECT_EQ(treeRoot.findChild(QStringLiteral("Width")), width);
    EXPECT_EQ(treeRoot.findChild(QStringLiteral("Height")), nullptr);
    EXPECT_EQ(treeRoot.child(2), nullptr);
    EXPECT_EQ(treeRoot.child(-1), nullptr);
    treeRoot.swapChild(gain, width);
    EXPECT_EQ(treeRoot.child(0), width);
    EXPECT_EQ(treeRoot.child(1), gain);
    Item orphan;
    treeRoot.swapChild(gain, &orphan); // no any-kind parent: nothing
    treeRoot.swapChild(gain, nullptr);
    EXPECT_EQ(treeRoot.child(1), gain);

    // A deleted item leaves no entry behind in any of its parents.
    delete gain;
    EXPECT_EQ(treeRoot.childCount(), 1);
    EXPECT_EQ(otherPage.childCount(), 0);
    // Only the address is passed on here. The object is gone, so the answer has to come without
    // reading through the pointer.
    EXPECT_FALSE(Item::isLiveItem(gain));
    EXPECT_TRUE(Item::isLiveItem(width));
    EXPECT_FALSE(Item::isLiveItem(nullptr));
}

TEST(FeatureItem, AViewLeavingDuringAWalkIsStillCalledOnceAndNeverAgain)
{
    // A view that takes another off the item while it is told.
    class Leaving : public IVeskFeatureNotify {
    public:
        Item* item = nullptr;
        IVeskFeatureNotify* other = nullptr;
        int calls = 0;
        void itemValueChanged(long, Item*, int, bool) override
        {
            ++calls;
            // Both views leave from inside the notice, first the one still waiting for its turn
            // and then the one being told. removeView() must not wait for the running notice when
            // called from the same thread, or it would wait for itself.
            item->removeView(other);
            item->removeView(this);
        }
    };
    auto item = makeItem(QStringLiteral("Integer"));
    NoticeLog stays;
    Leaving leaving;
    leaving.item = item.get();
    leaving.other = &stays;
    // Registered first so that it is told first. stays is then already off the item when its turn
    // comes, and it must still get the notice that was under way.
    item->registerView(&leaving);
    item->registerView(&stays);
    item->notifyViewUpdate(kCamera);
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(stays.take().size(), 1);
    // The second notice finds no views, so the call count stays at 1 and the log stays empty.
    item->notifyViewUpdate(kCamera);
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_TRUE(stays.take().isEmpty());
    EXPECT_TRUE(item->views().isEmpty());
}

TEST(FeatureItem, AViewLeavingWaitsForTheNoticeAnotherThreadIsGivingIt)
{
    // A view a reader's thread is telling when the GUI thread takes it off:
    // it may be freed as soon as removeView returns.
    class Slow : public IVeskFeatureNotify {
    public:
        // The flags are written by the reader's thread and read by the test's thread, hence
        // atomic.
        std::atomic<bool> entered { false };
        std::atomic<bool> left { false };
        void itemValueChanged(long, Item*, int, bool) override
        {
            entered = true;
            // Keeps the notice running long enough for removeView() to be called in the middle of
            // it. Without the pause the view could be finished first, and the check of left would
            // prove nothing.
            QThread::msleep(300);
            left = true;
        }
    };
    auto item = makeItem(QStringLiteral("Integer"));
    Slow view;
    item->registerView(&view);
    std::unique_ptr<QThread> reader(QThread::create([&] { item->notifyViewUpdate(kCamera); }));
    reader->start();
    // The view must be inside its callback before it is removed. Removed earlier, it would not be
    // told at all and this loop would not end.
    while (!view.entered)
        QThread::yieldCurrentThread();
    item->removeView(&view);
    EXPECT_TRUE(view.left) << "removeView returned while the view was still being told";
    // The thread still uses the item after the view has returned, and a QThread must not be
    // destroyed while it runs.
    reader->wait();
    EXPECT_TRUE(item->views().isEmpty());
}

TEST(FeatureItem, ExpansionTellsTheViewsOnlyForParents)
{
    NoticeLog log;
    Item leaf;
    leaf.registerView(&log);
    leaf.setExpanded(false, kCamera);
    EXPECT_TRUE(leaf.isExpanded());
    EXPECT_TRUE(log.take().isEmpty());
    Item parent;
    new Item(&parent, Item::ParentType_FeatureTree);
    parent.registerView(&log);
    // Sets the default and the current state together and tells nobody. setExpanded() below
    // changes the current state alone and sends a notice, so the default stays false.
    parent.setDefaultExpanded(false);
    EXPECT_FALSE(parent.isExpanded());
    EXPECT_FALSE(parent.isDefaultExpanded());
    EXPECT_TRUE(log.take().isEmpty());
    parent.setExpanded(true, kCamera);
    auto notices = log.take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].kind, NoticeLog::Expanded);
    EXPECT_EQ(notices[0].arg, 1);
    EXPECT_FALSE(parent.isDefaultExpanded());
}

// A reader replaces the entry tables while the GUI reads every one of them
// (run under ThreadSanitizer).
TEST(FeatureItem, EnumerationTablesAreReplacedWhileTheGuiReadsThem)
{
    CTreeEnumationItemValue e;
    // Set before the thread starts, since the field is written directly. Entry 1 exists only in
    // rounds with at least two entries, so displayValue() meets both a hit and a miss.
    e.m_nValue = 1;
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    QThread* reader = QThread::create([&] {
        for (int round = 0; !stop; ++round) {
            QStringList english, chinese;
            QMap<qint64, QString> values;
            QMap<QString, QString> names;
            // Goes through 1 to 5 entries again and again, so the tables grow and shrink under the
            // reads but are not empty.
            const int count = 1 + round % 5;
            for (int i = 0; i < count; ++i) {
                // The round number makes each English list differ from the one before.
                // replaceEnumList() keeps its tables when that list is unchanged, so fixed names
                // would end the replacing after a few rounds or weaken it.
                const QString name = QStringLiteral("Entry%1_%2").arg(i).arg(round);
                english << name;
                chinese << name + QStringLiteral("_cn");
                values.insert(i, name);
                names.insert(name, name);
            }
            e.replaceEnumList(english, chinese, values, names);
            ++rounds;
        }
    });
    reader->start();
    // The reads start once the reader has given the item its first tables:
    // a loaded machine may start the thread after the whole loop is over.
    QElapsedTimer waited;
    waited.start();
    // The time limit keeps the test from hanging if the thread does not get going. In that case
    // the checks at the end have no entries to find.
    while (rounds == 0 && waited.elapsed() < 5000)
        QThread::yieldCurrentThread();
    CTreeEnumationItemValue copy;
    int seen = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each getter returns its own copy, so the containers can be walked while the reader
        // replaces the originals. The four calls may come from different rounds, which is why
        // their contents are only counted and not compared with each other.
        const QStringList english = e.displayList();
        const QStringList chinese = e.displayListCN();
        const QMap<qint64, QString> values = e.valueMap();
        const QMap<QString, QString> names = e.nameMap();
        seen += english.size() + chinese.size() + values.size() + names.size();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            seen += it.value().size();
        seen += e.displayValue().size() + e.createCurrentStauts(false).size();
        // copy() reads the value and several tables of e while they are being replaced, so it
        // needs the same protection as the getters.
        copy.copy(&e, true);
    }
    stop = true;
    // The thread works on e, stop and rounds by reference. It has to be finished before it is
    // deleted and before those locals go out of scope.
    reader->wait();
    delete reader;
    EXPECT_GT(seen, 0);
    EXPECT_FALSE(copy.displayList().isEmpty());
}
