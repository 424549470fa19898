#include "TabWSC.h"

#include "Console.h"
#include "SettingWSC.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// ---- Construction ----------------------------------------------------------

TabWSC::TabWSC(QWidget *parent) : QWidget(parent)
{
    settings = new SettingWSC(this);
    console = new Console(this);
    progressBar = new QProgressBar(this);
    cancelButton = new QPushButton(tr("Cancel"), this);
    infoButton = new QPushButton(tr("Info"), this);
    dumpButton = new QPushButton(tr("Dump"), this);
    readRamButton = new QPushButton(tr("Read RAM"), this);
    flashButton = new QPushButton(tr("FLASH"), this);
    writeRamButton = new QPushButton(tr("Write RAM"), this);
    updateButton = new QPushButton(QIcon(QStringLiteral(":/src/images/update.png")),
                                   tr("Update"), this);
    // Names for finding the controls (tests, accessibility tools).
    settings->setObjectName(QStringLiteral("settings"));
    console->setObjectName(QStringLiteral("console"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    infoButton->setObjectName(QStringLiteral("infoButton"));
    dumpButton->setObjectName(QStringLiteral("dumpButton"));
    readRamButton->setObjectName(QStringLiteral("readRamButton"));
    flashButton->setObjectName(QStringLiteral("flashButton"));
    writeRamButton->setObjectName(QStringLiteral("writeRamButton"));
    updateButton->setObjectName(QStringLiteral("updateButton"));

    infoButton->setToolTip(tr("Show cartridge information!"));
    dumpButton->setToolTip(tr("Dump ROM from cartridge!"));
    readRamButton->setToolTip(tr("Read SRAM from cartridge!"));
    flashButton->setToolTip(tr("Flash ROM to a writeable cartridge!"));
    writeRamButton->setToolTip(tr("Write SRAM to cartridge!"));
    updateButton->setToolTip(tr("Update Firmwaree!"));

    buttonsColumn = new QVBoxLayout;
    topRow = new QHBoxLayout;
    consoleColumn = new QVBoxLayout;
    bottomRow = new QHBoxLayout;
    mainColumn = new QVBoxLayout;
    buttonsColumn->addWidget(infoButton);
    buttonsColumn->addWidget(dumpButton);
    buttonsColumn->addWidget(readRamButton);
    buttonsColumn->addWidget(flashButton);
    buttonsColumn->addWidget(writeRamButton);
    buttonsColumn->addWidget(updateButton);
    topRow->addWidget(settings);
    topRow->addLayout(buttonsColumn);
    consoleColumn->addWidget(console);
    bottomRow->addWidget(progressBar);
    bottomRow->addWidget(cancelButton);
    mainColumn->addLayout(topRow);
    mainColumn->addLayout(consoleColumn);
    mainColumn->addLayout(bottomRow);
    setLayout(mainColumn);

    connect(infoButton, &QPushButton::clicked, this, &TabWSC::push_info);
    connect(dumpButton, &QPushButton::clicked, this, &TabWSC::push_read_rom);
    connect(readRamButton, &QPushButton::clicked, this, &TabWSC::push_read_ram);
    connect(flashButton, &QPushButton::clicked, this, &TabWSC::push_write_flash);
    connect(writeRamButton, &QPushButton::clicked, this, &TabWSC::push_write_ram);
    connect(updateButton, &QPushButton::clicked, this, &TabWSC::update);

    resetProgress();
    setEnabledButtons(true);
    info(tr("Halvo Driver Series for WS/WSC 1.0 started."));
}

// ---- State slots -----------------------------------------------------------

void TabWSC::info(const QString &message)
{
    console->append(message);
}

void TabWSC::setProgress(int ile, int max)
{
    progressBar->setMinimum(0);
    progressBar->setMaximum(max);
    progressBar->setValue(ile);
}

void TabWSC::setEnabledButtons(bool stan)
{
    for (QPushButton *button :
         {infoButton, dumpButton, readRamButton, flashButton, writeRamButton, updateButton})
        button->setEnabled(stan);
    cancelButton->setEnabled(!stan);
}

void TabWSC::print_error(int err)
{
    if (err == 0)
        info(tr(">Operation failure."));
    else if (err == 1)
        info(tr(">Success!"));
    console->append_separator();
    resetProgress();
    setEnabledButtons(true);
}

void TabWSC::resetProgress()
{
    setProgress(0, 1);
}

// ---- Operation slots -------------------------------------------------------
// The operations layer starts its workers here.

void TabWSC::push_info() {}

void TabWSC::push_read_rom() {}

void TabWSC::push_read_ram() {}

void TabWSC::push_write_flash() {}

void TabWSC::push_write_ram() {}

void TabWSC::update() {}
