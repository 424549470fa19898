// Names for a cartridge's image the way collectors keep them, and a dump
// renamed to such a name: the DAT entry's ROM name when a DAT knows the
// image, else one made from its header (publisher, game number, colour),
// as "WSC-01-42.wsc". A name is never one that exists: the first free one
// of "NAME.ws", "NAME (2).ws", ... is taken, for the image and the files
// beside it alike.
#pragma once

#include "operations/outcome.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DumpNames {
    Q_DECLARE_TR_FUNCTIONS(DumpNames)
  public:
    // From the header alone: "WSC-01-42.wsc" (colour) or "WS-01-42.ws".
    static QString from_header(const checks::RomHeader &header);
    // The ROM name of a DAT entry as a file name of this system (characters
    // no file name may hold become "_"); the header's colour gives the
    // extension when the name has none. Empty when nothing is left of it.
    static QString from_dat_entry(const checks::DatEntry &entry, bool colour);
    // What the checks of an image found: the DAT entry's name when it is
    // verified, else the header's; empty when the image has no header.
    static QString for_image(const checks::ScanResult &scan, const checks::DatVerdict &verdict);

    // The first of `folder`/NAME.SUFFIX, NAME (2).SUFFIX, ... of `name`
    // that neither exists nor has files of a dump's beside it (reports, a
    // cartridge-sized copy of `trimmed_size` bytes when not 0).
    static QString free_name(const QString &folder, const QString &name, uint64_t trimmed_size);

    // Renames the dump `image`, whose checks are `found`, to `name` (or the
    // first free name after it) in its folder: the image, its
    // cartridge-sized copy, and its reports, written anew to name the new
    // files (`found` then names them too). The console lines; `renamed`
    // gets the image's new path, empty when it could not be renamed
    // (nothing is then changed).
    static QStringList rename(const QString &image, CheckFindings &found, const QString &name,
                              QString *renamed);
};
