/*
 * Collects the messages and facts of one run and delivers them as console text, a JSON object or a
 * report file. The constructor sets up the output, attach_reader installs the narrowed host, and
 * the run then fills messages_ and facts_. finish has to come last, because what is added after it
 * reaches neither the JSON nor the report. The destructor undoes the host change.
 */
#include "session.h"

#include "exit_codes.h"
#include "native_host.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QJsonObject reader_json(const ReaderDrive &d)
{
    return QJsonObject{
        {QStringLiteral("letter"), QStringLiteral("%1:").arg(QLatin1Char(d.letter))},
        {QStringLiteral("mount_point"), d.mount_point},
        {QStringLiteral("label"), d.label},
        {QStringLiteral("identification"), d.identification},
    };
}

} // namespace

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
    if (!request_.json)
        return;
    // The JSON object must be all that reaches stdout; anything else the
    // run prints there (the reader search's "FW:" lines) goes to stderr.
    std::fflush(stdout);
    // Keeps a descriptor for the real stdout before dup2 below points the standard one elsewhere.
    // The flush above sends text already buffered to its original destination.
    json_fd_ = dup(STDOUT_FILENO);
    const int replacement = request_.quiet ? open("/dev/null", O_WRONLY) : dup(STDERR_FILENO);
    if (replacement >= 0) {
        dup2(replacement, STDOUT_FILENO);
        close(replacement);
    }
}

Session::~Session()
{
    // Members are destroyed after this body, so the global host is reset while narrowed_host_
    // still exists and is not left pointing at a deleted object.
    set_host(nullptr);
    if (json_fd_ >= 0)
        close(json_fd_);
}

void Session::say(const QString &text)
{
    // The panel's texts may start with "\r\n" for a blank line before them.
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    // Each line becomes its own message: "\r\nDone" is kept as an empty one and "Done". In JSON
    // mode the lines are kept but not printed.
    messages_ << lines.split(QLatin1Char('\n'));
    if (request_.json)
        return;
    meter_.clear();
    std::fprintf(stdout, "%s\n", lines.toLocal8Bit().constData());
    std::fflush(stdout);
}

void Session::note(const QString &text)
{
    // Unlike say, this prints in JSON mode too, since stderr does not disturb the object on
    // stdout.
    messages_ << text;
    meter_.clear();
    std::fprintf(stderr, "deroruv-cli: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

int Session::attach_reader(bool maintenance)
{
    ReaderDrive chosen;
    QString message;
    const int code = choose_reader(request_.reader, maintenance, &chosen, &message);
    if (code != kExitSuccess) {
        note(message);
        return code;
    }
    reader_ = std::make_unique<ReaderDrive>(chosen);
    // Session owns the narrowed host because set_host gets only a bare pointer; it has to live
    // until the destructor resets the host.
    narrowed_host_ = std::make_unique<OneDriveHost>(native_host(), chosen.letter);
    set_host(narrowed_host_.get());
    return kExitSuccess;
}

QJsonObject Session::to_json(int exit_code) const
{
    // Starts from a copy of the facts; the keys inserted afterwards replace any fact of the same
    // name.
    QJsonObject o = facts_;
    o.insert(QStringLiteral("command"), request_.command);
    o.insert(QStringLiteral("result"), result_word(exit_code));
    o.insert(QStringLiteral("exit_code"), exit_code);
    // The key is left out when no reader was attached, so scripts have to expect it to be missing.
    if (reader_)
        o.insert(QStringLiteral("reader"), reader_json(*reader_));
    o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages_));
    return o;
}

QString Session::to_text(int exit_code) const
{
    QString text = QStringLiteral("deroruv-cli %1\nDate: %2\n")
                       .arg(request_.command, QDateTime::currentDateTime().toString(Qt::ISODate));
    if (reader_)
        text += QStringLiteral("Reader: %1: %2 (label %3) %4\n")
                    .arg(QLatin1Char(reader_->letter))
                    .arg(reader_->mount_point, reader_->label, reader_->identification);
    for (auto it = facts_.begin(); it != facts_.end(); ++it) {
        const QJsonValue v = it.value();
        // An object is unfolded one level, so a "hashes" fact holding "crc32" prints as "hashes
        // crc32: ...". The detour through QVariant is needed for numbers, as QJsonValue::toString
        // gives an empty string for them.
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
        // QSaveFile replaces the target only on commit, so a failed write leaves an earlier report
        // as it was.
        QSaveFile report(request_.report);
        const QByteArray text = to_text(exit_code).toUtf8();
        if (!report.open(QIODevice::WriteOnly) || report.write(text) != text.size() ||
            !report.commit()) {
            note(QStringLiteral("Can not write the report %1.").arg(request_.report));
            // Only a success is turned into a failure; a code that already tells of another
            // problem is kept. As the JSON is written later, it carries the changed code and the
            // note.
            if (exit_code == kExitSuccess)
                exit_code = kExitFailed;
        }
    }
    if (json_fd_ >= 0) {
        // Written straight to the saved descriptor, because stdout itself now leads elsewhere.
        const QByteArray json =
            QJsonDocument(to_json(exit_code)).toJson(QJsonDocument::Compact) + '\n';
        (void)!write(json_fd_, json.constData(), size_t(json.size()));
    }
    return exit_code;
}
