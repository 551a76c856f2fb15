/*
 * Draws camera frames with OpenGL, through a shader program for YUV and mono formats and the
 * fixed-function pipeline for the rest. Init only records the format and effect; UpdateFrameData
 * uploads the planes and creates the program on the first frame that needs one. Render then picks
 * its path by whether that program exists. Rectangles, size, rotation and fish-eye values are
 * stored by their setters and read when drawing.
 */
#pragma once

#include "CZQRender.h"

#include <atomic>

class CGLSLShader;

class COpenGLRender : public CZQRender {
public:
    static constexpr unsigned int kFishParamCount = 9;

    COpenGLRender();
    ~COpenGLRender() override;
    // Not copyable because the object owns the program and the fish-eye array.
    COpenGLRender(const COpenGLRender&) = delete;
    COpenGLRender& operator=(const COpenGLRender&) = delete;

    // Only the first call counts: DeInit does not clear m_bInit, so the format stays and a later
    // frame recreates the program.
    int Init(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect) override;
    int UpdateFrameData(
        unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved) override;
    int Display(void*) override { return 1; }
    int DisplayBackGround(void*, unsigned int) override { return 1; }
    int GetCaptureData(unsigned char*, unsigned int*, unsigned int*, unsigned int*, unsigned int*) override
    {
        return 1;
    }
    // Replaces the earlier rotation with the sum of all entries; a rejected request leaves the old
    // one. -90 about +z gives -1 quarter, stored as 3.
    int Rotate(tagZQTransformParam* pParam) override;
    int SetCallBack(unsigned int, DrawCallBack, void*) override { return 1; }
    int BeginDrawDC() override { return 0; }
    int EndDrawDC() override { return 0; }
    int SetVerticalSyncPeriod(unsigned int) override { return 1; }
    int SetSurfaceParam(unsigned int) override { return 1; }
    // Points are in view pixels, so SetFrameResolution must come first: at width 640, x 480
    // becomes 480/320 - 1 = 0.5.
    int DrawLines(tagZQPointF** ppPoints, unsigned int nCount, unsigned int bClosed, tagZQColor* pColor,
        unsigned int nWidth) override;
    int DrawRect(tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth) override;
    int DrawPolygon(tagZQPointF**, unsigned int, unsigned int, tagZQColor*, unsigned int) override
    {
        return 1;
    }
    int DrawFont(tagZQRectF*, char*, unsigned int, unsigned int, tagZQColor*, unsigned long) override
    {
        return 1;
    }
    int DrawCircle(tagZQPointF*, float, float, tagZQColor*, unsigned int) override { return 1; }
    int DrawPixels(unsigned char*, unsigned int, unsigned int, unsigned int, unsigned int) override
    {
        return 1;
    }
    int GetCapability(tagZQCapability*) override { return 1; }
    int GetD3DDevice(void**) override { return 0; }
    int SetD3DDeviceAndSurface(void*, void*) override { return 0; }
    int Render() override;
    int BeginRender() override { return 1; }
    int EndRender() override { return 1; }
    int DeInit() override;
    // nWhich 1 sets the source, 0 the destination; a null rectangle restores the full area.
    int SetDisplayRect(tagZQRectF* pRect, unsigned int nWhich) override;
    int SetFrameResolution(unsigned int nWidth, unsigned int nHeight) override;
    int GetTexture(unsigned int) override { return 1; }
    int SetFishParam(float fValue, unsigned int nSlot) override;
    // For a lost context, call this before DeInit or the destructor, which delete the program.
    void AbandonGLObjects() override;

    // Null until the first accepted SetFishParam and again after DeInit.
    const float* FishParams() const { return m_pFishParams; }
    // Quarter turns counter-clockwise (0 to 3) the picture is drawn with.
    int QuarterTurns() const { return m_nQuarterTurns; }
    bool HasProgram() const { return m_pProgram != nullptr; }
    int TextureCount() const { return m_nTextureCount; }

    static int LiveCount() { return s_nLive.load(); }

private:
    int RenderWithProgram();
    int RenderFixedFunction();
    void TurnedCorner(float fU, float fV, float* pS, float* pT) const;
    void UploadPlane(unsigned int nUnit, const unsigned char* pData, unsigned int nWidth,
        unsigned int nHeight, int nInternalFormat, unsigned int nDataFormat);

    unsigned int m_nViewWidth = 0;
    unsigned int m_nViewHeight = 0;
    tagZQPixelFormat m_eFormat = ZQ_PIXEL_FORMAT_YV12;
    tagZQDisplayEffect m_eEffect = ZQ_EFFECT_NORMAL;
    float m_fSrcT1 = 0.0f;
    float m_fSrcT2 = 1.0f;
    float m_fSrcS1 = 0.0f;
    float m_fSrcS2 = 1.0f;
    // Destination edges are stored as 2v - 1, so 0.25 becomes -0.5. The program path negates both
    // y values, making YA the top; the fixed-function path has YB on top.
    float m_fDstYA = -1.0f;
    float m_fDstYB = 1.0f;
    float m_fDstX1 = -1.0f;
    float m_fDstX2 = 1.0f;
    int m_nQuarterTurns = 0;
    int m_bInit = 0;
    int m_nTextureCount = 0;
    CGLSLShader* m_pProgram = nullptr;
    float* m_pFishParams = nullptr;
    // Set when the size changes; the program path then renews viewport and matrix once and clears
    // it.
    unsigned char m_bResized = 0;

    // Atomic so that renderers created and destroyed on different threads are counted correctly.
    static std::atomic<int> s_nLive;
};
