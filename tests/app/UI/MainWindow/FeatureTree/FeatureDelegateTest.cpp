// The row delegate of every feature page, on a page of the tests with real
// rows: which editor each row gets, loading without writing, one write per
// user action, the values handed to the page, painting and placement.

#include "FeaturePageFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeBooleanItemValue.h>
#include <CTreeCustomDrawItemValue.h>
#include <CTreeCustomWaterMarkItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeStringItemValue.h>
#include <FeatureSeamStubs.h>
#include <QPropertyLineEdit.h>
#include <VeskFeatureDrawWidget.h>
#include <VeskPropertySpinBox.h>
#include <VeskPropertyTreeDelegate.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kCamera = 21;
const qint64 kJpeg = 0x80180001;

Item* row(TestPage* page, Item* parent, const char* node, const char* tag)
{
    return leaf(page, parent, QString::fromLatin1(node), QString::fromLatin1(tag));
}

template <typename V> V* valueOf(Item* item)
{
    return dynamic_cast<V*>(item->value());
}

CTreeIntergerItemValue* integer(Item* item, qint64 v, qint64 lo, qint64 hi, qint64 inc, const char* rep)
{
    auto* value = valueOf<CTreeIntergerItemValue>(item);
    value->m_nValue = v;
    value->m_nMinValue = lo;
    value->m_nMaxValue = hi;
    value->m_nIncrement = inc;
    value->setRepresentation(QString::fromLatin1(rep));
    return value;
}

void entries(
    Item* item, const QList<QPair<qint64, QString>>& list, qint64 current, const QStringList& cn = {})
{
    auto* value = valueOf<CTreeEnumationItemValue>(item);
    QStringList display;
    QMap<qint64, QString> map;
    for (const auto& e : list) {
        display << e.second;
        map.insert(CTreeEnumationItemValue::entryValue(e.first), e.second);
    }
    value->replaceEnumList(display, cn, map, {});
    value->m_nValue = CTreeEnumationItemValue::entryValue(current);
}

// Every kind of row under one category (the page's top rows only group).
Item* buildAllKinds(TestPage* page)
{
    auto* root = new Item(nullptr, page->parentType());
    root->setItemType(Item::ItemType_Root);
    Item* favorites = category(page, root, QStringLiteral("VeskCustom_Favorites"));
    favorites->setItemType(Item::ItemType_Favorites);
    Item* main = category(page, root, QStringLiteral("Main"));
    valueOf<CTreeBooleanItemValue>(row(page, main, "ReverseX", "Boolean"))->m_bValue = true;
    Item* status = row(page, main, "LineStatus", "Boolean");
    valueOf<CTreeBooleanItemValue>(status)->m_bValue = true;
    status->setReadOnly(true);
    row(page, main, "AcquisitionStart", "Command");
    row(page, main, "TriggerSoftware", "Command");
    integer(row(page, main, "BlackLevel", "Integer"), 50, 10, 100, 4, "");
    integer(row(page, main, "LUTIndex", "IntReg"), 3, 0, 4095, 1, "Linear");
    integer(row(page, main, "ActionDeviceKey", "Integer"), 255, 0, 0xFFFFFFFF, 1, "HexNumber");
    integer(row(page, main, "GevSCDA", "Integer"), 0xC0A80A0C, 0, 0xFFFFFFFF, 1, "IPV4Address");
    integer(row(page, main, "GevCurrentSubnetMask", "Integer"), 0xFFFFFF00, 0, 0xFFFFFFFF, 1, "IPV4Address");
    integer(row(page, main, "GevMACAddress", "Integer"), 0x001c2d100002, 0, 0xFFFFFFFFFFFF, 1, "MACAddress");
    integer(row(page, main, "TimestampLatchValue", "Integer"), 7, 0, qint64(1) << 60, 1, "Linear");
    entries(row(page, main, "PixelFormat", "Enumeration"),
        { { 0x01080009, QStringLiteral("BayerRG8") }, { 0x01080001, QStringLiteral("Mono8") },
            { kJpeg, QStringLiteral("JPEG") } },
        0x01080009);
    auto* gain = valueOf<CTreeFloatItemValue>(row(page, main, "Gain", "Float"));
    gain->m_fValue = 1.0f;
    gain->m_fMinValue = 0.0f;
    gain->m_fMaxValue = 24.0f;
    valueOf<CTreeFloatItemValue>(row(page, main, "ExposureTime", "Converter"))->m_fMaxValue = 1e6f;
    auto* user = valueOf<CTreeStringItemValue>(row(page, main, "DeviceUserID", "StringReg"));
    user->m_strValue = QStringLiteral("Colour");
    user->m_nMaxLength = 16;
    row(page, main, "DeviceModelName", "String");
    row(page, main, "Custom_ROI", "CustomTagNameDraw");
    valueOf<CTreeCustomDrawItemValue>(row(page, main, "Custom_Big", "CustomTagNameDraw"))->m_nDrawKind = 2;
    auto* marks = valueOf<CTreeCustomWaterMarkItemValue>(row(page, main, "Marks", "CustomTagNameWatermark"));
    marks->m_strColumn0NodeName = QStringLiteral("ChunkTimestamp");
    marks->m_strColumn1NodeName = QStringLiteral("ChunkGain");
    marks->m_strColumn0Text = QStringLiteral("Timestamp");
    marks->m_strColumn1Text = QStringLiteral("Gain");
    marks->m_nColumn1CheckState = Qt::Checked;
    auto* half = valueOf<CTreeCustomWaterMarkItemValue>(row(page, main, "Half", "CustomTagNameEvent"));
    half->m_strColumn0Text = QStringLiteral("Event");
    row(page, main, "ColorMatrix", "CustomTagNameCCM");
    row(page, main, "PalettesMode", "CustomTagNamePalettesMode");
    row(page, main, "Flat Field Correction Tool", "CustomTagNameFlatFieldCorrection");
    row(page, main, "PayloadSize", "IntSwissKnife");
    category(page, main, QStringLiteral("Sub"));
    return root;
}

// What the panel would make for the colour-matrix row, recorded.
class PanelDouble : public FeaturePanelStub {
public:
    bool isFeatureTreeExist(long) override { return true; }
    QWidget* createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent) override
    {
        m_items.append(item);
        return new QLabel(QStringLiteral("matrix"), parent);
    }
    void updateCCMWidget(QWidget* editor) override { m_updated.append(editor); }
    // The panel's other operations, which the row editors do not call.
    QWidget* instance(QWidget*) override { return nullptr; }
    QObject* qobject() override { return nullptr; }
    void clearFeatureTrees() override { }
    void setCurrentCameraID(long) override { }
    QWidget* titleBar() override { return nullptr; }
    QWidget* GetTempWindowWidget() override { return nullptr; }
    void onFileAccess() override { }
    void onSaveFeatures() override { }
    void onRefreshFeature() override { }
    void OnUserLeverChanged() override { }
    QList<VeskPropertyTreeItem*> m_items;
    QList<QWidget*> m_updated;
};

class FeatureDelegate : public ::testing::Test {
protected:
    void SetUp() override { makePage(Item::ParentType_FeatureTree); }
    void TearDown() override
    {
        if (m_page)
            m_page->removeCameraID(kCamera);
        COMMONINTERFACE::setFeaturePanel(nullptr);
    }
    void makePage(Item::ParentType kind)
    {
        if (m_page)
            m_page->removeCameraID(kCamera);
        m_page = std::make_unique<TestPage>(kind);
        m_page->m_build = &buildAllKinds;
        m_page->resize(500, 1400);
        m_view = m_page->treeView();
        m_model = m_view->propertyModel();
        m_delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_view->rowDelegate());
        ASSERT_NE(m_delegate, nullptr);
    }
    void show()
    {
        m_page->resetCamaraID(kCamera);
        m_page->show();
        QApplication::processEvents();
    }
    Item* find(const char* node) { return m_page->getItemByNodeName(QString::fromLatin1(node)); }
    QWidget* editor(const char* node, int column = 1)
    {
        return m_view->indexWidget(m_model->indexFromItem(find(node), column));
    }
    template <typename W> W* editorAs(const char* node, int column = 1)
    {
        return dynamic_cast<W*>(editor(node, column));
    }
    // The page's write log since the last call.
    QVector<TestPage::Write> writes()
    {
        QVector<TestPage::Write> out;
        out.swap(m_page->m_writes);
        return out;
    }

    std::unique_ptr<TestPage> m_page;
    VeskFeatureTreeView* m_view = nullptr;
    VeskPropertyTreeModel* m_model = nullptr;
    VeskPropertyTreeDelegate* m_delegate = nullptr;
};

} // namespace

TEST_F(FeatureDelegate, EditorPerTag)
{
    show();
    struct Case {
        const char* node;
        const char* editorClass; // null: none
        bool enabled;
    };
    const Case cases[] = {
        { "ReverseX", "CustomCheckBox", true },
        { "LineStatus", "CustomCheckBox", false }, // read-only
        { "AcquisitionStart", "CustomPushButton", true },
        { "BlackLevel", "VeskPropertySpinBox", true },
        { "LUTIndex", "VeskPropertySpinBox", true },
        { "ActionDeviceKey", "QPropertyLineEdit", true },
        { "GevSCDA", "QPropertyLineEdit", true },
        { "GevMACAddress", "QPropertyLineEdit", true },
        // A maximum of 2^50 and more is edited as a plain number.
        { "TimestampLatchValue", "QPropertyLineEdit", true },
        { "PixelFormat", "CustomComboBox", true },
        { "Gain", "QPropertyLineEdit", true },
        { "ExposureTime", "QPropertyLineEdit", true },
        { "DeviceUserID", "QPropertyLineEdit", true },
        { "DeviceModelName", "QPropertyLineEdit", true },
        { "Custom_ROI", "VeskFeatureDrawWidget", true },
        { "Custom_Big", nullptr, false },
        { "Marks", "CustomCheckBox", true },
        // The feature panel is not there: the matrix row has no editor.
        { "ColorMatrix", nullptr, false },
        { "PalettesMode", "CustomComboBox", true },
        { "Flat Field Correction Tool", "CustomPushButton", true },
        { "PayloadSize", nullptr, false },
        { "Sub", nullptr, false },
        { "Main", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        QWidget* w = editor(c.node);
        if (!c.editorClass) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        const QString name = dynamic_cast<VeskPropertySpinBox*>(w)
            ? QStringLiteral("VeskPropertySpinBox")
            : QString::fromLatin1(w->metaObject()->className());
        EXPECT_EQ(name, QString::fromLatin1(c.editorClass));
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.node));
        EXPECT_EQ(w->isEnabled(), c.enabled);
        // The status the item compares its next refresh with.
        CTreeItemValue* value = find(c.node)->value();
        EXPECT_EQ(value->m_strEditorStatus, value->createCurrentStauts(!w->isEnabled()));
    }
    // The two columns of a chunk row, each with its own text.
    auto* timestamp = editorAs<CustomCheckBox>("Marks", 0);
    ASSERT_NE(timestamp, nullptr);
    EXPECT_EQ(timestamp->text(), QStringLiteral("Timestamp"));
    EXPECT_FALSE(timestamp->isChecked());
    EXPECT_TRUE(editorAs<CustomCheckBox>("Marks", 1)->isChecked());
    EXPECT_NE(editor("Half", 0), nullptr);
    EXPECT_EQ(editor("Half", 1), nullptr);
    // What the editors show.
    EXPECT_TRUE(editorAs<CustomCheckBox>("ReverseX")->isChecked());
    EXPECT_EQ(editorAs<CustomPushButton>("AcquisitionStart")->text(), QStringLiteral("Execute"));
    EXPECT_EQ(editorAs<CustomPushButton>("Flat Field Correction Tool")->text(), QStringLiteral("Open Tool"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("ActionDeviceKey")->text(), QStringLiteral("0xff"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("ActionDeviceKey")->mode(), QPropertyLineEdit::Mode_DecimalOrHex);
    EXPECT_EQ(editorAs<QPropertyLineEdit>("GevSCDA")->text(), QStringLiteral("192.168.10.12"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("GevSCDA")->mode(), QPropertyLineEdit::Mode_IPv4);
    EXPECT_EQ(
        editorAs<QPropertyLineEdit>("GevCurrentSubnetMask")->mode(), QPropertyLineEdit::Mode_SubnetMask);
    EXPECT_EQ(editorAs<QPropertyLineEdit>("GevMACAddress")->text(), QStringLiteral("00:1C:2D:10:00:02"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("TimestampLatchValue")->toolTip(),
        QStringLiteral("Range: 0 to %1").arg(qint64(1) << 60));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("Gain")->text(), QStringLiteral("1.0000"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("Gain")->toolTip(), QStringLiteral("Range: 0.000000 to 24.000000"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("DeviceUserID")->text(), QStringLiteral("Colour"));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("DeviceUserID")->toolTip(), QStringLiteral("Length Limit: 15"));
    // A string whose length was never read takes up to the SDK's 255 bytes.
    EXPECT_EQ(editorAs<QPropertyLineEdit>("DeviceModelName")->byteLimit(), 255);
    auto* spin = editorAs<VeskPropertySpinBox>("BlackLevel");
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(spin->toolTip(), QStringLiteral("Min:10; Max:100; Step Value:4"));
    auto* pixels = editorAs<CustomComboBox>("PixelFormat");
    EXPECT_EQ(pixels->count(), 3);
    EXPECT_EQ(pixels->currentText(), QStringLiteral("BayerRG8"));
    // Dark looks on the feature tree.
    EXPECT_EQ(pixels->cStyleSelector(), CustomComboBox::styleSelectorText(CustomComboBox::DarkBlack));
    EXPECT_EQ(editorAs<CustomCheckBox>("ReverseX")->cStyleSelector(),
        CustomCheckBox::styleSelectorText(CustomCheckBox::DarkSwitch));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("Gain")->cStyleSelector(),
        CustomLineEdit::styleSelectorText(CustomLineEdit::DarkBlack));
    // The palette combo is light on every page.
    EXPECT_EQ(editorAs<CustomComboBox>("PalettesMode")->cStyleSelector(),
        CustomComboBox::styleSelectorText(CustomComboBox::GrayWhite));
    // Loading wrote nothing.
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(FeatureDelegate, LightLooksOnTheTemperaturePage)
{
    makePage(Item::ParentType_Temperature);
    show();
    EXPECT_EQ(editorAs<CustomComboBox>("PixelFormat")->cStyleSelector(),
        CustomComboBox::styleSelectorText(CustomComboBox::GrayWhite));
    EXPECT_EQ(editorAs<QPropertyLineEdit>("Gain")->cStyleSelector(),
        CustomLineEdit::styleSelectorText(CustomLineEdit::GrayWhite));
    EXPECT_EQ(editorAs<CustomCheckBox>("ReverseX")->cStyleSelector(),
        CustomCheckBox::styleSelectorText(CustomCheckBox::GraySwitch));
    // The palette list: a picture per entry, none beyond the fourteenth.
    Item* palettes = find("PalettesMode");
    QList<QPair<qint64, QString>> list;
    for (int i = 0; i < 16; ++i)
        list.append({ i, QStringLiteral("P%1").arg(i) });
    entries(palettes, list, 15);
    palettes->notifyViewUpdate(kCamera, -1, false);
    auto* combo = editorAs<CustomComboBox>("PalettesMode");
    ASSERT_EQ(combo->count(), 16);
    EXPECT_EQ(VeskPropertyTreeDelegate::paletteImageNames().size(), 14);
    EXPECT_EQ(combo->currentIndex(), 15);
    EXPECT_EQ(combo->height(), 32);
    EXPECT_EQ(combo->iconSize(), QSize(182, 22));
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(FeatureDelegate, TheColourMatrixEditorComesFromTheFeaturePanel)
{
    PanelDouble panel;
    COMMONINTERFACE::setFeaturePanel(&panel);
    show();
    ASSERT_EQ(panel.m_items.size(), 1);
    EXPECT_EQ(panel.m_items.first(), find("ColorMatrix"));
    QWidget* matrix = editor("ColorMatrix");
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(panel.m_updated.contains(matrix));
    // It covers the name column too.
    EXPECT_EQ(matrix->x(), 20);
}

TEST_F(FeatureDelegate, OneWritePerUserAction)
{
    show();
    // A line edit: Enter, then the focus leaves: one write.
    auto* gain = editorAs<QPropertyLineEdit>("Gain");
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("2.5"));
    QTest::keyClick(gain, Qt::Key_Return);
    QApplication::processEvents();
    editorAs<QPropertyLineEdit>("DeviceUserID")->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(gain, &out);
    QApplication::processEvents();
    auto w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].nodeName, QStringLiteral("Gain"));
    EXPECT_EQ(w[0].tag, QStringLiteral("Float"));
    EXPECT_EQ(w[0].value.type(), QVariant::Type(QMetaType::Float));
    EXPECT_FLOAT_EQ(w[0].value.toFloat(), 2.5f);
    // The row shows the stored value again.
    EXPECT_FLOAT_EQ(valueOf<CTreeFloatItemValue>(find("Gain"))->m_fValue, 2.5f);
    EXPECT_EQ(gain->text(), QStringLiteral("2.5000"));

    // The view's own commits (as Qt makes them on Enter or focus loss) write
    // nothing.
    emit m_delegate->commitData(gain);
    QMetaObject::invokeMethod(m_view, "commitData", Q_ARG(QWidget*, gain));
    EXPECT_TRUE(writes().isEmpty());

    // A typo is rolled back and not written.
    gain->setText(QStringLiteral("1,5"));
    emit gain->editingFinished();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(gain->text(), QStringLiteral("2.5000"));

    // A refused write: the row shows the item's value again.
    m_page->m_bWriteResult = false;
    gain->setText(QStringLiteral("3"));
    emit gain->editingFinished();
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(gain->text(), QStringLiteral("2.5000"));
    m_page->m_bWriteResult = true;

    // Check box, combo box and button: each click or choice once.
    QTest::mouseClick(editorAs<CustomCheckBox>("ReverseX"), Qt::LeftButton);
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value, QVariant(false));
    editorAs<CustomComboBox>("PixelFormat")->setCurrentIndex(1);
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value.toLongLong(), 0x01080001);
    QTest::mouseClick(editorAs<CustomPushButton>("AcquisitionStart"), Qt::LeftButton);
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].tag, QStringLiteral("Command"));
    EXPECT_FALSE(w[0].value.isValid());
    // The region buttons: the pressed button.
    editorAs<VeskFeatureDrawWidget>("Custom_ROI")->editButton()->click();
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value, QVariant(1));
    // The name column's switch of a chunk row writes its own node.
    auto* timestamp = editorAs<CustomCheckBox>("Marks", 0);
    // On the box itself: the switch is as wide as its cell.
    QTest::mouseClick(timestamp, Qt::LeftButton, {}, QPoint(8, timestamp->height() / 2));
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].nodeName, QStringLiteral("ChunkTimestamp"));
    EXPECT_EQ(w[0].value, QVariant(true));
}

TEST_F(FeatureDelegate, EntriesOfTwoToTheThirtyOneAndMoreStayPositive)
{
    show();
    auto* combo = editorAs<CustomComboBox>("PixelFormat");
    combo->setCurrentIndex(2);
    auto w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value.toLongLong(), kJpeg);
    // Stored as the entry, so the combo shows it and the same choice again
    // is seen as no change.
    EXPECT_EQ(valueOf<CTreeEnumationItemValue>(find("PixelFormat"))->m_nValue, kJpeg);
    EXPECT_EQ(combo->currentText(), QStringLiteral("JPEG"));
    EXPECT_TRUE(VeskPropertyTreeModel::isSameValue(
        QStringLiteral("Enumeration"), find("PixelFormat")->value(), w[0].value));
}

TEST_F(FeatureDelegate, EnumerationEntries)
{
    Item* mode = nullptr;
    m_page->m_build = [&](TestPage* page) {
        Item* root = buildAllKinds(page);
        mode = row(page, root->child(1), "TwoNames", "Enumeration");
        entries(mode,
            { { 7, QStringLiteral("Same") }, { 3, QStringLiteral("Same") }, { 9, QStringLiteral("Other") } },
            9);
        return root;
    };
    show();
    auto* combo = editorAs<CustomComboBox>("TwoNames");
    ASSERT_NE(combo, nullptr);
    // Two integers under one text: the smaller is written.
    combo->setCurrentIndex(0);
    auto w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value.toLongLong(), 3);
    // A current value the map lacks: no current entry.
    valueOf<CTreeEnumationItemValue>(mode)->m_nValue = 42;
    mode->notifyViewUpdate(kCamera, -1, false);
    EXPECT_EQ(combo->currentIndex(), -1);
    // Chinese names when there are some; English otherwise.
    FeatureLanguage chinese(QStringLiteral("CH"));
    m_view->updateAllEditorData();
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Same"));
    entries(find("PixelFormat"), { { 1, QStringLiteral("Mono8") }, { 2, QStringLiteral("RGB8") } }, 2,
        { QStringLiteral("黑白8位"), QStringLiteral("彩色8位") });
    m_view->updateAllEditorData();
    auto* pixels = editorAs<CustomComboBox>("PixelFormat");
    EXPECT_EQ(pixels->itemText(0), QStringLiteral("黑白8位"));
    EXPECT_EQ(pixels->currentIndex(), 1);
    EXPECT_EQ(editorAs<CustomPushButton>("AcquisitionStart")->text(), QStringLiteral("执行"));
    // The Chinese text chosen is written as its entry.
    pixels->setCurrentIndex(0);
    w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value.toLongLong(), 1);
}

// A value cell is as wide as its editor needs in the language it shows: an
// entry whose Chinese name is far longer than its English one takes that
// room only in Chinese, and gives it back in English.
TEST_F(FeatureDelegate, AValueTakesTheRoomOfTheLanguageItShows)
{
    show();
    Item* pixels = find("PixelFormat");
    Item* start = find("AcquisitionStart");
    ASSERT_NE(pixels, nullptr);
    ASSERT_NE(start, nullptr);
    entries(pixels, { { 1, QStringLiteral("Mono8") } }, 1,
        { QStringLiteral("黑白八位像素格式黑白八位像素格式黑白八位像素格式") });
    const int english = m_delegate->valueWidth(pixels);
    const int command = m_delegate->valueWidth(start);
    int chinese = 0;
    {
        FeatureLanguage language(QStringLiteral("CH"));
        chinese = m_delegate->valueWidth(pixels);
        EXPECT_NE(m_delegate->valueWidth(start), command) << "the command measured in English only";
    }
    EXPECT_GT(chinese, english + 100) << "the Chinese name measured in Chinese";
    EXPECT_EQ(m_delegate->valueWidth(pixels), english);
    EXPECT_EQ(m_delegate->valueWidth(start), command);
    EXPECT_LT(english, m_view->fontMetrics().horizontalAdvance(QStringLiteral("Mono8")) + 100)
        << "the English cell measured without the Chinese name";
}

TEST_F(FeatureDelegate, SpinBoxWritesOnItsStepGrid)
{
    show();
    auto* spin = editorAs<VeskPropertySpinBox>("BlackLevel");
    ASSERT_NE(spin, nullptr);
    struct Case {
        qint64 set, written;
    } cases[] = { { 23, 22 }, { 10, 10 }, { 100, 98 }, { 11, 10 }, { 200, 98 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // From another value, so that the box reports a change.
        integer(find("BlackLevel"), c.set == 30 ? 34 : 30, 10, 100, 4, "");
        find("BlackLevel")->notifyViewUpdate(kCamera, -1, false);
        writes();
        spin->setValue(c.set);
        auto w = writes();
        ASSERT_EQ(w.size(), 1);
        EXPECT_EQ(w[0].value.toLongLong(), c.written);
        EXPECT_EQ(w[0].value.type(), QVariant::LongLong);
        EXPECT_TRUE(spin->isEnabled());
    }
}

TEST_F(FeatureDelegate, ReadOnlyRowsAndTheEditableFlag)
{
    show();
    // A commit for a read-only row writes nothing; the flat-field button
    // still opens its tool.
    Item* reverse = find("ReverseX");
    reverse->setReadOnly(true);
    QTest::mouseClick(editorAs<CustomCheckBox>("ReverseX"), Qt::LeftButton);
    EXPECT_TRUE(writes().isEmpty());
    Item* tool = find("Flat Field Correction Tool");
    tool->setReadOnly(true);
    QTest::mouseClick(editorAs<CustomPushButton>("Flat Field Correction Tool"), Qt::LeftButton);
    auto w = writes();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].tag, QStringLiteral("CustomTagNameFlatFieldCorrection"));

    // Not editable: every editor is disabled once it is filled again.
    m_page->setIsCanEdit(false);
    EXPECT_FALSE(m_delegate->isCanEdit());
    m_view->updateAllEditorData();
    for (const char* node : { "ReverseX", "BlackLevel", "Gain", "PixelFormat", "Custom_ROI", "PalettesMode",
             "Flat Field Correction Tool", "AcquisitionStart" }) {
        SCOPED_TRACE(node);
        ASSERT_NE(editor(node), nullptr);
        EXPECT_FALSE(editor(node)->isEnabled());
    }
}

TEST_F(FeatureDelegate, CommandButtonsSwallowQuickSecondClicks)
{
    show();
    QTest::mouseClick(editorAs<CustomPushButton>("AcquisitionStart"), Qt::LeftButton);
    QTest::mouseClick(editorAs<CustomPushButton>("AcquisitionStart"), Qt::LeftButton);
    EXPECT_EQ(writes().size(), 1);
    QTest::mouseClick(editorAs<CustomPushButton>("TriggerSoftware"), Qt::LeftButton);
    QTest::mouseClick(editorAs<CustomPushButton>("TriggerSoftware"), Qt::LeftButton);
    QTest::mouseClick(editorAs<CustomPushButton>("TriggerSoftware"), Qt::LeftButton);
    EXPECT_EQ(writes().size(), 3);
    // Once the guard's time is over the next click counts again.
    QTest::qWait(150);
    QTest::mouseClick(editorAs<CustomPushButton>("AcquisitionStart"), Qt::LeftButton);
    EXPECT_EQ(writes().size(), 1);
}

TEST_F(FeatureDelegate, EditorGeometryInItsCell)
{
    show();
    const QModelIndex gain = m_model->indexFromItem(find("Gain"), 1);
    // The value cell begins where the names end.
    const QRect cell = m_view->visualRect(gain).adjusted(m_delegate->nameShift(), 0, 0, 0);
    QWidget* line = editor("Gain");
    EXPECT_EQ(line->height(), 32);
    EXPECT_EQ(line->y(), cell.top() + (cell.height() - 32) / 2);
    EXPECT_GE(line->x(), cell.left() + 5);
    EXPECT_LE(line->geometry().right(), cell.right() - 10);
    // The palette combo covers the name column.
    EXPECT_EQ(editor("PalettesMode")->x(), 20);
    // The name-column switch of a chunk row starts left of its cell.
    const QRect name = m_view->visualRect(m_model->indexFromItem(find("Marks"), 0));
    EXPECT_EQ(editor("Marks", 0)->x(), name.left() - 18);
}

namespace {

QImage paintCell(VeskPropertyTreeDelegate* delegate, VeskFeatureTreeView* view, const QModelIndex& index)
{
    QImage image(300, 38, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.widget = view;
    option.rect = QRect(0, 0, 300, 38);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    delegate->paint(&painter, option, index);
    painter.end();
    return image;
}

int pixelsOf(const QImage& image, QRgb colour, int row)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, row) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

TEST_F(FeatureDelegate, TopRowsAreNotShownOnFeaturePages)
{
    show();
    const QModelIndex top = m_model->indexFromItem(find("Main"), 0);
    const QModelIndex leafIndex = m_model->indexFromItem(find("Gain"), 0);
    QStyleOptionViewItem option;
    option.widget = m_view;
    EXPECT_EQ(m_delegate->sizeHint(option, top).height(), 1);
    // Rows are as high as a self-sizing page counts them.
    EXPECT_EQ(m_delegate->sizeHint(option, leafIndex).height(), VeskFeatureTreeView::kRowHeight);
    EXPECT_EQ(m_delegate->sizeHint(option, m_model->indexFromItem(find("ColorMatrix"), 0)).height(),
        VeskFeatureTreeView::kColourMatrixRowHeight);
    EXPECT_EQ(paintCell(m_delegate, m_view, top), [] {
        QImage blank(300, 38, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        return blank;
    }());

    makePage(Item::ParentType_Temperature);
    show();
    option.widget = m_view;
    EXPECT_GT(m_delegate->sizeHint(option, m_model->indexFromItem(find("Main"), 0)).height(), 1);
}

TEST_F(FeatureDelegate, DropMarkerAndSearchHighlight)
{
    show();
    const QModelIndex gain = m_model->indexFromItem(find("Gain"), 0);
    const QRgb marker = Custom::getDataBaseColor(QStringLiteral("CommonColor_DragBox_Border")).color().rgb();
    EXPECT_EQ(pixelsOf(paintCell(m_delegate, m_view, gain), marker, 0), 0);
    m_delegate->setCurMoveItem(find("Gain"));
    const int dashed = pixelsOf(paintCell(m_delegate, m_view, gain), marker, 0);
    // Three on, two off along the top edge.
    EXPECT_GT(dashed, 300 * 3 / 5 - 5);
    EXPECT_LT(dashed, 300 * 3 / 5 + 5);
    m_delegate->setCurMoveItem(nullptr);

    // The highlighted name is drawn from its HTML, not from the plain text.
    const QImage plain = paintCell(m_delegate, m_view, gain);
    find("Gain")->setSearchText(QStringLiteral("ai"), kCamera);
    ASSERT_FALSE(find("Gain")->getHighlightSerachText().isEmpty());
    EXPECT_NE(paintCell(m_delegate, m_view, gain), plain);
}

// A row whose editor is not made yet (a large tree's row before the GUI
// thread was free) shows its value in the cell, as text; under an editor
// the cell stays empty.
TEST_F(FeatureDelegate, ARowWithoutItsEditorShowsItsValue)
{
    // The page lays out nothing: the view as wide as a feature dock.
    m_view->resize(500, 1400);
    show();
    m_view->expandAll();
    QApplication::processEvents();
    const auto paintCell = [&](const QModelIndex& cell) {
        // The whole row: the values begin where the names end.
        QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.widget = m_view;
        option.rect = m_view->visualRect(cell);
        option.font = m_view->font();
        m_delegate->paint(&painter, option, cell);
        return image;
    };
    // The text of a few kinds; the others keep editors that draw themselves.
    for (const char* node :
        { "ReverseX", "AcquisitionStart", "BlackLevel", "PixelFormat", "Gain", "DeviceUserID" }) {
        SCOPED_TRACE(node);
        const QModelIndex cell = m_model->indexFromItem(find(node), 1);
        ASSERT_NE(m_view->indexWidget(cell), nullptr);
        const QImage underEditor = paintCell(cell);
        m_view->closePersistentEditor(cell);
        EXPECT_NE(paintCell(cell), underEditor);
        m_view->openPersistentEditor(cell);
    }
    // The text is the row's value, as its editor would show it.
    valueOf<CTreeIntergerItemValue>(find("BlackLevel"))->m_nValue = 98;
    EXPECT_EQ(m_delegate->valueText(find("BlackLevel")), QStringLiteral("98"));
    EXPECT_EQ(m_delegate->valueText(find("PixelFormat")), QStringLiteral("BayerRG8"));
    EXPECT_EQ(m_delegate->valueText(find("AcquisitionStart")), QStringLiteral("Execute"));
    EXPECT_TRUE(m_delegate->valueText(find("Main")).isNull());
}
