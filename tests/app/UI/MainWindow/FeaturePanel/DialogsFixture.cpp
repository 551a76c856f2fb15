/*
 * Closes message boxes while a test runs and keeps their texts, packs 16-bit values into a device
 * container and reads them back, and writes the simulator's configuration and store files. The box
 * part polls on a timer, so it works only while an event loop runs. The two container functions
 * share one byte layout, so an offset changed in one has to change in the other.
 */
#include "DialogsFixture.h"

#include <VeskCameraSim.h>

#include <basekit/libcrc32.h>

#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

namespace FeaturePanelTest {

BoxAnswerer::BoxAnswerer()
{
    m_timer = new QTimer(this);
    QObject::connect(m_timer, &QTimer::timeout, this, &BoxAnswerer::answerNow);
    m_timer->start(20);
}

BoxAnswerer::~BoxAnswerer() = default;

void BoxAnswerer::answerNow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A closed box can stay in the top-level list until it is deleted; skipping hidden widgets
        // keeps its text from being recorded again 20 ms later.
        if (!w->isVisible()
            || (!qobject_cast<CustomMessageBox*>(w) && !qobject_cast<CustomSaveDoneHintDlg*>(w)))
            continue;
        QStringList texts;
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        m_seen << texts.join(QLatin1Char('\n'));
        w->close();
    }
}

namespace {
// Line breaks go too, including those answerNow() puts between labels, so a text can match across
// two labels of one box.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}
} // namespace

bool BoxAnswerer::saw(const QString& text) const
{
    for (const QString& box : m_seen) {
        if (squeezed(box).contains(squeezed(text)))
            return true;
    }
    return false;
}

namespace {

// Lowest byte first, whatever the host's order: 256 becomes 00 01 00 00. The four bytes must
// already exist in data.
void put32(QByteArray& data, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

quint32 get32(const QByteArray& data, int at)
{
    quint32 v = 0;
    // Without the quint8 step a byte such as 0x80 would be sign-extended into the higher bits
    // where char is signed.
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(data.at(at + i))) << (8 * i);
    return v;
}

} // namespace

QByteArray deviceContainer(const QList<quint16>& values)
{
    // Header: magic, CRC position, payload offset and CRC span; the
    // description from byte 120; the payload from byte 256.
    QByteArray data(256, '\0');
    put32(data, 0, 0x5A5AAA55u);
    const QByteArray description("Unit:2 Valid:3 Endian:B");
    data.replace(120, description.size(), description);
    for (quint16 v : values) {
        data += char(v >> 8);
        data += char(v & 0xFF);
    }
    // Taken before the CRC bytes are appended: two values give crcPos 260, a span of 244 and 264
    // bytes in all.
    const quint32 crcPos = quint32(data.size());
    data += QByteArray(4, '\0');
    put32(data, 8, crcPos);
    put32(data, 32, 256);
    put32(data, 36, crcPos - 16);
    // The sum starts at byte 16 and so covers the words at 32 and 36, which have to be set before
    // it is computed.
    put32(data, int(crcPos), crc32(data.constData() + 16, int(crcPos - 16)));
    return data;
}

QList<quint16> containerValues(const QByteArray& container)
{
    QList<quint16> values;
    // 260 is the header plus the CRC, the size of a container with no values.
    if (container.size() < 260)
        return values;
    const int crcPos = int(get32(container, 8));
    if (crcPos < 256 || crcPos + 4 > container.size())
        return values;
    for (int at = 256; at + 1 < crcPos; at += 2)
        values << quint16((quint8(container.at(at)) << 8) | quint8(container.at(at + 1)));
    return values;
}

bool DialogWiring::loadDevices(const QString& colourLines, const QString& moreDevices)
{
    const QString sim = QStringLiteral(TARVO_SIM_DIR);
    QFile defaults(sim + QStringLiteral("/default.ini"));
    if (!defaults.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString ini;
    QTextStream in(&defaults);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // The configuration is written to another folder, so file names relative to the
        // simulator's directory get that directory put in front.
        if (line.startsWith(QLatin1String("XML=")) || line.startsWith(QLatin1String("Dictionary=")))
            line.insert(line.indexOf(QLatin1Char('=')) + 1, sim + QLatin1Char('/'));
        ini += line + QLatin1Char('\n');
        // Right after the header line, so the added lines fall into this section and not the next.
        if (line == QLatin1String("[Device.VKGC0002]") && !colourLines.isEmpty())
            ini += colourLines + QLatin1Char('\n');
    }
    ini += QLatin1Char('\n') + QString(moreDevices).replace(QStringLiteral("@SIM@"), sim);
    const QString path = folder(QStringLiteral("devices")) + QStringLiteral("/devices.ini");
    return writeFile(path, ini.toUtf8()) && VeskSim_LoadConfig(QFile::encodeName(path).constData()) == 0;
}

QString DialogWiring::storeFolder(const char* serial)
{
    char buf[1024] = {};
    // An empty result stands for failure, and writeStoreFile() stops on it.
    if (VeskSim_DeviceStorePath(serial, buf, sizeof buf) != 0)
        return QString();
    return QString::fromLocal8Bit(buf);
}

bool DialogWiring::writeStoreFile(const char* serial, const QString& name, const QByteArray& bytes)
{
    const QString store = storeFolder(serial);
    return !store.isEmpty() && QDir().mkpath(store) && writeFile(store + QLatin1Char('/') + name, bytes);
}

QByteArray DialogWiring::readFile(const QString& path)
{
    QFile file(path);
    // A file that can't be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DialogWiring::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString DialogWiring::folder(const QString& name)
{
    QDir root(qEnvironmentVariable("TARVO_DATA_ROOT"));
    // A second call with the same name deletes what the first caller put there. TARVO_DATA_ROOT
    // must be set beforehand, as the path removed is built from it.
    QDir(root.filePath(name)).removeRecursively();
    root.mkpath(name);
    return root.filePath(name);
}

} // namespace FeaturePanelTest
