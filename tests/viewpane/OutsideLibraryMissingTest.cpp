// Without the outside libraries (an empty folder, nothing of theirs in the
// process): every call that needs one reports it and does nothing else; a
// function missing at one call is looked up again at the next.
#include "DataProcess.h"
#include "LoadLumo3DRenderLib.h"
#include "PointCloudRenderManager.h"
#include "SysFunction.h"

#include <viewpane/LoadVeskCamLib.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class OutsideMissing : public ::testing::Test {
protected:
    // Runs once, before the first test, so the tests share one empty folder and construct their
    // loaders after it has been set.
    static void SetUpTestSuite()
    {
        s_empty = new QTemporaryDir;
        SetOutsideLibraryFolderForTest(s_empty->path().toStdString());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder from disk, so it is kept until the
        // last test has run.
        delete s_empty;
        s_empty = nullptr;
    }
    static QTemporaryDir* s_empty;
};
QTemporaryDir* OutsideMissing::s_empty = nullptr;

// One row per renderer operation. The call takes the loader as an argument, so the same row can
// run on one loader while its kind is switched.
struct RenderCall {
    const char* name;
    std::function<int(LoadLumo3DRenderLib&)> call;
    int kind0; // status on the point-cloud renderer's kind
    int kind1;
};

// The window address is made up. It must not be dereferenced, and the missing library is expected
// to end the call first.
int noWindow(LoadLumo3DRenderLib& lib)
{
    return lib.CreateHandle(reinterpret_cast<void*>(0x1234), 10, 10);
}

const std::vector<RenderCall>& renderCalls()
{
    // Static, so the captureless lambdas below can name these buffers and the buffers live as long
    // as the table. Three floats make the 12 bytes the data calls announce.
    static float points[3] = {};
    static char text[Q9T_PARAM_TEXT_MAX];
    // GetParam is the one row whose two statuses differ: on kind 0 it is refused as unsupported,
    // although the library is missing there as well.
    static const std::vector<RenderCall> calls = {
        { "CreateHandle", noWindow, LOAD_LIB_E_MISSING, LOAD_LIB_E_MISSING },
        { "DestroyHandle", [](LoadLumo3DRenderLib& l) { return l.DestroyHandle(); }, LOAD_LIB_E_MISSING,
            LOAD_LIB_E_MISSING },
        { "ResizeWindow", [](LoadLumo3DRenderLib& l) { return l.ResizeWindow(10, 10); }, LOAD_LIB_E_MISSING,
            LOAD_LIB_E_MISSING },
        { "ZoomFitSize", [](LoadLumo3DRenderLib& l) { return l.ZoomFitSize(); }, LOAD_LIB_E_MISSING,
            LOAD_LIB_E_MISSING },
        { "UpdateData",
            [](LoadLumo3DRenderLib& l) {
                _LOAD_LIB_LUMO_RENDER_COLOR_ c = {};
                return l.UpdateData(LOAD_LIB_Q9T_POINT_CLOUD, points, 12, &c, 1, nullptr);
            },
            LOAD_LIB_E_MISSING, LOAD_LIB_E_MISSING },
        { "SetModelData",
            [](LoadLumo3DRenderLib& l) {
                return l.SetModelData(LOAD_LIB_LUMO_POINT_CLOUD, points, 12, nullptr);
            },
            LOAD_LIB_E_MISSING, LOAD_LIB_E_MISSING },
        { "SetParam", [](LoadLumo3DRenderLib& l) { return l.SetParam("LineNum", "5"); }, LOAD_LIB_E_MISSING,
            LOAD_LIB_E_MISSING },
        { "GetParam", [](LoadLumo3DRenderLib& l) { return l.GetParam("LineNum", text); },
            LOAD_LIB_E_UNSUPPORTED, LOAD_LIB_E_MISSING },
    };
    return calls;
}

TEST_F(OutsideMissing, EveryRendererOperationReportsTheMissingLibrary)
{
    for (const RenderCall& c : renderCalls()) {
        // A new loader for each row keeps one operation's outcome from reaching the next. It is
        // first used as constructed, which has to behave as kind 1.
        LoadLumo3DRenderLib lib;
        EXPECT_EQ(c.call(lib), c.kind1) << c.name << " kind 1";
        lib.SetRenderLibType(LoadLumo3DRenderLib::Lumo3DRender);
        EXPECT_EQ(c.call(lib), c.kind0) << c.name << " kind 0";
        // A kind beyond the two in the table, made by a cast. Here even GetParam reports the
        // missing library, so neither column of the row applies.
        lib.SetRenderLibType(LoadLumo3DRenderLib::Yelk3DRenderLibType(2));
        EXPECT_EQ(c.call(lib), LOAD_LIB_E_MISSING) << c.name << " kind 2";
        // This matters most for CreateHandle: three refused creations must leave no handle behind.
        EXPECT_EQ(lib.RenderHandle(), nullptr);
    }
}

TEST_F(OutsideMissing, ManagerPassesTheLoadersStatusOn)
{
    PointCloudRenderManager manager;
    EXPECT_EQ(manager.CreateRenderHandle(reinterpret_cast<void*>(0x1234), 100, 100), LOAD_LIB_E_MISSING);
    // A window remembered after a failed creation could make the next request for it look already
    // served, because the manager keeps its handle when asked for the same window again.
    EXPECT_EQ(manager.BoundWindow(), nullptr);
    float point[3] = {};
    EXPECT_EQ(manager.UpdatePointCloudData(point, 12, 1, false), LOAD_LIB_E_MISSING);
    EXPECT_EQ(manager.ResizeWindow(10, 10), LOAD_LIB_E_MISSING);
    // Starts at 0, the status of a successful call, so the check proves that SetParam wrote the
    // failure.
    int status = 0;
    manager.SetParam(PointCloudRenderManager::TextParam, "LineNum", "5", &status);
    EXPECT_EQ(status, LOAD_LIB_E_MISSING);
    // The record keeps 1000 and does not become 5: a value that no renderer took is not recorded.
    EXPECT_EQ(manager.Records().nLineNum, 1000);
    // Filled beforehand to show that a failed GetParam leaves the caller's text as it was.
    char text[Q9T_PARAM_TEXT_MAX] = "untouched";
    EXPECT_EQ(manager.GetParam("LineNum", text), LOAD_LIB_E_MISSING);
    EXPECT_STREQ(text, "untouched");
}

// No expected status is stored here, because all camera rows share the same answers: missing on
// types 0 and 1, unsupported on type 2.
struct CamCall {
    const char* name;
    std::function<int(LoadVeskCamLib&)> call;
};

const std::vector<CamCall>& camCalls()
{
    // Shared output storage for the rows, static for the same reason as in renderCalls(). The
    // 64-byte buffer covers the 4-byte memory transfers.
    static _LOAD_LIB_INTVALUE_EX_ i;
    static _LOAD_LIB_FLOATVALUE_ f;
    static _LOAD_LIB_ENUMVALUE_T e;
    static bool b;
    static char buffer[64];
    static _LOAD_LIB_FILE_ACCESS_ file;
    static unsigned u;
    static _LOAD_LIB_DEVICE_INFO_ info;
    static LOAD_LIB_XML_AccessMode mode;
    static unsigned char xml[16];
    static const std::vector<CamCall> calls = {
        { "GetIntValue", [](LoadVeskCamLib& l) { return l.GetIntValue("Width", i); } },
        { "SetIntValue", [](LoadVeskCamLib& l) { return l.SetIntValue("Width", 8); } },
        { "GetFloatValue", [](LoadVeskCamLib& l) { return l.GetFloatValue("Gain", f); } },
        { "SetFloatValue", [](LoadVeskCamLib& l) { return l.SetFloatValue("Gain", 1.0f); } },
        { "GetEnumVlaue", [](LoadVeskCamLib& l) { return l.GetEnumVlaue("PixelFormat", e); } },
        { "SetEnumValue", [](LoadVeskCamLib& l) { return l.SetEnumValue("PixelFormat", 1); } },
        { "GetBoolValue", [](LoadVeskCamLib& l) { return l.GetBoolValue("ReverseX", b); } },
        { "SetBoolValue", [](LoadVeskCamLib& l) { return l.SetBoolValue("ReverseX", true); } },
        { "SetCommand", [](LoadVeskCamLib& l) { return l.SetCommand("TriggerSoftware"); } },
        { "ReadMomory", [](LoadVeskCamLib& l) { return l.ReadMomory(buffer, 0, 4); } },
        { "WriteMemory", [](LoadVeskCamLib& l) { return l.WriteMemory(buffer, 0, 4); } },
        { "FileAccessRead", [](LoadVeskCamLib& l) { return l.FileAccessRead(file); } },
        { "FileAccessWrite", [](LoadVeskCamLib& l) { return l.FileAccessWrite(file); } },
        { "StartGrabbing", [](LoadVeskCamLib& l) { return l.StartGrabbing(); } },
        { "StopGrabbing", [](LoadVeskCamLib& l) { return l.StopGrabbing(); } },
        { "SetGvcpTimeout", [](LoadVeskCamLib& l) { return l.SetGvcpTimeout(500); } },
        { "GetGvcpTimeout", [](LoadVeskCamLib& l) { return l.GetGvcpTimeout(&u); } },
        { "GetDeviceInfo", [](LoadVeskCamLib& l) { return l.GetDeviceInfo(info); } },
        { "GetNodeAccessMode", [](LoadVeskCamLib& l) { return l.GetNodeAccessMode("Width", &mode); } },
        { "GetCameraXML", [](LoadVeskCamLib& l) { return l.GetCameraXML(xml, sizeof xml, &u); } },
        { "GetDeviceSerialNum", [](LoadVeskCamLib& l) { return l.GetDeviceSerialNum(buffer); } },
    };
    return calls;
}

TEST_F(OutsideMissing, EveryCameraWrapperReportsTheMissingLibraryOrTheType)
{
    for (const CamCall& c : camCalls()) {
        LoadVeskCamLib lib;
        EXPECT_EQ(c.call(lib), LOAD_LIB_E_MISSING) << c.name << " type 0";
        // The handle stays null and only the type changes, so the missing library has to be
        // reported ahead of the null handle.
        lib.SetCameraHandle(nullptr, LoadVeskCamLib::Stereo);
        EXPECT_EQ(c.call(lib), LOAD_LIB_E_MISSING) << c.name << " type 1";
        // For a type outside the two above, the type decides: the status is unsupported even
        // though the libraries are missing too.
        lib.SetCameraHandle(nullptr, LoadVeskCamLib::SDKHandleType(2));
        EXPECT_EQ(c.call(lib), LOAD_LIB_E_UNSUPPORTED) << c.name << " type 2";
    }
    LoadVeskCamLib lib;
    // The null output pointer must not change the answer or be written to.
    EXPECT_EQ(lib.GetDeviceSerialNum(nullptr), LOAD_LIB_E_MISSING);
    // SaveImageEx has no row in the table, so it is checked here on a newly constructed loader.
    _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ param = {};
    EXPECT_EQ(lib.SaveImageEx(&param), LOAD_LIB_E_MISSING);
}

TEST_F(OutsideMissing, ConverterMakesNoImageWithoutTheSdk)
{
    DataProcess dp;
    const char grey[4] = { 1, 2, 3, 4 };
    // Storing the frame needs no SDK: 2 x 2 Mono8 pixels are the 4 bytes given. Only building the
    // image from it does.
    ASSERT_TRUE(dp.SetData(grey, 4, DataProcess::Mono8, 2, 2));
    // Ample room: the thread test gets the same image into 1100 bytes, so the failure cannot come
    // from the output size.
    char out[2048];
    // A length of -1 cannot be a real result, so finding it unchanged shows that a failed
    // conversion leaves it alone.
    int length = -1;
    EXPECT_FALSE(dp.ConstructImage(out, sizeof out, &length));
    EXPECT_EQ(length, -1);
}

// Last in this program: it brings the renderer and the SDK into the process.
TEST_F(OutsideMissing, MissingFunctionIsLookedUpAgainAtTheNextCall)
{
#ifndef TARVO_HAVE_OUTSIDE_LIBRARIES
    // GTEST_SKIP returns from the test, so without the libraries the rest is compiled but never
    // run.
    GTEST_SKIP() << "the stand-in libraries are not part of this build";
#endif
    // This renderer and the camera below are kept across the dlopen calls. A failed lookup that
    // was remembered in them would make the later checks fail.
    LoadLumo3DRenderLib renderer;
    EXPECT_EQ(renderer.ResizeWindow(10, 10), LOAD_LIB_E_MISSING);
    LoadVeskCamLib camera;
    // Describes a complete 2 x 2 source image but sets no output buffer, so once the SDK is found
    // the same query asks for the size.
    _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ query = {};
    query.enPixelType = VESK_PIXEL_Mono8;
    query.nWidth = query.nHeight = 2;
    query.nSrcDataLen = 4;
    const unsigned char pixels[4] = {};
    query.pSrcData = pixels;
    query.enImageType = VESK_IMAGE_TYPE_PNM;
    EXPECT_EQ(camera.SaveImageEx(&query), LOAD_LIB_E_MISSING);

    // Loaded into the global scope by someone else (as libGrabwire loads
    // the SDK): the same loaders now find the functions there.
    ASSERT_NE(dlopen(TARVO_OUTPUT_DIR "/libBeamcast.so", RTLD_LAZY | RTLD_GLOBAL), nullptr) << dlerror();
    // The loaders' own folder is still the empty one, so the functions can come only from the
    // process. RTLD_GLOBAL is needed for that: symbols opened with RTLD_LOCAL are not visible to a
    // global lookup.
    ASSERT_NE(dlopen(TARVO_OUTPUT_DIR "/libLUMO_3DRender.so", RTLD_LAZY | RTLD_GLOBAL), nullptr) << dlerror();
    ASSERT_NE(dlopen(TARVO_OUTPUT_DIR "/libVeskCameraControl.so", RTLD_LAZY | RTLD_GLOBAL), nullptr)
        << dlerror();
    // No handle was ever created, so a bad-handle status comes from the renderer itself and proves
    // that the function was found.
    EXPECT_EQ(renderer.ResizeWindow(10, 10), Q9T_ERR_BAD_HANDLE);
    // A size query: the SDK answers with the length it needs.
    EXPECT_EQ(camera.SaveImageEx(&query), VESK_ST_OUTPUT_BUFFER_SMALL);
    // More than the four pixel bytes, because a PNM image starts with a header.
    EXPECT_GT(query.nImageLen, 4u);
    // Kind 0 still has no camera reset, and looks nothing up for it.
    renderer.SetRenderLibType(LoadLumo3DRenderLib::Lumo3DRender);
    // The library is loaded by now, yet the status stays missing, while the resize below reaches
    // the renderer of this kind.
    EXPECT_EQ(renderer.ZoomFitSize(), LOAD_LIB_E_MISSING);
    EXPECT_EQ(renderer.ResizeWindow(10, 10), LUMO_3DRENDER_ERR_BAD_HANDLE);
}

} // namespace
