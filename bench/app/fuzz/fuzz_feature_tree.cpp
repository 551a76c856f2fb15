// A camera's GenICam XML is outside input: any bytes become a feature tree
// with its element map and dependency tables, and every name is asked what
// a write of it makes stale, what it polls and whether it is cached.
#include <VeskFeatureIndex.h>
#include <VeskFeatureTree.h>

#include <QApplication>
#include <QByteArray>
#include <QDomDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

QTemporaryDir* s_root = nullptr;
VeskFeatureTree* s_tree = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    s_root = new QTemporaryDir;
    if (!s_root->isValid())
        std::abort();
    qputenv("TARVO_DATA_ROOT", s_root->path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_feature_tree";
    static char* argv[] = { name, nullptr };
    new QApplication(argc, argv);
    // One page for the whole run, as a camera keeps its page across builds.
    s_tree = new VeskFeatureTree(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QDomDocument document;
    document.setContent(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    s_tree->buildFromDocument(document, nullptr);
    const VeskFeatureIndex& index = s_tree->index();
    for (auto it = index.elementMap().cbegin(); it != index.elementMap().cend(); ++it) {
        s_tree->GetFeatureInvalidatorList(it.key());
        index.GetPollingTime(it.key());
        index.IsNoCacheFeature(it.key());
    }
    s_tree->GetFeatureInvalidatorList(QString());
    // The items go, and no way to them is left.
    s_tree->removeCameraID(1);
    if (s_tree->propertyItemByName(QStringLiteral("Root")) || s_tree->isInitialized(1))
        std::abort();
    return 0;
}
