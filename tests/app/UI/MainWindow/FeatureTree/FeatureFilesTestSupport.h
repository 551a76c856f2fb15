#pragma once

// Helpers of the feature-file tests: modal dialogs answered as a user
// answers them, the sections of a project file as its reader splits them,
// and virtual cameras with serial numbers and user names of a test's own.

#include <VeskConstants.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace FeatureFilesTest {

constexpr char kAnswerTimer[] = "FeatureFilesTest.answer";

// Once a modal widget of the class is active, answer runs with it (within
// ten seconds; after that the wait ends without an answer).
inline void answerModal(const char* className, std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QString::fromLatin1(kAnswerTimer));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->inherits(className);
        if (!found && clock->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (found)
            answer(modal);
    });
    timer->start(10);
}

// Drops the answers still waiting (at the end of a test).
inline void dropPendingAnswers()
{
    for (QTimer* timer :
        qApp->findChildren<QTimer*>(QString::fromLatin1(kAnswerTimer), Qt::FindDirectChildrenOnly))
        delete timer;
}

struct Section {
    QString serial;
    QString features;
};

// The sections of a project file as the program's reader takes them: the
// text up to the first zero byte as UTF-8, split at the device lines; a
// piece that does not split into serial number and features at exactly one
// feature line sets *malformed.
inline QList<Section> readProject(const QString& path, bool* malformed = nullptr)
{
    QFile file(path);
    QList<Section> sections;
    if (malformed)
        *malformed = false;
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes);
    for (const QString& piece : text.split(g_DeviceDivisionGUID)) {
        if (piece.trimmed().isEmpty())
            continue;
        const QStringList parts = piece.split(g_FeatureDivisionGUID);
        if (parts.size() != 2) {
            if (malformed)
                *malformed = true;
            continue;
        }
        sections.append(Section { parts.at(0).trimmed(), parts.at(1) });
    }
    return sections;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A GigE camera of the mono model under a serial number and user name of
// the test's choosing (UTF-8 bytes).
struct CustomCamera {
    QByteArray serial;
    QByteArray userName;
};

// Writes a configuration of such cameras into folder and loads it into the
// stand-in; false when it refused it.
inline bool loadCustomCameras(const QString& folder, const QList<CustomCamera>& cameras)
{
    QDir().mkpath(folder);
    const QString xml = QDir(folder).filePath(QStringLiteral("gige_mono.xml"));
    QFile::remove(xml);
    if (!QFile::copy(QStringLiteral(TARVO_SIM_DIR "/models/gige_mono.xml"), xml))
        return false;
    QByteArray ini = "[Sim]\n";
    int n = 0;
    for (const CustomCamera& c : cameras) {
        ++n;
        ini += "\n[Device." + c.serial
            + "]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n";
        ini += "UserName=" + c.userName + "\n";
        ini += QStringLiteral("MAC=00:1c:2d:40:00:%1\nIP=192.168.40.%2\n")
                   .arg(n, 2, 10, QLatin1Char('0'))
                   .arg(n + 10)
                   .toLatin1();
        ini += "Mask=255.255.255.0\nGateway=192.168.40.1\nHostIP=192.168.40.2\nXML=gige_mono.xml\n";
        ini += "Width=64\nHeight=64\nPixelFormat=Mono8\nFrameRate=10\n";
    }
    const QString path = QDir(folder).filePath(QStringLiteral("custom.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ini) != ini.size())
        return false;
    out.close();
    if (VeskSim_LoadConfig(QFile::encodeName(path).constData()) != 0)
        return false;
    VeskSim_ResetCallCounts();
    return true;
}

} // namespace FeatureFilesTest
