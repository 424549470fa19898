/*
 * Maps an outcome to one verdict, asking doubt_about for successful runs only.
 */
#include "operations/judgement.h"

Judgement judge(const Outcome &outcome)
{
    switch (outcome.result) {
    case Outcome::Result::Cancelled:
        return {Verdict::Cancelled, Doubt::None};
    case Outcome::Result::Failure:
        return {Verdict::Failure, Doubt::None};
    case Outcome::Result::Success:
        break;
    }
    const Doubt doubt = doubt_about(outcome);
    // Doubt outranks missing files: a doubtful dump whose report also failed is Suspect.
    if (doubt != Doubt::None)
        return {Verdict::Suspect, doubt};
    return {outcome.not_written.isEmpty() ? Verdict::Success : Verdict::NotWritten, Doubt::None};
}
