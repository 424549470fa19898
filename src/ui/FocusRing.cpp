/*
 * Keeps a child widget of the window laid around the focused control. A focus change reaches
 * follow, which moves the event filters from the old target's parent chain to the new one's and
 * calls place. Later events on that chain come through eventFilter and call place again, and
 * paintEvent fills the four edges.
 */
#include "ui/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTabBar>

namespace {
constexpr int kWidth = 2;
// The highlight darkened so that the ring keeps a contrast of at least 3:1
// with the window's grey, as a focus mark must (the plain highlight is
// barely that).
constexpr int kDarker = 130;
} // namespace

FocusRing::FocusRing(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::follow(QWidget *now)
{
    if (target_)
        watch(target_, false);
    // With the focus nowhere, on the window itself or in another window, the target is null and
    // place hides the ring.
    target_ = now && now != window() && now->window() == window() ? now : nullptr;
    if (target_)
        watch(target_, true);
    place();
}

void FocusRing::watch(QWidget *widget, bool on)
{
    for (QWidget *w = widget; w && w != window(); w = w->parentWidget()) {
        if (on)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    }
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Paint: // a tab bar's current tab changes without moving
        // A parent's repaint says nothing about the target, so Paint counts only on the target
        // itself.
        if (watched == target_ || event->type() != QEvent::Paint)
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::place()
{
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    QRect around = target_->rect();
    if (auto *tabs = qobject_cast<QTabBar *>(target_.data()))
        around = tabs->tabRect(tabs->currentIndex());
    // mapTo needs the window to be an ancestor of the target, which the window test in follow
    // ensures.
    around.moveTopLeft(target_->mapTo(window(), around.topLeft()));
    // A 100 by 24 control at (10, 10) gets a 104 by 28 ring at (8, 8), whose right edge fills
    // columns 102 and 103.
    const QRect ring = around.adjusted(-kWidth, -kWidth, kWidth, kWidth);
    if (geometry() != ring)
        setGeometry(ring);
    show();
    raise();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Highlight).darker(kDarker);
    const QRect all = rect();
    painter.fillRect(QRect(0, 0, all.width(), kWidth), colour);
    painter.fillRect(QRect(0, all.height() - kWidth, all.width(), kWidth), colour);
    painter.fillRect(QRect(0, 0, kWidth, all.height()), colour);
    painter.fillRect(QRect(all.width() - kWidth, 0, kWidth, all.height()), colour);
}
