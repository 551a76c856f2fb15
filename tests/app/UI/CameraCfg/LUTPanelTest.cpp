// The LUT editor and the camera's feature tree in the feature panel, over
// the program's own wiring: after the editor has moved the camera's LUT the
// tree shows the LUT nodes as the camera now holds them.

#include "FeaturePanelFixture.h"

#include <QLUTDrawWidget.h>

#include <Items/CTreeItemValue.h>
#include <VeskPropertyTreeItem.h>

#include <gtest/gtest.h>

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

class LUTPanel : public PanelWiring { };

long long shown(VeskFeatureTree* tree, const char* node)
{
    VeskPropertyTreeItem* item = tree->propertyItemByName(QString::fromLatin1(node));
    return item && item->value() ? item->value()->value().toLongLong() : -1;
}

TEST_F(LUTPanel, TreeShowsTheLutNodesTheEditorLeftBehind)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(shown(tree, "LUTIndex"), 0);
    {
        QLUTDrawWidget editor;
        // Following the camera reads its whole table: the index is left at
        // the last entry. (The virtual camera's "LUTIndex" names no node it
        // selects, so the tree re-reads the index alone.)
        editor.resetCameraID(kColour);
        ASSERT_TRUE(runUntil([&] { return !editor.isBusy(); }, 30000));
        ASSERT_EQ(editor.pointCount(), 4096);
        EXPECT_TRUE(runUntil([&] { return shown(tree, "LUTIndex") == 4095; }, 10000));
        ASSERT_TRUE(waitIdle(tree));
        EXPECT_EQ(shown(tree, "LUTIndex"), 4095);
    }
}

} // namespace
