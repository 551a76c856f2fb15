// First lookups from several threads at once: every thread constructs its
// loaders and calls through slots that are still empty, in the SDK and in
// both renderers, while others create the manager. Run under the race
// checker (label tsan).
#include "DataProcess.h"
#include "LoadLumo3DRenderLib.h"
#include "PointCloudRenderManager.h"
#include "SysFunction.h"

#include <viewpane/LoadVeskCamLib.h>

#include <VeskCameraControl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(OutsideLibraryThreads, ConcurrentFirstLookupsAgree)
{
    // Set before any thread starts, so every thread sees the folder without further
    // synchronisation.
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    const int kThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<int> failures { 0 };
    // Sized up front: each thread writes only its own element and the vector never reallocates, so
    // no lock is needed.
    std::vector<PointCloudRenderManager*> managers(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop changes it. The rest may be captured by
        // reference, since the threads are joined before those locals end.
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // A start gate: the threads spin until all eight have arrived, so that their first
            // lookups overlap.
            while (ready.load() < kThreads)
                std::this_thread::yield();
            LoadVeskCamLib camera;
            _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ query = {};
            const unsigned char pixels[4] = {};
            query.pSrcData = pixels;
            query.nSrcDataLen = 4;
            query.enPixelType = VESK_PIXEL_Mono8;
            query.nWidth = query.nHeight = 2;
            query.enImageType = VESK_IMAGE_TYPE_PNM;
            if (camera.SaveImageEx(&query) != VESK_ST_OUTPUT_BUFFER_SMALL)
                failures.fetch_add(1);
            LoadLumo3DRenderLib renderer;
            // Odd threads use one renderer and even threads the other. The single check below
            // relies on both giving the same bad-handle value.
            renderer.SetRenderLibType(t % 2 ? LoadLumo3DRenderLib::Q9T : LoadLumo3DRenderLib::Lumo3DRender);
            if (renderer.ResizeWindow(10, 10) != Q9T_ERR_BAD_HANDLE)
                failures.fetch_add(1);
            DataProcess dp;
            const char grey[4] = { 1, 2, 3, 4 };
            char out[1100];
            int length = 0;
            if (!dp.SetData(grey, 4, DataProcess::Mono8, 2, 2)
                || !dp.ConstructImage(out, sizeof out, &length))
                failures.fetch_add(1);
            managers[size_t(t)] = PointCloudRenderManager::Instance();
            int status = 0;
            managers[size_t(t)]->SetParam(PointCloudRenderManager::TextParam, "LineNum", "5", &status);
            if (status != Q9T_ERR_BAD_HANDLE)
                failures.fetch_add(1);
        });
    }
    // Joining makes the threads' writes to the managers visible before they are compared.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    for (PointCloudRenderManager* m : managers)
        EXPECT_EQ(m, managers[0]);
    // Released only after the comparison, when no thread can still be using the instance.
    PointCloudRenderManager::ReleaseInstance();
}

} // namespace
