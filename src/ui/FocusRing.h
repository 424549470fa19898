// A clear ring around the control of one window that has the keyboard
// focus (around the current tab when the tab bar has it). The Fusion style
// marks the focus faintly, and the console not at all; the ring is drawn
// just outside the control, 2 pixels wide, over everything else in the
// window, in a colour that stands out from the window around it. It lets
// every click through.
#pragma once

#include <QPointer>
#include <QWidget>

class FocusRing : public QWidget {
    Q_OBJECT
  public:
    explicit FocusRing(QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QPointer<QWidget> target_;
    void follow(QWidget *now);
    // Watches `widget` and its parents up to the window, which move it.
    void watch(QWidget *widget, bool on);
    void place();
};
