#include "ui/RunSummary.h"

#include "operations/cartridge_state.h"

namespace {

// Colours that read on the window's light background, and say the same as
// the words beside them.
constexpr const char *kGood = "#1b6e2a";
constexpr const char *kDoubtful = "#8a5a00";
constexpr const char *kBad = "#b3261e";

constexpr uint64_t kKB = 1024;
constexpr uint64_t kMB = 1024 * 1024;

} // namespace

RunSummary::RunSummary(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("runSummary"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void RunSummary::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void RunSummary::fit()
{
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
}

QString RunSummary::size_text(uint64_t bytes)
{
    if (bytes >= kMB)
        return QStringLiteral("%1 MB").arg(double(bytes) / kMB, 0, 'f', bytes % kMB ? 1 : 0);
    return QStringLiteral("%1 KB").arg(double(bytes) / kKB, 0, 'f', bytes % kKB ? 1 : 0);
}

void RunSummary::say(Tone tone, const QString &text)
{
    const char *colour = tone == Tone::Good ? kGood : tone == Tone::Doubtful ? kDoubtful : kBad;
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(QLatin1String(colour)));
    full_ = text;
    setToolTip(text);
    fit();
}

QString RunSummary::detail(const Outcome &outcome, Doubt doubt)
{
    switch (doubt) {
    case Doubt::None:
        break;
    case Doubt::Incomplete:
        return tr("incomplete: the cartridge holds %1")
            .arg(size_text(outcome.checks->size.header_size));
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
    }
    if (!outcome.checks || !outcome.checks->report.rom)
        return QString();
    const checks::DatVerdict &verdict = outcome.checks->report.verdict;
    switch (verdict.kind) {
    case checks::DatVerdict::Verified:
        return tr("verified: %1 (%2)")
            .arg(QString::fromStdString(verdict.entry->game),
                 QString::fromStdString(verdict.dat->name));
    case checks::DatVerdict::NotFound:
    case checks::DatVerdict::Close:
        return tr("not in any DAT");
    case checks::DatVerdict::NoDats:
        break;
    }
    return QString();
}

void RunSummary::show_outcome(const QString &operation, const Outcome &outcome)
{
    switch (outcome.result) {
    case Outcome::Result::Success: {
        const Doubt doubt = doubt_about(outcome);
        const QString more = detail(outcome, doubt);
        if (doubt != Doubt::None)
            return say(Tone::Doubtful, tr("%1: completed — %2").arg(operation, more));
        return say(Tone::Good, more.isEmpty() ? tr("%1: success").arg(operation)
                                              : tr("%1: success — %2").arg(operation, more));
    }
    case Outcome::Result::Cancelled:
    case Outcome::Result::Failure:
        break;
    }
    QString text = outcome.result == Outcome::Result::Cancelled ? tr("%1: cancelled").arg(operation)
                   : outcome.reason_text.isEmpty()
                       ? tr("%1: failure").arg(operation)
                       : tr("%1: failure — %2").arg(operation, outcome.reason_text);
    // What a write left in the cartridge.
    const QString state = CartridgeState::brief(outcome);
    if (!state.isEmpty())
        text = tr("%1 (%2)").arg(text, state);
    say(Tone::Bad, text);
}

void RunSummary::show_info(const QString &operation, ReportStatus status,
                           const CartridgeReport &report, const QString &why)
{
    if (status != ReportStatus::Ok)
        return say(Tone::Bad, tr("%1: failure — %2").arg(operation, why));
    const GameInfo &game = report.game;
    if (game.rom_size == 0)
        return say(Tone::Doubtful, tr("%1: the header gives no known ROM size").arg(operation));
    const QString save =
        game.save_size > 0 ? size_text(uint64_t(game.save_size)) : tr("no save memory");
    say(Tone::Good,
        tr("%1: ROM %2, save %3").arg(operation, size_text(uint64_t(game.rom_size)), save));
}
