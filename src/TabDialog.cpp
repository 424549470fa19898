#include "TabDialog.h"

#include "TabAbout.h"
#include "TabWSC.h"
#include "build_info.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TabDialog::TabDialog(QWidget *parent) : QDialog(parent)
{
    tabWidget = new QTabWidget;
    wscTab = new TabWSC;
    tabWidget->addTab(wscTab, tr("WSC"));
    tabWidget->addTab(new TabAbout, tr("About"));
    tabWidget->setCurrentIndex(0);

    auto *column = new QVBoxLayout;
    column->addWidget(tabWidget);
    setLayout(column);

    setWindowTitle(tr("Halvo Driver 1.0 build - ") + build_date());
}

bool TabDialog::refuse_close()
{
    if (!wscTab->busy())
        return false;
    wscTab->info(tr("An operation is running; wait for it to end before closing."));
    return true;
}

void TabDialog::reject()
{
    if (!refuse_close())
        QDialog::reject();
}

void TabDialog::closeEvent(QCloseEvent *event)
{
    if (refuse_close())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
