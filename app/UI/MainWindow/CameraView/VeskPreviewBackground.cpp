#include "VeskPreviewBackground.h"

#include <QResource>
#include <QString>

#include <future>

namespace {

const char* const kPath = ":/Vesk/Background/backgroundImage.png";

// The skin files in force: registering other ones maps other bytes.
struct Source {
    const uchar* data = nullptr;
    qint64 size = -1;
    bool operator==(const Source& o) const { return data == o.data && size == o.size; }
};

Source currentSource()
{
    const QResource resource(QString::fromLatin1(kPath));
    return resource.isValid() ? Source { resource.data(), resource.size() } : Source {};
}

QImage decode()
{
    return QImage(QString::fromLatin1(kPath));
}

struct Cache {
    Source source;
    QImage image;
    bool decoded = false;
    Source pendingSource;
    std::future<QImage> pending;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

void VeskPreviewBackground::prefetch()
{
    Cache& c = cache();
    const Source source = currentSource();
    if ((c.decoded && c.source == source) || (c.pending.valid() && c.pendingSource == source))
        return;
    c.pendingSource = source;
    c.pending = std::async(std::launch::async, decode);
}

QImage VeskPreviewBackground::image()
{
    Cache& c = cache();
    const Source source = currentSource();
    if (c.pending.valid()) {
        const Source fetched = c.pendingSource;
        QImage image = c.pending.get();
        if (fetched == source) {
            c.source = source;
            c.image = image;
            c.decoded = true;
        }
    }
    if (!c.decoded || !(c.source == source)) {
        c.source = source;
        c.image = decode();
        c.decoded = true;
    }
    return c.image;
}
