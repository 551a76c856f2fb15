#pragma once

#include <QEvent>

#include "skinkit/SkinkitExport.h"

// Sent synchronously to every widget of the application after the skin store
// was re-read, so that each widget drops what it took from the old skin.
class SKINKIT_EXPORT ChangeSkinEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 4098);

    ChangeSkinEvent();
    ~ChangeSkinEvent() override;
};
