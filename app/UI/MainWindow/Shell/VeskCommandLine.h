#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for: a project file ("<path>" or
// "/mcfg <path>"), or a camera by serial number, MAC or IP address ("/SN",
// "/Mac", "/IP" followed by the value). Option names are compared without
// regard to case; names and values are trimmed of surrounding blanks. Any
// other shape asks for nothing.
struct VeskCommandLine {
    enum Kind { None, ProjectFile, SerialNumber, MacAddress, IpAddress };

    Kind kind = None;
    QString value;

    // The arguments as the program received them, its name first.
    static VeskCommandLine parse(const QStringList& arguments);
    // The same from argv, each argument decoded with the locale's codec.
    static QStringList decodeArguments(int argc, char** argv);
    // A project file the command line may open: the name ends with ".mcfg"
    // (case-sensitive) and names an existing regular file.
    static bool isOpenableProjectFile(const QString& path);
};
