// Info clicked on the panel, to its end: the slot only starts Info's thread,
// and the report is worded once the thread has finished.
#pragma once

#include "ui/TabWSC.h"

#include <QPushButton>
#include <QtTest>

inline void run_info(TabWSC &tab)
{
    tab.push_info();
    QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("infoButton")->isEnabled());
}
