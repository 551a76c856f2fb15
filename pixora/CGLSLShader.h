#pragma once

#include <pixora/Pixora.h>

// The one GLSL program of a sub-port renderer: YUV or monochrome to RGB, and
// the de-warping of the fish-eye effects. Needs the sub-port's context current.
class CGLSLShader {
public:
    static constexpr int kMaxUniforms = 12;

    CGLSLShader() = default;
    ~CGLSLShader();
    CGLSLShader(const CGLSLShader&) = delete;
    CGLSLShader& operator=(const CGLSLShader&) = delete;

    int Init(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect);
    int SetPixelShader(unsigned int bOn);
    int SetShaderParam(float* pValues);
    void DeInit();
    // Forgets the GL objects without GL calls, for a context that cannot be
    // made current any more; they go with the context.
    void Abandon();

    int UniformCount() const { return m_nUniformCount; }

    // The fragment text and uniform count for a format and effect; null when
    // no program exists for them.
    static const char* GetShader(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect, int* pUniformCount);

private:
    int InitShade(const char* pFragment);
    int CompileShade(unsigned int* pOut, unsigned int nType, const char* pSource);

    int m_nLocations[kMaxUniforms] = {};
    float* m_pValues = nullptr;
    unsigned int m_hVertex = 0;
    unsigned int m_hProgram = 0;
    unsigned int m_hFragment = 0;
    int m_nUniformCount = 0;
    tagZQPixelFormat m_eFormat = ZQ_PIXEL_FORMAT_YV12;
};
