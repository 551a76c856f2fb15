// What a process of the image library loads, and when. This program links
// the library alone (no OpenCV of its own), so that every library it finds
// mapped was brought by the image library.

#include "Pixmill.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> mappedLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            static_cast<std::vector<std::string>*>(out)->push_back(path.substr(path.find_last_of('/') + 1));
            return 0;
        },
        &names);
    return names;
}

bool mapped(const char* prefix)
{
    for (const std::string& name : mappedLibraries()) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// A camera client converts, saves and reads images far more often than it
// records, and many processes never do either: the conversions and image
// files come with the first handle, through the libraries made for each
// format, and the video libraries with the first recording.
TEST(PixmillLoading, EachPartIsLoadedWhenFirstNeeded)
{
    EXPECT_EQ(VESK_MP_GetPixelSizeEx(VESK_PIXEL_TYPE_RGB8, 4, 2), 24u);
    EXPECT_EQ(VESK_MP_DestroyHandle(reinterpret_cast<void*>(0x5010)), VESK_MP_E_HANDLE);
    EXPECT_FALSE(mapped("libPixmillEngine"));
    EXPECT_FALSE(mapped("libopencv_core"));

    void* handle = VESK_MP_CreateHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(mapped("libPixmillEngine"));
    EXPECT_TRUE(mapped("libopencv_core"));

    QTemporaryDir dir;
    const int w = 8, h = 6;
    std::vector<unsigned char> grey(size_t(w) * h);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned char>(i * 5);
    const struct {
        int type;
        const char* name;
    } files[] = { { VESK_IMAGE_BMP, "a.bmp" }, { VESK_IMAGE_JPEG, "a.jpg" }, { VESK_IMAGE_TIFF, "a.tif" },
        { VESK_IMAGE_PNG, "a.png" } };
    for (const auto& f : files) {
        const std::string path = dir.filePath(QString::fromLatin1(f.name)).toStdString();
        _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ save {};
        save.nWidth = w;
        save.nHeight = h;
        save.enPixelType = VESK_PIXEL_TYPE_Mono8;
        save.pData = grey.data();
        save.nDataLen = unsigned(grey.size());
        save.enImageType = f.type;
        save.pcImagePath = const_cast<char*>(path.c_str());
        save.nQuality = 90;
        ASSERT_EQ(VESK_MP_SaveImageToFileEx2(handle, &save), VESK_MP_OK) << f.name;
        std::vector<unsigned char> pixels(grey.size());
        _VESK_DECODE_FROM_FILE_PARAM_EX_ load {};
        load.pcImagePath = const_cast<char*>(path.c_str());
        load.pDstBuffer = pixels.data();
        load.nDstBufferSize = unsigned(pixels.size());
        ASSERT_EQ(VESK_MP_DecodeFromFileEx(handle, &load), VESK_MP_OK) << f.name;
        EXPECT_EQ(load.enPixelType, VESK_PIXEL_TYPE_Mono8) << f.name;
        if (f.type != VESK_IMAGE_JPEG) {
            EXPECT_EQ(pixels, grey) << f.name;
        }
    }
    for (const char* library :
        { "libopencv_imgcodecs", "libgdal", "libavcodec", "libavformat", "libswscale" })
        EXPECT_FALSE(mapped(library)) << library;

    const std::string video = dir.filePath(QStringLiteral("a.avi")).toStdString();
    _VESK_RECORD_PARAM_ record {};
    record.enPixelType = VESK_PIXEL_TYPE_Mono8;
    record.nWidth = w;
    record.nHeight = h;
    record.fFrameRate = 10.0f;
    record.nBitRate = 2000;
    record.enRecordFormat = VESK_RECORD_AVI;
    std::strncpy(record.strFilePath, video.c_str(), sizeof(record.strFilePath) - 1);
    ASSERT_EQ(VESK_MP_SetRecordParam(handle, &record), VESK_MP_OK);
    EXPECT_TRUE(mapped("libavformat"));
    EXPECT_TRUE(mapped("libavcodec"));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(VESK_MP_InputData(handle, grey.data(), unsigned(grey.size())), VESK_MP_OK);
    ASSERT_EQ(VESK_MP_StopRecord(handle), VESK_MP_OK);
    struct stat st { };
    ASSERT_EQ(::stat(video.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    EXPECT_EQ(VESK_MP_DestroyHandle(handle), VESK_MP_OK);
}

} // namespace
