// The "Advanced Features" page over virtual cameras reached through the task
// registry and the operation worker: its tree per kind of camera, its write
// rules, the look-up-table rows that drive the curve editor below the tree,
// the camera's event table going with the camera, and the scroll area whose
// wheel stays off over the editor.

#include "FeaturePanelFixture.h"

#include <CFeatureGroupTreeView.h>
#include <COMMONINTERFACE.h>
#include <CTreeBooleanItemValue.h>
#include <CTreeCustomCCMItemValue.h>
#include <CTreeCustomDrawItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <MyVeskCustomScrollArea.h>
#include <QCameraTask.h>
#include <QLUTDrawWidget.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureGroup.h>
#include <VeskFeaturePanelService.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeModel.h>
#include <VeskTestHooks.h>

#include <VeskCameraSim.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QApplication>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kUsbColour = 63; // VKUC0003, a LUT of its own

class ImgProcessingPage : public PanelWiring {
protected:
    void TearDown() override
    {
        VeskImgProcessingFeature::setDrawConditionFn(nullptr);
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        CustomLoadingDialog::hideLoading(0);
        PanelWiring::TearDown();
    }
    VeskImgProcessingFeature* page() const
    {
        return static_cast<VeskImgProcessingFeature*>(
            m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing));
    }
    Item* row(const char* nodeName, long cameraId = kColour) const
    {
        return page()->getItemByNodeName(QLatin1String(nodeName), nullptr, cameraId);
    }
    // A row edited as the page's model does it: the page writes, then the
    // model stores the value in the row.
    bool edit(const char* nodeName, const QVariant& value)
    {
        VeskPropertyTreeModel* model = page()->treeView()->propertyModel();
        return model->setData(model->indexFromItem(row(nodeName), 1), value, Qt::EditRole);
    }
    static float floatOf(Item* item)
    {
        auto* v = dynamic_cast<CTreeFloatItemValue*>(item->value());
        return v ? v->m_fValue : NAN;
    }
    // The panel on screen with this page current, as a user opens it.
    void showPage()
    {
        m_panel->show();
        m_panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
        spin(50);
    }
    // The page shown with its LUT rows: "LUT" chosen in the camera's
    // navigator, as a user reaches the curve editor.
    bool showLutGroup(long cameraId)
    {
        showPage();
        VeskFeatureGroup* group = m_panel->featureGroup(cameraId);
        CFeatureGroupTreeView* navigator = group ? group->treeView() : nullptr;
        if (!navigator)
            return false;
        QAbstractItemModel* model = navigator->model();
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("LUT"),
            1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            return false;
        navigator->scrollTo(found.first());
        QTest::mouseClick(navigator->viewport(), Qt::LeftButton, Qt::NoModifier,
            navigator->visualRect(found.first()).center());
        spin(50);
        return m_panel->pageStack()->currentIndex() == VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing;
    }
    // The page is built as soon as its camera is shown, often while the tree
    // is still reading the AOI nodes: its hidden AOI draw items then hold the
    // unread limits until drawing loads them from the camera. A typed AOI
    // value needs them loaded as drawing does, once the camera's are read.
    bool loadAoiDrawItems()
    {
        const bool read = runUntil(
            [&] {
                Item* width = row("AutoFunctionAOIWidth", page()->currentCameraID());
                auto* v = width ? dynamic_cast<CTreeIntergerItemValue*>(width->value()) : nullptr;
                if (!v)
                    return false;
                VeskItemDataLocker lock(width);
                return v->m_nValue >= 0 && v->m_nMaxValue > 0;
            },
            5000);
        return read && page()->resetROIAOIValue(4, false, true);
    }
    // The editor follows the page's camera, its table read: the editor
    // waits for its group to stay chosen for the double-click time first.
    bool editorIdle()
    {
        QLUTDrawWidget* editor = page()->curveEditor();
        return runUntil(
            [&] { return editor->cameraID() == page()->currentCameraID() && !editor->isBusy(); }, 30000);
    }
};

QStringList childNames(Item* item)
{
    QStringList names;
    for (Item* child : item->children())
        names << child->value()->m_strNodeName;
    return names;
}

TEST_F(ImgProcessingPage, TreePerKindOfCamera)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    ASSERT_NE(connectRead(kThermal, LUMO_INTERFACE_GIGE, "VKTH0005"), nullptr);
    ASSERT_NE(openInterface(kInterface), nullptr);
    const QStringList all { "Custom_ROI", "Custom_AOI", "Custom_WaterMarkGroup", "Custom_EventControlGroup",
        "Custom_CCMParent", "Custom_Other", "Custom_LUT" };
    const QStringList thermal { "Custom_ROI", "Custom_AOI", "Custom_EventControlGroup", "Custom_CCMParent",
        "Custom_Other", "Custom_LUT" };
    const struct {
        const char* what;
        long id;
        bool tree;
        QStringList groups;
    } cases[] = {
        { "colour camera: every group", kColour, true, all },
        { "thermal camera: no embedded information", kThermal, true, thermal },
        { "GenTL interface: no tree", kInterface, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CentralStandIn::makeCurrent(c.id);
        Item* root = page()->getRootItem(c.id, false);
        if (!c.tree) {
            EXPECT_EQ(root, nullptr);
            EXPECT_EQ(page()->currentCameraID(), -1);
            continue;
        }
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(page()->currentCameraID(), c.id);
        EXPECT_EQ(root->value()->displayName(), QStringLiteral("Advanced Features"));
        EXPECT_EQ(root->value()->translateName(), QStringLiteral("高级属性"));
        EXPECT_EQ(childNames(root), c.groups);
    }

    // The colour camera's groups and rows.
    CentralStandIn::makeCurrent(kColour);
    VeskFeatureTree* tree = m_panel->featureTree(kColour, false);
    Item* root = page()->getRootItem(kColour, false);
    const struct {
        const char* group;
        const char* text;
        QStringList rows;
        bool shown;
    } groups[] = {
        { "Custom_ROI", "ROI",
            { "RegionSelector", "PixelFormat", "Custom_ROIDraw", "Custom_OffsetX", "Custom_OffsetY",
                "Custom_Width", "Custom_Height", "OffsetX", "OffsetY", "Width", "Height",
                "Custom_RecoverROI" },
            true },
        { "Custom_AOI", "AOI",
            { "AutoFunctionAOISelector", "Custom_AOIDraw", "Custom_AOIOffsetX", "Custom_AOIOffsetY",
                "Custom_AOIWidth", "Custom_AOIHeight", "AutoFunctionAOIOffsetX", "AutoFunctionAOIOffsetY",
                "AutoFunctionAOIWidth", "AutoFunctionAOIHeight", "Custom_RecoverAOI",
                "AutoFunctionAOIUsageIntensity", "AutoFunctionAOIUsageWhiteBalance" },
            true },
        { "Custom_CCMParent", "CCM", { "Custom_CCMEnable", "Custom_CCMValue" }, true },
        { "Custom_Other", "Other Features", { "BinningHorizontal", "BinningVertical" }, true },
        { "Custom_LUT", "LUT",
            { "LUTEnable", "LUTSelector", "Custom_LUTLineType", "Custom_LUTGamma", "Custom_LUTContrast",
                "Custom_LUTLum", "Custom_LUTLoadFromCamera", "Custom_LUTSetToCamera",
                "Custom_LUTLoadFromFile", "Custom_LUTSetToFile", "Custom_LUTClear" },
            true },
        { "Custom_WaterMarkGroup", "Embedded Information",
            { "Custom_AllWaterMarkNodeName", "CustomWaterMark1", "CustomWaterMark2", "CustomWaterMark3",
                "CustomWaterMark4", "CustomWaterMark5" },
            true },
        { "Custom_EventControlGroup", "Event Control Information",
            { "Custom_AllEventControlNodeName", "CustomEventControl1", "CustomEventControl2" }, true },
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        Item* group = root->findChild(QLatin1String(g.group));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->value()->translateName(), QLatin1String(g.text));
        EXPECT_EQ(childNames(group), g.rows);
        EXPECT_EQ(group->visible(), g.shown);
    }
    // Borrowed rows are the camera's own items, found through the panel too.
    for (const char* name : { "BinningHorizontal", "LUTEnable", "LUTSelector" }) {
        EXPECT_EQ(row(name), tree->propertyItemByName(QLatin1String(name))) << name;
        EXPECT_EQ(m_panel->getItemByName(QLatin1String(name), 3), row(name)) << name;
    }
    EXPECT_FALSE(root->findChild(QStringLiteral("Custom_LUT"))->isDefaultExpanded());
    auto* matrix = dynamic_cast<CTreeCustomCCMItemValue*>(row("Custom_CCMValue")->value());
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->m_lCameraID, kColour);
    EXPECT_EQ(matrix->m_pEnableItem, row("Custom_CCMEnable"));
    EXPECT_TRUE(matrix->m_bColorTransformationAvailable);
    // The LUT rows: parametric rows hidden, ranges as the editor takes them,
    // line types named.
    const struct {
        const char* name;
        float value, minimum, maximum;
    } floats[] = {
        { "Custom_LUTGamma", 1.0f, 0.0f, 1000000.0f },
        { "Custom_LUTContrast", 0.0f, -1.0f, 1.0f },
        { "Custom_LUTLum", 0.0f, -1.0f, 1.0f },
    };
    for (const auto& f : floats) {
        auto* v = dynamic_cast<CTreeFloatItemValue*>(row(f.name)->value());
        ASSERT_NE(v, nullptr) << f.name;
        EXPECT_EQ(v->m_fValue, f.value) << f.name;
        EXPECT_EQ(v->m_fMinValue, f.minimum) << f.name;
        EXPECT_EQ(v->m_fMaxValue, f.maximum) << f.name;
        EXPECT_FALSE(row(f.name)->visible()) << f.name;
    }
    auto* lineType = dynamic_cast<CTreeEnumationItemValue*>(row("Custom_LUTLineType")->value());
    ASSERT_NE(lineType, nullptr);
    EXPECT_EQ(lineType->m_nValue, 0);
    EXPECT_EQ(lineType->displayList(), (QStringList { "Fold Line", "Curve", "Free Line" }));
    EXPECT_EQ(row("Custom_LUTSetToCamera")->tagName(), QStringLiteral("Command"));
    EXPECT_EQ(row("Custom_LUTSetToCamera")->value()->translateName(), QStringLiteral("Apply to Camera"));
    // "LUTEnable" is off: the editor's rows wait for it.
    EXPECT_FALSE(row("LUTEnable")->value()->value().toBool());
    EXPECT_TRUE(readOnlyNow(row("Custom_LUTClear")));
    ASSERT_TRUE(tree->setFeatureValue(QStringLiteral("Boolean"), QStringLiteral("LUTEnable"), true));
    EXPECT_TRUE(runUntil([&] { return !readOnlyNow(row("Custom_LUTClear")); }, 5000));
    EXPECT_FALSE(readOnlyNow(row("Custom_LUTLineType")));
}

// Whether regions can be drawn depends on the board, which shell commands
// tell once per process: the page has them run off the GUI thread when it is
// made, and a camera's rows built later run none on it.
TEST_F(ImgProcessingPage, TheBoardIsFoundOffTheGuiThreadWhenThePageIsMade)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    struct Calls {
        std::atomic<int> onGui { 0 }, elsewhere { 0 };
    };
    // Held by the runner too: a command may still be running when the test
    // ends.
    const auto calls = std::make_shared<Calls>();
    QThread* gui = QThread::currentThread();
    VeskInterface::TestHooks::setSystemCommandRunner([calls, gui](const QString&) {
        ++(QThread::currentThread() == gui ? calls->onGui : calls->elsewhere);
        return QString();
    });
    {
        VeskImgProcessingFeature made(nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls->elsewhere.load() > 0; }, 5000));
        made.resetCamaraID(kColour);
        EXPECT_NE(made.getRootItem(kColour, false), nullptr);
        EXPECT_NE(made.getItemByNodeName(QStringLiteral("Custom_ROIDraw"), nullptr, kColour), nullptr)
            << "a PC board draws regions";
        made.removeCameraID(kColour);
    }
    EXPECT_EQ(calls->onGui.load(), 0);
    VeskInterface::TestHooks::setSystemCommandRunner(nullptr);
}

TEST_F(ImgProcessingPage, WriteRules)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->setFeatureValue(QStringLiteral("Boolean"), QStringLiteral("LUTEnable"), true));
    ASSERT_TRUE(runUntil([&] { return !readOnlyNow(row("Custom_LUTLineType")); }, 5000));
    ASSERT_TRUE(loadAoiDrawItems());
    // No reader polls meanwhile: every camera access counted is the write's.
    tree->StopThread(true);
    QLUTDrawWidget* editor = page()->curveEditor();
    const struct {
        int rule;
        const char* tag;
        const char* node;
        QVariant value;
        bool accepted;
        bool cameraAccess;
    } cases[] = {
        // Drawing needs a shown view with a frame: without one it is refused.
        { 1, "Boolean", "Custom_ROIDraw", 1, false, false },
        // The embedded-information and event rows write the camera.
        { 2, "CustomTagNameWatermark", "Timestamp", true, true, true },
        { 3, "CustomTagNameEvent", "ExposureEnd", true, true, true },
        // A typed draw value inside its range only moves its partner's limit.
        { 4, "Integer", "Custom_OffsetX", 64, true, false },
        { 5, "Command", "Custom_RecoverROI", 1, true, true },
        { 6, "Boolean", "Custom_AOIDraw", 1, false, false },
        { 7, "Integer", "Custom_AOIWidth", 64, true, false },
        { 8, "Command", "Custom_RecoverAOI", 1, true, true },
        { 9, "Enumeration", "Custom_LUTLineType", qint64(2), true, false },
        { 10, "Boolean", "Custom_CCMEnable", true, true, false },
        { 10, "Integer", "Custom_NoRuleNamesThis", 7, true, false },
        { 11, "Integer", "BinningHorizontal", qint64(2), true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("rule ") + std::to_string(c.rule) + " " + c.node);
        // A restore before re-reads the region's nodes on the tree's own
        // thread, and the draw items take their new limits from it.
        ASSERT_TRUE(waitIdle(tree));
        const uint64_t before = VeskSim_CallCount("*");
        // A write the page takes may wait for the region's limits the tree is
        // still reading back.
        const auto write
            = [&] { return page()->setFeatureValue(QLatin1String(c.tag), QLatin1String(c.node), c.value); };
        EXPECT_EQ(c.accepted ? runUntil(write, 5000) : write(), c.accepted);
        if (c.cameraAccess)
            EXPECT_GT(VeskSim_CallCount("*"), before);
        else
            EXPECT_EQ(VeskSim_CallCount("*"), before);
    }
    EXPECT_EQ(editor->GetCurrentDrawLine(), 2);
    _VESKCC_INTVALUE_EX_T binning {};
    ASSERT_TRUE(camera(kColour)->GetIntegerNodePropertyValue(QStringLiteral("BinningHorizontal"), &binning));
    EXPECT_EQ(binning.nCurValue, 2);

    // Edited in its row, a page row keeps what was typed, still without any
    // camera access.
    const uint64_t before = VeskSim_CallCount("*");
    ASSERT_TRUE(edit("Custom_CCMEnable", true));
    EXPECT_TRUE(row("Custom_CCMEnable")->value()->value().toBool());
    EXPECT_EQ(VeskSim_CallCount("*"), before);
}

TEST_F(ImgProcessingPage, WritesWithoutATreeFail)
{
    // A page that no panel serves reaches no camera.
    VeskImgProcessingFeature standalone;
    VeskFeaturePanelService::uninstall();
    for (const char* node : { "Custom_CCMEnable", "Custom_LUTLineType", "BinningHorizontal" })
        EXPECT_FALSE(standalone.setFeatureValue(QStringLiteral("Integer"), QLatin1String(node), 1)) << node;
    VeskFeaturePanelService::install();
}

TEST_F(ImgProcessingPage, LineTypeChoosesTheRowsAndClearResetsTheParametricCurve)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->setFeatureValue(QStringLiteral("Boolean"), QStringLiteral("LUTEnable"), true));
    ASSERT_TRUE(runUntil([&] { return !readOnlyNow(row("Custom_LUTLineType")); }, 5000));
    QLUTDrawWidget* editor = page()->curveEditor();
    const struct {
        qint64 type;
        bool parametricRows;
        bool loadRows;
    } cases[] = {
        { 3, true, false },
        { 0, false, true },
        { 1, false, true },
        { 2, false, true },
        // Not a line type: the editor draws no curve; the rows stay as for
        // the drawn lines.
        { 5, false, true },
        { 3, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(edit("Custom_LUTLineType", c.type));
        EXPECT_EQ(editor->GetCurrentDrawLine(), int(c.type));
        for (const char* name : { "Custom_LUTGamma", "Custom_LUTContrast", "Custom_LUTLum" })
            EXPECT_EQ(row(name)->visible(), c.parametricRows) << name;
        for (const char* name : { "Custom_LUTLoadFromCamera", "Custom_LUTLoadFromFile" })
            EXPECT_EQ(row(name)->visible(), c.loadRows) << name;
        for (const char* name : { "Custom_LUTSetToCamera", "Custom_LUTSetToFile", "Custom_LUTClear" })
            EXPECT_TRUE(row(name)->visible()) << name;
        editor->grab(); // paints whatever the type
    }
    // Line type 3: the parametric values, then Clear puts them back.
    ASSERT_TRUE(edit("Custom_LUTGamma", 2.5));
    ASSERT_TRUE(edit("Custom_LUTContrast", 0.5));
    ASSERT_TRUE(edit("Custom_LUTLum", -0.25));
    EXPECT_FLOAT_EQ(floatOf(row("Custom_LUTGamma")), 2.5f);
    ASSERT_TRUE(edit("Custom_LUTClear", 1));
    EXPECT_FLOAT_EQ(floatOf(row("Custom_LUTGamma")), 1.0f);
    EXPECT_FLOAT_EQ(floatOf(row("Custom_LUTContrast")), 0.0f);
    EXPECT_FLOAT_EQ(floatOf(row("Custom_LUTLum")), 0.0f);
    // In a drawn line type Clear leaves the parametric values alone.
    ASSERT_TRUE(edit("Custom_LUTGamma", 3.0));
    ASSERT_TRUE(edit("Custom_LUTLineType", qint64(0)));
    ASSERT_TRUE(edit("Custom_LUTClear", 1));
    EXPECT_FLOAT_EQ(floatOf(row("Custom_LUTGamma")), 3.0f);
}

TEST_F(ImgProcessingPage, EditorShowsBelowTheTreeWhileLUTEnableShows)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    showPage();
    QLUTDrawWidget* editor = page()->curveEditor();
    // Not under another group's rows.
    EXPECT_TRUE(editor->isHidden());
    ASSERT_TRUE(showLutGroup(kColour));
    ASSERT_FALSE(editor->isHidden());
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(editorIdle());
    EXPECT_EQ(editor->cameraID(), kColour);
    // Below the tree, centred, inside the container that holds both.
    spin(100);
    EXPECT_GE(editor->y(), page()->treeView()->geometry().bottom());
    EXPECT_EQ(page()->container()->height(), page()->treeView()->height() + editor->height());
    EXPECT_LE(std::abs(editor->x() + editor->width() / 2 - page()->width() / 2), 12);

    Item* lutEnable = row("LUTEnable");
    const struct {
        const char* what;
        bool lutEnableShown;
        bool expand;
        bool editorShown;
    } cases[] = {
        { "collapsed", true, false, false },
        { "expanded", true, true, true },
        { "LUTEnable hidden", false, true, false },
        { "expanded, LUTEnable hidden", false, true, false },
        { "collapsed, LUTEnable hidden", false, false, false },
        { "LUTEnable shown again, expanded", true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (lutEnable->visible() != c.lutEnableShown) {
            lutEnable->setVisible(c.lutEnableShown, kColour);
            ASSERT_TRUE(
                runUntil([&] { return row("Custom_LUTLineType")->visible() == c.lutEnableShown; }, 3000));
            EXPECT_EQ(editor->isHidden(), !c.lutEnableShown);
        }
        page()->setExpandedAll(c.expand);
        spin(30);
        EXPECT_EQ(!editor->isHidden(), c.editorShown);
        const int expected = page()->treeView()->height() + (c.editorShown ? editor->height() : 0);
        EXPECT_EQ(page()->container()->height(), expected);
        for (const char* name : { "Custom_LUTLineType", "Custom_LUTSetToCamera", "Custom_LUTClear" })
            EXPECT_EQ(row(name)->visible(), c.lutEnableShown) << name;
    }
}

TEST_F(ImgProcessingPage, EditorFollowsTheCurrentCamera)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    ASSERT_NE(connectRead(kUsbColour, LUMO_INTERFACE_USB3, "VKUC0003"), nullptr);
    showPage();
    QLUTDrawWidget* editor = page()->curveEditor();
    // A table applied on a camera's page reaches that camera, never the one
    // the editor showed before.
    for (long id : { kColour, kUsbColour, kColour }) {
        SCOPED_TRACE(id);
        CentralStandIn::makeCurrent(id);
        // The new camera's navigator starts on its feature tree.
        ASSERT_TRUE(showLutGroup(id));
        EXPECT_EQ(m_panel->pageStack()->currentIndex(), 3);
        ASSERT_TRUE(editorIdle());
        EXPECT_FALSE(editor->isHidden());
        EXPECT_EQ(editor->cameraID(), id);
    }
    // A camera without a tree of this page leaves the editor hidden.
    CentralStandIn::makeCurrent(-1);
    spin(50);
    EXPECT_TRUE(editor->isHidden());
}

// A press on the editor before it follows the camera starts the following
// at once and draws nothing: the table it would be drawn on is replaced by
// the camera's.
TEST_F(ImgProcessingPage, APressBeforeTheEditorFollowsReadsTheCameraFirst)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    QLUTDrawWidget* editor = page()->curveEditor();
    ASSERT_TRUE(showLutGroup(kColour));
    ASSERT_TRUE(editor->isVisible());
    ASSERT_NE(editor->cameraID(), kColour) << "the editor follows the camera before the double-click time";
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(editor->cameraID(), kColour);
    EXPECT_TRUE(editor->isBusy());
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    ASSERT_TRUE(editorIdle());
}

TEST_F(ImgProcessingPage, EventTableGoesWithItsCamera)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    ASSERT_NE(connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
    CentralStandIn::makeCurrent(kColour);
    ASSERT_TRUE(page()->hasEventTable(kColour));
    ASSERT_TRUE(page()->hasEventTable(kMono));
    m_panel->removeFeatureTree(kColour);
    EXPECT_FALSE(page()->hasEventTable(kColour));
    EXPECT_EQ(page()->getRootItem(kColour, false), nullptr);
    EXPECT_TRUE(page()->hasEventTable(kMono));
    m_panel->removeFeatureTree(kMono);
    EXPECT_FALSE(page()->hasEventTable(kMono));
}

// ---- the ROI and AOI rows -------------------------------------------------------------

constexpr long kLineScan = 68; // VKCL0004, Camera Link line scan

CTreeIntergerItemValue* integerOf(Item* item)
{
    return item ? dynamic_cast<CTreeIntergerItemValue*>(item->value()) : nullptr;
}

// An item's value as the GUI reads it, under its data lock: the tree's
// readers write it on their own threads.
qint64 valueNow(Item* item)
{
    VeskItemDataLocker lock(item);
    return integerOf(item)->m_nValue;
}

// The camera view's side of the drawing notices.
int s_viewSender = 0;
void viewNotice(long cameraId, int kind, int request, bool apply)
{
    _DRAW_MODE_CHANGE_INFO_ info;
    info.bAccepted = apply;
    info.nDrawKind = kind;
    info.nRequest = request;
    info.lCameraID = cameraId;
    info.pSender = &s_viewSender;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
}

// Counts the drawing notices the page sends.
struct NoticeCounter : IVeskListen {
    NoticeCounter() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1); }
    ~NoticeCounter() { VeskListenTools::instance()->removeListener(this); }
    void notify(int message, void* data) override
    {
        if (message != VESK_EVENT_DRAW_MODE_CHANGED || !data)
            return;
        const auto* info = static_cast<const _DRAW_MODE_CHANGE_INFO_*>(data);
        if (info->pSender != &s_viewSender)
            last = *info, ++count;
    }
    _DRAW_MODE_CHANGE_INFO_ last;
    int count = 0;
};

class RegionRows : public ImgProcessingPage {
protected:
    qint64 cameraInt(long id, const char* node)
    {
        _VESKCC_INTVALUE_EX_T v {};
        return camera(id)->GetIntegerNodePropertyValue(QLatin1String(node), &v) ? v.nCurValue : -1;
    }
    // Sets what an item holds, as the camera would report it.
    static void hold(Item* item, qint64 value, qint64 minimum, qint64 maximum, qint64 increment)
    {
        CTreeIntergerItemValue* v = integerOf(item);
        ASSERT_NE(v, nullptr);
        v->m_nValue = value;
        v->m_nMinValue = minimum;
        v->m_nMaxValue = maximum;
        v->m_nIncrement = increment;
    }
    bool drawing(const char* button, long id = kColour)
    {
        auto* v = dynamic_cast<CTreeCustomDrawItemValue*>(row(button, id)->value());
        return v && v->m_bDrawing;
    }
    static COMMONINTERFACE::DrawingMode mode() { return COMMONINTERFACE::drawingMode(); }
};

TEST_F(RegionRows, DrawItems)
{
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(connectRead(kLineScan, LUMO_INTERFACE_CAMERALINK, "VKCL0004"), nullptr);
    // A colour camera opened on a Raspberry Pi board.
    VeskInterface::TestHooks::setSystemCommandRunner([](const QString& command) {
        return command.startsWith(QLatin1String("uname"))
            ? QStringLiteral("Linux raspberrypi 6.1.21-v8+ aarch64")
            : QString();
    });
    ASSERT_NE(connectRead(kUsbColour, LUMO_INTERFACE_USB3, "VKUC0003"), nullptr);
    ASSERT_NE(page()->getRootItem(kUsbColour, true), nullptr);
    VeskInterface::TestHooks::setSystemCommandRunner(nullptr);
    CentralStandIn::makeCurrent(kColour);
    ASSERT_EQ(page()->currentCameraID(), kColour);
    VeskImgProcessingFeature::setDrawConditionFn([](long) { return true; });
    NoticeCounter notices;

    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        { "a failed load leaves the drawing mode as it was",
            [&] {
                // The draw width lost its integer value: nothing can be loaded.
                Item* width = row("Custom_Width");
                const QString tag = width->tagName();
                width->setTagName(QStringLiteral("String"));
                const int before = notices.count;
                EXPECT_FALSE(page()->setFeatureValue(
                    QStringLiteral("CustomTagNameDraw"), QStringLiteral("Custom_ROIDraw"), 1));
                EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_None);
                EXPECT_FALSE(drawing("Custom_ROIDraw"));
                EXPECT_EQ(page()->currentDrawKind(), -1);
                EXPECT_EQ(notices.count, before);
                EXPECT_TRUE(row("OffsetX")->visible());
                // The other kind is not refused because of it.
                EXPECT_TRUE(page()->setCustomAOIDraw(1));
                EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_AOI);
                EXPECT_TRUE(page()->setCustomAOIDraw(-1));
                EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_None);
                width->setTagName(tag);
                width->copy(row("Width"));
                width->value()->setNodeName(QStringLiteral("Custom_Width"));
            } },
        { "ReDraw loads read-only draw items, Edit writable ones; AOI items are always writable",
            [&] {
                const struct {
                    bool roi;
                    int request;
                    bool readOnly;
                } entries[]
                    = { { true, 0, true }, { true, 1, false }, { false, 0, false }, { false, 1, false } };
                for (const auto& e : entries) {
                    SCOPED_TRACE(e.request);
                    const char* button = e.roi ? "Custom_ROIDraw" : "Custom_AOIDraw";
                    ASSERT_TRUE(page()->setFeatureValue(
                        QStringLiteral("CustomTagNameDraw"), QLatin1String(button), e.request));
                    EXPECT_EQ(
                        mode(), e.roi ? COMMONINTERFACE::DrawingMode_ROI : COMMONINTERFACE::DrawingMode_AOI);
                    EXPECT_TRUE(drawing(button));
                    EXPECT_EQ(notices.last.nDrawKind, e.roi ? 1 : 2);
                    EXPECT_EQ(notices.last.nRequest, e.request);
                    const char* x = e.roi ? "Custom_OffsetX" : "Custom_AOIOffsetX";
                    const char* cameraX = e.roi ? "OffsetX" : "AutoFunctionAOIOffsetX";
                    EXPECT_EQ(row(x)->readOnly(), e.readOnly);
                    EXPECT_TRUE(row(x)->visible());
                    EXPECT_FALSE(row(cameraX)->visible());
                    // The other kind is refused meanwhile.
                    EXPECT_FALSE(e.roi ? page()->setCustomAOIDraw(1) : page()->setCustomROIDraw(1));
                    // Pressed again: drawing ends, the camera nodes show again.
                    ASSERT_TRUE(page()->setFeatureValue(
                        QStringLiteral("CustomTagNameDraw"), QLatin1String(button), -1));
                    EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_None);
                    EXPECT_FALSE(drawing(button));
                    EXPECT_EQ(notices.last.nDrawKind, -1);
                    EXPECT_FALSE(row(x)->visible());
                    EXPECT_TRUE(row(cameraX)->visible());
                }
            } },
        { "x offset 100 where the width maximum was 1920 at offset 0 leaves 1820",
            [&] {
                // Edited while drawing, as the view shows the rows then.
                ASSERT_TRUE(page()->setCustomROIDraw(1));
                hold(row("Custom_OffsetX"), 0, 0, 0, 4);
                hold(row("Custom_Width"), 1920, 8, 1920, 4);
                // The width shrinks first: the offset may then grow to 100.
                ASSERT_TRUE(edit("Custom_Width", 1820));
                EXPECT_EQ(integerOf(row("Custom_OffsetX"))->m_nMaxValue, 100);
                ASSERT_TRUE(edit("Custom_OffsetX", 100));
                EXPECT_EQ(integerOf(row("Custom_Width"))->m_nMaxValue, 1820);
                EXPECT_EQ(valueNow(row("Custom_OffsetX")), 100);
                // Beyond the partner's room the typed value is refused.
                EXPECT_FALSE(edit("Custom_OffsetX", 108));
                EXPECT_EQ(valueNow(row("Custom_OffsetX")), 100);
                EXPECT_EQ(integerOf(row("Custom_Width"))->m_nMaxValue, 1820);
                // The view is told to redraw from the items.
                EXPECT_TRUE(notices.last.bUpdateOnly);
                ASSERT_TRUE(page()->setCustomROIDraw(-1));
            } },
        { "centring 1000 of 1920 at increment 16 gives 448; another camera's notice is ignored",
            [&] {
                ASSERT_TRUE(page()->setCustomROIDraw(1));
                hold(row("OffsetX"), 0, 0, 1912, 8);
                hold(row("Width"), 1920, 8, 1920, 8);
                hold(row("OffsetY"), 0, 0, 1198, 2);
                hold(row("Height"), 1200, 2, 1200, 2);
                hold(row("Custom_OffsetX"), 0, 0, 920, 16);
                hold(row("Custom_Width"), 1000, 8, 1920, 8);
                hold(row("Custom_OffsetY"), 0, 0, 400, 2);
                hold(row("Custom_Height"), 2000, 2, 2000, 2);
                viewNotice(kUsbColour, 1, 3, false);
                EXPECT_EQ(valueNow(row("Custom_OffsetX")), 0);
                viewNotice(kColour, 1, 3, false);
                EXPECT_EQ(valueNow(row("Custom_OffsetX")), 448);
                EXPECT_EQ(valueNow(row("Custom_Width")), 1000);
                // Taller than the image area: as tall as it, at its top.
                EXPECT_EQ(valueNow(row("Custom_Height")), 1200);
                EXPECT_EQ(valueNow(row("Custom_OffsetY")), 0);
                EXPECT_TRUE(notices.last.bUpdateOnly);
                // The view cancels (its mode ended first): drawing ends
                // without a write.
                COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
                viewNotice(kColour, 1, -1, false);
                EXPECT_FALSE(drawing("Custom_ROIDraw"));
                EXPECT_EQ(page()->currentDrawKind(), -1);
                EXPECT_TRUE(row("Width")->visible());
                EXPECT_FALSE(row("Custom_Width")->visible());
                EXPECT_EQ(cameraInt(kColour, "Width"), 1920);
            } },
        { "restore with OffsetX 64 and width maximum 1856 writes 0 and 1920",
            [&] {
                ASSERT_TRUE(camera(kColour)->SetIntegerNodePropertyValue(QStringLiteral("Width"), 1856));
                ASSERT_TRUE(camera(kColour)->SetIntegerNodePropertyValue(QStringLiteral("OffsetX"), 64));
                hold(row("OffsetX"), 64, 0, 64, 8);
                hold(row("Width"), 1856, 8, 1856, 8);
                // A negative offset counts as nothing.
                hold(row("OffsetY"), -2, 0, 0, 2);
                hold(row("Height"), 1200, 2, 1200, 2);
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Command"), QStringLiteral("Custom_RecoverROI"), 1));
                EXPECT_EQ(cameraInt(kColour, "OffsetX"), 0);
                EXPECT_EQ(cameraInt(kColour, "Width"), 1920);
                EXPECT_EQ(cameraInt(kColour, "Height"), 1200);
                EXPECT_EQ(cameraInt(kColour, "OffsetY"), 0);
                // The rows show what the camera took once read again.
                EXPECT_TRUE(runUntil([&] { return valueNow(row("Width")) == 1920; }, 5000));
                EXPECT_TRUE(runUntil([&] { return valueNow(row("OffsetX")) == 0; }, 5000));
            } },
        { "restore at OffsetX 480 where the width limit stays 1920 still gives 0 and 1920",
            [&] {
                // This camera's width limit does not shrink with the offset:
                // limit plus offset is beyond the sensor and refused.
                ASSERT_TRUE(camera(kColour)->SetIntegerNodePropertyValue(QStringLiteral("Width"), 960));
                ASSERT_TRUE(camera(kColour)->SetIntegerNodePropertyValue(QStringLiteral("OffsetX"), 480));
                hold(row("OffsetX"), 480, 0, 960, 8);
                hold(row("Width"), 960, 8, 1920, 8);
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Command"), QStringLiteral("Custom_RecoverROI"), 1));
                EXPECT_EQ(cameraInt(kColour, "OffsetX"), 0);
                EXPECT_EQ(cameraInt(kColour, "Width"), 1920);
            } },
        { "restore while drawing ends the drawing first",
            [&] {
                ASSERT_TRUE(page()->setCustomROIDraw(1));
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Command"), QStringLiteral("Custom_RecoverROI"), 1));
                EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_None);
                EXPECT_FALSE(drawing("Custom_ROIDraw"));
                EXPECT_TRUE(row("OffsetX")->visible());
                EXPECT_FALSE(row("Custom_OffsetX")->visible());
            } },
        { "a camera switch ends the drawing; a notice without data is ignored",
            [&] {
                VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, nullptr);
                ASSERT_TRUE(page()->setCustomROIDraw(0));
                CentralStandIn::makeCurrent(kLineScan);
                EXPECT_EQ(mode(), COMMONINTERFACE::DrawingMode_None);
                // The view was told, with the kind that ended.
                EXPECT_EQ(notices.last.nDrawKind, 1);
                EXPECT_EQ(notices.last.lCameraID, kColour);
                CentralStandIn::makeCurrent(kColour);
                EXPECT_FALSE(drawing("Custom_ROIDraw"));
                EXPECT_EQ(page()->currentDrawKind(), -1);
                EXPECT_TRUE(row("OffsetX")->visible());
                EXPECT_FALSE(row("Custom_OffsetX")->visible());
            } },
        { "no draw button on VKCL0004; typed values and restore still work",
            [&] {
                CentralStandIn::makeCurrent(kLineScan);
                ASSERT_EQ(page()->currentCameraID(), kLineScan);
                EXPECT_EQ(row("Custom_ROIDraw", kLineScan), nullptr);
                ASSERT_NE(row("Custom_Width", kLineScan), nullptr);
                EXPECT_TRUE(row("Custom_RecoverROI", kLineScan)->visible());
                EXPECT_TRUE(
                    page()->setFeatureValue(QStringLiteral("Integer"), QStringLiteral("Custom_Width"), 2048));
                ASSERT_TRUE(camera(kLineScan)->SetIntegerNodePropertyValue(QStringLiteral("Width"), 2048));
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Command"), QStringLiteral("Custom_RecoverROI"), 1));
                EXPECT_EQ(cameraInt(kLineScan, "Width"), 4096);
                CentralStandIn::makeCurrent(kColour);
            } },
        { "no draw button on a colour camera with platform code 8; typed values and restore still work",
            [&] {
                CentralStandIn::makeCurrent(kUsbColour);
                ASSERT_EQ(page()->currentCameraID(), kUsbColour);
                EXPECT_EQ(row("Custom_ROIDraw", kUsbColour), nullptr);
                EXPECT_EQ(row("Custom_AOIDraw", kUsbColour), nullptr);
                ASSERT_TRUE(loadAoiDrawItems());
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Integer"), QStringLiteral("Custom_AOIWidth"), 64));
                ASSERT_TRUE(camera(kUsbColour)->SetIntegerNodePropertyValue(QStringLiteral("Width"), 640));
                EXPECT_TRUE(page()->setFeatureValue(
                    QStringLiteral("Command"), QStringLiteral("Custom_RecoverROI"), 1));
                EXPECT_EQ(cameraInt(kUsbColour, "Width"), 1280);
                CentralStandIn::makeCurrent(kColour);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_TRUE(waitIdle(m_panel->featureTree(page()->currentCameraID(), false)));
    }
}

// The starts and stops of acquisition that reach the camera.
struct GrabCounter {
    uint64_t startsBefore = VeskSim_CallCount("VESK_CC_StartGrabbing");
    uint64_t stopsBefore = VeskSim_CallCount("VESK_CC_StopGrabbing");
    int starts() const { return int(VeskSim_CallCount("VESK_CC_StartGrabbing") - startsBefore); }
    int stops() const { return int(VeskSim_CallCount("VESK_CC_StopGrabbing") - stopsBefore); }
};

TEST_F(RegionRows, ApplyOnAGrabbingCamera)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    ASSERT_TRUE(runUntil([&] { return camera(kColour)->IsShotting(); }, 5000));
    VeskImgProcessingFeature::setDrawConditionFn([](long) { return true; });
    const struct {
        const char* what;
        bool roi;
        qint64 rect[4];
        int stopsAndStarts;
        const char* nodes[4];
    } cases[] = {
        // From the full sensor: the first x write is beyond its old limit and
        // only the repeated one after the width takes.
        { "ROI", true, { 960, 600, 960, 600 }, 1, { "OffsetX", "OffsetY", "Width", "Height" } },
        { "AOI", false, { 64, 32, 512, 256 }, 0,
            { "AutoFunctionAOIOffsetX", "AutoFunctionAOIOffsetY", "AutoFunctionAOIWidth",
                "AutoFunctionAOIHeight" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrabCounter grabs;
        ASSERT_TRUE(c.roi ? page()->setCustomROIDraw(1) : page()->setCustomAOIDraw(1));
        const char* const draw[4] = { c.roi ? "Custom_OffsetX" : "Custom_AOIOffsetX",
            c.roi ? "Custom_OffsetY" : "Custom_AOIOffsetY", c.roi ? "Custom_Width" : "Custom_AOIWidth",
            c.roi ? "Custom_Height" : "Custom_AOIHeight" };
        for (int i = 0; i < 4; ++i)
            hold(row(draw[i]), c.rect[i], 0, 4096, 2);
        // The view finishes the rectangle: its mode ends, then the notice.
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        viewNotice(kColour, c.roi ? 1 : 2, -1, true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cameraInt(kColour, c.nodes[i]), c.rect[i]) << c.nodes[i];
        EXPECT_EQ(grabs.stops(), c.stopsAndStarts);
        EXPECT_EQ(grabs.starts(), c.stopsAndStarts);
        EXPECT_TRUE(camera(kColour)->IsShotting());
        EXPECT_TRUE(row(c.nodes[0])->visible());
        EXPECT_FALSE(row(draw[0])->visible());
        EXPECT_TRUE(runUntil([&] { return valueNow(row(c.nodes[2])) == c.rect[2]; }, 5000));
    }
    runBatch(Worker::OPERATE_STOP_GRABBING, { kColour });
}

// ---- the scroll area ------------------------------------------------------------------

// Counts the wheel events that reach it from its children.
class WheelCatcher : public QWidget {
public:
    int m_wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++m_wheels;
        event->accept();
    }
};

bool sendWheel(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

TEST(FeaturePageScrollArea, WheelScrollsOnlyWhileSwitchedOn)
{
    const struct {
        bool wheelOn;
        bool scrolls;
    } cases[] = { { true, true }, { false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheelOn);
        WheelCatcher outer;
        outer.resize(220, 200);
        auto* area = new MyVeskCustomScrollArea(&outer);
        EXPECT_TRUE(area->isWheelEnable());
        area->resize(200, 200);
        auto* content = new QWidget;
        content->setFixedSize(180, 2000);
        area->setWidget(content);
        outer.show();
        QApplication::processEvents();
        area->setWheelEnable(c.wheelOn);
        ASSERT_EQ(area->verticalScrollBar()->value(), 0);
        // Down: the content moves up.
        sendWheel(area->viewport(), -120);
        EXPECT_EQ(area->verticalScrollBar()->value() > 0, c.scrolls);
        // Neither way does the wheel pass on to what holds the area.
        EXPECT_EQ(outer.m_wheels, 0);
    }
}

TEST(FeaturePageScrollArea, BlendsIntoThePage)
{
    MyVeskCustomScrollArea area;
    const QString sheet = area.styleSheet();
    EXPECT_TRUE(sheet.startsWith(
        QStringLiteral("QScrollArea {background-color:transparent; border:0px;padding:0px;margin:0px;}")));
    EXPECT_EQ(sheet, VeskCustomScrollArea::skinStyleSheet());
}

TEST_F(ImgProcessingPage, WheelOverTheEditorNeverScrollsThePage)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    m_panel->resize(420, 360);
    showPage();
    page()->setExpandedAll(true);
    spin(100);
    QLUTDrawWidget* editor = page()->curveEditor();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editorIdle());
    MyVeskCustomScrollArea* area = page()->scrollArea();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page does not need to scroll";
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(editor, &enter);
    EXPECT_FALSE(area->isWheelEnable());
    // Zooming in and out, and beyond the editor's limits.
    for (int delta : { 120, -120, -120, -120 }) {
        sendWheel(editor, delta);
        sendWheel(area->viewport(), delta);
        EXPECT_EQ(bar->value(), at) << delta;
    }
    EXPECT_GE(editor->zoomLevel(), 0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor, &leave);
    EXPECT_TRUE(area->isWheelEnable());
    sendWheel(area->viewport(), -120);
    EXPECT_GT(bar->value(), at);
}

} // namespace
