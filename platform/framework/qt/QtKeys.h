// Virtual keys and accelerator flags as Qt key sequences.
#pragma once

#include <framework/Resources.h>

#include <QKeySequence>

namespace fw::qt {

// Empty when the key has no Qt counterpart.
QKeySequence KeySequenceOf(const AcceleratorEntry& entry);

}  // namespace fw::qt
