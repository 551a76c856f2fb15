#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskLogImpl.h>

#include <QDebug>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

QString writeConfig(const TempDataRoot& root, const QString& name, const QString& logFile)
{
    const QString path = root.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("log4j.rootLogger=DEBUG, file\n"
               "log4j.appender.file=org.apache.log4j.FileAppender\n"
               "log4j.appender.file.File=${UserDataPath}/"
        + logFile.toUtf8()
        + "\n"
          "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
          "log4j.appender.file.layout.ConversionPattern=%c|%p|%F|%L|%M|%m%n\n");
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data root must stay the same for the whole process: the log is
// configured once.
TempDataRoot& root()
{
    static TempDataRoot s_root;
    return s_root;
}

TEST(Log, MessagesReachTheConfiguredFileWithTheirSource)
{
    const QString config = writeConfig(root(), QStringLiteral("first.conf"), QStringLiteral("Log/first.log"));
    initLog4qtConfig(config);
    const int line = __LINE__ + 1;
    qWarning("camera %d lost", 3);
    qDebug() << "debug text";
    const QByteArray log = readAll(userDataPath() + QStringLiteral("/Log/first.log"));
    EXPECT_TRUE(log.contains(
        QByteArray("BasekitLogTest.cpp|") + QByteArray::number(line) + "|TestBody|camera 3 lost\n"))
        << log.constData();
    EXPECT_TRUE(log.startsWith("default|WARN|")) << log.constData();
    EXPECT_TRUE(log.contains("default|DEBUG|")) << log.constData();
}

TEST(Log, ASecondConfigurationChangesNothing)
{
    initLog4qtConfig(writeConfig(root(), QStringLiteral("first.conf"), QStringLiteral("Log/first.log")));
    const QString second
        = writeConfig(root(), QStringLiteral("second.conf"), QStringLiteral("Log/second.log"));
    initLog4qtConfig(second);
    qCritical("after the second call");
    EXPECT_FALSE(QFile::exists(userDataPath() + QStringLiteral("/Log/second.log")));
    EXPECT_TRUE(readAll(userDataPath() + QStringLiteral("/Log/first.log")).contains("ERROR|"));
}

// Run as its own CTest entry, in a fresh process.
TEST(LogMissing, UserDataFolderExistsEvenWithoutAConfiguration)
{
    const QString folder = root().path() + QStringLiteral("/Tarvo/bin/Temp");
    EXPECT_FALSE(QFileInfo::exists(folder));
    initLog4qtConfig(root().filePath(QStringLiteral("missing.conf")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    qWarning("still printed to the console");
}

} // namespace

namespace {

// Run as its own CTest entry: the configuration the program ships.
TEST(LogShipped, ClientConfigurationWritesIntoTheUserDataFolder)
{
    root();
    initLog4qtConfig(QStringLiteral(TARVO_CLIENT_LOG_CONF));
    qWarning("shipped configuration works");
    const QDir folder(userDataPath() + QStringLiteral("/Log"));
    const QStringList files = folder.entryList(QStringList() << QStringLiteral("Tarvo.*.log"), QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QByteArray log = readAll(folder.filePath(files.first()));
    EXPECT_TRUE(log.contains("[WARN ] default - shipped configuration works")) << log.constData();
    EXPECT_TRUE(log.contains("BasekitLogTest.cpp")) << log.constData();
}

} // namespace
