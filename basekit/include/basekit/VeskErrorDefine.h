#pragma once

#include <basekit/BasekitExport.h>
#include <basekit/VeskClientStatus.h>

#include <QString>

// The message of a device or wrapper status (0x90006000..0x90006AFF), or
// empty text when the code has no entry.
BASEKIT_EXPORT QString GenerateBrinErrorDesc(int code);

namespace VeskInterface {

// The one-line message of any status, translated in the context "QObject".
BASEKIT_EXPORT QString GenerateErrorDesc(int code);
// "(Error Code : 0x...)", shown after the message.
BASEKIT_EXPORT QString IntCode2DisplayCode(unsigned int code);

} // namespace VeskInterface
