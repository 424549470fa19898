// One whole firmware update in real time through the FUSE-mounted virtual
// reader and the native Linux host layer, as the program runs it, in a
// mount namespace of its own.
#include "device/host.h"
#include "maintenance/UpFWThread.h"
#include "support/private_mounts.h"
#include "update_run.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Unique enough to tell our mount from any other removable volume.
constexpr char kLabel[] = "WSC_UPDATE_TEST";

// The spaces around the path make it match a whole field: "/tmp/x/mnt" is not found in
// "/tmp/x/mnt2". A list that cannot be opened counts as not mounted.
bool mounted(const QString &dir)
{
    std::ifstream in("/proc/self/mountinfo");
    const std::string needle = " " + dir.toStdString() + " ";
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            return true;
    return false;
}

// Reads the identification through the mounted file, as any program would. At most 15 bytes are
// read, so the last byte stays zero and ends the text; "WSC_PCB02_FW300" is exactly 15 characters.
// A failed open or read gives an empty string.
QString identification(const QString &dir)
{
    char block[16] = {};
    const int fd = open((dir + "/H-DRIVER.DMP").toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return QString();
    const ssize_t n = pread(fd, block, sizeof block - 1, 0x8000);
    close(fd);
    return n > 0 ? QString::fromLatin1(block) : QString();
}

} // namespace

class TestUpdateFuse : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void update_through_the_mounted_reader();

  private:
    // The only removable volume of the test's mount namespace: drive D:.
    QTemporaryDir base{QStringLiteral("/tmp/.wsc-update-XXXXXX")};
    QString mount_point;
    // Process id of the virtual reader; cleanup() acts only on a value above 0.
    pid_t child = -1;
};

void TestUpdateFuse::init()
{
    QVERIFY2(enter_private_mounts().empty(), enter_private_mounts().c_str());
    QVERIFY2(access("/dev/fuse", R_OK | W_OK) == 0, "/dev/fuse is not available");
    QVERIFY(base.isValid());
    mount_point = base.path() + "/mnt";
    QVERIFY(QDir().mkpath(mount_point));
    const QByteArray dir = mount_point.toLocal8Bit();
    child = fork();
    // execl returns only when it fails. _exit then ends the child without running the exit
    // handlers it inherited from the test process.
    if (child == 0) {
        execl(WSC_VIRTUAL_READER, WSC_VIRTUAL_READER, dir.constData(), "--firmware",
              "WSC_PCB02_FW300", "--label", kLabel, static_cast<char *>(nullptr));
        _exit(127);
    }
    // Waits up to 500 x 20 ms = 10 s for the mount. waitpid gives 0 while the reader runs, so one
    // that exits early fails at once instead of using up the wait.
    for (int i = 0; i < 500 && !mounted(mount_point); ++i) {
        int status = 0;
        QVERIFY2(waitpid(child, &status, WNOHANG) == 0, "wsc-virtual-reader exited");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    QVERIFY(mounted(mount_point));
}

void TestUpdateFuse::cleanup()
{
    if (child > 0) {
        const QByteArray dir = mount_point.toLocal8Bit();
        // The unmount comes before the blocking wait, since a FUSE process normally serves until
        // its mount is gone. If fusermount3 fails, the lazy detach also works on a busy mount.
        if (std::system(("fusermount3 -u " + dir + " 2>/dev/null").constData()) != 0)
            umount2(dir.constData(), MNT_DETACH);
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
    }
}

void TestUpdateFuse::update_through_the_mounted_reader()
{
    const ReaderSetup setup = native_reader_setup();
    char label[32] = {};
    // Checked before the worker starts, because the update rewrites the reader it finds.
    QVERIFY2(setup.host->volume_label('D', label, sizeof label) && QString(label) == kLabel,
             "another removable volume comes before the test's reader as D:");
    QCOMPARE(identification(mount_point), QStringLiteral("WSC_PCB02_FW300"));

    UpFWThread worker(setup);
    const RunRecord run = run_update(worker);

    QCOMPARE(run.events.mid(run.events.size() - 3),
             QStringList({"show Update firmware successful.", "progress 100/100", "error 1"}));
    // Coming from FW300, all 20 banks are rewritten and none is skipped as matching.
    QCOMPARE(run.lines().filter("Update success for bank: ").size(), 20);
    QCOMPARE(identification(mount_point), QStringLiteral("WSC_PCB02_FW301"));
}

QTEST_GUILESS_MAIN(TestUpdateFuse)
#include "update_fuse_test.moc"
