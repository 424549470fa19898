#include "TabDialog.h"

#include "TabAbout.h"
#include "TabWSC.h"
#include "build_info.h"

#include <QTabWidget>
#include <QVBoxLayout>

TabDialog::TabDialog(QWidget *parent) : QDialog(parent)
{
    tabWidget = new QTabWidget;
    tabWidget->addTab(new TabWSC, tr("WSC"));
    tabWidget->addTab(new TabAbout, tr("About"));
    tabWidget->setCurrentIndex(0);

    auto *column = new QVBoxLayout;
    column->addWidget(tabWidget);
    setLayout(column);

    setWindowTitle(tr("Halvo Driver 1.0 build - ") + buildDate());
}
