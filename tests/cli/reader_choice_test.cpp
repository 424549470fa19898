// The command line's choice of a reader against a reader whose process has
// stopped (FUSE, real time): the listing of the readers is given up after
// the time limit, with the reason, instead of holding the command for ever.
#include "cli/reader_choice.h"
#include "support/mounted_reader.h"
#include "support/unplug_later.h"

#include <QtTest>

#include <csignal>

class TestReaderChoice : public QObject {
    Q_OBJECT
  private slots:
    void a_stopped_reader_is_given_up_after_the_time_limit()
    {
        MountedReader mount(WSC_VIRTUAL_READER, {});
        QVERIFY2(mount.ok(), mount.error());
        UnplugLater unplug(mount.pid());
        ReaderSetup setup = native_reader_setup();
        setup.time_limit_ms = 500;
        AttachedReader chosen;
        QStringList message;
        QCOMPARE(choose_reader(setup, QString(), false, &chosen, &message), Ending::Success);

        QCOMPARE(::kill(pid_t(mount.pid()), SIGSTOP), 0);
        const Ending ending = choose_reader(setup, QString(), false, &chosen, &message);

        QCOMPARE(ending, Ending::Failure);
        QCOMPARE(message.value(0),
                 QString("The reader does not answer: its identification could not be read "
                         "within 0.5 s."));
        mount.kill(); // the held listing fails and ends
    }
};

QTEST_GUILESS_MAIN(TestReaderChoice)
#include "reader_choice_test.moc"
