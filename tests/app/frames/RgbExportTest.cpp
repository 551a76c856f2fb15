#include <QDataProcessManager.h>
#include <VeskRgbExport.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

int Export(const QString& path, const std::vector<unsigned char>& data, unsigned w, unsigned h,
    VeskGvspPixelType type, QDataProcessManager* adapter, bool full = false)
{
    VeskRgbExport::Frame frame;
    frame.data = data.data();
    frame.length = static_cast<unsigned>(data.size());
    frame.width = w;
    frame.height = h;
    frame.type = type;
    return VeskRgbExport::WriteCsv(
        path, frame, adapter, qint64(w) * h * 4, [full](const QString&, qint64) { return full; });
}

// 12-bit values packed two in three bytes as the library lays them out.
std::vector<unsigned char> Pack12(const std::vector<unsigned>& v)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i < v.size(); i += 2) {
        const unsigned a = v[i];
        const unsigned b = i + 1 < v.size() ? v[i + 1] : 0;
        out.push_back(static_cast<unsigned char>(a >> 4));
        out.push_back(static_cast<unsigned char>((a & 0x0F) | ((b & 0x0F) << 4)));
        if (i + 1 < v.size())
            out.push_back(static_cast<unsigned char>(b >> 4));
    }
    return out;
}

class RgbExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        adapter.CreateHandle();
    }
    QString Path(const char* name) { return dir.filePath(name); }
    QTemporaryDir dir;
    QDataProcessManager adapter { 3 };
};

} // namespace

TEST_F(RgbExport, MonochromeValuesAsTheyAre)
{
    struct Case {
        const char* what;
        VeskGvspPixelType type;
        std::vector<unsigned char> data;
        unsigned w, h;
        const char* text;
    };
    const std::vector<unsigned> twelve { 0, 1, 4095, 2048, 17 };
    std::vector<unsigned char> mono12;
    for (unsigned v : twelve) {
        mono12.push_back(static_cast<unsigned char>(v & 0xFF));
        mono12.push_back(static_cast<unsigned char>(v >> 8));
    }
    const char* twelveText = "Coordinate,0,1,2,3,4,\n0,0,1,4095,2048,17,\n";
    const Case cases[] = {
        { "Mono8", VeskPixel::Mono8, { 10, 200 }, 2, 1, "Coordinate,0,1,\n0,10,200,\n" },
        { "Mono8 rows", VeskPixel::Mono8, { 1, 2, 3, 4 }, 2, 2, "Coordinate,0,1,\n0,1,2,\n1,3,4,\n" },
        { "Mono12", VeskPixel::Mono12, mono12, 5, 1, twelveText },
        // The packed form of the same values exports the same numbers.
        { "Mono12_Packed", VeskPixel::Mono12_Packed, Pack12(twelve), 5, 1, twelveText },
        { "Mono10_Packed", VeskPixel::Mono10_Packed, { 0xFF, 0x13, 0x80 }, 2, 1,
            "Coordinate,0,1,\n0,1023,513,\n" },
        { "RGB8", VeskPixel::RGB8, { 1, 2, 3, 250, 251, 252 }, 2, 1,
            "Coordinate,0,1,\n0,1-2-3,250-251-252,\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path("out.csv");
        ASSERT_EQ(0, Export(path, c.data, c.w, c.h, c.type, &adapter));
        EXPECT_EQ(QString::fromLatin1(c.text), ReadText(path));
    }
}

TEST_F(RgbExport, BayerFramesExportDemosaicedTriples)
{
    // A flat grey Bayer frame demosaics to equal channels everywhere.
    std::vector<unsigned char> bayer(4 * 4, 90);
    const QString path = Path("bayer.csv");
    ASSERT_EQ(0, Export(path, bayer, 4, 4, VeskPixel::BayerRG8, &adapter));
    const QStringList lines = ReadText(path).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(5, lines.size());
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(QStringLiteral("%1,90-90-90,90-90-90,90-90-90,90-90-90,").arg(r - 1), lines[r]);
}

TEST_F(RgbExport, FailuresLeaveNoHalfFile)
{
    const std::vector<unsigned char> bayer(16, 1);
    // The conversion cannot run: the file with only its header goes.
    const QString failed = Path("failed.csv");
    EXPECT_EQ(0x70000001, Export(failed, bayer, 4, 4, VeskPixel::BayerRG8, nullptr));
    EXPECT_FALSE(QFile::exists(failed));
    const std::vector<unsigned char> shortFrame(3, 1);
    EXPECT_EQ(0x70000001, Export(failed, shortFrame, 4, 4, VeskPixel::Mono8, &adapter));
    EXPECT_FALSE(QFile::exists(failed));
    // No room left after writing.
    const QString full = Path("full.csv");
    EXPECT_EQ(0x70000019, Export(full, bayer, 4, 4, VeskPixel::Mono8, &adapter, true));
    EXPECT_FALSE(QFile::exists(full));
    EXPECT_EQ(0x70000019, Export(Path("no/dir/x.csv"), bayer, 4, 4, VeskPixel::Mono8, &adapter));
    // A format without an export keeps its header line.
    const QString unsupported = Path("mono14.csv");
    EXPECT_EQ(0x70000014, Export(unsupported, bayer, 2, 2, VeskPixel::Mono14, &adapter));
    EXPECT_EQ(QStringLiteral("Coordinate,0,1,\n"), ReadText(unsupported));
}
