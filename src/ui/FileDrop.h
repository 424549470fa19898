// Takes a file dropped on the operations panel: a ROM image is checked or
// flashed as the user answers (the panel asks), a save starts Write RAM,
// each exactly as if it had been chosen in that file dialog: the panel's
// checks and refusals are those of the button. Anything else dropped is
// ignored with one console line. While an operation runs, the panel takes
// no drop.
#pragma once

#include <QObject>

class QMimeData;
class TabWSC;

class FileDrop : public QObject {
    Q_OBJECT
  public:
    // Lets `panel` take drops and handles them; owned by the panel.
    explicit FileDrop(TabWSC *panel);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void drop(const QMimeData *data);

    TabWSC *panel_;
};
