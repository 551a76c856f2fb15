// GenICam files written the ways cameras ship them, each served by a
// virtual camera and opened over the program's own wiring (operation
// worker, task registry, the central window's part): features listed by
// "Root" itself, formulas and registers of other kinds, names nobody
// defines and floats without bounds. The tree built from each is checked
// row by row, and every writable row is edited through its editor and read
// back from the camera.

#include "FeatureTreeFixture.h"
#include "LogKeeper.h"

#include <CTreeFloatItemValue.h>
#include <CTreeItemValue.h>
#include <QCameraTask.h>
#include <QPropertyLineEdit.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/CustomSpinBox64.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;

void forEachItem(Item* item, const std::function<void(Item*)>& f)
{
    for (Item* child : item->children()) {
        f(child);
        forEachItem(child, f);
    }
}

// One feature row of a file: where it sits, what it is shown as, and what
// an edit writes (typed into its editor; null: read-only).
struct Row {
    const char* feature;
    const char* group; // node name of the group under the root
    const char* tag;
    bool readOnly;
    const char* typed;
    const char* camera; // the camera's value afterwards
};

struct FileCase {
    const char* file; // in tests/data/feature_tree
    const char* rows; // the tree below its root
    std::vector<Row> features;
    // Names the file lists but defines nowhere, as the one log line of the
    // build names them; empty: no such line.
    const char* broken;
};

const FileCase kFiles[] = {
    { "root_features.xml",
        "VeskCustom_Favorites favorites\nMain category\n  Gain feature:Float\nExtra category\n  Mode "
        "feature:Enumeration\nVeskCustom_Other category\n  Loose feature:Integer\n  Tally feature:IntReg\n",
        {
            { "Loose", "VeskCustom_Other", "Integer", false, "42", "42" },
            { "Tally", "VeskCustom_Other", "IntReg", true, nullptr, nullptr },
            { "Gain", "Main", "Float", false, "2.5", "2.5" },
        },
        "" },
    { "computed_nodes.xml",
        "VeskCustom_Favorites favorites\nImageFormatControl category\n  Width feature:Integer\n  Height "
        "feature:Integer\nComputed category\n  PayloadSize feature:Integer\n  AspectRatio feature:Float\n"
        "  Level feature:Float\n  Flags feature:IntReg\n  Scaled feature:Integer\n  Label "
        "feature:StringReg\n",
        {
            { "PayloadSize", "Computed", "Integer", true, nullptr, nullptr },
            { "AspectRatio", "Computed", "Float", true, nullptr, nullptr },
            { "Level", "Computed", "Float", false, "7.25", "7.25" },
            { "Flags", "Computed", "IntReg", false, "200", "200" },
            { "Scaled", "Computed", "Integer", false, "10", "10" },
            { "Label", "Computed", "StringReg", false, "cam-7", "cam-7" },
        },
        "" },
    { "broken_references.xml",
        "VeskCustom_Favorites favorites\nMain category\n  Width feature:Integer\n  Mode "
        "feature:Enumeration\n",
        {
            { "Width", "Main", "Integer", false, "128", "128" },
        },
        "\"Widht\" \"\" \"Fast\" \"Vanished\"" },
    { "unbounded_float.xml",
        "VeskCustom_Favorites favorites\nControl category\n  Offset feature:Float\n  Scale feature:Float\n"
        "  Bounded feature:Float\n",
        {
            { "Offset", "Control", "Float", false, "10", "10" },
            { "Scale", "Control", "Float", false, "-3e+38", "-3e+38" },
            // Bounds that exist still hold.
            { "Bounded", "Control", "Float", false, "10", "5" },
        },
        "" },
    { "camera_node_maps.xml",
        "VeskCustom_Favorites favorites\nDeviceControl category\n  DeviceModelName feature:StringReg\n"
        "  DeviceSerialNumber feature:String\nImageFormatControl category\n  Width feature:Integer\n"
        "  Height feature:Integer\n  OffsetX feature:Integer\n  OffsetY feature:Integer\n"
        "  BinningHorizontal feature:Integer\nAnalogControl category\n  BlackLevel feature:Float\n"
        "  Gamma feature:Float\n  Gain feature:Float\nChunkDataControl category\n  ChunkInt "
        "feature:Integer\n  ChunkFloat feature:Float\nTransportLayerControl category\n  PayloadSize "
        "feature:Integer\n",
        {
            // Read-only as declared on the feature, on its register, and
            // down its value's chain.
            { "OffsetX", "ImageFormatControl", "Integer", true, nullptr, nullptr },
            { "OffsetY", "ImageFormatControl", "Integer", true, nullptr, nullptr },
            { "BinningHorizontal", "ImageFormatControl", "Integer", true, nullptr, nullptr },
            { "Gamma", "AnalogControl", "Float", true, nullptr, nullptr },
            // Steps of 2 from -10: between two steps the lower one.
            { "BlackLevel", "AnalogControl", "Float", false, "3", "2" },
            { "BlackLevel", "AnalogControl", "Float", false, "10", "10" },
            { "Gain", "AnalogControl", "Float", false, "3.3", "3.3" },
            // Nothing to read outside a chunk: no value, nothing to edit.
            { "ChunkInt", "ChunkDataControl", "Integer", true, nullptr, nullptr },
            { "ChunkFloat", "ChunkDataControl", "Float", true, nullptr, nullptr },
            { "PayloadSize", "TransportLayerControl", "Integer", true, nullptr, nullptr },
        },
        "" },
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.file;
}

class FeatureGenICamFiles : public FeatureTreeWiring, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override
    {
        FeatureTreeWiring::TearDown();
        m_dir.reset();
    }
    static QString text(const char* file)
    {
        QFile in(QStringLiteral(TARVO_TEST_DATA_DIR "/feature_tree/%1").arg(QLatin1String(file)));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    // What the camera holds now, as text.
    static QString cameraValue(QCameraTask* task, const QString& name, const QString& tag)
    {
        if (tag == QLatin1String("Float")) {
            _VESKCC_FLOATVALUE_T v {};
            return task->GetFloatNodePropertyValue(name, &v) ? QString::number(double(v.fCurValue))
                                                             : QString();
        }
        if (tag == QLatin1String("StringReg")) {
            QString v;
            int length = 0;
            return task->GetStringRegNodePropertyValue(name, v, &length) ? v : QString();
        }
        _VESKCC_INTVALUE_EX_T v {};
        return task->GetIntegerNodePropertyValue(name, &v) ? QString::number(v.nCurValue) : QString();
    }
    // Types the text into the row's editor and confirms it, as a user does.
    static void type(QWidget* editor, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (auto* spin = dynamic_cast<CustomSpinBox64*>(editor))
            line = spin->interLineEdit();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

TEST_P(FeatureGenICamFiles, RowsAsTheFileMeansThem)
{
    const FileCase& c = GetParam();
    const QString xml = text(c.file);
    ASSERT_FALSE(xml.isEmpty()) << c.file;
    SimConfig config(m_dir->filePath(QStringLiteral("sim")));
    config.addGigeCamera("FXGF0001", xml);
    ASSERT_TRUE(config.load());

    LogKeeper log;
    VeskFeatureTree* tree = connect(31, LUMO_INTERFACE_GIGE, "FXGF0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    Item* root = tree->rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dumpRows(root), QString::fromLatin1(c.rows));

    // One line for the whole file, each name once.
    QStringList brokenLines;
    for (const QString& line : LogKeeper::lines()) {
        if (line.contains(QLatin1String("no element defines")))
            brokenLines << line;
    }
    if (*c.broken) {
        ASSERT_EQ(brokenLines.size(), 1) << brokenLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(brokenLines.first().endsWith(QLatin1String(c.broken)))
            << brokenLines.first().toStdString();
    } else {
        EXPECT_TRUE(brokenLines.isEmpty());
    }
    // No row without a name anywhere.
    forEachItem(root, [](Item* item) { EXPECT_FALSE(item->value()->displayName().isEmpty()); });

    // The group of Root's own features, last, named in both languages.
    Item* last = root->child(root->childCount() - 1);
    if (last->value()->m_strNodeName == VeskFeatureTree::otherGroupNode()) {
        EXPECT_EQ(last->itemType(), Item::ItemType_Category);
        EXPECT_EQ(last->value()->displayName(), QStringLiteral("Other"));
        EXPECT_EQ(last->value()->translateName(), QStringLiteral("其他"));
    }

    tree->resize(640, 1200);
    tree->show();
    VeskFeatureTreeView* view = tree->treeView();
    tree->setExpandedAll(true);
    QApplication::processEvents();
    QCameraTask* task = camera(31);
    ASSERT_NE(task, nullptr);
    for (const Row& r : c.features) {
        SCOPED_TRACE(r.feature);
        const QString name = QString::fromLatin1(r.feature);
        Item* item = tree->propertyItemByName(name);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->parent(VeskPropertyTreeItem::ParentType_FeatureTree), nullptr);
        Item* group = item->parent(VeskPropertyTreeItem::ParentType_FeatureTree);
        EXPECT_EQ(group->value()->m_strNodeName, QLatin1String(r.group));
        EXPECT_EQ(group->parent(VeskPropertyTreeItem::ParentType_FeatureTree), root);
        EXPECT_EQ(item->tagName(), QLatin1String(r.tag));
        EXPECT_TRUE(item->visible());
        EXPECT_EQ(item->readOnly(), r.readOnly);

        // A row of its own with its editor in it, as in any group.
        const QModelIndex index = view->propertyModel()->indexFromItem(item, 1);
        ASSERT_TRUE(index.isValid());
        EXPECT_FALSE(view->isRowHidden(index.row(), index.parent()));
        view->scrollTo(index);
        QApplication::processEvents();
        EXPECT_GT(view->visualRect(index).height(), 1);
        QWidget* editor = view->indexWidget(index);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->height(), 32);
        EXPECT_EQ(editor->isEnabled(), !r.readOnly);

        // Found by the search as the panel runs it, over every item.
        const QString shown = item->value()->displayName();
        forEachItem(root, [&](Item* i) { i->setSearchText(shown, 31); });
        EXPECT_TRUE(item->searchMatched());
        EXPECT_GE(group->searchChildCount(), 1);
        forEachItem(root, [&](Item* i) { i->setSearchText(QString(), 31); });

        if (!r.typed)
            continue;
        type(editor, QString::fromLatin1(r.typed));
        ASSERT_TRUE(waitIdle(tree));
        EXPECT_EQ(cameraValue(task, name, item->tagName()), QLatin1String(r.camera));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FeatureGenICamFiles, ::testing::ValuesIn(kFiles),
    [](const ::testing::TestParamInfo<FileCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name) {
            if (ch == '_')
                ch = 'X';
        }
        return name;
    });

// The rows of a node map as cameras write it, as a user reads them: a
// chunk value that cannot be read shows no number (not the -1 a value
// starts with), and a formula over the image size follows a new width
// without a refresh.
TEST_F(FeatureGenICamFiles, UnreadableValuesAreEmptyAndFormulasFollowTheirInputs)
{
    SimConfig config(m_dir->filePath(QStringLiteral("sim")));
    config.addGigeCamera("FXGF0003", text("camera_node_maps.xml"));
    ASSERT_TRUE(config.load());
    VeskFeatureTree* tree = connect(33, LUMO_INTERFACE_GIGE, "FXGF0003");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    tree->resize(640, 1200);
    tree->show();
    tree->setExpandedAll(true);
    QApplication::processEvents();
    VeskFeatureTreeView* view = tree->treeView();
    const auto editorOf = [&](const char* name) -> QWidget* {
        Item* item = tree->propertyItemByName(QLatin1String(name));
        if (!item)
            return nullptr;
        const QModelIndex index = view->propertyModel()->indexFromItem(item, 1);
        view->scrollTo(index);
        QApplication::processEvents();
        return view->indexWidget(index);
    };
    const auto shownText = [](QWidget* editor) {
        if (auto* spin = dynamic_cast<CustomSpinBox64*>(editor))
            return spin->interLineEdit()->text();
        auto* line = qobject_cast<QLineEdit*>(editor);
        return line ? line->text() : QStringLiteral("<no text editor>");
    };
    for (const char* name : { "ChunkInt", "ChunkFloat" }) {
        SCOPED_TRACE(name);
        Item* item = tree->propertyItemByName(QLatin1String(name));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->readOnly());
        EXPECT_EQ(item->value()->displayValue(), QString());
        QWidget* editor = editorOf(name);
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->isEnabled());
        EXPECT_EQ(shownText(editor), QString());
        // Its description gives no limits the camera never gave.
        EXPECT_FALSE(item->value()->descriptionText(false).contains(QLatin1String("Min: ")));
    }
    // Values that were read show them.
    EXPECT_EQ(shownText(editorOf("Gamma")), QStringLiteral("1.5000"));

    QCameraTask* task = camera(33);
    ASSERT_NE(task, nullptr);
    _VESKCC_INTVALUE_EX_T height {};
    ASSERT_TRUE(task->GetIntegerNodePropertyValue(QStringLiteral("Height"), &height));
    Item* payload = tree->propertyItemByName(QStringLiteral("PayloadSize"));
    ASSERT_NE(payload, nullptr);
    QWidget* width = editorOf("Width");
    ASSERT_NE(width, nullptr);
    type(width, QStringLiteral("320"));
    const QString expected = QString::number(320 * height.nCurValue);
    EXPECT_TRUE(runUntil([&] { return payload->value()->displayValue() == expected; }, 3000))
        << payload->value()->displayValue().toStdString();
    ASSERT_TRUE(waitIdle(tree));
    EXPECT_EQ(shownText(editorOf("PayloadSize")), expected);
}

// A float without bounds: the row holds the float range and its editor
// takes any float, up to the largest.
TEST_F(FeatureGenICamFiles, AFloatWithoutBoundsEditsTheWholeFloatRange)
{
    SimConfig config(m_dir->filePath(QStringLiteral("sim")));
    config.addGigeCamera("FXGF0002", text("unbounded_float.xml"));
    ASSERT_TRUE(config.load());
    VeskFeatureTree* tree = connect(32, LUMO_INTERFACE_GIGE, "FXGF0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    Item* item = tree->propertyItemByName(QStringLiteral("Offset"));
    ASSERT_NE(item, nullptr);
    auto* value = dynamic_cast<CTreeFloatItemValue*>(item->value());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->m_fMinValue, -FLT_MAX);
    EXPECT_EQ(value->m_fMaxValue, FLT_MAX);

    tree->show();
    VeskFeatureTreeView* view = tree->treeView();
    auto* editor
        = dynamic_cast<QPropertyLineEdit*>(view->indexWidget(view->propertyModel()->indexFromItem(item, 1)));
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("3.4e38"));
    ASSERT_TRUE(waitIdle(tree));
    _VESKCC_FLOATVALUE_T now {};
    ASSERT_TRUE(camera(32)->GetFloatNodePropertyValue(QStringLiteral("Offset"), &now));
    EXPECT_FLOAT_EQ(now.fCurValue, 3.4e38f);
    EXPECT_FLOAT_EQ(value->m_fValue, 3.4e38f);
    // Beyond the largest float is no float: the editor puts back its text.
    type(editor, QStringLiteral("1e39"));
    ASSERT_TRUE(camera(32)->GetFloatNodePropertyValue(QStringLiteral("Offset"), &now));
    EXPECT_FLOAT_EQ(now.fCurValue, 3.4e38f);
}

} // namespace
