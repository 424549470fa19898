// The progress bar's words during a transfer, in virtual time: the phase,
// bytes done, rate and time left for known transfers, how often the words
// change, and the plain percentage at rest.
#include "support/virtual_clock.h"
#include "ui/TransferBar.h"

#include <QtTest>

namespace {

constexpr int kBlock = 65536;
using Phase = RunPhase;

struct VirtualTime {
    VirtualClock clock;
    void advance_ms(int64_t ms) { clock.advance_us(ms * 1000); }
    // What the bar reads the time from.
    std::function<int64_t()> now()
    {
        return [this] { return clock.now_us(); };
    }
};

} // namespace

class TestTransferBar : public QObject {
    Q_OBJECT
  private slots:
    void words_for_a_known_transfer_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("blockMs");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("words");
        // 4 MB at 512 KB/s, after one second.
        QTest::newRow("programming, after 1 s")
            << Phase::Program << 4 * 1048576 << 125 << 8
            << "Programming 12% · 0.5 / 4.0 MB · 512 KB/s · 0:07 left";
        QTest::newRow("verifying, at the end") << Phase::Verify << 4 * 1048576 << 125 << 64
                                               << "Verifying 100% · 4.0 / 4.0 MB · 512 KB/s";
        // 16 MB at 1.5625 MB/s: 70 blocks in 2.8 s, 7.4 s to go.
        QTest::newRow("reading, fast") << Phase::Read << 16 * 1048576 << 40 << 70
                                       << "Reading 27% · 4.4 / 16.0 MB · 1.6 MB/s · 0:08 left";
        // A save under a megabyte counts in KB; 128 KB/s.
        QTest::newRow("writing a save") << Phase::Write << 524288 << 500 << 2
                                        << "Writing 25% · 128 / 512 KB · 128 KB/s · 0:03 left";
        // 64 KB in 64 s, 16320 s to go.
        QTest::newRow("slow, hours left")
            << Phase::Program << 16 * 1048576 << 64000 << 1
            << "Programming 0% · 0.1 / 16.0 MB · 1 KB/s · 4:32:00 left";
    }
    void words_for_a_known_transfer()
    {
        QFETCH(Phase, phase);
        QFETCH(int, total);
        QFETCH(int, blockMs);
        QFETCH(int, blocks);
        QFETCH(QString, words);
        VirtualTime time;
        TransferBar bar(time.now());
        bar.begin_phase(phase);
        bar.report(0, 1);
        for (int i = 1; i <= blocks; ++i) {
            time.advance_ms(blockMs);
            bar.report(i * kBlock, total);
        }
        QCOMPARE(bar.text(), words);
        QCOMPARE(bar.value(), blocks * kBlock);
    }

    void words_change_at_most_four_times_a_second()
    {
        VirtualTime time;
        TransferBar bar(time.now());
        QStringList shown;
        bar.begin_phase(Phase::Read);
        shown << bar.text();
        // 256 blocks, one every 20 ms: 5.12 s.
        for (int i = 1; i <= 256; ++i) {
            time.advance_ms(20);
            bar.report(i * kBlock, 256 * kBlock);
            if (bar.text() != shown.back())
                shown << bar.text();
        }
        QVERIFY2(shown.size() <= 1 + 4 * 6, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.size() >= 4 * 4); // and it does follow the transfer
        QCOMPARE(shown.back(), QString("Reading 100% · 16.0 / 16.0 MB · 3.1 MB/s"));
    }

    void erase_shows_its_elapsed_time()
    {
        VirtualTime time;
        TransferBar bar(time.now());
        bar.begin_phase(Phase::Erase);
        bar.report(0, 1);
        QCOMPARE(bar.text(), QString("Erasing · 0:00"));
        time.advance_ms(21500);
        bar.report(21500, 80000);
        QCOMPARE(bar.text(), QString("Erasing · 0:21"));
        // The phase's closing 1 of 1 keeps the words.
        bar.report(1, 1);
        QCOMPARE(bar.text(), QString("Erasing · 0:21"));
    }

    void rest_and_reports_outside_a_phase_show_the_percentage()
    {
        VirtualTime time;
        TransferBar bar(time.now());
        QCOMPARE(bar.text(), QString("0%"));
        bar.report(5, 10); // the firmware update counts its steps
        QCOMPARE(bar.text(), QString("50%"));
        bar.begin_phase(Phase::Program);
        time.advance_ms(1000);
        bar.report(kBlock, 2 * kBlock);
        QVERIFY(bar.text().startsWith("Programming 50%"));
        bar.rest();
        QCOMPARE(bar.text(), QString("0%"));
        QCOMPARE(bar.maximum(), 1);
        bar.report(3, 4);
        QCOMPARE(bar.text(), QString("75%"));
    }

    void wide_enough_for_its_words()
    {
        VirtualTime time;
        TransferBar bar(time.now());
        bar.begin_phase(Phase::Program);
        time.advance_ms(100000);
        bar.report(1048576, 16 * 1048576);
        QVERIFY(bar.minimumWidth() > bar.fontMetrics().horizontalAdvance(bar.text()));
    }
};

QTEST_MAIN(TestTransferBar)
#include "transfer_bar_test.moc"
