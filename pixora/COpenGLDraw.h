#pragma once

#include <pixora/Pixora.h>

// Overlay shapes drawn with the fixed-function pipeline from prepared unit
// display lists, plus one list in which a whole overlay can be recorded and
// replayed. Needs a GL context current.
class COpenGLDraw {
public:
    COpenGLDraw() = default;
    ~COpenGLDraw() = default;

    int InitAll();
    int DeInit();
    int SetColor(float fR, float fG, float fB, float fA);
    int Begin();
    int End();
    int Draw();
    int AddLine(tagZQPointF* pP1, tagZQPointF* pP2, float fWidth);
    int AddRect(tagZQPointF* pP1, tagZQPointF* pP2, float fWidth, unsigned int nFlag);
    int AddCircle(tagZQPointF* pCentre, float fRadiusX, float fRadiusY, float fWidth, unsigned int bFilled);
    int AddPolygon(tagZQPointF** ppPoints, unsigned int nCount, float fWidth, unsigned int bFilled);
    int AddArrow(tagZQPointF* pP1, tagZQPointF* pP2, float fWidth, unsigned int nFlag);

    unsigned int RecordList() const { return m_nLists[kRecord]; }
    unsigned int LineList() const { return m_nLists[kLine]; }
    unsigned int RectList() const { return m_nLists[kRect]; }
    unsigned int ArrowList() const { return m_nLists[kArrow]; }

private:
    enum { kLine = 0, kRect = 1, kArrow = 2, kRecord = 3, kListCount = 8 };
    void AddScaledUnit(unsigned int nList, tagZQPointF* pP1, tagZQPointF* pP2, bool bScaleX);

    unsigned int m_nLists[kListCount] = {};
};
