// The overlays drawn by the engine's callbacks: over the main view the
// thermal measurement regions, alarms and temperature labels from the
// frame's thermal chunks; over the navigator the outline of the part of the
// frame the main view shows.
#include "QRenderManager.h"

#include "QLocalCfg.h"
#include "VeskListenTools.h"

#include <basekit/VeskStringUtil.h>

#include <QVector>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Draws the overlays in two separate steps: one outlines the visible part of the frame, the other
// paints the thermal regions and their temperatures. The thermal callback gathers its handle,
// colours, sizes and label positions once in an OverlayPass and hands that to the drawing helpers.
// It first passes full-screen temperatures and settings to the thermal target, then draws alarms,
// then ordinary measurements. Geometry stays in frame fractions with y down until it is turned and
// scaled for the engine. The shared thermal chunks are read under m_overlayMutex, which is
// released while listeners run.
constexpr int kMaxOutline = 20;
// A fraction of the frame on each axis, not pixels, so a marker's two arms differ in pixel length
// unless the window is square.
constexpr float kMarkerArm = 0.01f;
constexpr float kFontHeight = 21.0f;
constexpr float kCharWidth = 15.55f;
constexpr unsigned kLineWidth = 3;
constexpr unsigned kOutlineWidth = 2;
// Fractions this close to the frame's edges count as on them.
constexpr float kEdgeTolerance = 0.001f;

// Built once on the first call and then shared by reference. The text is given as bytes with an
// explicit count, so it does not depend on the encoding of the source.
const QString& DegreeSign()
{
    static const QString sign = VeskInterface::char2QString("\xE2\x84\x83", 3, "UTF-8");
    return sign;
}

} // namespace

// State of a single run of the thermal callback, filled before the first helper is called. Sizes
// start at 1 because the helpers divide by them.
struct QRenderManager::OverlayPass {
    void* handle = nullptr;
    tagZQColor normal {};
    tagZQColor alarm {};
    float W = 1.0f, H = 1.0f; // frame
    float Ww = 1.0f, Wh = 1.0f; // window
    float labelWidthFactor = 0.0f;
    float labelHeight = 0.0f;
    bool linesFromTop = false;
    // Label positions taken so far, in frame pixels before any turn. The list starts empty on each
    // run, so shifts do not add up from frame to frame.
    QVector<QPoint> usedLabels;
};

// Reads RRGGBB or RRGGBBAA, with or without '#'. Any other length gives all zeros, alpha included,
// and a pair that is not hexadecimal gives 0 for its channel only.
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
        // Dividing by 256 keeps a pair just under 1: "80" gives 0.5 and "FF" about 0.996. Only the
        // alpha assumed for six digits is exactly 1.
        return ok ? static_cast<float>(v) / 256.0f : 0.0f;
    };
    colour.fR = pair(0);
    colour.fG = pair(2);
    colour.fB = pair(4);
    colour.fA = hex.size() == 8 ? pair(6) : 1.0f;
    return colour;
}

// Turns a point given in frame fractions, in place. With (0.2, 0.1), a right turn gives (0.9,
// 0.2), a half turn (0.8, 0.9) and the remaining case (0.1, 0.8).
void QRenderManager::RotatePoint(float& x, float& y) const
{
    // Both inputs are saved first, because x is overwritten before y is worked out from it.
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

// Applies the same turns as RotatePoint to a whole rectangle. Each subtraction from 1 also swaps
// the lower and upper edge, so the first stays the smaller. For a right turn, X 0.1 to 0.4 and Y
// 0.2 to 0.6 become X 0.4 to 0.8 and Y 0.1 to 0.4. The initialisers list the Y pair before the X
// pair.
tagZQRectF QRenderManager::TurnedMainSourceRect() const
{
    const tagZQRectF rc = MainSourceRect();
    if (IsMeetZoomCondition())
        return rc;
    if (IsRotate180Degree())
        return { 1.0f - rc.fY2, 1.0f - rc.fY1, 1.0f - rc.fX2, 1.0f - rc.fX1 };
    if (IsRotateRight90Degree())
        return { rc.fX1, rc.fX2, 1.0f - rc.fY2, 1.0f - rc.fY1 };
    return { 1.0f - rc.fX2, 1.0f - rc.fX1, rc.fY1, rc.fY2 };
}

void QRenderManager::DrawVisibleOutline()
{
    // Before a frame (or with a frame of no size) there is nothing to point at.
    if (!m_nWidth || !m_nHeight)
        return;
    void* handle = m_hGlowmill.load();
    if (!handle)
        return;
    const tagZQRectF s = TurnedMainSourceRect();
    // The whole frame in view: the whole navigator would be outlined.
    if (s.fX1 <= kEdgeTolerance && s.fY1 <= kEdgeTolerance && s.fX2 >= 1.0f - kEdgeTolerance
        && s.fY2 >= 1.0f - kEdgeTolerance)
        return;
    // The engine maps line points by the size of the main view's window, in
    // pixels (y from the top for the program-drawn formats, from the bottom
    // for the others), whichever port it draws; the navigator's port spreads
    // the whole frame over its window, so fractions of the frame carry over.
    const float ww = static_cast<float>(std::max(1, m_nWndWidth.load()));
    const float wh = static_cast<float>(std::max(1, m_nWndHeight.load()));
    // The corners run around the rectangle, not across it; another order would make the closed
    // line cross itself.
    const float xs[4] = { s.fX1, s.fX2, s.fX2, s.fX1 };
    const float ys[4] = { s.fY1, s.fY1, s.fY2, s.fY2 };
    tagZQPointF points[4];
    tagZQPointF* pointers[4];
    const bool fromTop = m_bLinesFromTop.load();
    for (int i = 0; i < 4; ++i) {
        // With a window 600 high, a fraction of 0.25 becomes 150 when y counts from the top and
        // 450 when it counts from the bottom.
        points[i] = { xs[i] * ww, (fromTop ? ys[i] : 1.0f - ys[i]) * wh };
        pointers[i] = &points[i];
    }
    tagZQColor colour { 1.0f, 0.84f, 0.0f, 1.0f };
    Api().DrawLines(handle, pointers, 4, 1, &colour, kOutlineWidth);
}

// Takes count points as x, y pairs, so xy must hold twice that many floats. Points beyond
// kMaxOutline are dropped to stay within the local arrays.
void QRenderManager::DrawNormalisedLines(
    OverlayPass& pass, const float* xy, int count, bool closed, bool alarm)
{
    // The engine draws lines in window pixels; the overlay's geometry is in
    // image fractions with y down. Lines of the program-drawn formats have
    // y from the window's top, the others from its bottom.
    tagZQPointF points[kMaxOutline];
    tagZQPointF* pointers[kMaxOutline];
    count = std::min(count, kMaxOutline);
    for (int i = 0; i < count; ++i) {
        float x = xy[2 * i];
        float y = xy[2 * i + 1];
        // The turn has to come before scaling, since it works on fractions from 0 to 1 and the
        // window has the proportions of the turned picture.
        RotatePoint(x, y);
        points[i] = { x * pass.Ww, (pass.linesFromTop ? y : 1.0f - y) * pass.Wh };
        pointers[i] = &points[i];
    }
    tagZQColor colour = alarm ? pass.alarm : pass.normal;
    Api().DrawLines(pass.handle, pointers, static_cast<unsigned>(count), closed ? 1 : 0, &colour, kLineWidth);
}

// Draws a cross from two separate open lines; a single line through the four ends would join the
// arms. Near the frame's edge the ends may fall outside 0 to 1 and are passed on as they are.
void QRenderManager::DrawMarker(OverlayPass& pass, float x, float y, bool alarm)
{
    const float across[4] = { x - kMarkerArm, y, x + kMarkerArm, y };
    const float down[4] = { x, y - kMarkerArm, x, y + kMarkerArm };
    DrawNormalisedLines(pass, across, 2, false, alarm);
    DrawNormalisedLines(pass, down, 2, false, alarm);
}

// Converts the outline from frame pixels to fractions and picks the drawing by kind: a cross for
// 0, an open line for 1, a closed polygon for 2 and 3, nothing for others.
void QRenderManager::DrawRegion(OverlayPass& pass, const VeskThermalOutline& shape, int kind, bool alarm)
{
    const uint32_t count = shape.count;
    float xy[2 * kMaxOutline];
    const int n = static_cast<int>(std::min<uint32_t>(count, kMaxOutline));
    for (int i = 0; i < n; ++i) {
        xy[2 * i] = static_cast<float>(shape.points[i].x) / pass.W;
        xy[2 * i + 1] = static_cast<float>(shape.points[i].y) / pass.H;
    }
    // The count checks matter because xy is filled only for points that exist; a shape with too
    // few would otherwise be drawn from uninitialised values.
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

// Marks the exact point and writes the value beside it. The value is in tenths of a degree, so 365
// reads 36.5.
void QRenderManager::DrawPointLabel(
    OverlayPass& pass, int px, int py, int value, const QString& prefix, bool alarm)
{
    QPoint position(px, py);
    for (const QPoint& used : pass.usedLabels) {
        // A point that coincides with a stored position moves its label 5 frame pixels up, or down
        // when y is below 6 so that it stays in the frame: y 50 becomes 45, y 3 becomes 8. Labels
        // that are merely close are not moved.
        if (used == QPoint(px, py))
            position.ry() += position.y() < 6 ? 5 : -5;
    }
    // The position is stored after the loop, since appending during it could invalidate the
    // iteration.
    pass.usedLabels.append(position);

    DrawMarker(pass, static_cast<float>(px) / pass.W, static_cast<float>(py) / pass.H, alarm);

    const QString text = prefix + QString::number(value * 0.1, 'f', 1) + DegreeSign();
    // Kept in a named variable because DrawFont receives a pointer into its buffer.
    QByteArray utf8 = text.toUtf8();

    float x = static_cast<float>(position.x()) / pass.W;
    float y = static_cast<float>(position.y()) / pass.H;
    // Only the anchor is turned; the rectangle is built afterwards, so the text runs left to right
    // whatever the rotation.
    RotatePoint(x, y);
    const float w = static_cast<float>(text.size()) * kCharWidth / pass.W * pass.labelWidthFactor;
    const float t = pass.labelHeight;
    float x1 = x, x2 = x + w;
    if (x1 < 0.0f) {
        x1 = 0.0f;
        x2 = w;
    } else if (x2 > 1.0f) {
        // The label is moved, not cut: with x 0.9 and width 0.2 it covers 0.8 to 1.0.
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

// Either pointer may be null to skip that record. Both are copied under one lock, so the callback
// cannot change them in between; without a target the caller gets default records.
void QRenderManager::CopyThermalRecords(_OSD_SETTING_CHANGE_* osd, _FULL_SCREEN_TEMP_INFO_* fullScreen) const
{
    std::lock_guard<std::mutex> lock(m_overlayMutex);
    IThermalOverlayTarget* target = m_pThermalTarget.load();
    if (osd)
        *osd = target ? *target->GetOsdSettingChange() : _OSD_SETTING_CHANGE_();
    if (fullScreen)
        *fullScreen = target ? *target->GetFullScreenTempInfo() : _FULL_SCREEN_TEMP_INFO_();
}

// Lasts only until the callback next meets a frame with a settings chunk, which writes bEnable
// again.
void QRenderManager::ClearOsdEnable()
{
    std::lock_guard<std::mutex> lock(m_overlayMutex);
    if (IThermalOverlayTarget* target = m_pThermalTarget.load())
        target->GetOsdSettingChange()->bEnable = false;
}

void QRenderManager::DisplayDrawCallBack()
{
    if (m_bSkipOverlay)
        return;
    IThermalOverlayTarget* target = m_pThermalTarget.load();
    if (!target)
        return;
    // Frame sizes of zero must stop here because the helpers divide by them. A camera id of -1 is
    // still accepted.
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
    pass.linesFromTop = m_bLinesFromTop.load();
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
        std::lock_guard<std::mutex> lock(m_overlayMutex);
        const VeskThermalChunks& c = *m_pThermal;
        thermal = c.bOutcome || c.bAlarm;
        if (c.bFullScreen) {
            std::memcpy(target->GetFullScreenTempInfo()->nValue, c.fullScreen, VeskThermal::FullScreenSize);
            fullScreen = true;
        }
        if (c.bOsd) {
            const VeskThermalOsd settings = VeskThermalReader::Osd(c.osd);
            _OSD_SETTING_CHANGE_* osd = target->GetOsdSettingChange();
            osd->nMode = settings.mode;
            osd->bEnable = settings.enabled;
        }
    }
    // The mutex is not recursive, so a listener calling CopyThermalRecords would deadlock if it
    // were still held here.
    if (fullScreen)
        VeskListenTools::instance()->notifyListeners(20, const_cast<long*>(&m_lCameraId));
    if (!thermal)
        return;

    std::lock_guard<std::mutex> lock(m_overlayMutex);
    // The chunks are looked up again because they may have changed while the lock was free; the
    // flags are therefore tested afresh below.
    const VeskThermalChunks& c = *m_pThermal;
    // A frame without settings draws nothing.
    const VeskThermalOsd osd = c.bOsd ? VeskThermalReader::Osd(c.osd) : VeskThermalOsd();
    if (osd.mode != 2)
        return;

    // Ids of the regions drawn as alarms. The alarm loop must run first so that the measurement
    // loop can leave them out and not draw them twice.
    std::set<int> alarmed;
    if (c.bAlarm) {
        for (int i = 0; i < VeskThermal::RegionCount; ++i) {
            const VeskThermalAlarm a = VeskThermalReader::Alarm(c.alarm, i);
            // Display switches are matched by the region's index, whereas alarms and measurements
            // are matched by id.
            const VeskThermalOsd::Entry& e = osd.entries[i];
            if (!a.enabled || a.level != 1 || !e.regionShown || !e.showAlarm)
                continue;
            const VeskThermalPoint& first = a.region.points[0];
            switch (a.type) {
            case 0:
                DrawPointLabel(pass, a.point0.x, a.point0.y, a.measured, QStringLiteral("Max:"), true);
                break;
            case 1:
                DrawPointLabel(pass, a.point1.x, a.point1.y, a.measured, QStringLiteral("Min:"), true);
                break;
            case 2:
                DrawPointLabel(pass, first.x, first.y, a.measured, QStringLiteral("Avg:"), true);
                break;
            // Every type other than 0, 1 and 2 is shown as a difference, anchored like the average
            // at the outline's first point.
            default:
                DrawPointLabel(pass, first.x, first.y, a.measured, QStringLiteral("Differ:"), true);
                break;
            }
            alarmed.insert(a.id);
            DrawRegion(pass, a.region, a.shapeKind, true);
        }
    }

    if (c.bOutcome) {
        bool reported = false;
        for (int i = 0; i < VeskThermal::RegionCount; ++i) {
            const VeskThermalRegion r = VeskThermalReader::Region(c.outcome, i);
            const VeskThermalOsd::Entry& e = osd.entries[i];
            if (!r.enabled || !e.regionShown)
                continue;
            // The first enabled and shown region supplies the reported temperatures. This comes
            // before the alarm check, so a region in alarm still counts. The call runs under the
            // overlay lock, so it must not take that lock again.
            if (!reported) {
                target->SetTestTempInfo(r.minimum / 10.0f, r.maximum / 10.0f, r.average / 10.0f);
                reported = true;
            }
            if (alarmed.count(r.id))
                continue;
            if (r.type == 0) {
                if (e.showAvg)
                    DrawPointLabel(pass, r.point0.x, r.point0.y, r.average, QStringLiteral("Avg:"), false);
            } else {
                if (e.showAvg) {
                    QString prefix = QStringLiteral("Avg:");
                    // Maximum and average share point0, so they are joined into one label, such as
                    // Max:40.1 followed by Avg:36.5, each with its degree sign. The average itself
                    // is formatted by DrawPointLabel.
                    if (e.showMax)
                        prefix = QStringLiteral("Max:") + QString::number(r.maximum * 0.1, 'f', 1)
                            + DegreeSign() + prefix;
                    DrawPointLabel(pass, r.point0.x, r.point0.y, r.average, prefix, false);
                } else if (e.showMax) {
                    DrawPointLabel(pass, r.point0.x, r.point0.y, r.maximum, QStringLiteral("Max:"), false);
                }
                if (e.showMin)
                    DrawPointLabel(pass, r.point1.x, r.point1.y, r.minimum, QStringLiteral("Min:"), false);
            }
            // The outline is drawn even when all the label switches of the region are off.
            DrawRegion(pass, r.outline, r.type, false);
        }
    }
}
