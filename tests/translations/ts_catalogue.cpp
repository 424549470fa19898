/*
 * Reads .ts files into flat lists of messages and compares two such lists. Extraction lets lupdate
 * write a temporary catalogue and reads it with the same parser as a shipped one, so both sides
 * decode text alike. The comparison then matches entries by context and source, and judges type,
 * translation and placeholders only for entries that match. The parsing helpers share one XML
 * reader, and each must leave it at the end tag of the element it was given.
 */
#include "ts_catalogue.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// The text of the current element up to its end tag. lupdate writes control
// characters such as the carriage return as <byte value="xd"/>.
QString read_text(QXmlStreamReader &xml)
{
    QString text;
    // The element's own start tag is already read, hence 1. A byte element inside takes the depth
    // to 2 and back, and the element's own end tag takes it to 0.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("byte")) {
                const QString value = xml.attributes().value("value").toString();
                const bool hex = value.startsWith('x');
                // "xd" is read as hexadecimal and "13" as decimal; both give character 13.
                text += QChar(value.mid(hex ? 1 : 0).toUInt(nullptr, hex ? 16 : 10));
            }
        }
    }
    return text;
}

TsMessage read_message(QXmlStreamReader &xml, const QString &context)
{
    TsMessage message{context, {}, {}, {}};
    // This stops at the message's end tag, provided each child has been read to its own end; hence
    // the skip for other elements.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            message.source = read_text(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes must be taken first, as read_text moves the reader past the start
            // tag.
            message.type = xml.attributes().value("type").toString();
            message.translation = read_text(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return message;
}

QString describe(const TsMessage &m)
{
    QString source = m.source;
    source.replace('\r', "\\r").replace('\n', "\\n");
    return QStringLiteral("%1 \"%2\"").arg(m.context, source);
}

QString key(const TsMessage &m)
{
    // The null character keeps "AB" + "C" apart from "A" + "BC".
    return m.context + QChar(0) + m.source;
}

QSet<QString> placeholders(const QString &text)
{
    // A set ignores order and repetition: "%2 %1 %1" gives %1 and %2.
    static const QRegularExpression pattern("%\\d+");
    QSet<QString> found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

} // namespace

bool read_catalogue(const QString &path, QVector<TsMessage> *messages, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    messages->clear();
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A context's name comes before its messages and holds for them until the next name.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages->append(read_message(xml, context));
    }
    // A parse error also ends the loop above; messages read before it stay in the list.
    if (xml.hasError()) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

bool extract_sources(const QString &lupdate, const QString &source_dir,
                     QVector<TsMessage> *messages, QString *error)
{
    QTemporaryDir dir;
    const QString extracted = dir.path() + "/extracted.ts";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate,
                  {"-silent", "-locations", "none", "-no-obsolete", source_dir, "-ts", extracted});
    // A program that cannot be started fails the first test; the exit code only means something
    // after a normal exit.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = lupdate + " failed: " + process.errorString() + "\n" +
                 QString::fromLocal8Bit(process.readAll());
        return false;
    }
    // The temporary directory is removed only after this read has finished.
    return read_catalogue(extracted, messages, error);
}

QStringList catalogue_problems(const QVector<TsMessage> &extracted,
                               const QVector<TsMessage> &catalogue)
{
    QStringList problems;
    QSet<QString> used;
    for (const TsMessage &m : extracted)
        used.insert(key(m));

    QSet<QString> present;
    for (const TsMessage &m : catalogue) {
        present.insert(key(m));
        // The first fault that applies is the only one reported for an entry, so an unused entry's
        // type and text are not looked at. Extra placeholders in a translation pass; only lost
        // ones count.
        if (!used.contains(key(m)))
            problems << "no longer used by the program: " + describe(m);
        else if (!m.type.isEmpty())
            problems << m.type + ": " + describe(m);
        else if (m.translation.isEmpty())
            problems << "empty translation: " + describe(m);
        else if (!placeholders(m.translation).contains(placeholders(m.source)))
            problems << "translation drops a %n placeholder: " + describe(m);
    }
    for (const TsMessage &m : extracted) {
        if (!present.contains(key(m)))
            problems << "missing: " + describe(m);
    }
    return problems;
}
