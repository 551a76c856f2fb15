#pragma once

#include "skinkit/CustomPushButton.h"

// A subclass that names no skin class of its own.
class DerivedButton : public CustomPushButton {
    Q_OBJECT
public:
    using CustomPushButton::CustomPushButton;
};
