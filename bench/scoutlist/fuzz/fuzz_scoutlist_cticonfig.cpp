// The stored producer choice of CtiConfig.ini in any shape, as a hand-edited
// or broken file gives it: the value read as UTF-8 (and, the same bytes, as
// Latin-1) through the reader, and what the reader makes of it written and
// read again.

#include "CtiConfigValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& value)
{
    const QMap<QString, int> states = CtiConfigValue::parse(value);
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        // Every name read can be written back as itself.
        if (!CtiConfigValue::isStorable(it.key()))
            std::abort();
    }
    QStringList skipped;
    const QString text = CtiConfigValue::format(states, &skipped);
    if (!skipped.isEmpty())
        std::abort();
    // Writing what was read and reading it again changes nothing.
    if (CtiConfigValue::parse(text) != states)
        std::abort();
    if (CtiConfigValue::format(CtiConfigValue::parse(text)) != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    return 0;
}
