// The panel's reader status line against the in-process virtual reader:
// it follows readers plugged and unplugged, tells firmware from bootloader,
// sends no command, leaves the reader alone while an operation runs, and
// does not take the lock of the window's own run for another program's.
#include "operations/TransferWorker.h"
#include "support/gated_volume.h"
#include "support/reader_rig.h"
#include "support/reader_volume.h"
#include "ui/TabWSC.h"
#include "ui/file_dialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts the reply-file opens made by the status line (on any thread but
// an operation's).
class WatchedVolume : public VirtualVolume {
  public:
    explicit WatchedVolume(std::shared_ptr<VirtualVolume> inner) : inner_(std::move(inner)) {}
    std::atomic<int> status_reads{0};

    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return inner_->create_file(name);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        if (name == "H-DRIVER.DMP" && !qobject_cast<ReaderThread *>(QThread::currentThread()))
            ++status_reads;
        return inner_->open_uncached(name);
    }

  private:
    std::shared_ptr<VirtualVolume> inner_;
};

// A lock that is slow to be tried once by the status line (on any thread
// but an operation's): it waits a moment first, and a run that tries
// meanwhile gets it.
class SlowLockVolume : public VirtualVolume {
  public:
    explicit SlowLockVolume(std::shared_ptr<VirtualVolume> inner) : inner_(std::move(inner)) {}
    std::atomic<bool> slow_next{false};

    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return inner_->create_file(name);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return inner_->open_uncached(name);
    }
    std::unique_ptr<VolumeLock> try_lock(std::string *problem) override
    {
        if (!qobject_cast<ReaderThread *>(QThread::currentThread()) && slow_next.exchange(false))
            QThread::msleep(400);
        return VirtualVolume::try_lock(problem);
    }

  private:
    std::shared_ptr<VirtualVolume> inner_;
};

QString status(TabWSC &tab)
{
    return tab.findChild<QLabel *>("readerStatus")->text();
}

// Starts a dump that waits at the reader's gate until the test opens it.
void start_held_dump(TabWSC &tab, GatedVolume &gated, const QTemporaryDir &dir)
{
    gated.close_gate();
    set_next_file_name(dir.filePath("dump.ws"));
    tab.push_read_rom();
}

const QString kFirmware = "Reader E: WSC_PCB02_FW301 (firmware)";
const QString kNone = "No reader attached";
const QString kBootloaderOnF = "Reader F: BOOT_WSC300 (bootloader): an update did not finish, "
                               "press Update to restore the firmware";

} // namespace

class TestReaderStatus : public QObject {
    Q_OBJECT
  private slots:
    void follows_readers_plugged_and_unplugged()
    {
        ReaderRig rig;
        TabWSC tab(rig.setup());
        QTRY_COMPARE(status(tab), kFirmware);

        rig.host.remove_drive('E');
        QTRY_COMPARE(status(tab), kNone);

        ReaderOptions in_bootloader;
        in_bootloader.firmware_identification.clear();
        auto boot = std::make_shared<VirtualReader>(in_bootloader);
        rig.host.add_drive('F', true, "WSC", std::make_shared<ReaderVolume>(boot));
        QTRY_COMPARE(status(tab), kBootloaderOnF);

        rig.host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(rig.reader));
        QTRY_COMPARE(status(tab), kFirmware + "; " + kBootloaderOnF);

        // A stick that is no reader changes nothing.
        rig.host.add_drive('D', true, "STICK", std::make_shared<MemoryVolume>());
        QTest::qWait(1200);
        QCOMPARE(status(tab), kFirmware + "; " + kBootloaderOnF);

        QVERIFY(rig.reader->trace().empty());
        QVERIFY(boot->trace().empty());
    }

    void reads_nothing_from_the_reader_while_an_operation_runs()
    {
        ReaderRig rig;
        auto watched = std::make_shared<WatchedVolume>(std::make_shared<ReaderVolume>(rig.reader));
        auto gated = gate_drive(rig.host, 'E', watched);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        QTRY_COMPARE(status(tab), kFirmware);

        start_held_dump(tab, *gated, dir);
        QVERIFY(tab.busy());
        const int reads_before = watched->status_reads;
        QTest::qWait(1200); // a few of the status line's looks

        // Unplugged during the run: shown at once, without reading anything.
        rig.host.remove_drive('E');
        QTRY_COMPARE(status(tab), kNone);
        QCOMPARE(watched->status_reads.load(), reads_before);

        gated->open_gate();
        QTRY_VERIFY(!tab.busy());
        rig.host.add_drive('E', true, "WSC", gated);
        QTRY_COMPARE(status(tab), kFirmware);
        QVERIFY(watched->status_reads > reads_before);
    }

    // The window's first look at the reader is slow to try its lock, and
    // the window's own Info takes the reader meanwhile: the look finds it
    // held, by this window, not by another program.
    void the_windows_own_run_is_not_another_programs()
    {
        ReaderRig rig;
        auto gated = std::make_shared<GatedVolume>(std::make_shared<ReaderVolume>(rig.reader));
        auto slow = std::make_shared<SlowLockVolume>(gated);
        rig.host.remove_drive('E');
        rig.host.add_drive('E', true, "WSC", slow);
        slow->slow_next = true;
        gated->close_gate(); // Info waits at its first command, holding the reader
        TabWSC tab(rig.setup());
        tab.push_info();
        QVERIFY(tab.busy());
        QElapsedTimer looked;
        looked.start();
        while (looked.elapsed() < 1500) {
            QVERIFY2(!status(tab).contains("in use by another program"), qPrintable(status(tab)));
            QTest::qWait(20);
        }
        gated->open_gate();
        QTRY_VERIFY(!tab.busy());
        QTRY_COMPARE(status(tab), kFirmware);
    }

    void an_ended_operation_has_the_identification_read_again()
    {
        // The reader restarted into its bootloader during a run (as the
        // firmware update does) under the same drive letter and label.
        ReaderRig rig;
        auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        QTRY_COMPARE(status(tab), kFirmware);

        start_held_dump(tab, *gated, dir);
        QTest::qWait(600); // the run waits at the gate, past its reader check
        rig.reader->load_firmware(std::vector<uint8_t>(20480, 0xFF));
        QTest::qWait(600);
        QCOMPARE(status(tab), kFirmware);
        gated->open_gate();
        QTRY_COMPARE(status(tab), QString(kBootloaderOnF).replace("Reader F:", "Reader E:"));
    }
};

QTEST_MAIN(TestReaderStatus)
#include "reader_status_test.moc"
