// Thermal cameras: the measurement and alarm chunks of each frame, the
// measurement log and the records kept for the overlay.

#include "QCameraTask.h"

#include "QLocalCfg.h"

#include <QDebug>

#include <cstring>
#include <vector>

namespace {
constexpr int kMaxPoints = 22;

int32_t readI32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t readU32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

QString point(const unsigned char* p)
{
    return QStringLiteral("(%1,%2)").arg(readI32(p)).arg(readI32(p + 4));
}

// The camera gives the point count; the record has room for 22.
QString outline(const unsigned char* polygon)
{
    const uint32_t count = std::min<uint32_t>(readU32(polygon), kMaxPoints);
    QString text;
    for (uint32_t i = 0; i < count; ++i)
        text += point(polygon + 16 + i * 8) + QStringLiteral("; ");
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
        QMutexLocker frame(&m_frameMutex);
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
    for (int r = 0; r < VeskThermal::RegionCount; ++r) {
        const unsigned char* rec = outcome + 16 + r * 300;
        if (!rec[0])
            continue;
        const int id = rec[1];
        lines << QStringLiteral(
            "TestTemp-Info(ID:%1);   RegionType:%2;  Point0:%3;  Point1:%4;  MinTemp:%5;  "
            "MaxTemp:%6;  AvrTemp:%7")
                     .arg(id)
                     .arg(name(readU32(rec + 36), { "Point", "Line", "Polygon", "Circle" }))
                     .arg(point(rec + 92), point(rec + 100))
                     .arg(readI32(rec + 76))
                     .arg(readI32(rec + 80))
                     .arg(readI32(rec + 84));
        lines << QStringLiteral("TestTemp-Region(ID:%1);  PointList:%2").arg(id).arg(outline(rec + 108));
    }
    for (int a = 0; a < VeskThermal::RegionCount; ++a) {
        const unsigned char* rec = alarms + a * 248;
        if (!rec[1])
            continue;
        const int id = rec[0];
        lines << QStringLiteral("Alram-Info(ID:%1);   AlramType:%2;  LeverType:%3;  Rule:%4;  Point0:%5;  "
                                "Point1:%6;   MeasureTemp:%7;   RuleTemp:%8;")
                     .arg(id)
                     .arg(name(readU32(rec + 8), { "Max", "Min", "Average", "Difference" }))
                     .arg(name(readU32(rec + 12), { "Early Warning", "Warning", "Normal", "Cancel Warning" }))
                     .arg(int(rec[2]))
                     .arg(point(rec + 216), point(rec + 224))
                     .arg(readI32(rec + 16))
                     .arg(readI32(rec + 20));
        lines << QStringLiteral("Alram-Region(ID:%1);  PointList:%2").arg(id).arg(outline(rec + 24));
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
