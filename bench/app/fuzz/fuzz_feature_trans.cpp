// The translation XML of a camera's dictionary and the program's
// "Features.xml" are outside input: both go through the feature parser, the
// second also through the table's loading from the program-data folder.
#include <VeskPropertyTransXml.h>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

QTemporaryDir* s_root = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    // The program-data folder lies in a folder of its own.
    s_root = new QTemporaryDir;
    if (!s_root->isValid())
        std::abort();
    qputenv("TARVO_DATA_ROOT", s_root->path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    // As a camera task fills its own table: one record per "Feature".
    QString firstName;
    QDomDocument doc;
    if (doc.setContent(bytes)) {
        QMap<QString, CVeskPropertyTransItem*> table;
        const QString tag = QStringLiteral("Feature");
        for (QDomElement e = doc.documentElement().firstChildElement(tag); !e.isNull();
             e = e.nextSiblingElement(tag)) {
            parseOneFeature(e, table);
            if (firstName.isNull())
                firstName = e.attribute(QStringLiteral("Name"));
        }
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it.key() != it.value()->strName)
                std::abort();
        }
        qDeleteAll(table);
    }

    // As the program's table, read by the first look-up.
    releasePropertyTransTable();
    {
        QFile file(propertyTransXmlPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    for (const QString& name : { firstName, QStringLiteral("Gain"), QString() }) {
        getPropDisplayNameTrans(name);
        getPropDescriptionTrans(name);
        getPropEnumerationTrans(name, QStringLiteral("On"));
    }
    releasePropertyTransTable();
    return 0;
}
