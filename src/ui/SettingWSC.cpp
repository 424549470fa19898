#include "ui/SettingWSC.h"

#include "operations/setting_tables.h"
#include "ui/mnemonic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstring>

namespace {

// One of the tables of setting_tables.h, whatever its length.
struct Table {
    const SettingChoice *rows;
    int size;
};

// Drops the array length from the type, so that tables of different lengths can share the helpers
// below. The result points into the table and copies nothing, so the table must outlive it.
template <std::size_t N> constexpr Table view(const std::array<SettingChoice, N> &table)
{
    return {table.data(), static_cast<int>(N)};
}

// The sizes offered for a RAM type; none without save memory.
Table ram_sizes_of(int ram_type)
{
    if (ram_type == kSaveSram)
        return view(kSramSizes);
    if (ram_type == kSaveEeprom)
        return view(kEepromSizes);
    return {nullptr, 0};
}

// The range test also covers the -1 that a combo box uses for no selection, and the empty table,
// for which every index gives null.
const SettingChoice *row_at(Table table, int index)
{
    return index >= 0 && index < table.size ? &table.rows[index] : nullptr;
}

// Searches from the top, so the first of several rows with the same value wins; null when no row
// has it.
const SettingChoice *row_with_value(Table table, int value)
{
    for (int i = 0; i < table.size; ++i)
        if (table.rows[i].value == value)
            return &table.rows[i];
    return nullptr;
}

// The table labels that are words, shown in the user's language; sizes are
// shown as they stand.
constexpr const char *kWords[] = {
    QT_TRANSLATE_NOOP("SettingWSC", "NONE"),
    QT_TRANSLATE_NOOP("SettingWSC", "STABLE"),
    QT_TRANSLATE_NOOP("SettingWSC", "FAST"),
};

QString shown(const char *label)
{
    for (const char *word : kWords)
        if (std::strcmp(label, word) == 0)
            return SettingWSC::tr(label);
    return QString::fromLatin1(label);
}

void fill(QComboBox *choice, Table table)
{
    for (int i = 0; i < table.size; ++i)
        choice->addItem(shown(table.rows[i].label));
}

// Makes the RAM SIZE choice wide enough for every size it can list, and
// for `none`, whatever it lists now: no label is cut off ("256 Kbit" in a
// choice sized for "NONE"), and nothing moves when the RAM type changes.
void fit_every_ram_size(QComboBox *choice, const QString &none)
{
    for (int ram_type : {kSaveSram, kSaveEeprom})
        fill(choice, ram_sizes_of(ram_type));
    choice->addItem(none);
    choice->setMinimumWidth(choice->sizeHint().width());
    choice->clear();
}

} // namespace

SettingWSC::SettingWSC(QWidget *parent) : QGroupBox(tr("Settings"), parent)
{
    labelsColumn = new QVBoxLayout;
    choicesColumn = new QVBoxLayout;
    verifyRow = new QVBoxLayout;
    columnsRow = new QHBoxLayout;
    mainColumn = new QVBoxLayout;

    romSizeLabel = new QLabel(tr("ROM SIZE:"), this);
    ramTypeLabel = new QLabel(tr("RAM TYPE:"), this);
    ramSizeLabel = new QLabel(tr("RAM SIZE:"), this);
    burnTypeLabel = new QLabel(tr("BURN TYPE:"), this);

    romSizeChoice = new QComboBox(this);
    ramTypeChoice = new QComboBox(this);
    ramSizeChoice = new QComboBox(this);
    burnTypeChoice = new QComboBox(this);
    verifyBox = new QCheckBox(tr("Verify the data after writing"), this);
    readTwiceBox = new QCheckBox(tr("Read saves twice and compare"), this);
    backupBox = new QCheckBox(tr("Back up the save before writing"), this);
    // Both guard the user's saves, so they start switched on.
    readTwiceBox->setChecked(true);
    backupBox->setChecked(true);
    // Names for finding the controls (tests, accessibility tools).
    romSizeChoice->setObjectName(QStringLiteral("romSizeChoice"));
    ramTypeChoice->setObjectName(QStringLiteral("ramTypeChoice"));
    ramSizeChoice->setObjectName(QStringLiteral("ramSizeChoice"));
    burnTypeChoice->setObjectName(QStringLiteral("burnTypeChoice"));
    verifyBox->setObjectName(QStringLiteral("verifyBox"));
    readTwiceBox->setObjectName(QStringLiteral("readTwiceBox"));
    backupBox->setObjectName(QStringLiteral("backupBox"));

    // Alt+letter for every setting; each choice is named by its label, which
    // is its buddy, so that a screen reader says which setting it is, not
    // only the value it shows.
    add_mnemonic(romSizeLabel, romSizeChoice, 'O');
    add_mnemonic(ramSizeLabel, ramSizeChoice, 'S');
    add_mnemonic(ramTypeLabel, ramTypeChoice, 'T');
    add_mnemonic(burnTypeLabel, burnTypeChoice, 'B');
    add_mnemonic(verifyBox, 'V');
    add_mnemonic(readTwiceBox, 'E');
    add_mnemonic(backupBox, 'K');

    // RAM SIZE stands above RAM TYPE, and Tab goes down the column as shown.
    labelsColumn->addWidget(romSizeLabel);
    labelsColumn->addWidget(ramSizeLabel);
    labelsColumn->addWidget(ramTypeLabel);
    labelsColumn->addWidget(burnTypeLabel);
    choicesColumn->addWidget(romSizeChoice);
    choicesColumn->addWidget(ramSizeChoice);
    choicesColumn->addWidget(ramTypeChoice);
    choicesColumn->addWidget(burnTypeChoice);
    verifyRow->addWidget(verifyBox);
    verifyRow->addWidget(readTwiceBox);
    verifyRow->addWidget(backupBox);
    setTabOrder(romSizeChoice, ramSizeChoice);
    setTabOrder(ramSizeChoice, ramTypeChoice);
    setTabOrder(ramTypeChoice, burnTypeChoice);
    columnsRow->addLayout(labelsColumn);
    columnsRow->addLayout(choicesColumn);
    mainColumn->addLayout(columnsRow);
    mainColumn->addLayout(verifyRow);
    setLayout(mainColumn);

    fill(romSizeChoice, view(kRomSizes));
    romSizeChoice->setCurrentIndex(0);
    rom_size = kRomSizes[0].value;

    fit_every_ram_size(ramSizeChoice, tr("NONE"));
    fill(ramTypeChoice, view(kRamTypes));
    ramTypeChoice->setCurrentIndex(0);
    ram_type = kSaveNone;
    setRamType(kSaveNone);

    fill(burnTypeChoice, view(kBurnTypes));
    burnTypeChoice->setCurrentIndex(0);
    burn_type = kBurnTypes[0].value;

    // `activated` comes only from the user's picks, so the program's own
    // index changes below never call back into the setters.
    connect(romSizeChoice, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWSC::setRomSize);
    connect(ramSizeChoice, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWSC::setRamSize);
    connect(ramTypeChoice, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWSC::setRamType);
    connect(burnTypeChoice, QOverload<int>::of(&QComboBox::activated), this,
            &SettingWSC::setFlaType);
}

// The setters keep a choice and its value together whether the call comes
// from the user's pick or from the program: an index that is no row of the
// table changes nothing.

void SettingWSC::setRomSize(int index)
{
    if (const SettingChoice *row = row_at(view(kRomSizes), index)) {
        rom_size = row->value;
        // The box moves by the row's own index field, so that field has to equal the row's
        // position in the table.
        romSizeChoice->setCurrentIndex(row->index);
    }
}

// The index counts within the sizes of the current RAM type, so the same index can stand for
// different sizes.
void SettingWSC::setRamSize(int index)
{
    if (const SettingChoice *row = row_at(ram_sizes_of(ram_type), index)) {
        ram_size = row->value;
        ramSizeChoice->setCurrentIndex(row->index);
    }
}

void SettingWSC::setRamType(int index)
{
    if (!row_at(view(kRamTypes), index))
        return;
    // The row index itself is kept as the type, not a value from the row. The rows of kRamTypes
    // therefore have to stand in the order of the kSave codes that ram_sizes_of compares with.
    ram_type = index;
    ramTypeChoice->setCurrentIndex(index);

    const Table sizes = ram_sizes_of(ram_type);
    // Without this the old type's sizes would stay in front and the new rows would no longer match
    // their indexes.
    ramSizeChoice->clear();
    if (sizes.size == 0) {
        // This entry is no table row. Picking it calls setRamSize(0), where row_at finds nothing
        // in the empty table, so ram_size stays 0.
        ramSizeChoice->addItem(tr("NONE"));
        ram_size = 0;
    } else {
        fill(ramSizeChoice, sizes);
        ram_size = sizes.rows[0].value;
    }
    ramSizeChoice->setCurrentIndex(0);
}

void SettingWSC::setFlaType(int index)
{
    if (const SettingChoice *row = row_at(view(kBurnTypes), index)) {
        burn_type = row->value;
        burnTypeChoice->setCurrentIndex(row->index);
    }
}

void SettingWSC::selectRomSize(int size)
{
    if (const SettingChoice *row = row_with_value(view(kRomSizes), size)) {
        rom_size = row->value;
        romSizeChoice->setCurrentIndex(row->index);
    }
}

// Call setRamType first, as the panel does when it applies a header. In the other order the size
// is looked up among the old type's sizes, and setRamType then resets it to the first row.
void SettingWSC::selectRamSize(int size)
{
    if (const SettingChoice *row = row_with_value(ram_sizes_of(ram_type), size)) {
        ram_size = row->value;
        ramSizeChoice->setCurrentIndex(row->index);
    }
}

int SettingWSC::getRomSize()
{
    return rom_size;
}
// With 0 the panel skips its check for a save file that is too large.
int SettingWSC::getRamSize()
{
    return ram_size;
}
int SettingWSC::getRamType()
{
    return ram_type;
}
// The panel compares this with 0 to set the flash worker's stable flag.
int SettingWSC::getFlaType()
{
    return burn_type;
}
// Copied into the write workers as their verify flag before a run starts, so a later click does
// not change that run.
bool SettingWSC::getCheckType()
{
    return verifyBox->isChecked();
}
bool SettingWSC::read_twice() const
{
    return readTwiceBox->isChecked();
}
bool SettingWSC::backup_before_write() const
{
    return backupBox->isChecked();
}
