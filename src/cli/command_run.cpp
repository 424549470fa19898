/*
 * Carries one run of a command from its request to its exit code. Lines for the user pass through
 * say() or note(), which print them and also collect them in messages_, while results gather in
 * facts_. finish() then builds the report and the JSON object from both, so it has to come after
 * everything that is to appear there. Results go to stdout and notes to stderr, which leaves
 * stdout to the JSON object alone when --json is given.
 */
#include "cli/command_run.h"

#include "cli/console_output.h"
#include "cli/exit_codes.h"
#include "operations/unfinished_runs.h"
#include "operations/user_files.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

QJsonObject reader_json(const AttachedReader &d)
{
    return QJsonObject{
        {QStringLiteral("letter"), QStringLiteral("%1:").arg(QLatin1Char(d.letter))},
        {QStringLiteral("mount_point"), QString::fromStdString(d.mount_point)},
        {QStringLiteral("label"), QString::fromStdString(d.label)},
        {QStringLiteral("identification"), QString::fromStdString(d.identification)},
    };
}

} // namespace

CommandRun::CommandRun(const CommandOptions &request)
    : request_(request), meter_(ProgressMeter::style_for(stderr, request.quiet))
{
    LogSink verbose;
    // The sink stays empty unless --verbose was given. It captures this, so the run must outlive
    // every use of it.
    if (request_.verbose)
        verbose = [this](const std::string &line) { note(QString::fromStdString(line)); };
    setup_ = native_reader_setup(verbose);
}

void CommandRun::say(const QString &text)
{
    // The panel's texts may start with "\r\n" for a blank line before them.
    QString lines = text;
    // A text of "\r\nDone" becomes two messages, an empty one and "Done".
    lines.remove(QLatin1Char('\r'));
    messages_ << lines.split(QLatin1Char('\n'));
    // With --json the lines are only collected, since text on stdout would spoil the object
    // printed at the end.
    if (request_.json)
        return;
    // The progress display is cleared first so that the line does not run into it.
    meter_.clear();
    print_text(stdout, lines + QLatin1Char('\n'));
}

// Prints even with --quiet or --json, because stderr is apart from the results. The message is
// kept without the program's name in front.
void CommandRun::note(const QString &text)
{
    messages_ << text;
    meter_.clear();
    print_text(stderr, QStringLiteral("deroruv-cli: %1\n").arg(text));
}

void CommandRun::tell_unfinished_runs()
{
    QJsonArray told;
    for (const UnfinishedRun &run : UnfinishedRuns::take_left_behind()) {
        const QString words = UnfinishedRuns::words(run);
        note(words);
        told.append(QJsonObject{{QStringLiteral("operation"), run.operation},
                                {QStringLiteral("started"), run.started.toString(Qt::ISODate)},
                                {QStringLiteral("reader"), run.reader},
                                {QStringLiteral("file"), QDir::toNativeSeparators(run.file)},
                                {QStringLiteral("backup"), QDir::toNativeSeparators(run.backup)},
                                {QStringLiteral("words"), words}});
    }
    // The key is added only when there is something to tell, so its absence means that no such run
    // was found.
    if (!told.isEmpty())
        facts_.insert(QStringLiteral("unfinished"), told);
}

Ending CommandRun::attach_reader(bool maintenance)
{
    // Filled locally and copied to reader_ only on success. A null reader_ thus means that none
    // was attached, and the outputs leave the reader out.
    AttachedReader chosen{};
    QStringList message;
    const Ending ending = choose_reader(setup_, request_.reader, maintenance, &chosen, &message);
    if (ending != Ending::Success) {
        for (const QString &line : message)
            note(line);
        return ending;
    }
    reader_ = std::make_unique<AttachedReader>(chosen);
    setup_.only_drive = chosen.letter;
    return Ending::Success;
}

QJsonObject CommandRun::to_json(Ending ending) const
{
    // Starts from the facts and inserts the fixed keys afterwards, so a fact named "result" or
    // "exit_code" would be replaced.
    QJsonObject o = facts_;
    o.insert(QStringLiteral("command"), request_.command);
    o.insert(QStringLiteral("result"), QLatin1String(result_word(ending)));
    o.insert(QStringLiteral("exit_code"), exit_code(ending));
    if (reader_)
        o.insert(QStringLiteral("reader"), reader_json(*reader_));
    o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages_));
    return o;
}

QString CommandRun::to_text(Ending ending) const
{
    QString text = QStringLiteral("deroruv-cli %1\nDate: %2\n")
                       .arg(request_.command, QDateTime::currentDateTime().toString(Qt::ISODate));
    // The three strings go into a single arg() call, so a label that contains "%4" is not taken
    // for a placeholder.
    if (reader_)
        text += QStringLiteral("Reader: %1: %2 (label %3) %4\n")
                    .arg(QLatin1Char(reader_->letter))
                    .arg(QString::fromStdString(reader_->mount_point),
                         QString::fromStdString(reader_->label),
                         QString::fromStdString(reader_->identification));
    for (auto it = facts_.begin(); it != facts_.end(); ++it) {
        const QJsonValue v = it.value();
        // An object is spread over lines with both keys in front: "size" with the value 4 inside
        // "rom" gives "rom size: 4".
        if (v.isObject()) {
            const QJsonObject inner = v.toObject();
            for (auto j = inner.begin(); j != inner.end(); ++j)
                text += QStringLiteral("%1 %2: %3\n")
                            .arg(it.key(), j.key(), j.value().toVariant().toString());
        } else {
            text += QStringLiteral("%1: %2\n").arg(it.key(), v.toVariant().toString());
        }
    }
    text += QStringLiteral("\nMessages:\n");
    for (const QString &m : messages_)
        text += QStringLiteral("  ") + m + QLatin1Char('\n');
    return text + QStringLiteral("\nResult: %1 (exit code %2)\n")
                      .arg(QLatin1String(result_word(ending)))
                      .arg(exit_code(ending));
}

// Turns an ending into Failure when stdout could not be written. Only Success and Suspect change;
// other endings stay, as they say more exactly what went wrong. The note joins messages_, so
// outputs built afterwards contain it.
Ending CommandRun::minding_lost_output(Ending ending)
{
    if (!output_lost(stdout))
        return ending;
    note(QStringLiteral("Can not write to standard output; the run went on without it and "
                        "ended: %1.")
             .arg(QLatin1String(result_word(ending))));
    // What it printed is what the caller asked for (the readers, Info's
    // lines, the JSON object), and it never arrived.
    return ending == Ending::Success || ending == Ending::Suspect ? Ending::Failure : ending;
}

int CommandRun::finish(Ending ending)
{
    meter_.clear();
    // Checked before the report is built, so that its result and messages already tell of lost
    // output.
    ending = minding_lost_output(ending);
    if (!request_.report.isEmpty()) {
        // The report comes before the JSON object, so a report that can not be written still shows
        // in the object's messages and exit code.
        if (!write_whole_file(request_.report, to_text(ending).toUtf8())) {
            note(QStringLiteral("Can not write the report %1.").arg(request_.report));
            if (ending == Ending::Success || ending == Ending::Suspect)
                ending = Ending::Failure;
        }
    }
    if (request_.json) {
        // Compact form puts the object on one line, and the added line break ends it.
        const QByteArray json =
            QJsonDocument(to_json(ending)).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        // Buffered bytes have to be pushed out first, or a failed write might not show in the
        // check that follows.
        std::fflush(stdout);
        // The object itself may be what got lost; by then only stderr and the exit code are left
        // to tell it.
        ending = minding_lost_output(ending);
    }
    return exit_code(ending);
}
