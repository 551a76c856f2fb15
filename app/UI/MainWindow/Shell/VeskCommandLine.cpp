/*
 * Decodes argv into strings, reads one request out of them by count and option name, and tests
 * whether a path is an openable project. The functions share no state, and parsing does not check
 * the value, so the file test is a separate call.
 */
#include "VeskCommandLine.h"

#include "VeskConstants.h"

#include <basekit/VeskStringUtil.h>

#include <QFileInfo>

VeskCommandLine VeskCommandLine::parse(const QStringList& arguments)
{
    VeskCommandLine request;
    if (arguments.size() == 2) {
        request.kind = ProjectFile;
        request.value = arguments.at(1).trimmed();
        return request;
    }
    // For example, "app /sn 123" has three entries, matches "/SN" and gives SerialNumber with
    // "123". An unknown option leaves kind None and value empty.
    if (arguments.size() != 3)
        return request;
    const QString option = arguments.at(1).trimmed();
    const QString value = arguments.at(2).trimmed();
    struct Option {
        const char* name;
        Kind kind;
    };
    static const Option options[] = {
        { "/SN", SerialNumber },
        { "/Mac", MacAddress },
        { "/IP", IpAddress },
        { "/mcfg", ProjectFile },
    };
    for (const Option& o : options) {
        if (option.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0) {
            request.kind = o.kind;
            request.value = value;
            break;
        }
    }
    return request;
}

QStringList VeskCommandLine::decodeArguments(int argc, char** argv)
{
    QStringList arguments;
    // A null entry becomes an empty string, so positions still match argv.
    for (int i = 0; i < argc && argv; ++i)
        arguments << (argv[i] ? VeskInterface::char2QStringLocale(argv[i], -1) : QString());
    return arguments;
}

bool VeskCommandLine::isOpenableProjectFile(const QString& path)
{
    if (!path.endsWith(VeskConstants::g_ProjectFileFormat, Qt::CaseSensitive))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}
