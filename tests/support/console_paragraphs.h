// The panel's console as the user reads it, for tests that drive the panel.
#pragma once

#include "ui/Console.h"
#include "ui/TabWSC.h"

#include <QStringList>
#include <QTextBlock>

// One entry per console paragraph; a horizontal rule shows as "<hr>".
inline QStringList paragraphs(TabWSC &tab)
{
    QStringList out;
    const Console *console = tab.findChild<Console *>("console");
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            out << "<hr>";
        else
            out << b.text();
    }
    return out;
}
