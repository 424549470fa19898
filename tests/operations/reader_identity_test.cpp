// A run keeps to the reader it started with: another reader that appears
// during the run, taking the reader's drive letter (in-process) or mounted
// at a place that sorts before the reader's (through FUSE and the Linux host
// layer), is sent no command, and the run succeeds.
#include "support/mounted_reader.h"
#include "support/sample_workers.h"
#include "support/worker_run.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

void add_operations()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("dump") << Operation::Dump;
    QTest::newRow("flash") << Operation::Flash;
    QTest::newRow("save write") << Operation::SaveWrite;
    QTest::newRow("save read") << Operation::SaveRead;
}

ReaderOptions flash_cart_with_save()
{
    ReaderOptions options;
    options.cartridge.kind = RomKind::Flash;
    options.cartridge.erase_time_us = 1'000'000;
    options.cartridge.sram_size = kSaveSize;
    return options;
}

// wsc-virtual-reader on `dir`, started from any thread; the caller unmounts.
pid_t mount_reader(const QByteArray &dir, const QByteArray &trace)
{
    const pid_t child = fork();
    if (child == 0) {
        execl(WSC_VIRTUAL_READER, WSC_VIRTUAL_READER, dir.constData(), "--trace", trace.constData(),
              "--label", "WSC", static_cast<char *>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        QFile info("/proc/self/mountinfo");
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains(" " + dir + " "))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return child;
}

void unmount_reader(const QByteArray &dir, pid_t child)
{
    if (QProcess::execute("fusermount3", {"-u", QString::fromLocal8Bit(dir)}) != 0)
        umount2(dir.constData(), MNT_DETACH);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestReaderIdentity : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY2(enter_private_mounts().empty(), enter_private_mounts().c_str());
    }

    void letters_move_during_a_run_data() { add_operations(); }
    void letters_move_during_a_run()
    {
        QFETCH(Operation, operation);
        ReaderRig rig(flash_cart_with_save());
        auto other = std::make_shared<VirtualReader>(flash_cart_with_save(),
                                                     std::make_shared<VirtualClockTime>(rig.clock));
        QTemporaryDir dir;
        SampleRun sample = make_worker(operation, rig.setup(), dir);
        bool moved = false;
        const RunReport run = run_worker(*sample.worker, sample.request, [&](int, int) {
            if (moved)
                return;
            // The reader moves to F:, the other one takes E:.
            const std::shared_ptr<HostVolume> ours = rig.host.open_volume('E');
            rig.host.add_drive('F', true, "WSC", ours);
            rig.host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(other));
            moved = true;
        });
        QVERIFY(moved);
        QCOMPARE(run.result(), 1);
        QCOMPARE(int(other->trace().size()), 0);
    }

    void reader_mounted_earlier_during_a_run_data() { add_operations(); }
    void reader_mounted_earlier_during_a_run()
    {
        QFETCH(Operation, operation);
        QTemporaryDir files;
        // The link model makes the run last long enough to mount another
        // reader in the middle of it.
        MountedReader mount(WSC_VIRTUAL_READER,
                            {"--flash", "01:7E", "--sram", QString::number(kSaveSize),
                             "--erase-time", "1", "--link", "usb-fs"});
        QVERIFY2(mount.ok(), mount.error());
        // A leading dot sorts before the test's own mount under /tmp.
        QTemporaryDir other_base(QStringLiteral("/tmp/.0-other-reader-XXXXXX"));
        const QByteArray other_dir = other_base.filePath("mnt").toLocal8Bit();
        const QByteArray trace = other_base.filePath("trace").toLocal8Bit();
        QVERIFY(QDir().mkpath(other_dir));
        QVERIFY(write_file(trace, {}));

        SampleRun sample = make_worker(operation, native_reader_setup(), files);
        pid_t other = -1;
        const RunReport run = run_worker(*sample.worker, sample.request, [&](int, int) {
            if (other < 0)
                other = mount_reader(other_dir, trace);
        });
        QVERIFY(other > 0);
        unmount_reader(other_dir, other);
        QCOMPARE(run.result(), 1);
        QCOMPARE(read_file(trace).size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestReaderIdentity)
#include "reader_identity_test.moc"
