// The parts of a transfer that the front ends name beside its progress.
#pragma once

#include <QMetaType>

enum class RunPhase { Read, Erase, Program, Write, Verify };
Q_DECLARE_METATYPE(RunPhase)
