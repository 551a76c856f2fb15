/*
 * Builds display lists for a line, a rectangle and an arrow spanning -1 to 1, then places them by
 * matrix; circles and polygons are sent vertex by vertex. InitAll comes first. Add and SetColor
 * calls between Begin and End are recorded for Draw to replay; outside that pair they act at once.
 * AddLine, AddRect and AddArrow use their points unchanged, whereas AddCircle and AddPolygon map
 * 0..1 to -1..1.
 */
#include "COpenGLDraw.h"

#include <GL/glew.h>

#include <cmath>

int COpenGLDraw::InitAll()
{
    // Only the name is reserved here; Begin and End fill the list. A slot of 0 means not built, so
    // a repeated InitAll makes just what is missing.
    if (!m_nLists[kRecord]) {
        m_nLists[kRecord] = glGenLists(1);
        if (!m_nLists[kRecord])
            return 1;
    }
    if (!m_nLists[kLine]) {
        m_nLists[kLine] = glGenLists(1);
        if (!m_nLists[kLine])
            return 1;
        glNewList(m_nLists[kLine], GL_COMPILE);
        glBegin(GL_LINES);
        glVertex2f(0.0f, -1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glEndList();
    }
    if (!m_nLists[kRect]) {
        m_nLists[kRect] = glGenLists(1);
        if (!m_nLists[kRect])
            return 1;
        glNewList(m_nLists[kRect], GL_COMPILE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_LINE_LOOP);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glEndList();
    }
    if (!m_nLists[kArrow]) {
        m_nLists[kArrow] = glGenLists(1);
        if (!m_nLists[kArrow])
            return 1;
        glNewList(m_nLists[kArrow], GL_COMPILE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_TRIANGLES);
        glVertex2f(0.0f, 1.0f);
        glVertex2f(-0.05f, 0.8f);
        glVertex2f(0.05f, 0.8f);
        glEnd();
        // GL rejects glLineWidth between glBegin and glEnd, so it stands between the two pairs.
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        glVertex2f(0.0f, 0.8f);
        glVertex2f(0.0f, -1.0f);
        glEnd();
        glEndList();
    }
    return 1;
}

int COpenGLDraw::DeInit()
{
    for (unsigned int& nList : m_nLists) {
        if (nList)
            glDeleteLists(nList, 1);
        // Zeroing keeps a second DeInit from deleting the name again and lets InitAll rebuild the
        // list.
        nList = 0;
    }
    return 1;
}

int COpenGLDraw::SetColor(float fR, float fG, float fB, float fA)
{
    glColor4f(fR, fG, fB, fA);
    return 1;
}

int COpenGLDraw::Begin()
{
    // GL cannot open a list inside another, so InitAll must not build shapes before End. Shapes
    // are recorded as calls by name, so their lists must still exist when Draw runs.
    glNewList(m_nLists[kRecord], GL_COMPILE);
    return 1;
}

int COpenGLDraw::End()
{
    glEndList();
    return 1;
}

int COpenGLDraw::Draw()
{
    glCallList(m_nLists[kRecord]);
    return 1;
}

void COpenGLDraw::AddScaledUnit(unsigned int nList, tagZQPointF* pP1, tagZQPointF* pP2, bool bScaleX)
{
    const float fDX = pP1->fX - pP2->fX;
    const float fDY = pP1->fY - pP2->fY;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    // The unit shapes lie along +y; turn +y onto the direction p2 -> p1 (an
    // angle of atan(dx / dy) alone would mirror every slanted line and flip
    // arrows whose p1 lies below p2).
    const float fAngle = std::atan2(-fDX, fDY) * 180.0f / 3.1415f;
    glPushMatrix();
    // A vertex is scaled first, then turned, then moved. With p1 (0,0) and p2 (1,0) the angle is
    // 90 and the scale 0.5: the arrow tip (0,1) goes to (0,0.5), (-0.5,0) and finally (0,0), which
    // is p1.
    glTranslatef((pP1->fX + pP2->fX) / 2.0f, (pP1->fY + pP2->fY) / 2.0f, 0.0f);
    glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    glScalef(bScaleX ? fLength / 2.0f : 0.0f, fLength / 2.0f, 0.0f);
    glCallList(nList);
    glPopMatrix();
}

int COpenGLDraw::AddLine(tagZQPointF* pP1, tagZQPointF* pP2, float)
{
    if (!m_nLists[kLine] || !pP1 || !pP2)
        return 1;
    AddScaledUnit(m_nLists[kLine], pP1, pP2, false);
    return 1;
}

int COpenGLDraw::AddArrow(tagZQPointF* pP1, tagZQPointF* pP2, float, unsigned int)
{
    if (!m_nLists[kArrow] || !pP1 || !pP2)
        return 1;
    AddScaledUnit(m_nLists[kArrow], pP1, pP2, true);
    return 1;
}

int COpenGLDraw::AddRect(tagZQPointF* pP1, tagZQPointF* pP2, float, unsigned int)
{
    if (!m_nLists[kRect] || !pP1 || !pP2)
        return 1;
    glPushMatrix();
    glTranslatef((pP1->fX + pP2->fX) / 2.0f, (pP1->fY + pP2->fY) / 2.0f, 0.0f);
    // Half the extent, because the unit square is 2 wide: corners (0,0) and (0.5,1) give centre
    // (0.25,0.5) and scale (0.25,0.5). Swapped corners only mirror the same outline.
    glScalef((pP2->fX - pP1->fX) / 2.0f, (pP2->fY - pP1->fY) / 2.0f, 0.0f);
    glCallList(m_nLists[kRect]);
    glPopMatrix();
    return 1;
}

int COpenGLDraw::AddCircle(
    tagZQPointF* pCentre, float fRadiusX, float fRadiusY, float fWidth, unsigned int bFilled)
{
    if (!pCentre)
        return 1;
    if (fWidth != 0.0f)
        glLineWidth(fWidth);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(bFilled ? GL_POLYGON : GL_LINE_LOOP);
    for (int i = 0; i < 40; ++i) {
        // The step is a fortieth of a full turn, so 40 points close the circle.
        const float fAngle = static_cast<float>(i) * 0.15707964f;
        // Only the centre is mapped from 0..1; the radii are already in -1..1 units. Centre 0.5
        // with radius 0.5 spans -0.5 to 0.5.
        glVertex2f(fRadiusX * std::cos(fAngle) + 2.0f * pCentre->fX - 1.0f,
            fRadiusY * std::sin(fAngle) + 2.0f * pCentre->fY - 1.0f);
    }
    glEnd();
    glDisable(GL_BLEND);
    glPopMatrix();
    return 1;
}

int COpenGLDraw::AddPolygon(tagZQPointF** ppPoints, unsigned int nCount, float, unsigned int bFilled)
{
    if (!ppPoints)
        return 1;
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(bFilled ? GL_POLYGON : GL_LINE_LOOP);
    for (unsigned int i = 0; i < nCount; ++i) {
        // A null point is left out and its neighbours are joined directly.
        if (ppPoints[i])
            glVertex2f(2.0f * ppPoints[i]->fX - 1.0f, 2.0f * ppPoints[i]->fY - 1.0f);
    }
    glEnd();
    glDisable(GL_BLEND);
    glPopMatrix();
    return 1;
}
