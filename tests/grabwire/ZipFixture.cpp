#include "ZipFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

namespace ZipFixture {

QByteArray makeZip(const QList<QPair<QByteArray, QByteArray>>& entries, int level)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QByteArray path = QFile::encodeName(dir.filePath("fixture.zip"));
    zipFile zf = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return {};
    for (const auto& entry : entries) {
        zip_fileinfo info = {};
        zipOpenNewFileInZip64(zf, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
            level == 0 ? 0 : Z_DEFLATED, level, 0);
        zipWriteInFileInZip(zf, entry.second.constData(), static_cast<unsigned>(entry.second.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace ZipFixture
