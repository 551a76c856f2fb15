#pragma once

#include <QString>

class TempDataRoot;

// Puts the stand-in SDK's GenTL producer into the program's producer folder
// below the data root, under a name the program loads by default, with the
// files it names made absolute (as run.sh does). simFolder is the built
// "vesksim" folder beside the program.
void placeVirtualProducer(const TempDataRoot& root, const QString& simFolder);
