// The "Settings" group of the operations panel: what the inserted cartridge
// holds and how it is written. Each choice is kept as the value the
// operations need (bytes or a code); the operations read it when they start.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class SettingWSC : public QGroupBox {
    Q_OBJECT
  public:
    explicit SettingWSC(QWidget *parent = nullptr);

    // Shows the row whose value is `size` bytes and keeps it; without such a
    // row nothing changes. Used to apply a cartridge header.
    void selectRomSize(int size);
    // The same within the size table of the current RAM type; nothing
    // changes while there is no save memory.
    void selectRamSize(int size);
    // Save reads compare two reads of every page.
    bool read_twice() const;
    // Save writes first copy the save memory to the user's data folder.
    bool backup_before_write() const;

  public slots:
    // Each setter takes a row index of its table and shows that row.
    void setRomSize(int index);
    void setRamSize(int index);
    // Also refills the RAM SIZE choice with the sizes of the new type and
    // returns it to the first of them.
    void setRamType(int index);
    void setFlaType(int index);
    int getRomSize();
    int getRamSize();
    int getRamType();
    int getFlaType();
    bool getCheckType();

  private:
    QComboBox *romSizeChoice;
    QComboBox *ramTypeChoice;
    QComboBox *ramSizeChoice;
    QComboBox *burnTypeChoice;
    QCheckBox *verifyBox;
    QCheckBox *readTwiceBox;
    QCheckBox *backupBox;
    QLabel *romSizeLabel;
    QLabel *ramTypeLabel;
    QLabel *ramSizeLabel;
    QLabel *burnTypeLabel;
    int rom_size = 0;
    int ram_type = 0;
    int ram_size = 0; // 0 while there is no save memory
    int burn_type = 0;
    QVBoxLayout *labelsColumn;
    QVBoxLayout *choicesColumn;
    QVBoxLayout *verifyRow;
    QHBoxLayout *columnsRow;
    QVBoxLayout *mainColumn;
};
