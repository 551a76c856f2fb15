/*
 * Builds a GenICam XML description as text, and the configuration section that points a virtual
 * camera at such a file. The XML is written in one pass: a root category naming the groups, then
 * each group with its feature list, followed by the registers and features that list refers to.
 * Nodes refer to each other by name, so the names in the lists must match those of the
 * definitions.
 */
#include "GeneratedModel.h"

#include <QTextStream>

namespace GeneratedModel {

QByteArray xml(int categories, int perCategory)
{
    QByteArray xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<RegisterDescription ModelName=\"VK-BIG\" VendorName=\"Vesk\" StandardNameSpace=\"None\" "
           "SchemaMajorVersion=\"1\" SchemaMinorVersion=\"1\" SchemaSubMinorVersion=\"0\" MajorVersion=\"1\" "
           "MinorVersion=\"0\" SubMinorVersion=\"0\" ProductGuid=\"0E4B2A10-5C1D-4C6F-9A51-000000000001\" "
           "VersionGuid=\"7A1F0C22-8B3E-4D2A-B0C4-000000000001\" "
           "xmlns=\"http://www.genicam.org/GenApi/Version_1_1\">\n";
    out << "<Category Name=\"Root\" NameSpace=\"Standard\">";
    for (int c = 0; c < categories; ++c)
        out << "<pFeature>Group" << c << "</pFeature>";
    out << "</Category>\n";
    // One running address serves all categories, so registers never overlap: with 8 features per
    // category, G1F2 is the eleventh and gets 0x1000 + 10 * 4 = 0x1028.
    unsigned address = 0x1000;
    for (int c = 0; c < categories; ++c) {
        out << "<Category Name=\"Group" << c << "\"><DisplayName>Group " << c << "</DisplayName>";
        for (int f = 0; f < perCategory; ++f)
            out << "<pFeature>G" << c << "F" << f << "</pFeature>";
        out << "</Category>\n";
        for (int f = 0; f < perCategory; ++f) {
            const QString name = QStringLiteral("G%1F%2").arg(c).arg(f);
            // Every fiftieth feature is uncached, so the tree polls it.
            const QString common = QStringLiteral("<Visibility>%1</Visibility>%2")
                                       .arg(f % 7 == 0 ? "Expert" : "Beginner")
                                       .arg(f % 50 == 3 ? "<Cachable>NoCache</Cachable>" : "");
            out << "<IntReg Name=\"" << name << "_Reg\"><Address>0x" << QString::number(address, 16)
                << "</Address><Length>4</Length><AccessMode>RW</AccessMode><pPort>Device</pPort>"
                   "<Endianess>BigEndian</Endianess></IntReg>\n";
            address += 4;
            // The type follows the index within the category and repeats every four features. The
            // uncached ones at f = 3, 53, 103 are therefore Boolean, Float, Boolean.
            switch (f % 4) {
            case 0:
                out << "<Integer Name=\"" << name << "\">" << common << "<pValue>" << name
                    << "_Reg</pValue><Min>0</Min><Max>65535</Max><Inc>1</Inc></Integer>\n";
                break;
            case 1:
                // The register holds hundredths: a raw 1234 reads as 12.34 ms, and writing 12.34
                // stores 1234.
                out << "<Converter Name=\"" << name << "_Conv\"><pVariable Name=\"R\">" << name
                    << "_Reg</pVariable><FormulaTo>FROM*100</FormulaTo><FormulaFrom>TO/100</"
                       "FormulaFrom><pValue>"
                    << name << "_Reg</pValue></Converter>\n"
                    << "<Float Name=\"" << name << "\">" << common << "<pValue>" << name
                    << "_Conv</pValue><Min>0</Min><Max>600</Max><Unit>ms</Unit></Float>\n";
                break;
            case 2:
                out << "<Enumeration Name=\"" << name << "\">" << common;
                for (int e = 0; e < 3; ++e)
                    out << "<EnumEntry Name=\"Mode" << e << "\"><Value>" << e << "</Value></EnumEntry>";
                out << "<pValue>" << name << "_Reg</pValue></Enumeration>\n";
                break;
            default:
                out << "<Boolean Name=\"" << name << "\">" << common << "<pValue>" << name
                    << "_Reg</pValue><OnValue>1</OnValue><OffValue>0</OffValue></Boolean>\n";
                break;
            }
        }
    }
    out << "<Port Name=\"Device\" NameSpace=\"Standard\"/>\n</RegisterDescription>\n";
    // QTextStream buffers its output; without the flush the returned array could lack the end of
    // the document.
    out.flush();
    return xml;
}

QString deviceSection(const QString& serial, const QString& xmlFile)
{
    // The two-argument arg() fills both places in one pass, so a %1 inside the file path is not
    // replaced by the serial number.
    return QStringLiteral("[Device.%1]\nTransport=GigE\nCategory=0\nModel=VK-BIG\nManufacturer=Vesk\n"
                          "MAC=00:1c:2d:30:00:01\nIP=192.168.40.11\nMask=255.255.255.0\n"
                          "Gateway=192.168.40.1\nHostIP=192.168.40.2\nXML=%2\nWidth=64\nHeight=64\n"
                          "PixelFormat=Mono8\nFrameRate=10\n")
        .arg(serial, xmlFile);
}

} // namespace GeneratedModel
