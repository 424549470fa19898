#include "TabDialog.h"

#include "TabAbout.h"
#include "build_info.h"
#include "ui/FocusRing.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TabDialog::TabDialog(const ReaderSetup &setup, QWidget *parent) : QDialog(parent)
{
    tabWidget = new QTabWidget;
    wscTab = new TabWSC(setup);
    tabWidget->addTab(wscTab, tr("WSC"));
    tabWidget->addTab(new TabAbout, tr("About"));
    tabWidget->setCurrentIndex(0);

    auto *column = new QVBoxLayout;
    // A narrow margin round the tabs: the height it saves lets the run's
    // summary take a second line in a window that fits a 1024x600 screen.
    constexpr int kMargin = 4;
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->addWidget(tabWidget);
    setLayout(column);

    new FocusRing(this);

    setWindowTitle(tr("Halvo Driver 1.0 build - ") + build_date());
}

bool TabDialog::refuse_close()
{
    if (!wscTab->busy())
        return false;
    // A closed window would hide an update still going on, and a reader
    // unplugged then is left without its firmware.
    if (wscTab->updating()) {
        wscTab->info(tr("An operation is running; wait for it to end before closing."));
        return true;
    }
    if (!confirm(this, tr("Close"),
                 tr("An operation is still running. Closing the window cancels it: the "
                    "unfinished file of a dump or save read is discarded, and a cartridge being "
                    "written may be left half-written. Close anyway?")))
        return true;
    wscTab->cancel_run();
    return false;
}

void TabDialog::reject()
{
    if (!refuse_close())
        QDialog::reject();
}

void TabDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button takes Enter itself; here it comes from any other
        // control, which must not run the window's default button.
        event->accept();
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier)
            break;
        event->accept();
        // While a run goes on, reject() asks its own question.
        if (!wscTab->busy() && wscTab->has_run() &&
            !confirm(this, tr("Close"),
                     tr("Close the window? Its console holds this session's log (hashes, file "
                        "names, backups), which is kept nowhere else.")))
            return;
        reject();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}
