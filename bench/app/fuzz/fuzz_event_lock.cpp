// The event lock node is named by the camera's GenICam XML, outside input:
// any bytes become a document (or none) and the walk over its groups names
// a lock or nothing, the same for the text and the document read from it.
#include <VeskEventLockNode.h>

#include <QByteArray>
#include <QDomDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), int(size));
    QDomDocument document;
    const bool parsed = document.setContent(xml);
    const QString fromDocument = VeskEventLockNode::find(document);
    const QString fromText = VeskEventLockNode::fromText(xml);
    if (parsed ? fromText != fromDocument : !fromText.isEmpty())
        std::abort();
    return 0;
}
