// The checks group under the settings: the report setting, checking an
// image file without a reader, adding DATs for the session, and where DATs
// are found. It words its results as console lines through `lines`.
#pragma once

#include "operations/DatLibrary.h"
#include "operations/DumpCheck.h"

#include <QGroupBox>

class DatFolderLoad;
class QCheckBox;
class QLabel;
class QPushButton;

class ChecksPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit ChecksPanel(QWidget *parent = nullptr);
    // Waits for a loading of the DAT folder that is still going on.
    ~ChecksPanel() override;

    // Starts loading the DATs of `folder` (made when missing) on a thread
    // of its own; until it ends, the panel says so and neither checks a
    // file nor adds a DAT. The refusals go to `lines` then, or, while a run
    // keeps the panel disabled, once the run is over.
    void load_dat_folder(const QString &folder);
    // What a dump or save read is given.
    CheckOptions options() const;

    // Checks `file` as Check file does with the file chosen; once the DATs
    // are loaded when they are still loading.
    void check(const QString &file);

  signals:
    // Console lines of one action, to be closed by a separator.
    void lines(const QStringList &text);
    // A file with a header was checked: the name a dump of it takes (its
    // DAT entry's, or its header's).
    void named(const QString &name);

  public slots:
    void check_file();
    void add_dat();

  protected:
    void changeEvent(QEvent *event) override;

  private:
    DatLibrary library;
    QString datFolder;
    // Kept once finished: a run started while it ran waits for it.
    DatFolderLoad *loading = nullptr;
    bool datsLoading = false;
    QStringList heldLines; // refusals waiting for the panel to be enabled
    QString heldCheck;     // a file to check once the DATs are loaded
    QCheckBox *reportBox;
    QCheckBox *readTwiceBox;
    QPushButton *checkFileButton;
    QPushButton *addDatButton;
    QLabel *datLabel;
    QLabel *folderLabel;

    void show_dats();
    void dats_loaded();
    void say_held_lines();
};
