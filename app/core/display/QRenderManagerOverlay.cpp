// The thermal overlay: measurement regions, alarms and temperature labels
// drawn over the main view from the frame's thermal chunks.
#include "QRenderManager.h"

#include "QLocalCfg.h"
#include "VeskListenTools.h"

#include <basekit/VeskStringUtil.h>

#include <QVector>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr int kAlarmRecord = 248;
constexpr int kRegionRecord = 300;
constexpr int kOsdEntry = 24;
constexpr int kMaxOutline = 20;
constexpr float kMarkerArm = 0.01f;
constexpr float kFontHeight = 21.0f;
constexpr float kCharWidth = 15.55f;
constexpr unsigned kLineWidth = 3;

int32_t I32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

uint32_t U32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

const QString& DegreeSign()
{
    static const QString sign = VeskInterface::char2QString("\xE2\x84\x83", 3, "UTF-8");
    return sign;
}

} // namespace

struct QRenderManager::OverlayPass {
    void* handle = nullptr;
    tagZQColor normal {};
    tagZQColor alarm {};
    float W = 1.0f, H = 1.0f; // frame
    float Ww = 1.0f, Wh = 1.0f; // window
    float labelWidthFactor = 0.0f;
    float labelHeight = 0.0f;
    QVector<QPoint> usedLabels;
};

tagZQColor QRenderManager::String2RenderColor(const QString& text)
{
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    tagZQColor colour { 0.0f, 0.0f, 0.0f, 0.0f };
    if (hex.size() != 6 && hex.size() != 8)
        return colour;
    auto pair = [&hex](int at) {
        bool ok = false;
        const int v = hex.mid(at, 2).toInt(&ok, 16);
        return ok ? static_cast<float>(v) / 256.0f : 0.0f;
    };
    colour.fR = pair(0);
    colour.fG = pair(2);
    colour.fB = pair(4);
    colour.fA = hex.size() == 8 ? pair(6) : 1.0f;
    return colour;
}

void QRenderManager::RotatePoint(float& x, float& y) const
{
    const float ox = x;
    const float oy = y;
    if (IsMeetZoomCondition())
        return;
    if (IsRotateRight90Degree()) {
        x = 1.0f - oy;
        y = ox;
    } else if (IsRotate180Degree()) {
        x = 1.0f - ox;
        y = 1.0f - oy;
    } else {
        x = oy;
        y = 1.0f - ox;
    }
}

void QRenderManager::DrawNormalisedLines(
    OverlayPass& pass, const float* xy, int count, bool closed, bool alarm)
{
    // The engine draws lines in window pixels with y up; the overlay's
    // geometry is in image fractions with y down.
    tagZQPointF points[kMaxOutline];
    tagZQPointF* pointers[kMaxOutline];
    count = std::min(count, kMaxOutline);
    for (int i = 0; i < count; ++i) {
        float x = xy[2 * i];
        float y = xy[2 * i + 1];
        RotatePoint(x, y);
        points[i] = { x * pass.Ww, (1.0f - y) * pass.Wh };
        pointers[i] = &points[i];
    }
    tagZQColor colour = alarm ? pass.alarm : pass.normal;
    Api().DrawLines(pass.handle, pointers, static_cast<unsigned>(count), closed ? 1 : 0, &colour, kLineWidth);
}

void QRenderManager::DrawMarker(OverlayPass& pass, float x, float y, bool alarm)
{
    const float across[4] = { x - kMarkerArm, y, x + kMarkerArm, y };
    const float down[4] = { x, y - kMarkerArm, x, y + kMarkerArm };
    DrawNormalisedLines(pass, across, 2, false, alarm);
    DrawNormalisedLines(pass, down, 2, false, alarm);
}

void QRenderManager::DrawRegion(OverlayPass& pass, const unsigned char* polygon, int, int kind, bool alarm)
{
    const uint32_t count = U32(polygon);
    const unsigned char* pts = polygon + 16;
    float xy[2 * kMaxOutline];
    const int n = static_cast<int>(std::min<uint32_t>(count, kMaxOutline));
    for (int i = 0; i < n; ++i) {
        xy[2 * i] = static_cast<float>(I32(pts + 8 * i)) / pass.W;
        xy[2 * i + 1] = static_cast<float>(I32(pts + 8 * i + 4)) / pass.H;
    }
    switch (kind) {
    case 0:
        if (count >= 1)
            DrawMarker(pass, xy[0], xy[1], alarm);
        break;
    case 1:
        if (count >= 2)
            DrawNormalisedLines(pass, xy, 2, false, alarm);
        break;
    case 2:
    case 3:
        if (count >= 3)
            DrawNormalisedLines(pass, xy, n, true, alarm);
        break;
    default:
        break;
    }
}

void QRenderManager::DrawPointLabel(
    OverlayPass& pass, int px, int py, int value, const QString& prefix, bool alarm)
{
    QPoint position(px, py);
    for (const QPoint& used : pass.usedLabels) {
        if (used == QPoint(px, py))
            position.ry() += position.y() < 6 ? 5 : -5;
    }
    pass.usedLabels.append(position);

    DrawMarker(pass, static_cast<float>(px) / pass.W, static_cast<float>(py) / pass.H, alarm);

    const QString text = prefix + QString::number(value * 0.1, 'f', 1) + DegreeSign();
    QByteArray utf8 = text.toUtf8();

    float x = static_cast<float>(position.x()) / pass.W;
    float y = static_cast<float>(position.y()) / pass.H;
    RotatePoint(x, y);
    const float w = static_cast<float>(text.size()) * kCharWidth / pass.W * pass.labelWidthFactor;
    const float t = pass.labelHeight;
    float x1 = x, x2 = x + w;
    if (x1 < 0.0f) {
        x1 = 0.0f;
        x2 = w;
    } else if (x2 > 1.0f) {
        x1 = 1.0f - w;
        x2 = 1.0f;
    }
    float y1 = y + 0.01f, y2 = y1 + t;
    if (y1 < 0.0f) {
        y1 = 0.0f;
        y2 = t;
    } else if (y2 > 1.0f) {
        y1 = 1.0f - t;
        y2 = 1.0f;
    }
    tagZQRectF rect { y1, y2, x1, x2 };
    tagZQColor colour = alarm ? pass.alarm : pass.normal;
    Api().DrawFont(pass.handle, &rect, utf8.data(), 14, 21, &colour, 0);
}

void QRenderManager::DisplayDrawCallBack()
{
    if (m_bSkipOverlay)
        return;
    IThermalOverlayTarget* target = m_pThermalTarget.load();
    if (!target)
        return;
    if (!m_nWidth || !m_nHeight || m_lCameraId < -1)
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;

    OverlayPass pass;
    pass.handle = m_hGlowmill.load();
    pass.normal = String2RenderColor(cfg->GetTestTempNormalColor());
    pass.alarm = String2RenderColor(m_bBlink ? cfg->GetTestTempAlarmColor1() : cfg->GetTestTempAlarmColor2());
    pass.W = static_cast<float>(m_nWidth);
    pass.H = static_cast<float>(m_nHeight);
    pass.Ww = static_cast<float>(std::max(1, m_nWndWidth.load()));
    pass.Wh = static_cast<float>(std::max(1, m_nWndHeight.load()));
    const tagZQRectF src = MainSourceRect();
    // The rectangle is {x1, x2, y1, y2} in field order.
    const float x1 = src.fY1, x2 = src.fY2, y1 = src.fX1, y2 = src.fX2;
    pass.labelWidthFactor = (y2 - y1) * pass.W / pass.Wh;
    pass.labelHeight = kFontHeight / pass.H * ((x2 - x1) * pass.H / pass.Ww);

    // Hand-over to the camera task, outside the drawing lock: listeners of
    // event 20 run here.
    bool thermal = false;
    bool fullScreen = false;
    {
        QMutexLocker lock(&m_overlayMutex);
        const VeskThermalChunks& c = *m_pThermal;
        thermal = c.bOutcome || c.bAlarm;
        if (c.bFullScreen) {
            std::memcpy(target->GetFullScreenTempInfo()->nValue, c.fullScreen, VeskThermal::FullScreenSize);
            fullScreen = true;
        }
        if (c.bOsd) {
            _OSD_SETTING_CHANGE_* osd = target->GetOsdSettingChange();
            osd->nMode = I32(c.osd + 4);
            osd->bEnable = U32(c.osd) != 0;
        }
    }
    if (fullScreen)
        VeskListenTools::instance()->notifyListeners(20, const_cast<long*>(&m_lCameraId));
    if (!thermal)
        return;

    QMutexLocker lock(&m_overlayMutex);
    const VeskThermalChunks& c = *m_pThermal;
    unsigned char osd[VeskThermal::OsdSize];
    if (c.bOsd)
        std::memcpy(osd, c.osd, sizeof(osd));
    else
        std::memset(osd, 0, sizeof(osd));
    if (I32(osd + 4) != 2)
        return;

    std::set<int> alarmed;
    if (c.bAlarm) {
        for (int i = 0; i < VeskThermal::RegionCount; ++i) {
            const unsigned char* a = c.alarm + i * kAlarmRecord;
            const unsigned char* e = osd + 8 + i * kOsdEntry;
            if (!a[1] || I32(a + 12) != 1 || !U32(e + 4) || !U32(e + 20))
                continue;
            const int type = I32(a + 8);
            const int temperature = I32(a + 16);
            const unsigned char* polygon = a + 24;
            switch (type) {
            case 0:
                DrawPointLabel(pass, I32(a + 216), I32(a + 220), temperature, QStringLiteral("Max:"), true);
                break;
            case 1:
                DrawPointLabel(pass, I32(a + 224), I32(a + 228), temperature, QStringLiteral("Min:"), true);
                break;
            case 2:
                DrawPointLabel(
                    pass, I32(polygon + 16), I32(polygon + 20), temperature, QStringLiteral("Avg:"), true);
                break;
            default:
                DrawPointLabel(
                    pass, I32(polygon + 16), I32(polygon + 20), temperature, QStringLiteral("Differ:"), true);
                break;
            }
            alarmed.insert(a[0]);
            DrawRegion(pass, polygon, 0, I32(a + 4), true);
        }
    }

    if (c.bOutcome) {
        bool reported = false;
        for (int i = 0; i < VeskThermal::RegionCount; ++i) {
            const unsigned char* r = c.outcome + 16 + i * kRegionRecord;
            const unsigned char* e = osd + 8 + i * kOsdEntry;
            if (!r[0] || !U32(e + 4))
                continue;
            const int minimum = I32(r + 76);
            const int maximum = I32(r + 80);
            const int average = I32(r + 84);
            if (!reported) {
                target->SetTestTempInfo(minimum / 10.0f, maximum / 10.0f, average / 10.0f);
                reported = true;
            }
            if (alarmed.count(r[1]))
                continue;
            const int kind = I32(r + 36);
            const bool showMax = U32(e + 8) != 0;
            const bool showMin = U32(e + 12) != 0;
            const bool showAvg = U32(e + 16) != 0;
            const int p0x = I32(r + 92), p0y = I32(r + 96);
            const int p1x = I32(r + 100), p1y = I32(r + 104);
            if (kind == 0) {
                if (showAvg)
                    DrawPointLabel(pass, p0x, p0y, average, QStringLiteral("Avg:"), false);
            } else {
                if (showAvg) {
                    QString prefix = QStringLiteral("Avg:");
                    if (showMax)
                        prefix = QStringLiteral("Max:") + QString::number(maximum * 0.1, 'f', 1)
                            + DegreeSign() + prefix;
                    DrawPointLabel(pass, p0x, p0y, average, prefix, false);
                } else if (showMax) {
                    DrawPointLabel(pass, p0x, p0y, maximum, QStringLiteral("Max:"), false);
                }
                if (showMin)
                    DrawPointLabel(pass, p1x, p1y, minimum, QStringLiteral("Min:"), false);
            }
            DrawRegion(pass, r + 108, 0, kind, false);
        }
    }
}
