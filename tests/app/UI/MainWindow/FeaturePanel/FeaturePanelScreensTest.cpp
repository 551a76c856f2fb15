// The "Features" dock in each built-in skin under X, at its minimum width,
// with the colour camera's tree, a group chosen and a search that shows its
// counts: every picture the toolbar names is in the skin files, and a
// picture of the dock is written for looking at.

#include "FeaturePanelFixture.h"
#include "TestWait.h"

#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <CFeatureGroupDelegate.h>
#include <CFeatureGroupModel.h>
#include <CFeatureGroupTreeView.h>
#include <CTreeItemValue.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureGroup.h>
#include <VeskFeatureToolBar.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomDockWidget.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

// Only the data root and the settings: each test loads its skin.
class ScreensEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(QLocalCfg::Instance(), nullptr);
    }
    void TearDown() override
    {
        Worker::releaseInstance();
        QTaskManager::ReleaseInstance();
        QFunction::Release();
        VeskPropertyTreeItem::releaseTransInfo();
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new ScreensEnvironment);

class FeaturePanelScreens : public PanelWiring, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The panel takes its colours when it is made: the skin first.
        ASSERT_TRUE(SkinFiles::load(GetParam()));
        Custom::setLanguage(Custom::En_us);
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
        QLocalCfg::Instance()->SetUserLevel(1);
        PanelWiring::SetUp();
    }
    void TearDown() override
    {
        PanelWiring::TearDown();
        SkinFiles::unload(GetParam());
    }
};

} // namespace

TEST_P(FeaturePanelScreens, DockAtItsMinimumWidth)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);

    // Every picture the toolbar names is in the skin files.
    VeskFeatureToolBar* bar = m_panel->toolBar();
    for (int command = 90; command <= 95; ++command) {
        CustomPushButton* button = bar->button(command);
        for (Custom::ItemStatus s : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled }) {
            const QString path = button->cBackgroundImage(s);
            if (!path.isEmpty()) {
                EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
            }
        }
    }
    for (const char* path : { ":/VeskToolBarBtn/icon_Cn_normal.png", ":/VeskToolBarBtn/icon_Cn_hover.png",
             ":/VeskToolBarBtn/icon_En_normal.png", ":/VeskToolBarBtn/icon_En_hover.png" })
        EXPECT_TRUE(QFile::exists(QLatin1String(path))) << path;

    // The dock as the central window builds it.
    CustomDockWidget dock;
    dock.setWindowTitle(QStringLiteral("Features"));
    dock.setWidget(m_panel);
    dock.setTitleBarWidget(m_panel->titleBar());
    dock.resize(m_panel->minimumWidth(), 760);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    EXPECT_EQ(m_panel->minimumWidth(), 516);

    // A group of the tree chosen, then a search.
    VeskFeatureGroup* group = m_panel->featureGroup(kColour);
    CFeatureGroupTreeView* view = group->treeView();
    CFeatureGroupModel* model = view->groupModel();
    const QModelIndex treeRow = model->index(0, 0);
    int analog = -1;
    for (int row = 0; row < model->rowCount(treeRow); ++row) {
        if (model->itemFromIndex(model->index(row, 0, treeRow))->value()->m_strNodeName
            == QLatin1String("AnalogControl"))
            analog = row;
    }
    ASSERT_GE(analog, 0);
    const QModelIndex chosen = model->index(analog, 0, treeRow);
    view->setCurrentIndex(chosen);
    view->OnChangedIndex(chosen);
    group->searchEdit()->setText(QStringLiteral("Gain"));
    EXPECT_GT(model->itemFromIndex(chosen)->searchChildCount(), 0);
    // The matches are marked in this skin's colours, whichever skin the
    // process showed first: a name in the first skin's text colour can be
    // all but invisible on another skin's background.
    VeskPropertyTreeItem* gain = tree->propertyItemByName(QStringLiteral("Gain"));
    ASSERT_NE(gain, nullptr);
    const QString marked = gain->getHighlightSerachText();
    EXPECT_TRUE(marked.contains(
        Custom::getDataBaseColor(QStringLiteral("CommonColor_PushButton_Bottom_Border")).color().name()))
        << marked.toStdString();
    TestWait::pumpFor(100);
    ASSERT_TRUE(waitIdle(tree));
    TestWait::pumpFor(50);

    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    const QString file = QStringLiteral("%1/FeaturesDock_%2.png").arg(dir, QLatin1String(GetParam()));
    const QImage image = dock.grab().toImage();
    EXPECT_EQ(image.width(), 516);
    EXPECT_TRUE(TextFit::overflows(&dock).isEmpty()) << TextFit::overflows(&dock).join("\n").toStdString();
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    // The chosen group's count stands on the selection in the selection's
    // text colour, whole, at the row's end.
    {
        const int matches = model->itemFromIndex(chosen)->searchChildCount();
        const int room = CFeatureGroupDelegate::countWidth(QString::number(matches));
        const QRect row = view->visualRect(chosen);
        const int right = qMin(row.right(), view->viewport()->width() - 1);
        const QRect band(
            view->viewport()->mapTo(&dock, QPoint(right - room + 1, row.top())), QSize(room, row.height()));
        const QColor ink = Custom::getDataBaseColor(QStringLiteral("Skinkit_Selection_Font")).color();
        int inked = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue())
                    < 90)
                    ++inked;
            }
        }
        EXPECT_GT(inked, 4) << "the count on the selected row";
    }
    group->ClearSearch();

    // The dock owns the panel now; it goes with its own tree in the fixture.
    dock.setWidget(nullptr);
    m_panel->setParent(nullptr);
    dock.setTitleBarWidget(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Skins, FeaturePanelScreens, ::testing::Values("Default", "GrayWhite", "Blue"));

namespace {

// The skin changed while the panel shows a camera, as the main window's
// skin menu does it: the panel, the navigator and the feature tree paint
// their backgrounds in the new skin's colours.
class FeaturePanelSkinChange : public PanelWiring {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SkinFiles::load("Default"));
        Custom::setLanguage(Custom::En_us);
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
        PanelWiring::SetUp();
    }
    void TearDown() override
    {
        PanelWiring::TearDown();
        SkinFiles::unload("GrayWhite");
        SkinFiles::unload("Default");
    }

    static int lightness(const QImage& image, QWidget* dock, QWidget* widget, QPoint at)
    {
        const QPoint p = widget->mapTo(dock, at);
        return QColor(image.pixel(p)).lightness();
    }
};

} // namespace

TEST_F(FeaturePanelSkinChange, BackgroundsFollowTheNewSkin)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    m_panel->setCurrentCameraID(kColour);
    CustomDockWidget dock;
    dock.setWidget(m_panel);
    dock.setTitleBarWidget(m_panel->titleBar());
    dock.resize(m_panel->minimumWidth(), 760);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    ASSERT_TRUE(waitIdle(tree));

    // Below the last rows of the navigator and of the tree, and the panel's
    // own margin on the right.
    QWidget* navigator = m_panel->featureGroup(kColour)->treeView()->viewport();
    QWidget* rows = tree->treeView()->viewport();
    const auto sample = [&](const QImage& image) {
        return std::vector<int> {
            lightness(image, &dock, navigator, QPoint(10, navigator->height() - 6)),
            lightness(image, &dock, rows, QPoint(rows->width() / 2, rows->height() - 6)),
            lightness(image, &dock, m_panel, QPoint(m_panel->width() - 3, m_panel->height() / 2)),
        };
    };
    TestWait::pumpFor(50);
    for (int l : sample(dock.grab().toImage()))
        EXPECT_LT(l, 100) << "the dark skin";

    SkinFiles::unload("Default");
    ASSERT_TRUE(SkinFiles::load("GrayWhite"));
    TestWait::pumpFor(50);
    EXPECT_EQ(m_panel->palette().brush(m_panel->backgroundRole()).color(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")).color());
    const QImage light = dock.grab().toImage();
    const char* places[] = { "navigator", "feature tree", "panel" };
    const std::vector<int> after = sample(light);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_GT(after[i], 180) << places[i] << " in the light skin";
    QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    light.save(QStringLiteral(TARVO_TEST_OUTPUT_DIR "/FeaturesDock_SkinChangedToGrayWhite.png"));

    dock.setWidget(nullptr);
    m_panel->setParent(nullptr);
    dock.setTitleBarWidget(nullptr);
}
