// The checks group under the settings: the report setting, checking an
// image file without a reader, adding DATs for the session, and where DATs
// are found. It words its results as console lines through `lines`.
#pragma once

#include "DatLibrary.h"
#include "DumpCheck.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QPushButton;

class ChecksPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit ChecksPanel(QWidget *parent = nullptr);

    // Loads the DATs of `folder` (made when missing); refusals go to `lines`.
    void load_dat_folder(const QString &folder);
    // What a dump or save read is given.
    CheckOptions options() const;

  signals:
    // Console lines of one action, to be closed by a separator.
    void lines(const QStringList &text);

  public slots:
    void check_file();
    void add_dat();

  private:
    DatLibrary library;
    QCheckBox *reportBox;
    QCheckBox *readTwiceBox;
    QPushButton *checkFileButton;
    QPushButton *addDatButton;
    QLabel *datLabel;
    QLabel *folderLabel;

    void show_dats();
};
