// One worker of each transfer on small files, for the suites that put all
// four through the same fault: a 4-block image (dump, flash with verify) and a
// 2-page save (write with verify, read).
#pragma once

#include "ReadROMThread.h"
#include "ReadRamThread.h"
#include "WriteFlashThread.h"
#include "WriteRamThread.h"
#include "worker_run.h"

#include <QTemporaryDir>

#include <memory>

constexpr int kImageSize = 4 * kBlock;
constexpr int kSaveSize = 2 * kBlock;

enum class Operation { Dump, Flash, SaveWrite, SaveRead };

// The worker for `operation`, its files in `dir`.
inline std::unique_ptr<TransferWorker> make_worker(Operation operation, const QTemporaryDir &dir)
{
    switch (operation) {
    case Operation::Dump: {
        auto w = std::make_unique<ReadROMThread>();
        w->file_name = dir.filePath("dump.ws");
        w->rom_size = kImageSize;
        return w;
    }
    case Operation::Flash: {
        auto w = std::make_unique<WriteFlashThread>();
        w->file_name = dir.filePath("image.ws");
        write_file(w->file_name, random_bytes(kImageSize, 5));
        w->file_size = kImageSize;
        w->stable = true;
        w->verify = true;
        return w;
    }
    case Operation::SaveWrite: {
        auto w = std::make_unique<WriteRamThread>();
        w->file_name = dir.filePath("in.sav");
        write_file(w->file_name, random_bytes(kSaveSize, 7));
        w->file_size = kSaveSize;
        w->ram_size = kSaveSize;
        w->verify = true;
        return w;
    }
    case Operation::SaveRead: {
        auto w = std::make_unique<ReadRamThread>();
        w->file_name = dir.filePath("out.sav");
        w->save_size = kSaveSize;
        w->save_type = 1;
        return w;
    }
    }
    return nullptr;
}
