/*
 * Words an outcome as one translated text, or as an empty string when there is nothing to add. The
 * first match wins in detail(): files not written, then a doubt, then the DAT verdict, so a doubt
 * hides what the DAT lookup found. ending_line() makes the judgement itself and puts the same text
 * behind "Completed".
 */
#include "operations/outcome_words.h"

#include "operations/size_words.h"

QString OutcomeWords::detail(const Outcome &outcome, const Judgement &judgement)
{
    if (judgement.verdict == Verdict::NotWritten)
        return tr("not written: %1").arg(outcome.not_written.join(QStringLiteral(", ")));
    // Only None goes on to the code below. Incomplete and CloseToDatEntry read outcome.checks
    // without testing it, so a judgement with either doubt must come with checks.
    switch (judgement.doubt) {
    case Doubt::None:
        break;
    case Doubt::Incomplete:
        return tr("incomplete: the cartridge holds %1")
            .arg(size_words(outcome.checks->size.header_size));
    case Doubt::CloseToDatEntry: {
        const checks::DatEntry *entry = outcome.checks->report.verdict.entry;
        return entry ? tr("close to %1 but different: clean the contacts and dump again")
                           .arg(QString::fromStdString(entry->game))
                     : tr("close to a known image but different: clean the contacts and dump "
                          "again");
    }
    case Doubt::ChecksumMismatch:
        return tr("the header's checksum does not match the data");
    case Doubt::PastSaveMemory:
        return tr("the file was larger than the save memory");
    case Doubt::BlankRom:
        return tr("the cartridge reads blank: is it inserted, with clean contacts?");
    }
    if (!outcome.checks)
        return QString();
    if (!outcome.checks->report.rom)
        return outcome.checks->size.blank ? tr("the save memory is blank") : QString();
    const checks::DatVerdict &verdict = outcome.checks->report.verdict;
    switch (verdict.kind) {
    case checks::DatVerdict::Verified:
        // Verified must carry both entry and dat, since both are read here without a test.
        return tr("verified: %1 (%2)")
            .arg(QString::fromStdString(verdict.entry->game),
                 QString::fromStdString(verdict.dat->name));
    // Close gets here only when the judgement raised no doubt; it then reads like no match.
    case checks::DatVerdict::NotFound:
    case checks::DatVerdict::Close:
        return tr("not in any DAT");
    case checks::DatVerdict::NoDats:
        break;
    }
    return QString();
}

QString OutcomeWords::ending_line(const Outcome &outcome)
{
    const Judgement judgement = judge(outcome);
    if (judgement.verdict != Verdict::Suspect && judgement.verdict != Verdict::NotWritten)
        return QString();
    return tr("Completed — %1").arg(detail(outcome, judgement));
}
