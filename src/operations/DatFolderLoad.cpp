/*
 * Does a single load_folder call on the thread and keeps its refusal lines for reading afterwards.
 */
#include "operations/DatFolderLoad.h"

#include "operations/DatLibrary.h"

DatFolderLoad::DatFolderLoad(DatLibrary &library, const QString &folder, QObject *parent)
    : QThread(parent), library_(library), folder_(folder)
{
}

void DatFolderLoad::run()
{
    refusals_ = library_.load_folder(folder_);
}
