#include "VeskLog4j.h"
#include "basekit/VeskFunction.h"
#include "basekit/VeskLogImpl.h"

#include <QFileInfo>

#include <log4cxx/helpers/fileinputstream.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/logger.h>
#include <log4cxx/propertyconfigurator.h>
#include <log4cxx/spi/location/locationinfo.h>

#include <cstring>
#include <mutex>

QSharedPointer<VeskLog4j> VeskLog4j::g_instance;

namespace {

std::mutex g_instanceMutex;

// Name under which the property file finds the user-data folder.
const char kUserDataVariable[] = "UserDataPath";

log4cxx::LevelPtr levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return log4cxx::Level::getDebug();
    case QtInfoMsg:
        return log4cxx::Level::getInfo();
    case QtWarningMsg:
        return log4cxx::Level::getWarn();
    case QtCriticalMsg:
        return log4cxx::Level::getError();
    case QtFatalMsg:
        return log4cxx::Level::getFatal();
    }
    return log4cxx::Level::getInfo();
}

const char* shortName(const char* file)
{
    if (file == nullptr)
        return "";
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

void forwardToLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* category = context.category && *context.category ? context.category : "default";
    log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger(category);
    const log4cxx::LevelPtr level = levelOf(type);
    if (!logger->isEnabledFor(level))
        return;
    const char* file = context.file ? context.file : "";
    const char* function = context.function ? context.function : "";
    const log4cxx::spi::LocationInfo location(file, shortName(file), function, context.line);
    logger->forcedLog(level, message.toStdString(), location);
}

} // namespace

void VeskLog4j::initInstance(const QString& configPath)
{
    std::lock_guard lock(g_instanceMutex);
    if (g_instance)
        return;
    g_instance = QSharedPointer<VeskLog4j>(new VeskLog4j(configPath));
}

bool VeskLog4j::isConfigured()
{
    std::lock_guard lock(g_instanceMutex);
    return !g_instance.isNull();
}

VeskLog4j::VeskLog4j(const QString& configPath)
    : QObject(nullptr)
    , m_configPath(configPath)
{
    // The folder is known to the configuration before the file is read.
    const QString userData = VeskInterface::userDataPath();
    if (!QFileInfo(configPath).isFile() || !QFileInfo(configPath).isReadable()) {
        qWarning(
            "Log configuration %s cannot be read; messages stay on the console.", qPrintable(configPath));
        return;
    }
    try {
        log4cxx::helpers::Properties properties;
        properties.load(log4cxx::helpers::InputStreamPtr(
            new log4cxx::helpers::FileInputStream(configPath.toStdString())));
        properties.setProperty(kUserDataVariable, userData.toStdString());
        log4cxx::PropertyConfigurator::configure(properties);
    } catch (const std::exception& error) {
        qWarning("Log configuration %s failed: %s", qPrintable(configPath), error.what());
        return;
    }
    qInstallMessageHandler(forwardToLog);
}

VeskLog4j::~VeskLog4j()
{
    // The log may be gone before late messages of the process end.
    qInstallMessageHandler(nullptr);
}

void VeskLog4j::addLog(int /*level*/, const QString& /*text*/)
{
}

namespace VeskInterface {

void initLog4qtConfig(const QString& configPath)
{
    userDataPath();
    VeskLog4j::initInstance(configPath);
}

} // namespace VeskInterface
