// What the four transfer workers (dump, save read, save write, flash) share:
// the signals the panel listens to, the cancel flag, the run's request and
// output file, the one verify routine, and the cancelled ending (the other
// endings are every run's, in ReaderThread). Each
// worker's run() is the operation itself, written in its own class so that
// its texts translate in that class's context.
#pragma once

#include "checks/game_info.h"
#include "operations/ReaderThread.h"
#include "operations/request.h"
#include "operations/run_phase.h"
#include "operations/user_files.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TransferWorker : public ReaderThread {
    Q_OBJECT
  public:
    explicit TransferWorker(const ReaderSetup &setup, QObject *parent = nullptr);

    // Takes the run's request, clears the cancel flag, then starts the
    // thread at normal priority. The flag is cleared here and not in run(),
    // so that a Cancel pressed right after the start is not lost.
    void start_run(const OperationRequest &request);

    using Phase = RunPhase;

  signals:
    // One piece of console text.
    void log(const QString &text);
    // Progress `ile` out of `max`, in one unit per phase.
    void set_progress(int ile, int max);
    // The run's result, its last signal: 1 success, 0 failure.
    void error(int err);
    // A phase begins; the progress reports that follow count it.
    void phase_started(RunPhase phase);

  public slots:
    // Raised on the GUI thread; the run looks at it between blocks.
    void canceled();

  protected:
    // The run's request; run() only reads it.
    OperationRequest request;
    std::atomic<bool> cancel_requested{false};

    // Finds the reader and initialises it; on failure takes the failure
    // ending with the matching message (`not_found` and `init_error` are the
    // operation's own words).
    bool reach_reader(const QString &not_found, const QString &init_error);
    // Reads the game header at the end of bank 255 into `game`, and its raw
    // ROM size code into `rom_code`; false after the failure ending.
    bool read_game_header(GameInfo *game, int *rom_code = nullptr);
    // After a block: reports `done` of `total`. False when a cancel was
    // requested; the caller then takes cancelled().
    bool block_done(int done, int total);
    // Where a verify pass reads the cartridge back.
    enum class Area { Rom, Save };
    // The one verify routine: reads `size` bytes back from `area` block by
    // block (a ROM's top banks, or save pages from 0; less than a block in
    // one piece) and compares them with `expected`. Each differing block is
    // logged with `check_error` and the offset of its first differing byte,
    // and counted in the outcome. False after an ending (no answer or
    // cancel); a difference ends the run only at stopped_by_differences(),
    // so that the run's last lines come before its ending.
    bool verify_blocks(Area area, const uint8_t *expected, int size, const QString &check_error);
    // When the verify found a differing block: takes the failure ending and
    // returns true.
    bool stopped_by_differences();
    // The failure ending of a run the user cancelled, with `advice` after
    // its line (if any).
    void cancelled(const QString &advice = QString());
    // For the steps before a run changes the cartridge: when a cancel was
    // requested, takes the cancelled ending and returns true.
    bool stopped_by_cancel(const QString &advice = QString());

    // The run's output file. check_output refuses, with the failure ending,
    // a target that is no regular file or lies on a reader's drive; it comes
    // before the reader is contacted. open_output creates the temporary file
    // beside it; finish_output puts it in place. Both take the failure
    // ending with `error` when they fail, as write_output does.
    bool check_output(const QString &path);
    bool open_output(const QString &path, const QString &error);
    bool write_output(const void *data, int count, const QString &error);
    bool finish_output(const QString &error);

    // Selects save page `page` and reads `count` bytes of it into `dest`.
    // With `twice` the page is read again and compared; a difference is
    // read again up to three times until two reads in a row agree. A first
    // read equal to `known` (when given: data the page was expected to
    // hold, such as the file about to be written) agrees with data from
    // elsewhere, as a second read would, and is taken alone. False after the
    // failure ending (no answer, or reads that never agreed, naming the
    // offset).
    bool read_save_page(int page, uint8_t *dest, int count, bool twice,
                        const uint8_t *known = nullptr);
    // Selects bank `i` of a ROM of `blocks` banks (its top banks) and reads
    // it whole into `dest`; false when the reader did not answer (no ending).
    bool read_rom_bank(int blocks, int i, uint8_t *dest);
    // Reads `count` bytes again with `read` and compares them with `dest`;
    // a difference is read again up to three times until two reads in a
    // row agree, `dest` then holding them. -1 when they agreed, -2 when a
    // read failed, else the offset of the last difference. Counts the
    // blocks that had to be read again in `blocks_reread`.
    int read_until_agreed(const std::function<bool(uint8_t *)> &read, uint8_t *dest, int count);
    // Blocks (save pages, ROM banks) of this run that read differently at
    // first and were read again.
    int blocks_reread = 0;

  private:
    void reader_held() override { fail(Reason::NotAnswering); }
    void say(const QString &line) override { emit log(line); }
    void report_progress(int ile, int max) override { emit set_progress(ile, max); }
    void report_result(int err) override { emit error(err); }
    // A failure ending says what the cartridge holds now (after a write),
    // and drops an output still open, saying so.
    QStringList failure_aftermath(Reason reason) override;

    // Written by the run's thread. A failure ending drops it at once, also
    // from the reader watch while a reader call of the run is held (the
    // program may end before that call comes back), hence the lock.
    std::mutex output_mutex_;
    std::unique_ptr<StagedOutput> output_;
    bool discard_output(); // true when there was one
};
