#include "FirmwareRecorder.h"

#include "VeskFirmwareUpdateThread.h"

FirmwareRecorder::FirmwareRecorder(VeskFirmwareUpdateThread& worker)
{
    QObject::connect(
        &worker, &VeskFirmwareUpdateThread::SigUpdateProgress, &m_context,
        [this](int percent) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_progress.push_back(percent);
            m_order << QStringLiteral("progress");
        },
        Qt::DirectConnection);
    QObject::connect(
        &worker, &VeskFirmwareUpdateThread::SigUpdateInfo, &m_context,
        [this](const QString& message, const QString& detail, bool failed) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_infos.push_back(Info { message, detail, failed });
            m_order << QStringLiteral("info");
        },
        Qt::DirectConnection);
    QObject::connect(
        &worker, &VeskFirmwareUpdateThread::SigEndUpdate, &m_context,
        [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_ends;
            m_order << QStringLiteral("end");
        },
        Qt::DirectConnection);
}

FirmwareRecorder::~FirmwareRecorder() = default;

std::vector<int> FirmwareRecorder::progress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

std::vector<FirmwareRecorder::Info> FirmwareRecorder::infos() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_infos;
}

int FirmwareRecorder::ends() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ends;
}

QString FirmwareRecorder::lastSignal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_order.isEmpty() ? QString() : m_order.last();
}
