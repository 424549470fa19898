// Info's console lines for what it read of a cartridge, worded once for the
// window and the command line. Info's own texts translate in the context of
// the operations panel, which shows them.
#pragma once

#include "operations/cartridge_identity.h"

#include <QCoreApplication>
#include <QStringList>

class InfoLines {
    Q_DECLARE_TR_FUNCTIONS(TabWSC)
  public:
    // The lines for an Info that ended with `reason` (None: the header was
    // read) having read `identity`, without the separator.
    static QStringList lines(Reason reason, const CartridgeIdentity &identity);

  private:
    static QString flash_type_text(int speed);
};
