/*
 * Filters the panel's drag and drop events and hands a single dropped file to the panel method its
 * suffix picks. eventFilter refuses them while the panel is busy; otherwise it accepts and, on a
 * drop, calls drop. That asks start_for for a pointer to a TabWSC member and calls it, or reports
 * the dropped names when the pointer is null.
 */
#include "ui/FileDrop.h"

#include "ui/TabWSC.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Which operation a dropped file starts, by its suffix (in any case).
struct DropTarget {
    const char *suffix;
    void (TabWSC::*start)(const QString &file);
};
constexpr DropTarget kTargets[] = {
    {"ws", &TabWSC::dropped_image},
    {"wsc", &TabWSC::dropped_image},
    {"sav", &TabWSC::write_save_file},
};

// The operation for one dropped file; null when it starts none. Only an
// existing file qualifies, as in the dialogs.
void (TabWSC::*start_for(const QList<QUrl> &urls))(const QString &)
{
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return nullptr;
    const QFileInfo file(urls.front().toLocalFile());
    if (!file.isFile())
        return nullptr;
    // QFileInfo::suffix is what follows the last dot: "game.v1.WSC" gives "WSC" and matches the
    // "wsc" row, while "game.ws.bak" matches none.
    for (const DropTarget &target : kTargets)
        if (file.suffix().compare(QLatin1String(target.suffix), Qt::CaseInsensitive) == 0)
            return target.start;
    return nullptr;
}

} // namespace

FileDrop::FileDrop(TabWSC *panel) : QObject(panel), panel_(panel)
{
    panel->setAcceptDrops(true);
    panel->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != panel_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Qt derives the drag enter and move events from QDropEvent, so one cast serves all three
        // types.
        auto *drop_event = static_cast<QDropEvent *>(event);
        if (panel_->busy()) {
            drop_event->ignore();
            return true;
        }
        // A drag is accepted whatever it carries: refused here, an unsuitable file would never
        // arrive as a drop and drop could not report it.
        drop_event->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            drop(drop_event->mimeData());
        return true;
    }
    default:
        return false;
    }
}

void FileDrop::drop(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (auto start = start_for(urls)) {
        (panel_->*start)(urls.front().toLocalFile());
        return;
    }
    QStringList names;
    for (const QUrl &url : urls)
        names << QLatin1Char('"') +
                     (url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                        : url.toDisplayString()) +
                     QLatin1Char('"');
    const QString what = names.isEmpty() ? tr("item") : names.join(QStringLiteral(", "));
    const QString line = tr("Dropped %1 ignored: only one ROM image (.ws, .wsc) or save file "
                            "(.sav) starts FLASH or Write RAM.")
                             .arg(what);
    panel_->info(line);
}
