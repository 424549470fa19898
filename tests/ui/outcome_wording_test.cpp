// One judgement of every kind of outcome, worded by both front ends: the
// window's summary line, and the command line's exit code and JSON result
// and reason. A run whose data is good but whose report could not be
// written is the same thing to both: neither calls it a success.
#include "cli/command_line.h"
#include "cli/command_run.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/run_follower.h"
#include "operations/outcome.h"
#include "ui/RunSummary.h"

#include <QtTest>

namespace {

// The kinds of ending a run can have, each turned into an Outcome by outcome_of. Every row then
// gives that one Outcome to RunSummary and to the command line's functions, and compares the
// summary line, exit code, result word and reason with the row's own.
enum class Kind { Success, PastSaveMemory, NotWritten, Failure, NoReader, Cancelled };

// Failure and NoReader set only a reason and its text; their result stays as a new Outcome has it,
// and the rows expect that to be judged a failure.
Outcome outcome_of(Kind kind)
{
    Outcome o;
    switch (kind) {
    case Kind::Success:
        o.result = Outcome::Result::Success;
        break;
    case Kind::PastSaveMemory:
        o.result = Outcome::Result::Success;
        o.wrote_past_memory = true;
        break;
    // The result stays Success and no reason is set: the listed file alone has to turn the
    // judgement into a failure.
    case Kind::NotWritten:
        o.result = Outcome::Result::Success;
        o.not_written << "game.ws.report.txt";
        break;
    case Kind::Failure:
        o.reason = Reason::NoResponse;
        o.reason_text = "Device no response.";
        break;
    case Kind::NoReader:
        o.reason = Reason::NoReader;
        o.reason_text = "Can not found WSC Driver.";
        break;
    case Kind::Cancelled:
        o.result = Outcome::Result::Cancelled;
        o.reason = Reason::Cancelled;
        o.reason_text = "Cancelled by the user.";
        break;
    }
    return o;
}

} // namespace

// Lets Kind be a test data column. The macro has to stand at global scope, so it comes after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(Kind)

class TestOutcomeWording : public QObject {
    Q_OBJECT
  private slots:
    void both_front_ends_word_one_judgement_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("reason"); // JSON "reason"; empty: none
        QTest::newRow("success") << Kind::Success << "Dump: success" << 0 << "success"
                                 << "";
        // Suspect has an exit code of its own, 4, and gives no reason, though the summary line
        // explains it.
        QTest::newRow("suspect") << Kind::PastSaveMemory
                                 << "Dump: completed — the file was larger than the save memory"
                                 << 4 << "suspect"
                                 << "";
        // The reason "output-file" comes from the list of unwritten files, as the Outcome carries
        // no reason here.
        QTest::newRow("not written")
            << Kind::NotWritten << "Dump: completed — not written: game.ws.report.txt" << 1
            << "failure"
            << "output-file";
        QTest::newRow("failure") << Kind::Failure << "Dump: failure — Device no response." << 1
                                 << "failure"
                                 << "no-response";
        // The summary has its own words for a missing reader and does not show the reason_text,
        // unlike the failure row above.
        QTest::newRow("no reader")
            << Kind::NoReader << "Dump: failure — no reader attached" << 3 << "no-reader"
            << "no-reader";
        // Cancelled shares exit code 1 with a failure; only the result word and the reason tell
        // them apart.
        QTest::newRow("cancelled") << Kind::Cancelled << "Dump: cancelled" << 1 << "cancelled"
                                   << "cancelled";
    }
    void both_front_ends_word_one_judgement()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, summary);
        QFETCH(int, code);
        QFETCH(QString, result);
        QFETCH(QString, reason);
        const Outcome outcome = outcome_of(kind);

        RunSummary line;
        line.show_outcome("Dump", outcome);
        QCOMPARE(line.toolTip(), summary);

        CommandOptions options;
        options.json = true; // nothing printed on standard output
        options.quiet = true;
        CommandRun run(options);
        // Has to run before the facts are read below: it is what records the reason in the run.
        report_outcome(run, outcome);
        const Ending ending = ending_of(outcome);
        QCOMPARE(exit_code(ending), code);
        QCOMPARE(QString(result_word(ending)), result);
        // A reason that was never recorded reads as an empty string, which is what the success and
        // suspect rows expect.
        QCOMPARE(run.facts().value("reason").toString(), reason);
    }
};

QTEST_MAIN(TestOutcomeWording)
#include "outcome_wording_test.moc"
