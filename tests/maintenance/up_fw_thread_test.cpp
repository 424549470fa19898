// The firmware update against the virtual reader on virtual time: what the
// console shows, what the reader was sent (its trace), and what it holds
// afterwards.
#include "maintenance/UpFWThread.h"
#include "maintenance/firmware_data.h"
#include "update_run.h"
#include "virtual-reader/reader_firmware.h"

#include <QtTest>

#include <algorithm>

namespace {

namespace fw = reader_firmware;

// Opcodes as the reader's trace records them. The expected traces below are built from these
// values, so a command sent under another opcode shows up as a difference.
constexpr uint8_t kDeviceKey = 0x04;
constexpr uint8_t kReboot = 0x07;
constexpr uint8_t kInit = 0x0A;
constexpr uint8_t kErase = 0xE0;
constexpr uint8_t kChecksum = 0xE2;
constexpr uint8_t kWrite = 0xE4;
constexpr uint8_t kFinish = 0xFF;
// The address field of kReboot chooses where the reader restarts, so the two restarts of a run
// appear in the trace as "07@100" and "07@0".
constexpr uint32_t kIntoBootloader = 0x00000100;
constexpr uint32_t kIntoFirmware = 0;

const QString kFW300 = QStringLiteral("WSC_PCB02_FW300");
const QString kFW301 = QStringLiteral("WSC_PCB02_FW301");

ReaderOptions reader_with(const QString &firmware, ReaderFaults faults = {})
{
    ReaderOptions o;
    o.firmware_identification = firmware.toStdString();
    o.faults = faults;
    return o;
}

// Bank n starts n blocks above the firmware's first address, so bank 0 is the lowest. The cast
// keeps the product unsigned; n must not be negative.
uint32_t bank_address(int n)
{
    return fw::kFirmwareAddress + uint32_t(n) * fw::kBlockSize;
}

// Opcode and address of every traced command, as "E2@8000000".
QStringList commands(const VirtualReader &reader)
{
    // The opcode is padded to two hex digits and the address is not padded, so opcode 0x07 with
    // address 0x100 becomes "07@100".
    QStringList out;
    for (const TraceEntry &e : reader.trace())
        out << QStringLiteral("%1@%2")
                   .arg(e.opcode, 2, 16, QLatin1Char('0'))
                   .arg(e.address, 0, 16)
                   .toUpper();
    return out;
}

// Must format exactly as commands() does, since the tests compare the two as plain strings. The
// default address 0 serves the key read, init and finish, which are expected in the trace with no
// address of their own.
QString command(uint8_t opcode, uint32_t address = 0)
{
    return QStringLiteral("%1@%2")
        .arg(opcode, 2, 16, QLatin1Char('0'))
        .arg(address, 0, 16)
        .toUpper();
}

// The last three events of a run that found nothing to do. The closing "error 1" is the good
// result here as in ending_success(); a failure closes with "error 0".
QStringList ending_no_update()
{
    return {"show Device not need update firmware.", "progress 1/1", "error 1"};
}

QStringList ending_failure(const QString &message)
{
    return {"show " + message, "progress 1/1", "error 0"};
}

// Only the message and "progress 100/100" tell this ending from ending_no_update(), because both
// close with "error 1".
QStringList ending_success()
{
    return {"show Update firmware successful.", "progress 100/100", "error 1"};
}

// The lines from the key read to the start of programming.
QStringList restart_lines()
{
    // The announcement of 5 s is followed by five countdown lines, 4 down to 0, and the two
    // programming lines come only after the countdown.
    return {"show Try reboot to bootloader please wait....",
            "show System reboot, please wait 5 s....",
            "show System reboot....4s",
            "show System reboot....3s",
            "show System reboot....2s",
            "show System reboot....1s",
            "show System reboot....0s",
            "show Start update firmware.",
            "show Updating..."};
}

// The bank loop when every bank is rewritten, 19 down to `last`.
QStringList rewritten_banks(int from, int last, int first_progress)
{
    // The bank number falls while the progress count rises. With (19, 0, 1) the first pair is bank
    // 19 with 1/20 and the last is bank 0 with 20/20, 40 lines in all.
    QStringList out;
    for (int n = from, c = first_progress; n >= last; --n, ++c)
        out << QStringLiteral("show Update success for bank: %1").arg(n)
            << QStringLiteral("progress %1/20").arg(c);
    return out;
}

// The start is held at 0, so a list shorter than n comes back whole and the comparison then fails
// on its contents.
QStringList tail(const QStringList &list, int n)
{
    return list.mid(std::max(0, int(list.size()) - n));
}

} // namespace

// Each test builds its own rig, hands the rig's setup to a worker and lets run_update() run the
// thread to its end. Only then does it look at the recorded events, the reader's trace and the
// reader's identification, so nothing is read while the worker still runs. Qt Test runs a slot
// once for each row supplied by the slot of the same name ending in _data.
class TestUpFWThread : public QObject {
    Q_OBJECT

  private slots:
    void readers_that_are_not_updated_data();
    void readers_that_are_not_updated();
    void full_update_data();
    void full_update();
    void restart_wait_is_five_seconds_of_the_clock();
    void other_bootloader_is_refused_data();
    void other_bootloader_is_refused();
    void only_bank0_written_when_the_rest_matches();
    void failing_bank_ends_the_run_and_a_second_run_finishes();
    void init_failure_touches_nothing();
    void unreadable_device_key();
    void no_reader();
    void version_is_read_within_the_block();
    void other_reader_taking_the_letter_during_the_restart_gets_nothing();
};

void TestUpFWThread::readers_that_are_not_updated_data()
{
    // The `ending` column holds only the last three events, because the two lines before them are
    // the same for each row apart from the identification.
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("ending");

    QTest::newRow("newest FW301") << kFW301 << ending_no_update();
    QTest::newRow("newer FW399") << QStringLiteral("WSC_PCB02_FW399") << ending_no_update();
    // An older version is not enough to be updated: FW250 is below FW301 and still refused, and
    // FW300 is refused on another board.
    QTest::newRow("old FW250 of another line")
        << QStringLiteral("WSC_PCB02_FW250") << ending_failure("Device not support.");
    QTest::newRow("another board")
        << QStringLiteral("WSC_PCB01_FW300") << ending_failure("Device not support.");
}

// Decided on the identification alone: nothing is sent to the reader.
void TestUpFWThread::readers_that_are_not_updated()
{
    QFETCH(QString, firmware);
    QFETCH(QStringList, ending);
    ReaderRig rig(reader_with(firmware));
    UpFWThread worker(rig.setup());

    const RunRecord run = run_update(worker);

    // The whole event list is compared, so an extra message or a second result would fail as well
    // as a missing one.
    QCOMPARE(run.events,
             QStringList({"show Start Update firmware.", "show Device: " + firmware}) + ending);
    QVERIFY(rig.reader->trace().empty());
    QCOMPARE(QString::fromStdString(rig.reader->identification()), firmware);
}

void TestUpFWThread::full_update_data()
{
    // `firmware` is what the reader starts with and `shown` is what the console must call it. They
    // differ when the bootloader answers in place of the firmware.
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("shown");

    QTest::newRow("firmware FW300") << kFW300 << kFW300;
    // An erased firmware region: the reader runs its bootloader, whose
    // identification has no version (bytes 12-15 are 0).
    QTest::newRow("bootloader, erased firmware") << QString() << QStringLiteral("BOOT_WSC300");
}

void TestUpFWThread::full_update()
{
    QFETCH(QString, firmware);
    QFETCH(QString, shown);
    ReaderRig rig(reader_with(firmware));
    UpFWThread worker(rig.setup());

    const RunRecord run = run_update(worker);

    // Two opening lines, 9 restart lines, 40 bank lines and 3 closing events make 54 events, in
    // exactly this order.
    QCOMPARE(run.events, QStringList({"show Start Update firmware.", "show Device: " + shown}) +
                             restart_lines() + rewritten_banks(19, 0, 1) + ending_success());
    QCOMPARE(QString::fromStdString(rig.reader->identification()), kFW301);
    QVERIFY(!rig.reader->in_bootloader());
    // The identification is only a small part of the image. Comparing the whole firmware also
    // catches a bank that was skipped or written wrongly.
    QVERIFY(rig.reader->firmware() == fw::build_image(fw::kNewestIdentification));

    // The key and the checksums of the four bootloader blocks are read before the restart, while
    // the reader can still be left as it was.
    QStringList expected = {command(kDeviceKey)};
    for (int i = 0; i < 4; ++i)
        expected << command(kChecksum, fw::kBootloaderAddress + i * fw::kBlockSize);
    // A restart takes two commands, kReboot and then kFinish. Bank 0 is erased right after init,
    // ahead of the loop that rewrites it last, so a run that stops halfway leaves the reader in
    // its bootloader.
    expected << command(kReboot, kIntoBootloader) << command(kFinish) << command(kInit)
             << command(kErase, bank_address(0));
    // The first checksum of a bank tells whether it must be rewritten, the second follows the
    // write. Bank 0 is therefore erased twice, which gives 21 erases for 20 banks.
    for (int n = 19; n >= 0; --n)
        expected << command(kChecksum, bank_address(n)) << command(kErase, bank_address(n))
                 << command(kWrite, bank_address(n)) << command(kChecksum, bank_address(n));
    expected << command(kReboot, kIntoFirmware) << command(kFinish);
    QCOMPARE(commands(*rig.reader), expected);
    QCOMPARE(rig.reader->counters().rejected_sectors, 0);
}

void TestUpFWThread::restart_wait_is_five_seconds_of_the_clock()
{
    ReaderRig rig(reader_with(kFW300));
    UpFWThread worker(rig.setup());

    const RunRecord run = run_update(worker);

    // The opening line precedes the announcement, so its index is above 0; a missing announcement
    // gives -1 and stops the test before the index is used.
    const int announce = run.events.indexOf("show System reboot, please wait 5 s....");
    QVERIFY(announce > 0);
    // at_us has one entry per event, so the same index serves both lists. Step 1 is the gap from
    // the announcement to "4s" and step 5 the gap from "1s" to "0s": five gaps of at least
    // 1,000,000 us.
    for (int step = 1; step <= 5; ++step)
        QVERIFY2(run.at_us[announce + step] - run.at_us[announce + step - 1] >= 1'000'000,
                 qPrintable(run.events[announce + step]));
    // Every erase is followed by its 100 ms pause: bank 0 first, then 20 banks.
    const int programming = run.events.indexOf("show Updating...");
    // 21 pauses of 100,000 us make 2.1 s as a lower bound; other waits in the programming may add
    // to it.
    QVERIFY(run.at_us.back() - run.at_us[programming] >= 21 * 100'000);
}

void TestUpFWThread::other_bootloader_is_refused_data()
{
    QTest::addColumn<int>("block");
    // One row for each bootloader block, so a check that overlooked a single block would fail in
    // that block's row.
    for (int i = 0; i < 4; ++i)
        QTest::addRow("block %d differs", i) << i;
}

void TestUpFWThread::other_bootloader_is_refused()
{
    QFETCH(int, block);
    // The reader's bootloader differs from the supported one in this block.
    ReaderOptions options = reader_with(kFW300);
    options.other_bootloader_block = block;
    ReaderRig rig(options);
    UpFWThread worker(rig.setup());
    const RunRecord run = run_update(worker);

    QCOMPARE(tail(run.events, 3), ending_failure("Bootloader not support"));
    // All four checksums are read even when block 0 already differs, so the expected trace is the
    // same in each row. It ends there: no restart, erase or write follows a refusal.
    QStringList expected = {command(kDeviceKey)};
    for (int i = 0; i < 4; ++i)
        expected << command(kChecksum, fw::kBootloaderAddress + i * fw::kBlockSize);
    QCOMPARE(commands(*rig.reader), expected);
    QCOMPARE(QString::fromStdString(rig.reader->identification()), kFW300);
}

// A reader already holding the image, restarted into its bootloader: bank 0
// is erased first, so it is the one bank rewritten.
void TestUpFWThread::only_bank0_written_when_the_rest_matches()
{
    // In its firmware this reader would be turned away as up to date. Restarted into the
    // bootloader it shows no version, so the update goes on to compare the banks.
    ReaderRig rig(reader_with(kFW301));
    UpFWThread worker(rig.setup());
    rig.restart_into_bootloader();
    // Clears what the restart left in the trace, so the checks below see only the update's own
    // commands.
    rig.reader->clear_trace();

    const RunRecord run = run_update(worker);

    // A bank whose checksum matches gets no success line but still counts in the progress, so one
    // line stands beside all 20 steps.
    QCOMPARE(run.lines().filter("Update success for bank: "),
             QStringList{"Update success for bank: 0"});
    QStringList progress;
    for (int c = 1; c <= 20; ++c)
        progress << QStringLiteral("progress %1/20").arg(c);
    QCOMPARE(run.progress(), progress << "progress 100/100");
    QCOMPARE(tail(run.events, 3), ending_success());
    // Erases are checked by address and not by number, since bank 0 is erased ahead of the loop
    // and may be erased again inside it.
    for (const TraceEntry &e : rig.reader->trace())
        if (e.opcode == kErase || e.opcode == kWrite)
            QCOMPARE(e.address, bank_address(0));
    QCOMPARE(commands(*rig.reader).filter(QRegExp("^E4@")).size(), 1);
    QCOMPARE(QString::fromStdString(rig.reader->identification()), kFW301);
}

void TestUpFWThread::failing_bank_ends_the_run_and_a_second_run_finishes()
{
    ReaderFaults faults;
    faults.failing_firmware_bank = 7;
    ReaderRig rig(reader_with(kFW300, faults));
    UpFWThread worker(rig.setup());

    const RunRecord failed = run_update(worker);

    QStringList banks;
    // Banks 19 down to 8 are 12 banks, which is why the last progress before the error is 12/20.
    // The failing bank 7 adds no step.
    for (int n = 19; n >= 8; --n)
        banks << QStringLiteral("Update success for bank: %1").arg(n);
    QCOMPARE(failed.lines().filter("Update success for bank: "), banks);
    QCOMPARE(tail(failed.events, 5),
             QStringList({"progress 12/20", "show Error Write Firmware: 7",
                          "show Upgrade firmware failed!", "progress 1/1", "error 0"}));
    // With banks missing, the reader must not be sent back into its firmware; it waits in the
    // bootloader, where another run can reach it.
    QVERIFY(!commands(*rig.reader).contains(command(kReboot, kIntoFirmware)));
    QVERIFY(rig.reader->in_bootloader());

    // The second run keys the image again and rewrites what is missing.
    rig.reader->set_faults({});
    rig.reader->clear_trace();
    const RunRecord second = run_update(worker);

    QCOMPARE(second.lines()[1], QStringLiteral("Device: BOOT_WSC300"));
    banks.clear();
    // Banks 19 to 8 already hold the new image and match by checksum, so the second run rewrites
    // only 7 down to 0.
    for (int n = 7; n >= 0; --n)
        banks << QStringLiteral("Update success for bank: %1").arg(n);
    QCOMPARE(second.lines().filter("Update success for bank: "), banks);
    QCOMPARE(tail(second.events, 3), ending_success());
    QCOMPARE(QString::fromStdString(rig.reader->identification()), kFW301);
}

void TestUpFWThread::init_failure_touches_nothing()
{
    // The reader goes away after the restart into its bootloader: key read,
    // four checksums, reboot and finish are its last seven command files.
    ReaderFaults faults;
    // 1 key read + 4 checksums + 2 restart commands = 7, so the next command, init, is the first
    // to find no reader.
    faults.unplug_after_commands = 7;
    ReaderRig rig(reader_with(kFW300, faults));
    UpFWThread worker(rig.setup());

    const RunRecord run = run_update(worker);

    // "Updating..." is absent between these lines, because it is shown only once init has
    // succeeded.
    QCOMPARE(tail(run.events, 4),
             QStringList({"show Start update firmware."}) + ending_failure("Update init error."));
    // The first erase comes after init, so a failed init must leave the old image whole, as the
    // comparison with the FW300 image confirms.
    QVERIFY(!commands(*rig.reader).filter(QRegExp("^(E0|E4)@")).size());
    QVERIFY(rig.reader->in_bootloader());
    QVERIFY(rig.reader->firmware() == fw::build_image(kFW300.toStdString()));
}

void TestUpFWThread::unreadable_device_key()
{
    ReaderFaults faults;
    // The identification is read without a command file, so the device line still appears and the
    // key read is the first step to fail.
    faults.command_file_cannot_be_created = true;
    ReaderRig rig(reader_with(kFW300, faults));
    UpFWThread worker(rig.setup());

    const RunRecord run = run_update(worker);

    QCOMPARE(run.events, QStringList({"show Start Update firmware.", "show Device: " + kFW300}) +
                             ending_failure("Can not read device key."));
    QCOMPARE(rig.reader->counters().command_files, 0);
}

void TestUpFWThread::no_reader()
{
    ReaderRig rig;
    // The rig offers its reader as drive E:, so taking that drive away leaves the host without
    // one.
    rig.host.remove_drive('E');
    UpFWThread worker(rig.setup());
    const RunRecord run = run_update(worker);

    // The two adjacent literals join into one event, so there are three "show" lines before the
    // failure's progress and error.
    QCOMPARE(run.events,
             QStringList({"show Start Update firmware.", "show Can not found device Driver.",
                          "show Plug in the reader and wait for its drive to appear "
                          "(see Troubleshooting in the README)."}) +
                 QStringList({"progress 1/1", "error 0"}));
}

// The version text ends with the 16-byte block even without a zero byte:
// digits after it do not count.
void TestUpFWThread::version_is_read_within_the_block()
{
    auto drive = std::make_shared<MemoryVolume>();
    // A hand-made reply file, zero except for the identification block at offset 0x8000.
    std::vector<uint8_t> reply(0x8000 + 2048, 0);
    const char text[] = "BOOT_WSC300_0000999";
    // The text has 19 characters: "BOOT_WSC300_0000" fills bytes 0 to 15 and "999" lies just past
    // the block. Copying without the terminator leaves no zero byte inside the block, so only a
    // length limit can stop the reader of it.
    std::copy(text, text + sizeof text - 1, reply.begin() + 0x8000);
    drive->put("H-DRIVER.DMP", reply);
    ReaderRig rig;
    rig.host.remove_drive('E');
    rig.host.add_drive('D', true, "WSC", drive);
    UpFWThread worker(rig.setup());
    const RunRecord run = run_update(worker);

    QCOMPARE(run.lines()[1], QStringLiteral("Device: BOOT_WSC300_0000"));
    // Version 0 goes on; this drive's zero checksums are no known bootloader.
    QCOMPARE(tail(run.events, 3), ending_failure("Bootloader not support"));
}

// While the reader restarts, its letter goes to another reader and it comes
// back under another one: the update keeps to it, the other hears nothing.
void TestUpFWThread::other_reader_taking_the_letter_during_the_restart_gets_nothing()
{
    ReaderRig rig(reader_with(kFW300));
    UpFWThread worker(rig.setup());
    // The second reader has the same firmware and clock, so its identification alone would make it
    // an equally good target.
    auto other = std::make_shared<VirtualReader>(reader_with(kFW300),
                                                 std::make_shared<VirtualClockTime>(rig.clock));
    // A functor connected without a context object runs directly in the emitting thread. The
    // worker therefore waits until the drives have been swapped, and the countdown starts after
    // that.
    const QMetaObject::Connection moving =
        connect(&worker, &UpFWThread::show, [&](const QString &text) {
            if (!text.startsWith("System reboot, please wait"))
                return;
            // Our volume must be fetched before E: is given to the other reader; afterwards the
            // letter no longer leads to it.
            const std::shared_ptr<HostVolume> ours = rig.host.open_volume('E');
            rig.host.add_drive('F', true, "WSC", ours);
            rig.host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(other));
        });

    const RunRecord run = run_update(worker);
    // The functor refers to local objects, so it is disconnected while they still exist.
    disconnect(moving);

    QCOMPARE(run.events.mid(run.events.size() - 3), ending_success());
    QCOMPARE(QString::fromStdString(rig.reader->identification()), kFW301);
    QVERIFY(other->trace().empty());
}

// The worker needs no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestUpFWThread)
#include "up_fw_thread_test.moc"
