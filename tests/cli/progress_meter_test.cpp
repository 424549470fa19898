// The progress bar on a terminal that does not erase lines (a Windows
// console without virtual terminal processing): no escape sequence reaches
// it, each redraw covers the one before, and clearing it leaves the line
// blank for the text that follows.
#include "cli/progress_meter.h"

#include <QtTest>

#include <cstdio>

namespace {

// What a terminal shows on the bar's line: each carriage return goes back to
// its start, and characters overwrite what stood there.
QString visible_line(const QByteArray &written)
{
    QString line;
    int column = 0;
    for (const QChar c : QString::fromLatin1(written)) {
        if (c == QLatin1Char('\r')) {
            column = 0;
            continue;
        }
        if (column < line.size())
            line[column] = c;
        else
            line += c;
        ++column;
    }
    return line;
}

QByteArray contents(std::FILE *file)
{
    std::fflush(file);
    const long size = std::ftell(file);
    QByteArray bytes(int(size), '\0');
    std::rewind(file);
    bytes.resize(int(std::fread(bytes.data(), 1, size_t(size), file)));
    std::fseek(file, 0, SEEK_END);
    return bytes;
}

} // namespace

class TestProgressMeter : public QObject {
    Q_OBJECT
  private slots:
    void bar_without_erasing_terminal_draws_over_with_spaces()
    {
        std::FILE *file = std::tmpfile();
        QVERIFY(file);
        ProgressMeter meter(ProgressMeter::Style::Bar, file);
        meter.set_counting_bytes(true);
        meter.update(0x40000, 0x100000);
        const QString first = visible_line(contents(file));
        QVERIFY2(first.contains(QStringLiteral("25%")), qPrintable(first));
        // A phase without byte counts draws a shorter bar over the longer.
        meter.set_counting_bytes(false);
        meter.update(1, 4);
        const QByteArray written = contents(file);
        QVERIFY2(!written.contains('\033'), written.constData());
        const QString second = visible_line(written);
        QVERIFY2(second.trimmed().endsWith(QStringLiteral("25%")) && !second.contains("MB"),
                 qPrintable(second));
        meter.clear();
        QCOMPARE(visible_line(contents(file)).trimmed(), QString());
        std::fclose(file);
    }
};

QTEST_GUILESS_MAIN(TestProgressMeter)
#include "progress_meter_test.moc"
