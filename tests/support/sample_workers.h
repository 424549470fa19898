// One worker of each transfer on small files, for the suites that put all
// four through the same fault: a 4-block image (dump, flash with verify) and a
// 2-page save (write with verify, read).
#pragma once

#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/worker_run.h"

#include <QTemporaryDir>

#include <memory>

constexpr int kImageSize = 4 * kBlock;
constexpr int kSaveSize = 2 * kBlock;

enum class Operation { Dump, Flash, SaveWrite, SaveRead };

// The worker for `operation` on `setup`, its files in `dir`.
inline SampleRun make_worker(Operation operation, const ReaderSetup &setup,
                             const QTemporaryDir &dir)
{
    SampleRun run;
    OperationRequest &r = run.request;
    switch (operation) {
    case Operation::Dump:
        run.worker = std::make_unique<ReadROMThread>(setup);
        r.file = dir.filePath("dump.ws");
        r.rom_size = kImageSize;
        break;
    case Operation::Flash:
        run.worker = std::make_unique<WriteFlashThread>(setup);
        r.file = dir.filePath("image.ws");
        write_file(r.file, random_bytes(kImageSize, 5));
        r.file_size = kImageSize;
        r.stable = true;
        r.verify = true;
        break;
    case Operation::SaveWrite:
        run.worker = std::make_unique<WriteRamThread>(setup);
        r.file = dir.filePath("in.sav");
        write_file(r.file, random_bytes(kSaveSize, 7));
        r.file_size = kSaveSize;
        r.ram_size = kSaveSize;
        r.verify = true;
        break;
    case Operation::SaveRead:
        run.worker = std::make_unique<ReadRamThread>(setup);
        r.file = dir.filePath("out.sav");
        r.ram_size = kSaveSize;
        r.ram_type = 1;
        break;
    }
    return run;
}
