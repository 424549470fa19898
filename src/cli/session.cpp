/*
 * Gathers what one command says and finds, and renders it as console output, one JSON object or a
 * report file. say and note print while the command runs and also append to messages_, while
 * facts_ and reader_ hold the structured part. finish comes last: it renders what has been
 * gathered by then, and the exit code it returns may differ from the one passed in.
 */
#include "session.h"

#include "exit_codes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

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

// Shared by the JSON and the report, so both name a code alike; a code outside the four cases
// reads as failure.
QString result_word(int exit_code)
{
    switch (exit_code) {
    case kExitSuccess:
        return QStringLiteral("success");
    case kExitFailed:
        return QStringLiteral("failure");
    case kExitUsage:
        return QStringLiteral("usage-error");
    case kExitNoReader:
        return QStringLiteral("no-reader");
    }
    return QStringLiteral("failure");
}

Session::Session(const Request &request)
    : request_(request), meter_(ProgressMeter::style_for(stderr, request.quiet))
{
    // Stays empty unless verbose was asked for. The lambda captures this, so it must not be called
    // once the session is gone.
    LogSink verbose;
    if (request_.verbose)
        verbose = [this](const std::string &line) { note(QString::fromStdString(line)); };
    setup_ = native_reader_setup(verbose);
}

void Session::say(const QString &text)
{
    // The panel's texts may start with "\r\n" for a blank line before them.
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    // A text of "\r\nDone" is kept as two entries, an empty one and "Done".
    messages_ << lines.split(QLatin1Char('\n'));
    // In JSON mode stdout is left to the object that finish writes; the text still gets there
    // through messages_.
    if (request_.json)
        return;
    meter_.clear();
    std::fprintf(stdout, "%s\n", lines.toLocal8Bit().constData());
    std::fflush(stdout);
}

void Session::note(const QString &text)
{
    // Kept as a single entry, unlike the split lines of say. It goes to stderr in JSON mode too,
    // so it cannot mix with the object on stdout.
    messages_ << text;
    meter_.clear();
    std::fprintf(stderr, "deroruv-cli: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

int Session::attach_reader(bool maintenance)
{
    AttachedReader chosen{};
    QString message;
    const int code = choose_reader(setup_, request_.reader, maintenance, &chosen, &message);
    if (code != kExitSuccess) {
        note(message);
        return code;
    }
    reader_ = std::make_unique<AttachedReader>(chosen);
    setup_.only_drive = chosen.letter;
    return kExitSuccess;
}

QJsonObject Session::to_json(int exit_code) const
{
    // Works on a copy of facts_. The fixed keys go in afterwards and insert replaces, so a fact
    // named "result" or "messages" would lose to them.
    QJsonObject o = facts_;
    o.insert(QStringLiteral("command"), request_.command);
    o.insert(QStringLiteral("result"), result_word(exit_code));
    o.insert(QStringLiteral("exit_code"), exit_code);
    if (reader_)
        o.insert(QStringLiteral("reader"), reader_json(*reader_));
    o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages_));
    return o;
}

QString Session::to_text(int exit_code) const
{
    QString text = QStringLiteral("deroruv-cli %1\nDate: %2\n")
                       .arg(request_.command, QDateTime::currentDateTime().toString(Qt::ISODate));
    // The last three values go in with one arg call, so a label that happens to contain "%4" is
    // printed as it is, not substituted again.
    if (reader_)
        text += QStringLiteral("Reader: %1: %2 (label %3) %4\n")
                    .arg(QLatin1Char(reader_->letter))
                    .arg(QString::fromStdString(reader_->mount_point),
                         QString::fromStdString(reader_->label),
                         QString::fromStdString(reader_->identification));
    for (auto it = facts_.begin(); it != facts_.end(); ++it) {
        const QJsonValue v = it.value();
        // Unfolds one level: a fact "a" holding {"b": 1} prints as "a b: 1". Inner values go
        // through QVariant's string form, so they should be scalars.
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
                      .arg(result_word(exit_code))
                      .arg(exit_code);
}

int Session::finish(int exit_code)
{
    meter_.clear();
    if (!request_.report.isEmpty()) {
        QSaveFile report(request_.report);
        const QByteArray text = to_text(exit_code).toUtf8();
        // QSaveFile replaces the target at commit, so a failed open or short write leaves an
        // earlier report untouched.
        if (!report.open(QIODevice::WriteOnly) || report.write(text) != text.size() ||
            !report.commit()) {
            note(QStringLiteral("Can not write the report %1.").arg(request_.report));
            // A missing report turns success into failure, but a code that already tells of a
            // problem is kept.
            if (exit_code == kExitSuccess)
                exit_code = kExitFailed;
        }
    }
    if (request_.json) {
        // Built after the report, so the object carries the changed exit code and the note about a
        // report that could not be written.
        const QByteArray json =
            QJsonDocument(to_json(exit_code)).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fflush(stdout);
    }
    return exit_code;
}
