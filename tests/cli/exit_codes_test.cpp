// deroruv-cli's exit code and JSON result word for every way a run can end,
// taken from the run's outcome alone.
#include "exit_codes.h"
#include "session.h"
#include "worker_runner.h"

#include <QtTest>

Q_DECLARE_METATYPE(Outcome::Result)
Q_DECLARE_METATYPE(Reason)

class TestExitCodes : public QObject {
    Q_OBJECT
  private slots:
    void each_outcome_has_its_code_data()
    {
        QTest::addColumn<Outcome::Result>("result");
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        using R = Outcome::Result;
        QTest::newRow("success") << R::Success << Reason::None << 0 << "success";
        QTest::newRow("cancelled") << R::Cancelled << Reason::Cancelled << 1 << "failure";
        QTest::newRow("no reader") << R::Failure << Reason::NoReader << 3 << "no-reader";
        QTest::newRow("reader in its bootloader")
            << R::Failure << Reason::InBootloader << 3 << "no-reader";
        QTest::newRow("reader in use") << R::Failure << Reason::ReaderInUse << 1 << "failure";
        QTest::newRow("not answering") << R::Failure << Reason::NotAnswering << 1 << "failure";
        QTest::newRow("no response") << R::Failure << Reason::NoResponse << 1 << "failure";
        QTest::newRow("init failed") << R::Failure << Reason::InitFailed << 1 << "failure";
        QTest::newRow("input file") << R::Failure << Reason::InputFile << 1 << "failure";
        QTest::newRow("output file") << R::Failure << Reason::OutputFile << 1 << "failure";
        QTest::newRow("cartridge") << R::Failure << Reason::Cartridge << 1 << "failure";
        QTest::newRow("timeout") << R::Failure << Reason::Timeout << 1 << "failure";
        QTest::newRow("verify failed") << R::Failure << Reason::VerifyFailed << 1 << "failure";
        QTest::newRow("unsupported") << R::Failure << Reason::Unsupported << 1 << "failure";
        QTest::newRow("update failed") << R::Failure << Reason::UpdateFailed << 1 << "failure";
    }
    void each_outcome_has_its_code()
    {
        QFETCH(Outcome::Result, result);
        QFETCH(Reason, reason);
        QFETCH(int, code);
        QFETCH(QString, word);
        Outcome outcome;
        outcome.result = result;
        outcome.reason = reason;
        QCOMPARE(exit_code_of(outcome), code);
        QCOMPARE(result_word(exit_code_of(outcome)), word);
    }
};

QTEST_GUILESS_MAIN(TestExitCodes)
#include "exit_codes_test.moc"
