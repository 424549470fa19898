#include "Console.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace {
const QColor kBackground(112, 146, 190);
constexpr int kMinimumWidth = 400;
} // namespace

Console::Console(QWidget *parent) : QTextEdit(parent)
{
    setMinimumWidth(kMinimumWidth);
    setReadOnly(true);
    QPalette background = palette();
    background.setBrush(QPalette::Base, QBrush(kBackground)); // every colour group
    setPalette(background);
    setFont(QFont(QStringLiteral("Courier"), 9));
}

void Console::append_separator()
{
    append(QStringLiteral("<hr><br>"));
}
