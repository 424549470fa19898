// The "About" page: the product's name, web site and what it is for.
#pragma once

#include <QWidget>

class TabAbout : public QWidget {
    Q_OBJECT
  public:
    explicit TabAbout(QWidget *parent = nullptr);
};
