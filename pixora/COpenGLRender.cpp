#include "COpenGLRender.h"

#include "CGLSLShader.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <new>

std::atomic<int> COpenGLRender::s_nLive { 0 };

namespace {

bool FormatUsesProgram(tagZQPixelFormat eFormat)
{
    switch (static_cast<int>(eFormat)) {
    case ZQ_PIXEL_FORMAT_YV12:
    case ZQ_PIXEL_FORMAT_NV12:
    case ZQ_PIXEL_FORMAT_I420:
    case ZQ_PIXEL_FORMAT_MONO8:
        return true;
    default:
        return false;
    }
}

int TextureCountOf(tagZQPixelFormat eFormat)
{
    switch (static_cast<int>(eFormat)) {
    case ZQ_PIXEL_FORMAT_YV12:
    case ZQ_PIXEL_FORMAT_I420:
        return 3;
    case ZQ_PIXEL_FORMAT_NV12:
        return 2;
    default:
        return 1;
    }
}

} // namespace

COpenGLRender::COpenGLRender()
{
    ++s_nLive;
}

COpenGLRender::~COpenGLRender()
{
    DeInit();
    --s_nLive;
}

int COpenGLRender::Init(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect)
{
    if (m_bInit)
        return 1;
    m_eFormat = eFormat;
    m_eEffect = eEffect;
    m_nTextureCount = TextureCountOf(eFormat);
    m_bInit = 1;
    return 1;
}

// Units above 0 need the multitexture entry point; unit 0 is active anyway
// when it could not be resolved.
static bool SelectUnit(unsigned int nUnit)
{
    if (glActiveTexture) {
        glActiveTexture(GL_TEXTURE0 + nUnit);
        return true;
    }
    return nUnit == 0;
}

void COpenGLRender::UploadPlane(unsigned int nUnit, const unsigned char* pData, unsigned int nWidth,
    unsigned int nHeight, int nInternalFormat, unsigned int nDataFormat)
{
    SelectUnit(nUnit);
    glBindTexture(GL_TEXTURE_2D, nUnit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, nInternalFormat, static_cast<GLsizei>(nWidth),
        static_cast<GLsizei>(nHeight), 0, nDataFormat, GL_UNSIGNED_BYTE, pData);
    glBindTexture(GL_TEXTURE_2D, 0);
}

int COpenGLRender::UpdateFrameData(unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void*)
{
    if (!pFrame)
        return 0;
    if (!m_pProgram && FormatUsesProgram(m_eFormat)) {
        m_pProgram = new (std::nothrow) CGLSLShader();
        if (!m_pProgram)
            return 0;
        if (!m_pProgram->Init(m_eFormat, m_eEffect)) {
            DeInit();
            return 0;
        }
    }
    if (m_nTextureCount > 1 && !glActiveTexture)
        return 0;
    glEnable(GL_TEXTURE_2D);
    // Rows are tightly packed in a camera frame: with the default alignment
    // of 4, any row whose byte length is not a multiple of 4 would be sheared
    // and the last rows read past the end of the frame.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    const unsigned int nW2 = nWidth / 2;
    const unsigned int nH2 = nHeight / 2;
    const unsigned int nLumaSize = nWidth * nHeight;
    // w*h + (w/2)*(h/2) is (5*w*h)/4 for even sizes; for an odd height the
    // latter would start the second chroma plane too late and read past the
    // frame's end.
    const unsigned int nSecondChroma = nLumaSize + nW2 * nH2;
    switch (static_cast<int>(m_eFormat)) {
    case ZQ_PIXEL_FORMAT_YV12:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_LUMINANCE, GL_LUMINANCE);
        UploadPlane(1, pFrame + nSecondChroma, nW2, nH2, GL_LUMINANCE, GL_LUMINANCE);
        UploadPlane(2, pFrame + nLumaSize, nW2, nH2, GL_LUMINANCE, GL_LUMINANCE);
        break;
    case ZQ_PIXEL_FORMAT_I420:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_LUMINANCE, GL_LUMINANCE);
        UploadPlane(1, pFrame + nLumaSize, nW2, nH2, GL_LUMINANCE, GL_LUMINANCE);
        UploadPlane(2, pFrame + nSecondChroma, nW2, nH2, GL_LUMINANCE, GL_LUMINANCE);
        break;
    case ZQ_PIXEL_FORMAT_NV12:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_LUMINANCE, GL_LUMINANCE);
        UploadPlane(1, pFrame + nLumaSize, nW2, nH2, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA);
        break;
    case ZQ_PIXEL_FORMAT_MONO8:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_LUMINANCE, GL_LUMINANCE);
        break;
    case ZQ_PIXEL_FORMAT_RGB8:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_RGB, GL_RGB);
        break;
    case ZQ_PIXEL_FORMAT_BGR8:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_RGB, GL_BGR);
        break;
    case ZQ_PIXEL_FORMAT_RGBA8:
        UploadPlane(0, pFrame, nWidth, nHeight, GL_RGBA, GL_RGBA);
        break;
    default:
        break;
    }
    SelectUnit(0);
    glDisable(GL_TEXTURE_2D);
    return 1;
}

int COpenGLRender::Render()
{
    return m_pProgram ? RenderWithProgram() : RenderFixedFunction();
}

int COpenGLRender::RenderWithProgram()
{
    if (m_bResized) {
        glLoadIdentity();
        glViewport(0, 0, static_cast<GLsizei>(m_nViewWidth), static_cast<GLsizei>(m_nViewHeight));
        // Turns only fixed-function drawing (the overlay lines) so that their
        // y runs from the top like the image; the program uses no matrices.
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        m_bResized = 0;
    }
    // Every frame: parts of the window outside the destination rectangle
    // would otherwise show whatever the back buffer held.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glEnable(GL_TEXTURE_2D);
    m_pProgram->SetPixelShader(1);
    for (int n = 0; n < m_nTextureCount; ++n) {
        SelectUnit(static_cast<unsigned int>(n));
        glBindTexture(GL_TEXTURE_2D, n);
    }
    m_pProgram->SetShaderParam(m_pFishParams);

    glPushMatrix();
    const GLfloat positions[]
        = { m_fDstX1, -m_fDstYB, m_fDstX2, -m_fDstYB, m_fDstX1, -m_fDstYA, m_fDstX2, -m_fDstYA };
    // The corners above are the destination's bottom-left, bottom-right,
    // top-left and top-right on screen.
    GLfloat texCoords[8];
    TurnedCorner(0.0f, 1.0f, &texCoords[0], &texCoords[1]);
    TurnedCorner(1.0f, 1.0f, &texCoords[2], &texCoords[3]);
    TurnedCorner(0.0f, 0.0f, &texCoords[4], &texCoords[5]);
    TurnedCorner(1.0f, 0.0f, &texCoords[6], &texCoords[7]);
    glVertexAttribPointerARB(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArrayARB(0);
    glVertexAttribPointerARB(2, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glEnableVertexAttribArrayARB(2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays live on this stack frame.
    glDisableVertexAttribArrayARB(0);
    glDisableVertexAttribArrayARB(2);
    glPopMatrix();

    for (int n = m_nTextureCount - 1; n >= 0; --n) {
        SelectUnit(static_cast<unsigned int>(n));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_TEXTURE_2D);
    m_pProgram->SetPixelShader(0);
    return 1;
}

int COpenGLRender::RenderFixedFunction()
{
    glViewport(0, 0, static_cast<GLsizei>(m_nViewWidth), static_cast<GLsizei>(m_nViewHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The plane was uploaded into the default texture object of unit 0.
    SelectUnit(0);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    // No matrix flips this path: the destination's y2 edge is the top.
    const struct {
        float fU, fV, fX, fY;
    } corners[] = {
        { 0.0f, 0.0f, m_fDstX1, m_fDstYB },
        { 1.0f, 0.0f, m_fDstX2, m_fDstYB },
        { 1.0f, 1.0f, m_fDstX2, m_fDstYA },
        { 0.0f, 1.0f, m_fDstX1, m_fDstYA },
    };
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        float fS = 0.0f;
        float fT = 0.0f;
        TurnedCorner(corner.fU, corner.fV, &fS, &fT);
        glTexCoord2f(fS, fT);
        glVertex2f(corner.fX, corner.fY);
    }
    glEnd();
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return 1;
}

int COpenGLRender::SetDisplayRect(tagZQRectF* pRect, unsigned int nWhich)
{
    if (nWhich == 1) {
        if (pRect) {
            m_fSrcS1 = pRect->fX1;
            m_fSrcS2 = pRect->fX2;
            m_fSrcT1 = pRect->fY1;
            m_fSrcT2 = pRect->fY2;
        } else {
            m_fSrcS1 = 0.0f;
            m_fSrcS2 = 1.0f;
            m_fSrcT1 = 0.0f;
            m_fSrcT2 = 1.0f;
        }
    } else if (nWhich == 0) {
        if (pRect) {
            m_fDstX1 = 2.0f * pRect->fX1 - 1.0f;
            m_fDstX2 = 2.0f * pRect->fX2 - 1.0f;
            m_fDstYA = 2.0f * pRect->fY1 - 1.0f;
            m_fDstYB = 2.0f * pRect->fY2 - 1.0f;
        } else {
            m_fDstX1 = -1.0f;
            m_fDstX2 = 1.0f;
            m_fDstYA = -1.0f;
            m_fDstYB = 1.0f;
        }
    }
    return 1;
}

int COpenGLRender::SetFrameResolution(unsigned int nWidth, unsigned int nHeight)
{
    if (nWidth != m_nViewWidth || nHeight != m_nViewHeight) {
        m_nViewWidth = nWidth;
        m_nViewHeight = nHeight;
        m_bResized = 1;
    }
    return 1;
}

int COpenGLRender::SetFishParam(float fValue, unsigned int nSlot)
{
    if (nSlot >= kFishParamCount)
        return 0;
    if (!m_pFishParams) {
        m_pFishParams = static_cast<float*>(calloc(kFishParamCount, sizeof(float)));
        if (!m_pFishParams)
            return 0;
    }
    m_pFishParams[nSlot] = fValue;
    return 1;
}

int COpenGLRender::DrawLines(tagZQPointF** ppPoints, unsigned int nCount, unsigned int bClosed,
    tagZQColor* pColor, unsigned int nWidth)
{
    if (!ppPoints || nCount < 2)
        return 0;
    if (pColor)
        glColor4f(pColor->fR, pColor->fG, pColor->fB, pColor->fA);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(nWidth ? static_cast<float>(nWidth) : 2.0f);
    glBegin(bClosed ? GL_LINE_LOOP : GL_LINES);
    const unsigned int nHalfWidth = m_nViewWidth / 2;
    const unsigned int nHalfHeight = m_nViewHeight / 2;
    for (unsigned int i = 0; i < nCount; ++i) {
        const tagZQPointF* pPoint = ppPoints[i];
        if (!pPoint || nHalfWidth == 0 || nHalfHeight == 0)
            continue;
        glVertex2f(pPoint->fX / static_cast<float>(nHalfWidth) - 1.0f,
            pPoint->fY / static_cast<float>(nHalfHeight) - 1.0f);
    }
    glEnd();
    // The fixed-function quad is modulated by the current colour.
    if (!m_pProgram)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return 1;
}

int COpenGLRender::DrawRect(tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth)
{
    if (!pRect)
        return 0;
    if (pColor)
        glColor4f(pColor->fR, pColor->fG, pColor->fB, pColor->fA);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(nWidth ? static_cast<float>(nWidth) : 2.0f);
    glBegin(GL_QUADS);
    glVertex2f(pRect->fX1, pRect->fY1);
    glVertex2f(pRect->fX2, pRect->fY1);
    glVertex2f(pRect->fX2, pRect->fY2);
    glVertex2f(pRect->fX1, pRect->fY2);
    glEnd();
    return 1;
}

// The texture point drawn at a corner of the destination, (u, v) its place
// across the destination from the left and down from the top: the source
// rectangle turned by the quarter turns. A counter-clockwise quarter turn
// puts the source's top-right corner at the top-left, a clockwise one its
// bottom-left.
void COpenGLRender::TurnedCorner(float fU, float fV, float* pS, float* pT) const
{
    float fA = fU;
    float fB = fV;
    switch (m_nQuarterTurns) {
    case 1:
        fA = 1.0f - fV;
        fB = fU;
        break;
    case 2:
        fA = 1.0f - fU;
        fB = 1.0f - fV;
        break;
    case 3:
        fA = fV;
        fB = 1.0f - fU;
        break;
    default:
        break;
    }
    *pS = m_fSrcS1 + fA * (m_fSrcS2 - m_fSrcS1);
    *pT = m_fSrcT1 + fB * (m_fSrcT2 - m_fSrcT1);
}

int COpenGLRender::Rotate(tagZQTransformParam* pParam)
{
    if (!pParam)
        return 0;
    if (pParam->nCount == 0) {
        m_nQuarterTurns = 0;
        return 1;
    }
    if (!pParam->pRotates)
        return 0;
    // Only turns in the picture's plane by whole quarters can be drawn; the
    // overlay lines are mapped by the caller and are not turned here, so the
    // matrices stay as they are.
    long nQuarters = 0;
    for (unsigned int i = 0; i < pParam->nCount; ++i) {
        const tagZQRotateEntry& entry = pParam->pRotates[i];
        if (!std::isfinite(entry.fAngle))
            return 0;
        const double dQuarters = static_cast<double>(entry.fAngle) / 90.0;
        const double dWhole = std::round(dQuarters);
        if (std::fabs(dQuarters - dWhole) > 0.0001 || std::fabs(dWhole) > 1.0e6)
            return 0;
        if (dWhole == 0.0)
            continue;
        if (entry.fAxisX != 0.0f || entry.fAxisY != 0.0f || entry.fAxisZ == 0.0f)
            return 0;
        const long nWhole = static_cast<long>(dWhole);
        nQuarters += entry.fAxisZ > 0.0f ? nWhole : -nWhole;
    }
    m_nQuarterTurns = static_cast<int>(((nQuarters % 4) + 4) % 4);
    return 1;
}

int COpenGLRender::DeInit()
{
    delete m_pProgram;
    m_pProgram = nullptr;
    free(m_pFishParams);
    m_pFishParams = nullptr;
    return 1;
}

void COpenGLRender::AbandonGLObjects()
{
    if (m_pProgram)
        m_pProgram->Abandon();
}
