// One run of the command line: where its texts go (stdout, or the JSON
// object), its progress, its reader, and what it reports at the end.
#pragma once

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/progress_meter.h"
#include "cli/reader_choice.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>

class CommandRun {
  public:
    explicit CommandRun(const CommandOptions &request);

    const CommandOptions &request() const { return request_; }
    ProgressMeter &meter() { return meter_; }

    // A console line, worded as the window words it.
    void say(const QString &text);
    // The command line's own remark (English), on stderr.
    void note(const QString &text);

    // Chooses the reader (see choose_reader); the runs after look at its
    // drive alone. Success, or how the run ends, with its notes said.
    Ending attach_reader(bool maintenance);
    const AttachedReader *reader() const { return reader_ ? &*reader_ : nullptr; }
    // How the runs reach readers: the chosen one once attached; the reader
    // search's "FW:" lines on stderr with --verbose.
    const ReaderSetup &reader_setup() const { return setup_; }

    // Tells the runs that an earlier start did not see end (unfinished_runs.h)
    // on stderr and in the JSON object ("unfinished").
    void tell_unfinished_runs();

    // Facts for the JSON object and the report ("file", "size", "hashes"...).
    QJsonObject &facts() { return facts_; }

    // Writes the JSON object and the report as asked; returns the exit code,
    // a failure when standard output was lost.
    int finish(Ending ending);

  private:
    // `ending`, or a failure said on stderr once a write to stdout has failed.
    Ending minding_lost_output(Ending ending);
    QJsonObject to_json(Ending ending) const;
    QString to_text(Ending ending) const;

    CommandOptions request_;
    ProgressMeter meter_;
    QStringList messages_;
    QJsonObject facts_;
    ReaderSetup setup_;
    std::unique_ptr<AttachedReader> reader_;
};
