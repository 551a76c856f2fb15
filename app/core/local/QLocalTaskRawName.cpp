// Raw files carry their frame geometry in their names: reading those names
// and describing the shown frames the same way.
#include "QDataProcessManager.h"
#include "QLocalCfg.h"
#include "QLocalTask.h"
#include "QRenderManager.h"

#include <QFileInfo>
#include <QtDebug>

#include <cstdint>
#include <limits>

namespace {

// Each value in a name runs up to the nearest of these markers or a dot, so a new field has to be
// listed here too, or the value before it would swallow it.
const char* const kKeys[] = { "_w", "_h", "_p", "_f" };

// The formats a raw file's name may give, in the order of the tables.
constexpr VeskGvspPixelType kRawFormats[] = {
    VeskPixel::Mono8,
    VeskPixel::Mono10,
    VeskPixel::Mono10_Packed,
    VeskPixel::Mono12,
    VeskPixel::Mono12_Packed,
    VeskPixel::Mono16,
    VeskPixel::BayerGR8,
    VeskPixel::BayerRG8,
    VeskPixel::BayerGB8,
    VeskPixel::BayerBG8,
    VeskPixel::BayerRBGG8,
    VeskPixel::BayerGR10,
    VeskPixel::BayerRG10,
    VeskPixel::BayerGB10,
    VeskPixel::BayerBG10,
    VeskPixel::BayerGR12,
    VeskPixel::BayerRG12,
    VeskPixel::BayerGB12,
    VeskPixel::BayerBG12,
    VeskPixel::BayerGR10_Packed,
    VeskPixel::BayerRG10_Packed,
    VeskPixel::BayerGB10_Packed,
    VeskPixel::BayerBG10_Packed,
    VeskPixel::BayerGR12_Packed,
    VeskPixel::BayerRG12_Packed,
    VeskPixel::BayerGB12_Packed,
    VeskPixel::BayerBG12_Packed,
    VeskPixel::BayerGR16,
    VeskPixel::BayerRG16,
    VeskPixel::BayerGB16,
    VeskPixel::BayerBG16,
    VeskPixel::RGB8,
    VeskPixel::BGR8,
    VeskPixel::YUV422_Packed,
    VeskPixel::YUV422_YUYV_Packed,
};

// Folders are cut off before any marker is searched for; otherwise a folder such as "run_w5" could
// supply a field the file name lacks. Both kinds of slash count on every platform.
QString NamePart(const QString& path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

// A decimal whole number of at most kMaxRawSide; 0 for anything else
// (empty, signs, other characters, values that do not fit).
unsigned ParseSide(const QString& text)
{
    // Nine digits reach 999999999 at most, so the 32-bit sum below cannot wrap before it is
    // compared with the limit. Leading zeros count towards the nine.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    unsigned value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + static_cast<unsigned>(c.unicode() - '0');
    }
    return value <= QLocalTask::kMaxRawSide ? value : 0;
}

} // namespace

// Cuts out the text between a marker and the next marker or dot: for "img_w640_h480.raw" and "_w"
// the value starts at 5, "_h" stands at 8, and "640" is returned. An absent marker gives a null
// string. The search is case-sensitive, so "_P" inside a value does not end it.
QString QLocalTask::GetStringFromRawName(const QString& fileName, const QString& key)
{
    const QString name = NamePart(fileName);
    // The last occurrence counts, so free text in front may contain the same letters: in
    // "my_world_w640" the first "_w" belongs to "my_world".
    const int at = name.lastIndexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int dot = name.indexOf(QLatin1Char('.'), start);
    int end = dot >= 0 ? dot : name.size();
    for (const char* k : kKeys) {
        const int next = name.indexOf(QLatin1String(k), start);
        if (next >= 0 && next < end)
            end = next;
    }
    return name.mid(start, end - start);
}

QString QLocalTask::GetStringFromRawName(const QString& key) const
{
    return GetStringFromRawName(m_strFileName, key);
}

// Compares with the strings GetRawParam writes, so a name made there is recognised here. The match
// is exact, case included.
VeskGvspPixelType QLocalTask::GetFilePixelFormat(const QString& name)
{
    for (VeskGvspPixelType type : kRawFormats) {
        if (QRenderManager::GetPixelFormatString(type) == name)
            return type;
    }
    return VeskPixel::Undefined;
}

// Fills out only after every check has passed; on false the caller's struct keeps its contents.
// The rate is optional, but a rate that is present and unusable rejects the whole name.
bool QLocalTask::ParseRawName(const QString& fileName, VeskRawNameInfo& out)
{
    const QString name = NamePart(fileName);
    if (!name.contains(QLatin1String("_w")) || !name.contains(QLatin1String("_h"))
        || !name.contains(QLatin1String("_p")))
        return false;
    const VeskGvspPixelType type = GetFilePixelFormat(GetStringFromRawName(name, QStringLiteral("_p")));
    if (type == VeskPixel::Undefined)
        return false;
    VeskRawNameInfo info;
    if (name.contains(QLatin1String("_f"))) {
        bool ok = false;
        const double rate = GetStringFromRawName(name, QStringLiteral("_f")).toDouble(&ok);
        if (!ok || !(rate >= 1.0) || rate > std::numeric_limits<float>::max())
            return false;
        info.bHasRate = true;
        info.fFrameRate = static_cast<float>(rate);
    }
    info.nWidth = ParseSide(GetStringFromRawName(name, QStringLiteral("_w")));
    info.nHeight = ParseSide(GetStringFromRawName(name, QStringLiteral("_h")));
    if (info.nWidth < 1 || info.nHeight < 1)
        return false;
    // Downstream buffers hold up to four bytes a pixel (conversions, disk
    // needs) in 32-bit sizes; a frame must also have a size in the library.
    const uint64_t pixels = uint64_t(info.nWidth) * info.nHeight;
    // Two sides that pass on their own can still be too large together: 32768 x 32768 needs 2^32
    // bytes here, one more than fits, while 32768 x 32767 passes.
    if (pixels * 4 > std::numeric_limits<uint32_t>::max())
        return false;
    const int converter = GetConvertPixelFormat(type);
    if (converter < 0
        || QDataProcessManager::GetPixelSize(
               static_cast<_VESK_PIXEL_TYPE_>(converter), info.nWidth, info.nHeight)
            == 0)
        return false;
    info.nPixelType = type;
    out = info;
    return true;
}

// Only the name used for parsing changes; m_strPath still points to the file that was opened. An
// unset hook, a rejected dialog and an empty path all end in the same signal without text.
bool QLocalTask::SetRenameRawFile()
{
    QString newPath;
    const auto& fn = HookTable().renameRawFile;
    if (!fn || !fn(m_strPath, newPath) || newPath.isEmpty()) {
        emit SigErrorInfo(QString(), 0);
        return false;
    }
    m_strCopyTarget = newPath;
    m_strFileName = NamePart(newPath);
    return true;
}

// Takes the geometry from the name, offering one rename when it cannot be read, then prepares the
// renderer and the frame buffer. A name that fails leaves the geometry as it was; a failed
// reservation comes after it has been replaced.
bool QLocalTask::GetRawDate()
{
    VeskRawNameInfo info;
    if (!ParseRawName(m_strFileName, info)) {
        if (!SetRenameRawFile())
            return false;
        if (!ParseRawName(m_strFileName, info)) {
            // A refused name must not stay behind as a copy target.
            m_strCopyTarget.clear();
            emit SigErrorInfo(tr("Failed to open the file."), 0);
            return false;
        }
    }
    m_nWidth = info.nWidth;
    m_nHeight = info.nHeight;
    if (info.bHasRate) {
        m_nLocalState = 3;
        m_fFrameRate = info.fFrameRate;
    } else {
        m_nLocalState = 2;
        m_fFrameRate = -1.0f;
    }
    m_nPixelType = info.nPixelType;
    AnnounceSize();
    m_nFrameLength = QDataProcessManager::GetPixelSize(
        static_cast<_VESK_PIXEL_TYPE_>(GetConvertPixelFormat(info.nPixelType)), m_nWidth, m_nHeight);
    QLocalCfg* cfg = QLocalCfg::Instance();
    m_pRenderManager->SetFrameDataInfo(
        info.nPixelType, m_nWidth, m_nHeight, m_nFrameLength, cfg ? cfg->GetRenderEngine() : 1, true);
    {
        std::lock_guard lock(m_frameMutex);
        // Reserves four bytes more than the frame, for the frame number that follows it in a
        // record: a frame of 307200 bytes needs 307204.
        if (!m_pFrameBuf.Reserve(RecordLength())) {
            qCritical("CAMERA_CREAT_BUF_FAILED");
            return false;
        }
    }
    // A file without a rate starts its reader at once; one with a rate only gets state 3 here. A
    // reader still running is kept, and the stop flag is cleared before a new one starts so that
    // an old request does not apply to it.
    if (m_nLocalState == 2) {
        m_bPlaying = true;
        if (!m_readerJob.isRunning()) {
            m_bStopReader = false;
            m_readerJob.start([this] { GetRawThreadFunc(); });
        }
        m_bFramePending = true;
    }
    return true;
}

// Writes the fields ParseRawName reads, with the same markers. With a rate of 25 the text ends in
// "_f25", as the 'g' format drops trailing zeros.
QString QLocalTask::GetRawParam(bool withRate)
{
    QString text = QStringLiteral("_w%1_h%2_p%3")
                       .arg(m_nWidth)
                       .arg(m_nHeight)
                       .arg(QRenderManager::GetPixelFormatString(m_nPixelType));
    if (withRate)
        text = QStringLiteral("%1_f%2").arg(text, QString::number(static_cast<double>(m_fFrameRate), 'g', 7));
    return text;
}
