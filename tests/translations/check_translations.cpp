// Fails when a catalogue does not translate every text the sources look up,
// or holds an entry they no longer use.
//   check_translations <lupdate> <source dir> <catalogue.ts>...
#include "ts_catalogue.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        err << "usage: check_translations <lupdate> <source dir> <catalogue.ts>...\n";
        return 2;
    }
    QVector<TsMessage> extracted;
    QString error;
    if (!extract_sources(args[0], args[1], &extracted, &error)) {
        err << error << "\n";
        return 2;
    }
    int failed = 0;
    for (const QString &path : args.mid(2)) {
        QVector<TsMessage> catalogue;
        if (!read_catalogue(path, &catalogue, &error)) {
            err << error << "\n";
            ++failed;
            continue;
        }
        const QStringList problems = catalogue_problems(extracted, catalogue);
        for (const QString &problem : problems)
            err << path << ": " << problem << "\n";
        if (!problems.isEmpty())
            ++failed;
    }
    QTextStream(stdout) << extracted.size() << " source texts, " << args.size() - 2
                        << " catalogues, " << failed << " incomplete\n";
    return failed == 0 ? 0 : 1;
}
