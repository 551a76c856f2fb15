#include "TempDataRoot.h"

#include <QDir>

namespace {
const char* const kVariable = "TARVO_DATA_ROOT";

QString temporaryBase()
{
    // Nest below the root CTest gave the test, so that even a crashed test
    // leaves its files in the build tree.
    const QByteArray root = qgetenv(kVariable);
    if (!root.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(root));
        return QString::fromLocal8Bit(root) + QStringLiteral("/tmp-XXXXXX");
    }
    return QDir::tempPath() + QStringLiteral("/tarvo-test-XXXXXX");
}
} // namespace

TempDataRoot::TempDataRoot()
    : m_dir(temporaryBase())
{
    m_hadPrevious = qEnvironmentVariableIsSet(kVariable);
    m_previous = qgetenv(kVariable);
    qputenv(kVariable, m_dir.path().toLocal8Bit());
}

TempDataRoot::~TempDataRoot()
{
    if (m_hadPrevious)
        qputenv(kVariable, m_previous);
    else
        qunsetenv(kVariable);
}
