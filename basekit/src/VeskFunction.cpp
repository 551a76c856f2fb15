#include "basekit/VeskFunction.h"
#include "VeskTestHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextCodec>

#include <mutex>

namespace {

// The cached values are filled lazily and the path functions are called
// from worker threads too, so every access goes through one lock. The lock
// is never held while another library function runs.
std::mutex g_cacheMutex;
QString s_strAppIniFile;
QString s_AppName;
QString s_strsoftwareVer;
QString s_strLanguage;
QString s_programFolderOverride;

const char kBuiltInAppName[] = "VGFydm8="; // "Tarvo"
const char kBuiltInBasicFilter[] = "UGVsbG9yaW4vcGVsbG9yaW4vUXVhc3Rvci9xdWFzdG9yL0dFVi9VM1Y=";

QString cached(const QString& value)
{
    std::lock_guard lock(g_cacheMutex);
    return value;
}

void store(QString& slot, const QString& value)
{
    std::lock_guard lock(g_cacheMutex);
    slot = value;
}

QString dataRoot()
{
    const QByteArray root = qgetenv("TARVO_DATA_ROOT");
    if (!root.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(root));
    return QStringLiteral("/opt");
}

QString programFolder()
{
    {
        std::lock_guard lock(g_cacheMutex);
        if (!s_programFolderOverride.isEmpty())
            return s_programFolderOverride;
    }
    return QCoreApplication::applicationDirPath();
}

QString basekitIniPath()
{
    return programFolder() + QStringLiteral("/readonlyCfg/Basekit.ini");
}

// Decoded bytes are read as UTF-8 up to the first NUL. Text that is not
// valid Base64 counts as absent.
QString decodeBase64Text(const QByteArray& stored)
{
    const auto result = QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isNull())
        return QString();
    const QByteArray& bytes = result.decoded;
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QByteArray encodeBase64Text(const QString& text)
{
    // Written as UTF-8, the encoding every reader decodes.
    return text.toUtf8().toBase64();
}

QString customConfigPath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini");
}

bool customConfigExists()
{
    return QFile::exists(customConfigPath());
}

QString readBase64Key(const QString& key)
{
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    return decodeBase64Text(settings.value(key).toByteArray());
}

void writeBase64Key(const QString& key, const QString& value)
{
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    settings.setValue(key, encodeBase64Text(value));
}

QString readIncludeExclude(const QString& key)
{
    if (!customConfigExists())
        return QString();
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    if (!settings.contains(key))
        return QString();
    return decodeBase64Text(settings.value(key).toByteArray());
}

void writeIfFileExists(const QString& key, const QVariant& value)
{
    if (!customConfigExists())
        return;
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

QString readAppIniText(const QString& file, const QString& key)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
    return settings.value(key).toString();
}

QString readBasekitIniText(const QString& key)
{
    QSettings settings(basekitIniPath(), QSettings::IniFormat);
    return decodeBase64Text(settings.value(key).toByteArray());
}

QString makePath(const QString& path)
{
    // A folder that cannot be created is still handed back.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString GetAppIniFile()
{
    const QString folder = programFolder();
    std::lock_guard lock(g_cacheMutex);
    if (s_strAppIniFile.isEmpty())
        s_strAppIniFile = folder + QStringLiteral("/readonlyCfg/app.ini");
    return s_strAppIniFile;
}

namespace VeskInterface {

void TestHooks::resetCachedValues()
{
    std::lock_guard lock(g_cacheMutex);
    s_strAppIniFile.clear();
    s_AppName.clear();
    s_strsoftwareVer.clear();
    s_strLanguage.clear();
}

void TestHooks::setProgramFolder(const QString& folder)
{
    std::lock_guard lock(g_cacheMutex);
    s_programFolderOverride = folder;
}

void setAppIniFile(const QString& path)
{
    store(s_strAppIniFile, path);
}

QString appName()
{
    const QString known = cached(s_AppName);
    if (!known.isEmpty())
        return known;
    const QString appIni = GetAppIniFile();
    if (QFile::exists(appIni)) {
        const QString name = readAppIniText(appIni, QStringLiteral("APPName"));
        store(s_AppName, name);
        return name;
    }
    if (QFile::exists(basekitIniPath())) {
        const QString name = readBasekitIniText(QStringLiteral("APPName"));
        store(s_AppName, name);
        return name;
    }
    return decodeBase64Text(QByteArray(kBuiltInAppName));
}

QString softwareVersion()
{
    const QString known = cached(s_strsoftwareVer);
    if (!known.isEmpty())
        return known;
    const QString appIni = GetAppIniFile();
    if (QFile::exists(appIni)) {
        const QString version = readAppIniText(appIni, QStringLiteral("SoftwareVersion"));
        store(s_strsoftwareVer, version);
        return version;
    }
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    const QString key = QStringLiteral("SoftwareVersion");
    if (!settings.contains(key))
        settings.setValue(key, encodeBase64Text(QStringLiteral("1.0.0")));
    const QString version = decodeBase64Text(settings.value(key).toByteArray());
    store(s_strsoftwareVer, version);
    return version;
}

QString curExeVersion()
{
    // The architecture this program was built for, as the About box and the
    // title show it: naming every build "armhf" told PC users the wrong one.
#if defined(__aarch64__)
    return QStringLiteral("arm64");
#elif defined(__arm__)
    return QStringLiteral("armhf");
#elif defined(__x86_64__)
    return QStringLiteral("x64");
#elif defined(__i386__)
    return QStringLiteral("x86");
#else
    return QStringLiteral("unknown");
#endif
}

QString softwareConfigInfor(QString key)
{
    const QString appIni = GetAppIniFile();
    if (QFile::exists(appIni))
        return readAppIniText(appIni, key);
    if (QFile::exists(basekitIniPath()))
        return readBasekitIniText(key);
    return QString();
}

QString programDataPath()
{
    return makePath(QStringLiteral("%1/%2/bin/Cfg").arg(dataRoot(), appName()));
}

QString userDataPath()
{
    return makePath(QStringLiteral("%1/%2/bin/Temp").arg(dataRoot(), appName()));
}

QString systemTemp()
{
    return QStringLiteral("%1/%2/bin/Cfg").arg(dataRoot(), appName());
}

QString readonlyCfgPath()
{
    return programFolder();
}

QString commonFilesPath()
{
    return QString();
}

QString localPath()
{
    return commonFilesPath();
}

QString systemDir(int /*kind*/)
{
    return QString();
}

QString language(bool reread)
{
    if (!reread) {
        const QString known = cached(s_strLanguage);
        if (!known.isEmpty())
            return known;
    }
    if (!customConfigExists())
        return QStringLiteral("ENG");
    QString code = readBase64Key(QStringLiteral("Language"));
    if (code.isEmpty()) {
        const QString env = execCommand(QStringLiteral("echo $LANG"));
        code = env.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive) ? QStringLiteral("CH")
                                                                         : QStringLiteral("ENG");
    }
    store(s_strLanguage, code);
    return code;
}

void setLanguage(const QString& language)
{
    store(s_strLanguage, language);
}

void storeLanguage()
{
    writeBase64Key(QStringLiteral("Language"), cached(s_strLanguage));
}

bool isNeutralVision()
{
    if (!customConfigExists())
        return false;
    return readBase64Key(QStringLiteral("Vision")) == QLatin1String("NEU");
}

QString enumFilter()
{
    return customConfigExists() ? readBase64Key(QStringLiteral("EnumFilter")) : QString();
}

QString unEnumFilter()
{
    return customConfigExists() ? readBase64Key(QStringLiteral("UnEnumFilter")) : QString();
}

int vendorFilterState()
{
    if (!customConfigExists())
        return 0;
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("VendorFilter")))
        return 2;
    return settings.value(QStringLiteral("VendorFilter")).toInt();
}

int modelFilterState()
{
    if (!customConfigExists())
        return 0;
    QSettings settings(customConfigPath(), QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("ModelFilter")))
        return 0;
    return settings.value(QStringLiteral("ModelFilter")).toInt();
}

void setVendorFilterState(const int& state)
{
    writeIfFileExists(QStringLiteral("VendorFilter"), state);
}

void setModelFilterState(const int& state)
{
    writeIfFileExists(QStringLiteral("ModelFilter"), state);
}

QString vendorFilterInclude()
{
    return readIncludeExclude(QStringLiteral("VendorInclude"));
}

QString vendorFilterExclude()
{
    return readIncludeExclude(QStringLiteral("VendorExclude"));
}

QString modelFilterInclude()
{
    return readIncludeExclude(QStringLiteral("ModelInclude"));
}

QString modelFilterExclude()
{
    return readIncludeExclude(QStringLiteral("ModelExclude"));
}

void setVendorFilterInclude(const QString& text)
{
    writeIfFileExists(QStringLiteral("VendorInclude"), encodeBase64Text(text));
}

void setVendorFilterExclude(const QString& text)
{
    writeIfFileExists(QStringLiteral("VendorExclude"), encodeBase64Text(text));
}

void setModelFilterInclude(const QString& text)
{
    writeIfFileExists(QStringLiteral("ModelInclude"), encodeBase64Text(text));
}

void setModelFilterExclude(const QString& text)
{
    writeIfFileExists(QStringLiteral("ModelExclude"), encodeBase64Text(text));
}

QString basicFeatureFilter()
{
    if (!customConfigExists())
        return decodeBase64Text(QByteArray(kBuiltInBasicFilter));
    return readBase64Key(QStringLiteral("BasicFeatureFilter"));
}

unsigned int toolsSupportNum()
{
    if (!customConfigExists())
        return 20;
    const unsigned int count = readBase64Key(QStringLiteral("ToolsSupportNum")).toUInt();
    return count == 0 ? 20 : count;
}

void setCustomConfig(const QString& key, const QString& value)
{
    writeBase64Key(key, value);
}

QString getCustomConfig(const QString& key)
{
    return customConfigExists() ? readBase64Key(key) : QString();
}

bool testFlag(unsigned int flag, unsigned int value)
{
    if ((flag & value) != flag)
        return false;
    return flag != 0 || value == 0;
}

bool testFlag(int flag, int value)
{
    return testFlag(static_cast<unsigned int>(flag), static_cast<unsigned int>(value));
}

QString toHexadecimalString(int low, int high, int width)
{
    const QString lowText = QString::number(static_cast<quint32>(low), 16);
    QString digits;
    if (high != 0)
        digits
            = QString::number(static_cast<quint32>(high), 16) + lowText.rightJustified(8, QLatin1Char('0'));
    else
        digits = lowText;
    if (width > digits.size()) {
        digits = digits.rightJustified(width, QLatin1Char('0'));
    } else if (width < digits.size()) {
        int zeros = 0;
        while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
            ++zeros;
        digits.remove(0, zeros);
    }
    return QStringLiteral("0x") + digits.toUpper();
}

} // namespace VeskInterface
