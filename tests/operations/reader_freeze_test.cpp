// A reader that stops answering in the middle of a run ends the run with
// "The reader does not answer", in-process on virtual time and through FUSE
// in real time, where the read itself never returns.
#include "support/mounted_reader.h"
#include "support/sample_workers.h"
#include "support/worker_run.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

const QString kNoAnswer = QStringLiteral("The reader does not answer");

Q_DECLARE_METATYPE(Operation)

class TestReaderFreeze : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY2(enter_private_mounts().empty(), enter_private_mounts().c_str());
    }

    void frozen_reader_on_virtual_time_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("freeze_after"); // commands
        QTest::newRow("dump, first bank") << Operation::Dump << 2;
        QTest::newRow("dump, third bank") << Operation::Dump << 4;
        QTest::newRow("flash, detection") << Operation::Flash << 2;
        QTest::newRow("flash, after 12 commands") << Operation::Flash << 12;
        QTest::newRow("save write, check") << Operation::SaveWrite << 4;
        QTest::newRow("save read") << Operation::SaveRead << 3;
    }
    void frozen_reader_on_virtual_time()
    {
        QFETCH(Operation, operation);
        QFETCH(int, freeze_after);
        ReaderOptions options;
        options.cartridge.kind = RomKind::Flash;
        options.cartridge.erase_time_us = 1'000'000;
        options.cartridge.sram_size = kSaveSize;
        options.faults.freeze_after_commands = freeze_after;
        ReaderRig rig(options);
        QTemporaryDir dir;
        SampleRun sample = make_worker(operation, rig.setup(), dir);

        const RunReport run = run_worker(*sample.worker, sample.request);

        QCOMPARE(run.result(), 0);
        QVERIFY2(run.log.contains(kNoAnswer), qPrintable(run.log.join('\n')));
        QCOMPARE(sample.worker->outcome().reason, Reason::NotAnswering);
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
    }

    // The read never returns: the run ends from the watch after the limit,
    // and the window gets its ending while the read is still held.
    void frozen_reader_through_fuse()
    {
        ReaderSetup setup = native_reader_setup();
        setup.time_limit_ms = 1000;
        QTemporaryDir files;
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", "freeze-after=3"});
        QVERIFY2(mount.ok(), mount.error());
        const Bytes earlier = random_bytes(kImageSize, 7);
        QVERIFY(write_file(files.filePath("dump.ws"), earlier));
        ReadROMThread worker(setup);
        OperationRequest request;
        request.file = files.filePath("dump.ws");
        request.rom_size = kImageSize;
        QSignalSpy result(&worker, &TransferWorker::error);
        QSignalSpy log(&worker, &TransferWorker::log);
        // However the test ends, the held read is let go before the worker
        // is destroyed.
        auto let_go = qScopeGuard([&] {
            mount.kill();
            worker.wait(10000);
        });
        QElapsedTimer timer;
        timer.start();
        worker.start_run(request);

        QVERIFY(result.wait(20000));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().first().toInt(), 0);
        QStringList lines;
        for (const QList<QVariant> &line : log)
            lines << line.first().toString();
        QVERIFY2(lines.contains(kNoAnswer), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("The file was left unchanged; the partial data was discarded."),
                 qPrintable(lines.join('\n')));
        QVERIFY(timer.elapsed() < 10000);
        QVERIFY2(worker.isRunning(), "the read is still held by the frozen reader");
        QVERIFY(worker.held_by_reader());

        mount.kill(); // the held read fails; the thread ends without a second result
        QVERIFY(worker.wait(10000));
        QCoreApplication::processEvents();
        QCOMPARE(result.size(), 1);
        // The run's own ending, once the read let go, dropped its partial data.
        QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList{"dump.ws"});
        QVERIFY(read_file(files.filePath("dump.ws")) == earlier);
    }
};

QTEST_GUILESS_MAIN(TestReaderFreeze)
#include "reader_freeze_test.moc"
