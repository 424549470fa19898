// The workers through the native Linux host layer and the FUSE-mounted
// virtual reader, on real time: dump, save write and read back, flash and
// dump back. Fails where FUSE or a mount namespace of its own is not to be had.
#include "device/channel.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/mounted_reader.h"
#include "support/worker_run.h"
#include "virtual-reader/sample_rom.h"

#include <QtTest>

class TestFuseEndToEnd : public QObject {
    Q_OBJECT
  private slots:
    // Before the host layer first reads the mount table.
    void initTestCase()
    {
        QVERIFY2(enter_private_mounts().empty(), enter_private_mounts().c_str());
    }

    void dump_save_and_flash_through_the_mount()
    {
        const Bytes rom = sample_rom::generate(2, 3); // 512 KB, 128 KB SRAM
        QTemporaryDir files;
        const QString rom_path = files.filePath("cart.ws");
        QVERIFY(write_file(rom_path, rom));
        MountedReader mount(WSC_VIRTUAL_READER, {"--rom", rom_path, "--flash", "01:7E", "--sram",
                                                 "131072", "--erase-time", "0"});
        QVERIFY2(mount.ok(), mount.error());

        const ReaderSetup setup = native_reader_setup();
        ReadROMThread dump(setup);
        OperationRequest dump_request;
        dump_request.file = files.filePath("dump.ws");
        dump_request.rom_size = int(rom.size());
        QCOMPARE(run_worker(dump, dump_request).result(), 1);
        QVERIFY(read_file(dump_request.file) == rom);

        const Bytes save = random_bytes(131072, 17);
        WriteRamThread write_save(setup);
        WriteRequest save_input(files, "in.sav", save);
        QVERIFY(save_input.written());
        QCOMPARE(run_worker(write_save, save_input.verify()).result(), 1);
        ReadRamThread read_save(setup);
        OperationRequest read_request;
        read_request.file = files.filePath("out.sav");
        read_request.ram_size = int(save.size());
        read_request.ram_type = 1;
        QCOMPARE(run_worker(read_save, read_request).result(), 1);
        QVERIFY(read_file(read_request.file) == save);

        const Bytes image = random_bytes(524288, 23);
        WriteFlashThread flash(setup);
        WriteRequest image_input(files, "new.ws", image);
        QVERIFY(image_input.written());
        const RunReport run = run_worker(flash, image_input.stable(false).verify());
        QCOMPARE(run.result(), 1);
        QCOMPARE(run.log.filter("Check error").size(), 0);
        QCOMPARE(run_worker(dump, dump_request).result(), 1);
        QVERIFY(read_file(dump_request.file) == image);
    }

    // The host layer keeps the volumes it worked out until the mount table
    // changes: a reader plugged in later must show up, and one unplugged
    // must go.
    void drives_follow_readers_mounted_and_unmounted()
    {
        ReaderSession session(native_reader_setup());
        Host &host = session.host();
        const uint32_t before = host.logical_drives();
        {
            MountedReader mount(WSC_VIRTUAL_READER, {"--sram", "0"});
            QVERIFY2(mount.ok(), mount.error());
            QVERIFY(host.logical_drives() != before);
            QVERIFY(find_reader(session, "WSC"));
            session.let_go();
        }
        QCOMPARE(host.logical_drives(), before);
    }
};

QTEST_GUILESS_MAIN(TestFuseEndToEnd)
#include "fuse_end_to_end_test.moc"
