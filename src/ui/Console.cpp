/*
 * Keeps the log in the widget's own text document. append() and append_separator() both go through
 * append_fragment(), which adds at the document's end and then either follows the output or shows
 * a button over the view. The scroll bar decides between the two, and reaching its end hides the
 * button again, however the user got there. plain_text() walks the same document back into lines
 * for copying and saving, and has to recognise the rules that append_separator() put in.
 */
#include "ui/Console.h"

#include "operations/user_files.h"
#include "ui/file_dialog.h"
#include "ui/mnemonic.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {
const QColor kBackground(112, 146, 190);
constexpr int kMinimumWidth = 400;
// Whole lines always in view, on a screen of 600 pixels: a run's last
// lines, its result and verdict, above the separator that ends it.
constexpr int kLinesInView = 9;
// A horizontal rule in the plain-text log.
const QString kRuleLine(40, QLatin1Char('-'));
} // namespace

Console::Console(QWidget *parent) : QTextEdit(parent)
{
    setMinimumWidth(kMinimumWidth);
    setReadOnly(true);
    // A read-only log says nothing of itself to a screen reader.
    setAccessibleName(tr("Console"));
    QPalette background = palette();
    background.setBrush(QPalette::Base, QBrush(kBackground)); // every colour group
    setPalette(background);
    setFont(QFont(QStringLiteral("Courier"), 9));
    // A line takes the font's height where that is more than its line
    // spacing (a font with negative leading, as Courier's stand-in has).
    const int line = qMax(fontMetrics().height(), fontMetrics().lineSpacing());
    // The margin and the frame count twice, above and below: lines of 15 pixels, a margin of 4 and
    // a frame of 1 give 135 + 8 + 2 = 145.
    setMinimumHeight(line * kLinesInView + int(2 * document()->documentMargin()) +
                     2 * frameWidth());

    newOutputButton = new QPushButton(tr("New output below"), this);
    add_mnemonic(newOutputButton, 'N');
    newOutputButton->setObjectName(QStringLiteral("newOutputButton"));
    newOutputButton->setCursor(Qt::PointingHandCursor);
    newOutputButton->hide();
    // Moving the scroll bar is enough: the handler below hides the button once the end is reached.
    connect(newOutputButton, &QPushButton::clicked, this,
            [this] { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (at_end())
            newOutputButton->hide();
    });
}

bool Console::at_end() const
{
    // Also true while the whole log fits the view, as value and maximum are then both 0.
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void Console::append(const QString &text)
{
    append_fragment(QTextDocumentFragment::fromPlainText(text));
}

void Console::append_fragment(const QTextDocumentFragment &fragment)
{
    // Asked before the insertion, which raises the scroll bar's maximum and would make a view at
    // the end look scrolled up.
    const bool was_at_end = at_end();
    // A cursor of its own, so the user's selection is not replaced by the new text.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    // An empty document already has one block, and a further one would start the log with a blank
    // line. The default formats are given because a bare insertBlock() would carry on those of the
    // block before it.
    if (!document()->isEmpty())
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertFragment(fragment);
    end.endEditBlock();
    if (was_at_end) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        place_new_output_button();
        newOutputButton->show();
        // The viewport is a sibling of the button and would otherwise be able to cover it.
        newOutputButton->raise();
    }
}

void Console::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    place_new_output_button();
}

void Console::place_new_output_button()
{
    newOutputButton->adjustSize();
    // The viewport's geometry is in the console's coordinates, as is the button's position, and
    // leaves out the scroll bars. With a right edge at 400 and a button 120 wide, its left edge
    // goes to 400 - 120 - 6 = 274.
    const QRect area = viewport()->geometry();
    constexpr int kMargin = 6;
    newOutputButton->move(area.right() - newOutputButton->width() - kMargin,
                          area.bottom() - newOutputButton->height() - kMargin);
}

void Console::append_separator()
{
    append_fragment(QTextDocumentFragment::fromHtml(QStringLiteral("<hr><br>"), document()));
}

QString Console::plain_text() const
{
    QStringList lines;
    // A rule is a property of its block, not text, so it must be looked for before the text is
    // taken. A line break inside a block is stored as a line separator character and becomes a
    // real newline here.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            lines << kRuleLine;
        else
            lines << b.text()
                         .replace(QChar::LineSeparator, QLatin1Char('\n'))
                         .replace(QChar::Nbsp, QLatin1Char(' '));
    }
    // The last line is ended too; an empty log, which still has one block, gives a single newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QMenu *Console::create_context_menu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    menu->addSeparator();
    menu->addAction(tr("Copy all"), this, &Console::copy_all);
    menu->addAction(tr("Save as..."), this, &Console::save_as);
    return menu;
}

void Console::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = create_context_menu(event->pos());
    // exec() returns only after the menu has closed, so it can be deleted right after.
    menu->exec(event->globalPos());
    delete menu;
}

void Console::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be Shift alone; Ctrl+Shift+F10, for one, goes on to the base class.
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier)
        return QTextEdit::keyPressEvent(event);
    // A key press has no pointer position, so the menu opens at the middle of the view.
    const QPoint at = viewport()->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    contextMenuEvent(&menu);
}

void Console::copy_all()
{
    QApplication::clipboard()->setText(plain_text());
}

void Console::save_as()
{
    // An empty name ends the slot with nothing written or said. The outcome is appended after the
    // text was taken, so the saved file does not contain its own message.
    const QString name = save_file_name(this, tr("Save console as..."), tr("Text files (*.txt)"),
                                        QString(), QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    // Written whole or not at all: an existing file is replaced only once
    // the new text is safely on disk.
    if (write_whole_file(name, plain_text().toUtf8(), QIODevice::Text))
        append(tr("Console saved to file:") + QLatin1Char('\n') + name);
    else
        append(tr("Can not save the console to file:") + QLatin1Char('\n') + name);
}
