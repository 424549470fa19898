// The DAT folder read on a thread of its own, so that the window appears at
// once whatever the folder holds. While the thread runs, the library is the
// thread's alone: a run that needs the DATs waits for the thread's end
// (CheckOptions::dats_loading), and the window lets nothing else touch them.
#pragma once

#include <QStringList>
#include <QThread>

class DatLibrary;

class DatFolderLoad : public QThread {
    Q_OBJECT
  public:
    // Once started, loads `folder` into `library`, which outlives the thread.
    DatFolderLoad(DatLibrary &library, const QString &folder, QObject *parent = nullptr);

    // After the thread has ended: the lines of the files it refused.
    const QStringList &refusals() const { return refusals_; }

  protected:
    void run() override;

  private:
    DatLibrary &library_;
    const QString folder_;
    QStringList refusals_;
};
