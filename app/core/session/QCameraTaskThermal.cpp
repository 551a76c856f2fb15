// Thermal cameras: the measurement and alarm chunks of each frame, the
// measurement log and the records kept for the overlay.

#include "QCameraTask.h"

#include "QLocalCfg.h"
#include "QRenderManager.h"

#include <QDebug>

#include <cstring>
#include <vector>

namespace {

QString point(const VeskThermalPoint& p)
{
    return QStringLiteral("(%1,%2)").arg(p.x).arg(p.y);
}

// The camera gives the point count; the record has room for 22.
QString outline(const VeskThermalOutline& shape)
{
    QString text;
    for (int i = 0; i < shape.PointCount(); ++i)
        text += point(shape.points[i]) + QStringLiteral("; ");
    return QStringLiteral("{%1}").arg(text);
}

QString name(uint32_t value, std::initializer_list<const char*> names)
{
    if (value >= names.size())
        return QString();
    return QLatin1String(names.begin()[value]);
}
} // namespace

void QCameraTask::TestTempCamOperation()
{
    std::vector<unsigned char> outcome, alarms;
    unsigned frameNumber = 0;
    {
        std::lock_guard<std::mutex> frame(m_frameMutex);
        const auto* entries = static_cast<const VESK_CC_CHUNK_CONTENT*>(m_stWatermark.pCarried);
        const unsigned char* list = nullptr;
        const unsigned char* alarm = nullptr;
        for (uint32_t i = 0; entries && i < m_stWatermark.nCarried; ++i) {
            const VESK_CC_CHUNK_CONTENT& e = entries[i];
            if (!e.pChunkData)
                continue;
            if (e.nChunkID == VeskThermal::ChunkOutcome && e.nChunkLen == VeskThermal::OutcomeSize)
                list = e.pChunkData;
            else if (e.nChunkID == VeskThermal::ChunkAlarm && e.nChunkLen == VeskThermal::AlarmSize)
                alarm = e.pChunkData;
        }
        if (!list || !alarm)
            return;
        // Copies: the frame goes back to the camera while they are used.
        outcome.assign(list, list + VeskThermal::OutcomeSize);
        alarms.assign(alarm, alarm + VeskThermal::AlarmSize);
        frameNumber = m_stFrameInfo.nFrameNum;
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (cfg && cfg->GetTestTempOutputLog()) {
        for (const QString& line : FormatTestTempLog(frameNumber, outcome.data(), alarms.data()))
            qInfo().noquote() << line;
    }
    UpdateTempWindowData(outcome.data());
}

void QCameraTask::OutputTestTempLog(const unsigned char* outcome, const unsigned char* alarms)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !cfg->GetTestTempOutputLog())
        return;
    for (const QString& line : FormatTestTempLog(m_stFrameInfo.nFrameNum, outcome, alarms))
        qInfo().noquote() << line;
}

QStringList QCameraTask::FormatTestTempLog(
    unsigned frameNumber, const unsigned char* outcome, const unsigned char* alarms)
{
    QStringList lines;
    lines << QStringLiteral("\r\n");
    lines << QStringLiteral("************Beginning Output Test Temperature Info, Frame Number:%1************")
                 .arg(frameNumber);
    for (int i = 0; i < VeskThermal::RegionCount; ++i) {
        const VeskThermalRegion r = VeskThermalReader::Region(outcome, i);
        if (!r.enabled)
            continue;
        lines << QStringLiteral(
            "TestTemp-Info(ID:%1);   RegionType:%2;  Point0:%3;  Point1:%4;  MinTemp:%5;  "
            "MaxTemp:%6;  AvrTemp:%7")
                     .arg(r.id)
                     .arg(name(uint32_t(r.type), { "Point", "Line", "Polygon", "Circle" }))
                     .arg(point(r.point0), point(r.point1))
                     .arg(r.minimum)
                     .arg(r.maximum)
                     .arg(r.average);
        lines << QStringLiteral("TestTemp-Region(ID:%1);  PointList:%2").arg(r.id).arg(outline(r.outline));
    }
    for (int i = 0; i < VeskThermal::RegionCount; ++i) {
        const VeskThermalAlarm a = VeskThermalReader::Alarm(alarms, i);
        if (!a.enabled)
            continue;
        lines << QStringLiteral("Alram-Info(ID:%1);   AlramType:%2;  LeverType:%3;  Rule:%4;  Point0:%5;  "
                                "Point1:%6;   MeasureTemp:%7;   RuleTemp:%8;")
                     .arg(a.id)
                     .arg(name(uint32_t(a.type), { "Max", "Min", "Average", "Difference" }))
                     .arg(name(uint32_t(a.level), { "Early Warning", "Warning", "Normal", "Cancel Warning" }))
                     .arg(a.rule)
                     .arg(point(a.point0), point(a.point1))
                     .arg(a.measured)
                     .arg(a.ruleTemperature);
        lines << QStringLiteral("Alram-Region(ID:%1);  PointList:%2").arg(a.id).arg(outline(a.region));
    }
    lines << QStringLiteral("************Ending Output, Frame Number:%1************").arg(frameNumber);
    return lines;
}

void QCameraTask::UpdateTempWindowData(const unsigned char* outcome)
{
    const Hooks& hooks = HookTable();
    if (hooks.tempResult)
        hooks.tempResult(
            m_lCameraId, QByteArray(reinterpret_cast<const char*>(outcome), int(VeskThermal::OutcomeSize)));
}

void QCameraTask::SetTestTempInfo(float minimum, float maximum, float average)
{
    m_fTestTemp[0] = minimum;
    m_fTestTemp[1] = maximum;
    m_fTestTemp[2] = average;
}

void QCameraTask::GetTestTempInfo(float& minimum, float& maximum, float& average) const
{
    minimum = m_fTestTemp[0];
    maximum = m_fTestTemp[1];
    average = m_fTestTemp[2];
}

_OSD_SETTING_CHANGE_ QCameraTask::OsdSettingCopy() const
{
    _OSD_SETTING_CHANGE_ osd;
    if (m_pRenderManager)
        m_pRenderManager->CopyThermalRecords(&osd, nullptr);
    else
        osd = m_stOsd;
    return osd;
}

_FULL_SCREEN_TEMP_INFO_ QCameraTask::FullScreenTempCopy() const
{
    _FULL_SCREEN_TEMP_INFO_ fullScreen;
    if (m_pRenderManager)
        m_pRenderManager->CopyThermalRecords(nullptr, &fullScreen);
    else
        fullScreen = m_stFullScreen;
    return fullScreen;
}
