/*
 * Builds the texts that a front end shows before a flash or a firmware update; neither function
 * asks anything itself. flash_text() gathers its lines in a list and joins them with newlines at
 * the end, so an empty entry becomes a blank line.
 */
#include "operations/run_questions.h"

#include "checks/rom_header.h"
#include "operations/DumpCheck.h"
#include "operations/size_words.h"
#include "operations/user_files.h"

#include <QDir>

#include <algorithm>

namespace {

// Kept on one line where the text wraps.
QString unbroken_size(int64_t bytes)
{
    return size_words(uint64_t(bytes)).replace(QLatin1Char(' '), QChar::Nbsp);
}

QString hex(int value)
{
    // Pads to two digits but cuts nothing: 4 gives 0x04 and 194 gives 0xC2. toUpper() applies to
    // the digits only, so the x stays small.
    return QLatin1String("0x") +
           QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

QString RunQuestions::flash_text(const FlashQuestion &q)
{
    // An unknown chip has no size to show, so its identifiers stand in for it.
    const QString chip = q.chip.size != 0
                             ? tr("the flash chip of %1").arg(unbroken_size(q.chip.size))
                             : tr("a flash chip of unknown size (identifiers %1/%2)")
                                   .arg(hex(q.chip.manufacturer), hex(q.chip.device));
    QStringList text;
    text << tr("FLASH erases everything on %1, then writes the image.").arg(chip);
    text << QString() << tr("The cartridge now holds:");
    // An erased chip reads 0xFF everywhere, its header too.
    if (std::all_of(std::begin(q.footer), std::end(q.footer), [](uint8_t b) { return b == 0xFF; }))
        text << tr("nothing: it reads blank (erased).");
    else
        text << DumpCheck::header_lines(checks::decode_footer(q.footer));
    // One arg() call fills both places at once; with chained calls, a "%2" inside the file name
    // would be taken for a placeholder.
    text << QString() << tr("To be written: %1 (%2).").arg(q.file, unbroken_size(q.file_size));
    // The folder is shown with the platform's own separators, backslashes on Windows.
    text << QString()
         << tr("\"Dump it first\" keeps the whole chip (%1) in %2 before the erase. The save "
               "memory is not erased.")
                .arg(unbroken_size(q.backup_size),
                     QDir::toNativeSeparators(data_folder(kRomBackups)));
    return text.join(QLatin1Char('\n'));
}

QString RunQuestions::update_text(const UpdateQuestion &q)
{
    return tr("Update the reader's firmware (%1) to version %2?\n\nThe update cannot be "
              "cancelled once it starts. Keep the reader plugged in until it ends: unplugged "
              "half-way, it is left without a working firmware.")
        .arg(q.reader)
        .arg(q.version);
}
