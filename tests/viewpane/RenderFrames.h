#pragma once

#include "DataProcess.h"

#include <viewpane/ViewpaneDefine.h>

#include <cstring>
#include <vector>

// A camera frame as a grab thread hands it over: its own bytes and the
// record naming them.
struct TestFrame {
    std::vector<unsigned char> bytes;
    _RENDER_FRAME_INFO_ info;

    static TestFrame mono8(int w, int h, unsigned number, unsigned char grey)
    {
        TestFrame f;
        f.bytes.assign(size_t(w) * h, grey);
        f.info.nPixelType = DataProcess::Mono8;
        f.info.nWidth = w;
        f.info.nHeight = h;
        f.info.nFrameNum = number;
        f.point();
        return f;
    }

    // One profile line of w points (x = i, y = 0, z = i / 2) in
    // Coord3D_ABC32f.
    static TestFrame profile(int w, unsigned number)
    {
        TestFrame f;
        f.bytes.resize(size_t(w) * 12);
        for (int i = 0; i < w; ++i) {
            const float p[3] = { float(i + 1), 0.0f, float(i + 1) / 2.0f };
            std::memcpy(f.bytes.data() + size_t(i) * 12, p, 12);
        }
        f.info.nPixelType = DataProcess::Coord3D_ABC32f;
        f.info.nWidth = w;
        f.info.nHeight = 1;
        f.info.nFrameNum = number;
        f.point();
        return f;
    }

    void point()
    {
        info.pData = bytes.data();
        info.nDataLen = unsigned(bytes.size());
    }
};
