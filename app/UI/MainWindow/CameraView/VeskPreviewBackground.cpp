#include "VeskPreviewBackground.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResource>
#include <QString>
#include <QTimer>

#include <chrono>
#include <future>

namespace {

const char* const kPath = ":/Vesk/Background/backgroundImage.png";
// A picture decoded ahead that no view asks for (no empty view is shown) is
// let go after this.
constexpr int kUnaskedMs = 10000;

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
    QPointer<QTimer> release;
};

Cache& cache()
{
    static Cache c;
    return c;
}

void letGo()
{
    Cache& c = cache();
    if (c.pending.valid()) {
        // Still decoding: looked at again later.
        if (c.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            c.release->start(VeskPreviewBackground::kKeepMs);
            return;
        }
        c.pending = std::future<QImage>();
    }
    c.image = QImage();
    c.decoded = false;
}

// (Re)starts the countdown to letting the picture go.
void keepFor(int ms)
{
    Cache& c = cache();
    if (!c.release) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return; // no event loop to count down in: the picture is kept
        c.release = new QTimer(app);
        c.release->setSingleShot(true);
        QObject::connect(c.release.data(), &QTimer::timeout, letGo);
    }
    c.release->start(ms);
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
    keepFor(kUnaskedMs);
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
    keepFor(kKeepMs);
    return c.image;
}

quintptr VeskPreviewBackground::source()
{
    return quintptr(currentSource().data);
}

bool VeskPreviewBackground::isHeld()
{
    const Cache& c = cache();
    return (c.decoded && !c.image.isNull()) || c.pending.valid();
}
