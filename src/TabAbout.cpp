/*
 * Builds the whole page in the constructor: a titled group box stacks four labels in one column,
 * and an outer layout stretches the box over the tab. Qt's parent links own every widget, so
 * nothing is deleted by hand.
 */
#include "TabAbout.h"

#include "build_info.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TabAbout::TabAbout(QWidget *parent) : QWidget(parent)
{
    auto *group = new QGroupBox(tr("Halvo Cartridge Driver/Dumper"), this);
    auto *group_column = new QVBoxLayout;
    group_column->addWidget(new QLabel(tr("Wonderswan Cartridge Dumper"), group));

    // One arg() call fills both %1 markers, so the address is link target and visible text alike.
    auto *webSite = new QLabel(tr("Web site: <a href=\"%1\">%1</a>").arg(web_address()), group);
    webSite->setOpenExternalLinks(true); // a click opens the system's browser
    // Tab reaches the links too, and Enter opens them.
    webSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    group_column->addWidget(webSite);

    // Without tags QLabel takes this as plain text, which keeps the \n line breaks; rich text
    // would fold them into spaces.
    group_column->addWidget(
        new QLabel(tr("This program and device, called set, enables to:\n"
                      "- make game backups from owned cartridges and play them on PC,\n"
                      "- transfer game saves between cartridge and PC,\n"
                      "- test written by yourself games directly on console \n"
                      "  (rewritable cartridge required).\n"),
                   group));

    // The lookup starts from the program's own folder, not the working directory.
    auto *licence =
        new QLabel(tr("Licence: <a href=\"%1\">GNU General Public License, version 3 or later</a>")
                       .arg(documentation_file(QCoreApplication::applicationDirPath(),
                                               QStringLiteral("LICENSE"))
                                .toString()),
                   group);
    licence->setOpenExternalLinks(true);
    // Copied from webSite, whose flags must already be set here.
    licence->setTextInteractionFlags(webSite->textInteractionFlags());
    group_column->addWidget(licence);
    group->setLayout(group_column);

    auto *column = new QVBoxLayout;
    column->addWidget(group);
    setLayout(column);
}
