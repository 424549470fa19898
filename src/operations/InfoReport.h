// Info's console lines for a cartridge report, worded once for the window
// and the command line. The texts belong to the operations panel, which
// shows them, and translate in its context.
#pragma once

#include "operations/cartridge_report.h"

#include <QCoreApplication>
#include <QStringList>

class InfoReport {
    Q_DECLARE_TR_FUNCTIONS(TabWSC)
  public:
    // The lines for `status` and `report`, without the separator.
    static QStringList lines(ReportStatus status, const CartridgeReport &report);

  private:
    static QString flash_type_text(int speed);
};
