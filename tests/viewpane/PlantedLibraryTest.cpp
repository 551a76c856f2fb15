// Started from a folder holding libraries under the outside libraries'
// names: none of them is ever loaded; the loaders open only from their own
// library's folder.
#include "DataProcess.h"
#include "LoadLumo3DRenderLib.h"
#include "PointCloudRenderManager.h"

#include <viewpane/LoadVeskCamLib.h>

#include "TempDataRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

const char* const kNames[]
    = { "libBeamcast.so", "libLUMO_3DRender.so", "libVeskCameraControl.so", "libVeskStereoAppCtrl.so" };

TEST(PlantedLibrary, LibrariesInTheWorkingDirectoryAreNeverLoaded)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    for (const char* name : kNames)
        ASSERT_TRUE(QFile::copy(TARVO_PLANTED_LIBRARY, root.filePath(name))) << name;
    const QString marker = root.filePath("loaded.txt");
    setenv("TARVO_PLANTED_MARKER", marker.toLocal8Bit().constData(), 1);
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(root.path().toLocal8Bit().constData()), 0);

    {
        LoadLumo3DRenderLib renderer;
        EXPECT_EQ(renderer.ResizeWindow(10, 10), LOAD_LIB_E_MISSING);
        PointCloudRenderManager manager;
        EXPECT_EQ(manager.ResizeWindow(10, 10), LOAD_LIB_E_MISSING);
        LoadVeskCamLib camera;
        camera.SetCameraHandle(nullptr, LoadVeskCamLib::Stereo);
        _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ param = {};
        EXPECT_EQ(camera.SaveImageEx(&param), LOAD_LIB_E_MISSING);
        DataProcess dp;
        const char grey[4] = {};
        ASSERT_TRUE(dp.SetData(grey, 4, DataProcess::Mono8, 2, 2));
        char out[1100];
        int length = 0;
        EXPECT_FALSE(dp.ConstructImage(out, sizeof out, &length));
    }
    EXPECT_FALSE(QFile::exists(marker));

    // The plant works: opened by the relative name, it is loaded and says so.
    void* planted = dlopen("./libBeamcast.so", RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(planted, nullptr) << dlerror();
    EXPECT_TRUE(QFile::exists(marker));
    dlclose(planted);
    ASSERT_EQ(chdir(previous), 0);
    unsetenv("TARVO_PLANTED_MARKER");
}

} // namespace
