/*
 * Turns the outcome of a run into one bold text with a matching colour. show_outcome takes its
 * tone from the verdict of judge, while show_info builds its text from the cartridge's game data;
 * both get the cause of a failure from reason_words. They and show_running end in say, which sets
 * colour, text and tool tip and then calls fit. resizeEvent calls fit as well, since a new width
 * can change the number of wrapped lines.
 */
#include "ui/RunSummary.h"

#include "operations/cartridge_identity.h"
#include "operations/cartridge_state.h"
#include "operations/outcome_words.h"
#include "operations/size_words.h"

namespace {

// Colours that read on the window's light background, and say the same as
// the words beside them.
constexpr const char *kGood = "#1b6e2a";
constexpr const char *kDoubtful = "#8a5a00";
constexpr const char *kBad = "#b3261e";

} // namespace

RunSummary::RunSummary(QWidget *parent) : QLabel(parent)
{
    // Names and reasons in the text may hold "<", which must show as it stands and not be read as
    // markup.
    setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("runSummary"));
    // Ignored makes the layout disregard the text's own width, so a long text wraps and fit
    // reserves the height.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(true);
}

void RunSummary::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void RunSummary::fit()
{
    // heightForWidth can give -1 when the label has no text to wrap, and a minimum height must not
    // be negative.
    setMinimumHeight(qMax(0, heightForWidth(width())));
}

void RunSummary::say(Tone tone, const QString &text)
{
    // Neutral gets a null colour, so the style sheet leaves the text in its usual colour.
    const char *colour = tone == Tone::Good       ? kGood
                         : tone == Tone::Doubtful ? kDoubtful
                         : tone == Tone::Bad      ? kBad
                                                  : nullptr;
    setStyleSheet(
        colour
            ? QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(QLatin1String(colour))
            : QStringLiteral("QLabel { font-weight: bold; }"));
    setText(text);
    setToolTip(text); // the same words, where a tool tip is looked for
    fit();
}

QString RunSummary::reason_words(const Outcome &outcome)
{
    // The same words whichever operation met it; the console's own lines
    // differ (Update names the "device", Info gives the hint).
    if (outcome.reason == Reason::NoReader)
        return tr("no reader attached");
    if (outcome.reason == Reason::InBootloader)
        return tr("the reader runs its bootloader: press Update");
    return outcome.reason_text;
}

void RunSummary::show_outcome(const QString &operation, const Outcome &outcome)
{
    const Judgement judgement = judge(outcome);
    switch (judgement.verdict) {
    case Verdict::Success: {
        const QString more = OutcomeWords::detail(outcome, judgement);
        return say(Tone::Good, more.isEmpty() ? tr("%1: success").arg(operation)
                                              : tr("%1: success — %2").arg(operation, more));
    }
    case Verdict::Suspect:
    case Verdict::NotWritten:
        return say(
            Tone::Doubtful,
            tr("%1: completed — %2").arg(operation, OutcomeWords::detail(outcome, judgement)));
    // Both leave the switch for the shared ending below, because a cancelled write can have
    // changed the cartridge just as a failed one can.
    case Verdict::Cancelled:
    case Verdict::Failure:
        break;
    }
    const QString why = reason_words(outcome);
    QString text = judgement.verdict == Verdict::Cancelled ? tr("%1: cancelled").arg(operation)
                   : why.isEmpty()                         ? tr("%1: failure").arg(operation)
                                   : tr("%1: failure — %2").arg(operation, why);
    // What a write left in the cartridge.
    const QString state = CartridgeState::brief(outcome);
    // Filling both places in one call keeps a "%2" that happens to stand in the text from being
    // replaced by the state.
    if (!state.isEmpty())
        text = tr("%1 (%2)").arg(text, state);
    say(Tone::Bad, text);
}

void RunSummary::show_info(const QString &operation, const Outcome &outcome)
{
    // The cartridge is tested here because the lines below read through it; a success without one
    // is shown as a failure.
    if (!outcome.succeeded() || !outcome.cartridge)
        return say(Tone::Bad, tr("%1: failure — %2").arg(operation, reason_words(outcome)));
    const GameInfo &game = outcome.cartridge->game;
    if (game.rom_size == 0)
        return say(Tone::Doubtful, tr("%1: the header gives no known ROM size").arg(operation));
    // Zero or less counts as no save memory, so the cast to uint64_t never gets a negative save
    // size.
    const QString save =
        game.save_size > 0 ? size_words(uint64_t(game.save_size)) : tr("no save memory");
    say(Tone::Good,
        tr("%1: ROM %2, save %3").arg(operation, size_words(uint64_t(game.rom_size)), save));
}

void RunSummary::show_running(const QString &operation)
{
    say(Tone::Neutral, tr("%1: running…").arg(operation));
}
