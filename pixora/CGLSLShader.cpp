#include "CGLSLShader.h"

#include "ShaderSources.h"

#include <GL/glew.h>

namespace {

const char* const kUniformNames[CGLSLShader::kMaxUniforms] = { "Ytexture", "Utexture", "Vtexture", "fRX1",
    "fRX2", "fRY1", "fRY2", "fZoom", "fHAngleCos", "fHAngleSin", "fVAngleCos", "fVAngleSin" };

bool ShaderEntryPointsPresent()
{
    return glCreateProgramObjectARB && glCreateShaderObjectARB && glShaderSourceARB && glCompileShaderARB
        && glGetObjectParameterivARB && glAttachObjectARB && glBindAttribLocationARB && glLinkProgramARB
        && glUseProgramObjectARB && glGetUniformLocationARB && glUniform1iARB && glUniform1fARB
        && glDetachObjectARB && glDeleteObjectARB && glVertexAttribPointerARB && glEnableVertexAttribArrayARB
        && glDisableVertexAttribArrayARB && glActiveTexture;
}

} // namespace

CGLSLShader::~CGLSLShader()
{
    DeInit();
}

const char* CGLSLShader::GetShader(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect, int* pUniformCount)
{
    int nCount = 0;
    const char* pText = nullptr;
    switch (static_cast<int>(eEffect)) {
    case ZQ_EFFECT_NORMAL:
        switch (static_cast<int>(eFormat)) {
        case ZQ_PIXEL_FORMAT_YV12:
        case ZQ_PIXEL_FORMAT_I420: // same planes, the upload already puts U on unit 1 and V on unit 2
            pText = shader_fsh_yuv_planar;
            nCount = 3;
            break;
        case ZQ_PIXEL_FORMAT_NV12:
            pText = shader_fsh_yuv_interleaved;
            nCount = 2;
            break;
        case ZQ_PIXEL_FORMAT_MONO8:
            pText = shader_fsh_mono;
            nCount = 1;
            break;
        default:
            break;
        }
        break;
    case ZQ_EFFECT_PTZ_CEILING:
        pText = shader_fsh_ptz_ceiling;
        nCount = 12;
        break;
    case ZQ_EFFECT_PTZ_FLOOR:
        pText = shader_fsh_ptz_floor;
        nCount = 12;
        break;
    case ZQ_EFFECT_PTZ_WALL:
        pText = shader_fsh_ptz_wall;
        nCount = 12;
        break;
    case ZQ_EFFECT_360_CEILING:
        pText = shader_fsh_360_ceiling;
        nCount = 8;
        break;
    case ZQ_EFFECT_180_CEILING:
        pText = shader_fsh_180_ceiling;
        nCount = 8;
        break;
    case ZQ_EFFECT_360_FLOOR:
        pText = shader_fsh_360_floor;
        nCount = 8;
        break;
    case ZQ_EFFECT_180_FLOOR:
        pText = shader_fsh_180_floor;
        nCount = 8;
        break;
    case ZQ_EFFECT_360_WALL:
        pText = shader_fsh_360_wall;
        nCount = 7;
        break;
    case ZQ_EFFECT_120_WALL:
        pText = shader_fsh_120_wall;
        nCount = 3;
        break;
    default:
        break;
    }
    if (pUniformCount)
        *pUniformCount = nCount;
    return pText;
}

int CGLSLShader::Init(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect)
{
    m_eFormat = eFormat;
    int nCount = 0;
    const char* pText = GetShader(eFormat, eEffect, &nCount);
    if (!pText || nCount <= 0 || nCount > kMaxUniforms)
        return 0;
    if (!ShaderEntryPointsPresent())
        return 0;
    m_nUniformCount = nCount;
    if (!InitShade(pText))
        return 0;
    glUseProgramObjectARB(m_hProgram);
    for (int i = 0; i < m_nUniformCount; ++i)
        m_nLocations[i] = glGetUniformLocationARB(m_hProgram, kUniformNames[i]);
    glUseProgramObjectARB(0);
    return 1;
}

int CGLSLShader::InitShade(const char* pFragment)
{
    m_hProgram = glCreateProgramObjectARB();
    if (!m_hProgram)
        return 0;
    if (!CompileShade(&m_hVertex, GL_VERTEX_SHADER_ARB, shader_vsh_common))
        return 0;
    glAttachObjectARB(m_hProgram, m_hVertex);
    if (!CompileShade(&m_hFragment, GL_FRAGMENT_SHADER_ARB, pFragment))
        return 0;
    glAttachObjectARB(m_hProgram, m_hFragment);
    glBindAttribLocationARB(m_hProgram, 0, "position");
    glBindAttribLocationARB(m_hProgram, 2, "texCoords");
    glLinkProgramARB(m_hProgram);
    return 1;
}

int CGLSLShader::CompileShade(unsigned int* pOut, unsigned int nType, const char* pSource)
{
    if (!pOut || !pSource)
        return 0;
    *pOut = glCreateShaderObjectARB(nType);
    if (!*pOut)
        return 0;
    const GLcharARB* sources[] = { pSource };
    glShaderSourceARB(*pOut, 1, sources, nullptr);
    glCompileShaderARB(*pOut);
    GLint nCompiled = 0;
    glGetObjectParameterivARB(*pOut, GL_OBJECT_COMPILE_STATUS_ARB, &nCompiled);
    return nCompiled ? 1 : 0;
}

int CGLSLShader::SetPixelShader(unsigned int bOn)
{
    if (bOn) {
        if (!m_hProgram)
            return 0;
        glUseProgramObjectARB(m_hProgram);
    } else if (glUseProgramObjectARB) {
        glUseProgramObjectARB(0);
    }
    return 1;
}

int CGLSLShader::SetShaderParam(float* pValues)
{
    m_pValues = pValues;
    for (int i = 0; i < m_nUniformCount; ++i) {
        if (i < 3)
            glUniform1iARB(m_nLocations[i], i);
        else if (m_pValues)
            glUniform1fARB(m_nLocations[i], m_pValues[i - 3]);
    }
    return 1;
}

void CGLSLShader::DeInit()
{
    if (!m_hProgram && !m_hVertex && !m_hFragment)
        return;
    glUseProgramObjectARB(0);
    if (m_hProgram) {
        if (m_hFragment)
            glDetachObjectARB(m_hProgram, m_hFragment);
        if (m_hVertex)
            glDetachObjectARB(m_hProgram, m_hVertex);
    }
    if (m_hFragment)
        glDeleteObjectARB(m_hFragment);
    if (m_hVertex)
        glDeleteObjectARB(m_hVertex);
    if (m_hProgram)
        glDeleteObjectARB(m_hProgram);
    m_hFragment = m_hVertex = m_hProgram = 0;
}

void CGLSLShader::Abandon()
{
    m_hFragment = m_hVertex = m_hProgram = 0;
}
